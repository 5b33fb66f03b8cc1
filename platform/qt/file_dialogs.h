// The desktop's file dialogs, asked with a file dialog request.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "platform/file_dialog_request.h"

class QWidget;

namespace velmora {

// The request's filter as Qt's dialogs take it: "Text (patterns)" joined by ";;".
QString QtFileFilter(std::string_view filter);

enum class TFileDialogMode { Open, Save };

// The chosen path, with the default extension when typed without one; nullopt
// when cancelled. Open takes existing files only; Save asks before replacing a
// file. Always Qt's own dialog, never the desktop's: that one would speak the
// desktop's language instead of the program's.
std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogRequest& request, TFileDialogMode mode);

}  // namespace velmora
