// Qt's own texts (the buttons of message boxes, the file dialog, the menus of
// edit boxes) in the language the user reads; the programs' own texts are not
// touched.
#pragma once

#include <QString>
#include <string_view>

namespace velmora {

// Puts Qt's translation for `locale` ("zh_CN", "zh_TW") in place of the one in
// force; an empty locale takes it away, so Qt's texts are English. The file
// comes from Qt's translations folder, or from `folder` when one is given.
// Without the file Qt's texts are English, standard error says so once for
// that file, and the answer is false.
bool UseQtTranslation(std::string_view locale, const QString& folder = QString());

}  // namespace velmora
