// The desktop's file dialogs, asked with a file dialog request.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "platform/files/file_dialog_request.h"

class QWidget;

namespace velmora {

// The request's filter as Qt's dialogs take it: "Text (patterns)" joined by ";;".
QString QtFileFilter(std::string_view filter);

enum class TFileDialogMode { Open, Save };

// The chosen path, with the default extension when typed without one; nullopt
// when cancelled. Open takes existing files only; Save asks before replacing a
// file. Always Qt's own dialog, never the desktop's: that one would speak the
// desktop's language instead of the program's. A name that is not UTF-8 is
// neither listed nor returned as it is: typed as the programs show it, Open
// takes it, and LocalNameOf gives the file's bytes from the answer.
std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogRequest& request, TFileDialogMode mode);

}  // namespace velmora
