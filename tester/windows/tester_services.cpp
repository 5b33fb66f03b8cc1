#include "tester/windows/tester_services.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include "platform/qt/desktop_boxes.h"

namespace velmora {

namespace {
const QString kFilter = QStringLiteral("遥控器编码文件(*.cod)");
}

void QtTesterPrompts::ShowMessage(QWidget* parent, const QString& text)
{
    boxes_.ShowMessage(parent, text);
}

TesterPrompts::Answer QtTesterPrompts::Ask(QWidget* parent, const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    const auto answer = QMessageBox::question(parent, QStringLiteral("提示"), text, buttons);
    if (answer == QMessageBox::Yes) return Answer::kYes;
    if (answer == QMessageBox::No) return Answer::kNo;
    return withCancel ? Answer::kCancel : Answer::kNo;
}

void QtTesterPrompts::ShowError(QWidget* parent, const QString& text)
{
    boxes_.ShowError(parent, text);
}

bool QtTesterPrompts::Exec(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

QString QtTesterPrompts::OpenLayoutName(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), QString(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("cod"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtTesterPrompts::SaveLayoutName(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), QString(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("cod"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // asks before replacing a file
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtDesktopOpener::OpenFile(const QString& path) { OpenFileOnDesktop(path); }

void QtDesktopOpener::OpenUrl(const QString& url) { OpenLinkOnDesktop(url); }

void QtDesktopOpener::StartProgram(const QString& path)
{
    QProcess::startDetached(path, {});
}

}  // namespace velmora
