#include "platform/qt/desktop_boxes.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace velmora {

void DesktopBoxes::ShowMessage(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

void DesktopBoxes::ShowError(QWidget* parent, const QString& text) const
{
    QMessageBox::critical(parent, caption_, text, QMessageBox::Ok);
}

void OpenFileOnDesktop(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void OpenLinkOnDesktop(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

}  // namespace velmora
