/*
 * Builds the message boxes DesktopBoxes shows and hands files and links to QDesktopServices. Both
 * Show calls build their box through MakeBox and run it modally, owning it only until exec
 * returns. OpenFileOnDesktop makes a percent-encoded file URL first.
 */
#include "platform/qt/desktop_boxes.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/qt/local_names.h"

namespace velmora {

void DesktopBoxes::ShowMessage(QWidget* parent, const QString& text, const QString& caption)
{
    MakeBox(QMessageBox::Information, parent, caption, text)->exec();
}

void DesktopBoxes::ShowError(QWidget* parent, const QString& text) const
{
    MakeBox(QMessageBox::Critical, parent, caption_, text)->exec();
}

std::unique_ptr<QMessageBox> DesktopBoxes::MakeBox(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                                   const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, parent);
    // Enter presses OK.
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void OpenFileOnDesktop(const std::string& path) { OpenLinkOnDesktop(LocalFileUrl(path)); }

void OpenLinkOnDesktop(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

}  // namespace velmora
