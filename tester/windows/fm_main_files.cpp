// Layout files, the header editor and auto-create.
#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>

#include "platform/files/file_names.h"
#include "platform/qt/local_names.h"
#include "tester/core/cod_file.h"
#include "tester/core/key_grid.h"
#include "tester/core/legacy_text.h"
#include "tester/core/text_field.h"
#include "tester/core/window_size.h"
#include "tester/windows/fm_auto_create.h"
#include "tester/windows/fm_head_edit.h"
#include "tester/windows/fm_main.h"

namespace velmora {

namespace {
// Header and key fields hold legacy-encoded text; widgets get it converted to UTF-8 first.
QString Show(const std::string& legacy)
{
    return QString::fromStdString(LegacyToUtf8(legacy));
}

// A layout's path as a box shows it.
QString ShownPath(const std::string& path) { return QString::fromStdString(ShownFileName(path)); }
}  // namespace

// Turns a name a dialog returned into a local path. On failure the conversion's error goes to
// stderr when that hook is set, and the user sees `failure` with %1 filled by the chosen name. The
// empty result tells the caller to stop.
std::optional<std::string> TfmMain::LayoutFileOf(const QString& chosen, const char* failure)
{
    const LocalName local = LocalNameOf(chosen);
    if (local.Ok()) return local.path;
    if (ReportToStderr) ReportToStderr(local.error);
    services_.prompts->ShowError(this, QString::fromUtf8(failure).arg(chosen));
    return std::nullopt;
}

// The header is written from a copy. HeadInfo, layoutSize_ and FileChanged change only after the
// write succeeds, so a failed save leaves the header and the unsaved state as they were.
bool TfmMain::WriteLayout(const std::string& path)
{
    THeadInfo head = HeadInfo;
    // The stored form size is replaced only when the inside differs from the size the layout last
    // set. It then becomes the outer size, frame included. Auto-create clears layoutSize_, so that
    // layout always takes this branch.
    if (size() != layoutSize_) {
        const QSize outer = OuterSize();
        head.FormWidth = outer.width();
        head.FormHeight = outer.height();
    }
    std::string error;
    if (!WriteCodFile(path, head, IrTable, &error)) {
        services_.prompts->ShowError(this, QStringLiteral("Cannot create file %1").arg(ShownPath(path)));
        return false;
    }
    HeadInfo = head;
    layoutSize_ = size();
    FileChanged = false;
    return true;
}

bool TfmMain::SaveFile()
{
    if (FFileName.empty()) return SaveFileAs();
    return WriteLayout(FFileName);
}

bool TfmMain::SaveFileAs()
{
    const QString chosen = services_.prompts->SaveLayoutName(this);
    // An empty name means the dialog was cancelled, and nothing is written.
    if (chosen.isEmpty()) return false;
    const std::optional<std::string> path = LayoutFileOf(chosen, "Cannot create file %1");
    if (!path || !WriteLayout(*path)) return false;
    // The name is kept only after the write succeeded, so later plain saves go to the new file.
    FFileName = *path;
    return true;
}

// Returns true when the caller may go on. Cancel, or a save that failed or was cancelled, returns
// false.
bool TfmMain::SaveQuestion()
{
    if (!FileChanged) return true;
    switch (services_.prompts->Ask(this, QStringLiteral("文件已更改,是否保存?"), true)) {
    case TesterPrompts::Answer::kCancel:
        return false;
    case TesterPrompts::Answer::kYes:
        return SaveFile();
    case TesterPrompts::Answer::kNo:
        return true;
    }
    return false;
}

// New layout: once any unsaved changes are dealt with, the keys go and the name is forgotten.
void TfmMain::ToolButton1Click()
{
    if (!SaveQuestion()) return;
    ClearKeys();
    FFileName.clear();
    FileChanged = false;
}

void TfmMain::ToolButton2Click()
{
    if (!SaveQuestion()) return;
    const QString chosen = services_.prompts->OpenLayoutName(this);
    if (chosen.isEmpty()) return;
    if (const std::optional<std::string> path = LayoutFileOf(chosen, "Cannot open file %1")) OpenLayout(*path);
}

TFrameMargins TfmMain::FrameMargins() const
{
    // The window system's own word: the widget's copy of the frame is
    // brought up to date only by a move or resize of the window.
    const QWindow* handle = windowHandle();
    // Before the window has a native handle there is no frame, and sizes count the inside only.
    if (!handle) return {};
    const QMargins frame = handle->frameMargins();
    return {frame.left(), frame.top(), frame.right(), frame.bottom()};
}

// Adds the frame to the inside size: 600x400 inside with margins 1, 30, 1, 1 gives 602x431.
QSize TfmMain::OuterSize() const
{
    const TFrameMargins frame = FrameMargins();
    return size() + QSize(frame.Left + frame.Right, frame.Top + frame.Bottom);
}

void TfmMain::ApplyLayoutSize()
{
    const QSize minimum = minimumSize().expandedTo(minimumSizeHint());
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : geometry();
    // The frame used now is kept so CheckLayoutFrame can see later whether it changed.
    layoutFrame_ = FrameMargins();
    const QPoint at = geometry().topLeft() - QPoint(layoutFrame_.Left, layoutFrame_.Top);
    const TLayoutWindowFit fit =
        FitLayoutWindow(HeadInfo.FormWidth, HeadInfo.FormHeight, {minimum.width(), minimum.height()}, layoutFrame_,
                        {available.x(), available.y(), available.width(), available.height()}, {at.x(), at.y()});
    resize(fit.Inner.Width, fit.Inner.Height);
    // Recorded so WriteLayout can tell whether the user resized the window after this.
    layoutSize_ = size();
    const QPoint place(fit.FrameTopLeft.X, fit.FrameTopLeft.Y);
    if (place == at) return;
    // Placed by its frame's corner, the window manager puts the frame there
    // even when the frame is not known here yet; moving the inside by a
    // frame not yet known would leave the title bar off the screen.
    if (QWindow* handle = windowHandle())
        handle->setFramePosition(place);
    else
        move(place);
}

void TfmMain::CheckLayoutFrame()
{
    // Skipped when no layout size is recorded, as after auto-create. Otherwise
    // ApplyLayoutSizeAgain compares the size and frame the layout was applied with against the
    // present ones.
    if (layoutSize_.isValid() &&
        ApplyLayoutSizeAgain({layoutSize_.width(), layoutSize_.height()}, layoutFrame_, {width(), height()},
                             FrameMargins()))
        ApplyLayoutSize();
}

bool TfmMain::event(QEvent* event)
{
    // The base class handles the event first, and its result is returned unchanged. The frame is
    // read only after Qt has taken the move or resize.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        CheckLayoutFrame();
        break;
    default:
        break;
    }
    return handled;
}

bool TfmMain::OpenLayout(const std::string& path)
{
    // Read before anything is removed, so a file that cannot be read leaves
    // the current layout as it was.
    const auto bytes = ReadCodFile(path);
    if (!bytes) {
        services_.prompts->ShowError(this, QStringLiteral("Cannot open file %1").arg(ShownPath(path)));
        return false;
    }
    ClearKeys();
    ApplyCodFile(*bytes, HeadInfo, IrTable);
    ShowHeadInfo();
    // The window is sized before any panel is made. Each placed slot read from the file then gets
    // its panel at its stored place.
    ApplyLayoutSize();
    for (int s = 0; s < kKeySlots; ++s)
        if (IrTable[s].IsPlaced()) MakeKeyPanel(s, IrTable[s].Left, IrTable[s].Top);
    RadioGroup1Click();
    FileChanged = false;
    FFileName = path;
    return true;
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Offers the same choice as SaveQuestion. A cancel or a failed save ignores the event, so the
    // window stays open.
    if (FileChanged) {
        switch (services_.prompts->Ask(this, QStringLiteral("文件已更改,是否保存?"), true)) {
        case TesterPrompts::Answer::kCancel:
            event->ignore();
            return;
        case TesterPrompts::Answer::kYes:
            if (!SaveFile()) {
                event->ignore();
                return;
            }
            break;
        case TesterPrompts::Answer::kNo:
            break;
        }
    }
    event->accept();
}

void TfmMain::StatusBar1Click()
{
    TfmHeadEdit& editor = *dialogs_.headEdit;
    editor.Edit1->setText(Show(FieldText(HeadInfo.Number)));
    editor.Edit2->setText(Show(FieldText(HeadInfo.Brand)));
    editor.Edit3->setText(Show(FieldText(HeadInfo.Model)));
    // A rejected dialog changes nothing and leaves FileChanged as it was.
    if (!services_.prompts->Exec(editor)) return;
    // Each edited field goes back to legacy text, with the field's maximum passed both to the
    // conversion and to the store.
    SetFieldText(HeadInfo.Number, Utf8ToLegacy(editor.Edit1->text().toStdString(), kNumberMax), kNumberMax);
    SetFieldText(HeadInfo.Brand, Utf8ToLegacy(editor.Edit2->text().toStdString(), kBrandMax), kBrandMax);
    SetFieldText(HeadInfo.Model, Utf8ToLegacy(editor.Edit3->text().toStdString(), kModelMax), kModelMax);
    FileChanged = true;
    ShowHeadInfo();
}

void TfmMain::ShowHeadInfo()
{
    StatusBar1Panels[0]->setText(QStringLiteral("编号:") + Show(FieldText(HeadInfo.Number)));
    StatusBar1Panels[1]->setText(QStringLiteral("名称:") + Show(FieldText(HeadInfo.Brand)));
    StatusBar1Panels[2]->setText(QStringLiteral("型号:") + Show(FieldText(HeadInfo.Model)));
}

void TfmMain::SpeedButton1Click()
{
    if (!SaveQuestion()) return;
    TfmAutoCreate& dialog = *dialogs_.autoCreate;
    int rows = 0;
    int columns = 0;
    // The dialog is shown again until AutoLayoutFits accepts the rows and columns. A cancel at any
    // round leaves the current layout untouched.
    do {
        if (!services_.prompts->Exec(dialog)) return;
        rows = dialog.UpDown1->value();
        columns = dialog.UpDown2->value();
    } while (!AutoLayoutFits(rows, columns));
    layoutSize_ = QSize();  // a new layout: a save takes the window's size
    ClearKeys();
    FFileName.clear();
    FileChanged = true;
    for (const AutoKey& key : AutoLayout(rows, columns)) {
        PlaceKey(IrTable, key.slot, key.left, key.top);
        // Each key is first put in IrTable, then given a panel captioned with its slot number.
        MakeKeyPanel(key.slot, key.left, key.top)->setText(QString::number(key.slot));
    }
    // The width is AutoCreateWindowWidth for the columns less OuterWidthExtra, never below zero;
    // the height stays as it is.
    resize(std::max(0, AutoCreateWindowWidth(columns) - OuterWidthExtra()), height());
    RadioGroup1Click();
}

}  // namespace velmora
