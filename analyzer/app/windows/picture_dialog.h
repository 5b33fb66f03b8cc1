// The lane menu's save-picture dialogs (BMP1, BMPS1) on the window services'
// save dialog.
#pragma once

#include <optional>
#include <string>

#include "platform/files/file_dialog_request.h"

namespace velmora {

class IWindowServices;

// The chosen path as the file system spells it; nullopt when cancelled.
std::optional<std::string> AskPictureFileName(IWindowServices& services, const TFileDialogRequest& dialog);

}  // namespace velmora
