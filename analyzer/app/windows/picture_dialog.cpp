/*
 * Returns the chosen save path in the file system's local encoding through QFile::encodeName, or
 * nullopt when the dialog was cancelled.
 */
#include "analyzer/app/windows/picture_dialog.h"

#include <QFile>

#include "analyzer/app/windows/window_services.h"

namespace velmora {

std::optional<std::string> AskPictureFileName(IWindowServices& services, const TFileDialogRequest& dialog)
{
    const std::optional<QString> path = services.AskSaveFileName(dialog);
    if (!path) return std::nullopt;
    return QFile::encodeName(*path).toStdString();
}

}  // namespace velmora
