/*
 * Qt's versions of the tester's prompts and desktop services. Message and error boxes go through
 * DesktopBoxes, headed by the caption given at construction. Questions use QMessageBox::question.
 * Both layout dialogs share one *.cod request.
 */
#include "tester/windows/tester_services.h"

#include <QDialog>
#include <QMessageBox>
#include <QProcess>

#include "platform/qt/desktop_boxes.h"
#include "platform/qt/file_dialogs.h"

namespace velmora {

namespace {
const TFileDialogRequest kLayoutDialog{"遥控器编码文件(*.cod)|*.cod", "cod"};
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
    // Any other answer, such as a box closed without its buttons, counts as Cancel when Cancel was
    // offered and as No otherwise.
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
    // No name from the dialog, as on cancel, becomes an empty QString, which callers take as
    // cancelled.
    return RunFileDialog(parent, kLayoutDialog, TFileDialogMode::Open).value_or(QString());
}

QString QtTesterPrompts::SaveLayoutName(QWidget* parent)
{
    // Qt's own dialog asks before replacing a file.
    return RunFileDialog(parent, kLayoutDialog, TFileDialogMode::Save).value_or(QString());
}

void QtDesktopOpener::OpenFile(const std::string& path) { OpenFileOnDesktop(path); }

void QtDesktopOpener::OpenUrl(const QString& url) { OpenLinkOnDesktop(url); }

void QtDesktopOpener::StartProgram(const QString& path)
{
    // No arguments, and the program runs apart from this process.
    QProcess::startDetached(path, {});
}

}  // namespace velmora
