/*
 * Wires the two tool buttons to their popup menus and binds each lane's open and save action to
 * N14Click or N18Click with the lane index captured. Opening goes from the file dialog through
 * LocalPath and ReadCaptureForLanes; only a record that was read sets the lane to file mode and
 * reaches Road. Saving first has PreparePopupMenu3 enable only the lanes with levels, then writes
 * the lane's Raw data and tells the file page about the new file. The controls are copied into c_,
 * but their members are references, so every handler works on the main window's own objects.
 */
#include "analyzer/app/windows/capture_file_menus.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/process/stderr_lines.h"
#include "platform/qt/local_names.h"

namespace velmora {

std::string LocalPath(const QString& path)
{
    const LocalName local = LocalNameOf(path);
    if (local.Ok()) return local.path;
    StderrLine("Velmora", local.error);
    // An empty path means the name could not be resolved: N18Click checks for it, while N14Click
    // passes it on to ReadCaptureForLanes.
    return {};
}

std::optional<TWaveRecord> ReadCaptureForLanes(const std::string& path, IWindowServices& services,
                                               bool reportUnreadable)
{
    CaptureFileResult file = ReadCaptureFile(path);
    if (file.Record) return std::move(file.Record);
    const QString text = QString::fromStdString(CaptureFileErrorText(file.Error));
    // Unreadable files go to ShowError, and only on request; every other refusal is always shown
    // through ShowMessage with the product caption.
    if (file.Error == CaptureFileError::Unreadable) {
        if (reportUnreadable) services.ShowError(text);
    } else {
        services.ShowMessage(text, ProductCaption());
    }
    return std::nullopt;
}

// For a button 24 pixels high, the point (0, 24) in button coordinates is mapped to the screen, so
// the menu opens just under the button's left edge.
QPoint BelowLeftCorner(const QToolButton& button) { return button.mapToGlobal(QPoint(0, button.height())); }

TCaptureFileMenus::TCaptureFileMenus(const TCaptureFileControls& controls, IWindowServices& services,
                                     QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    connect(&c_.ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    connect(&c_.ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    for (int lane = 0; lane < kChannelCount; ++lane) {
        // The lane is captured by value, so the action at index i always opens into or saves lane
        // i.
        connect(c_.OpenLaneItems[static_cast<size_t>(lane)], &QAction::triggered, this,
                [this, lane] { N14Click(lane); });
        connect(c_.SaveLaneItems[static_cast<size_t>(lane)], &QAction::triggered, this,
                [this, lane] { N18Click(lane); });
    }
}

void TCaptureFileMenus::ToolButton11Click() { c_.PopupMenu2.popup(BelowLeftCorner(c_.ToolButton11)); }

void TCaptureFileMenus::ToolButton2Click()
{
    // This runs right before the menu pops up, so the enabled state matches the lanes as they are
    // at that moment.
    PreparePopupMenu3();
    c_.PopupMenu3.popup(BelowLeftCorner(c_.ToolButton2));
}

void TCaptureFileMenus::PreparePopupMenu3()
{
    for (int lane = 0; lane < kChannelCount; ++lane)
        c_.SaveLaneItems[static_cast<size_t>(lane)]->setEnabled(
            ValidLevelCount(c_.Channels[static_cast<size_t>(lane)].Raw) > 0);
}

void TCaptureFileMenus::N14Click(int lane)
{
    // The guard stops a direct call from indexing past the lane arrays.
    if (lane < 0 || lane >= kChannelCount) return;
    const std::optional<QString> path = services_.AskOpenFileName({kCaptureFileFilter, kCaptureFileExt});
    if (!path) return;
    // A file that cannot be opened leaves everything as it was, the lane's mode too.
    const std::optional<TWaveRecord> record = ReadCaptureForLanes(LocalPath(*path), services_, false);
    if (!record) return;
    // The mode is set before ApplyCapture, which hands the record to lanes in file mode, so the
    // chosen lane is among them.
    c_.Channels[static_cast<size_t>(lane)].SourceMode = TChannelMode::cmFile;
    c_.Road.ApplyCapture(TChannelMode::cmFile, *record);
}

void TCaptureFileMenus::N18Click(int lane)
{
    if (lane < 0 || lane >= kChannelCount) return;
    const std::optional<QString> path = services_.AskSaveFileName({kCaptureFileFilter, kCaptureFileExt});
    if (!path) return;
    const std::string local = LocalPath(*path);
    // One message covers both an unresolved path and a failed write.
    if (local.empty() || !WriteCaptureFile(local, c_.Channels[static_cast<size_t>(lane)].Raw))
        services_.ShowMessage(QString::fromUtf8(kCaptureSaveFailedText), ProductCaption());
    // Saved into the folder the file page lists: the list shows the file at once.
    if (c_.FileBrowser && !local.empty()) c_.FileBrowser->FileWritten(local);
}

}  // namespace velmora
