/*
 * Keeps the library list in step with the library bytes the main window holds. Every edit copies
 * those bytes into a temporary store, changes it, writes its contents back, and then calls
 * SyncLibraryList. SyncLibraryList reloads shown_ from the bytes and brings the list to its count.
 * Lines are painted on demand from shown_ through LibraryLine, so any change to FLibrary must be
 * followed by a sync, or the list would paint from a stale copy.
 */
#include "analyzer/app/windows/library_page.h"

#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/history_page.h"
#include "analyzer/app/windows/lane_drop_target.h"
#include "analyzer/app/windows/record_list.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

// The item bitmap is converted to 32-bit RGB before it becomes the background of every line.
// Clicks cover both mouse clicks and keyboard moves.
TLibraryPage::TLibraryPage(const TLibraryControls& controls, IWindowServices& services, QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    QListWidget& list = c_.lbLib;
    InstallRecordLineDrawing(list, RgbImageOf(c_.FListItemBitmap.convertToFormat(QImage::Format_RGB32)),
                             [this](int row) { return LibraryLine(row); });
    ConnectListClick(list, [this] { lbLibClick(); });
    AcceptLaneDrops(list, [this] { lbLibDragDrop(); });
    connect(&c_.FlatSpeedButton8, &QToolButton::clicked, this, [this] { FlatSpeedButton8Click(); });
    connect(&c_.FlatSpeedButton9, &QToolButton::clicked, this, [this] { FlatSpeedButton9Click(); });
    connect(&c_.FlatSpeedButton10, &QToolButton::clicked, this, [this] { FlatSpeedButton10Click(); });
}

void TLibraryPage::SyncLibraryList()
{
    // shown_ is reloaded before the count is taken, so the number of lines and the text painted
    // for them agree.
    shown_.Assign(c_.FLibrary);
    SyncListCount(c_.lbLib, shown_.Count());
}

std::string TLibraryPage::LibraryLine(int row) const
{
    // The index and ": " are the same bytes in the legacy code page.
    return LegacyNameToText(shown_.LibraryLine(row)).toStdString();
}

// The edit runs on a separate store, not on shown_, so the list keeps painting the old copy until
// SyncLibraryList reloads it from the bytes written back.
void TLibraryPage::Change(const std::function<void(TLibraryStore&)>& change)
{
    TLibraryStore store;
    store.Assign(c_.FLibrary);
    change(store);
    c_.FLibrary = store.Contents();
    SyncLibraryList();
}

void TLibraryPage::AddToLibrary(const TWaveRecord& record)
{
    Change([&](TLibraryStore& store) { store.AddToLibrary(record); });
}

void TLibraryPage::DeleteLibraryRecord(int index)
{
    // An index outside shown_ is ignored and the bytes stay untouched, for example -1 from
    // SelectedRow when nothing is selected.
    if (!shown_.IsIndex(index)) return;
    Change([&](TLibraryStore& store) { store.DeleteLibraryRecord(index); });
}

void TLibraryPage::lbLibClick()
{
    const int row = SelectedRow(c_.lbLib);
    if (!shown_.IsIndex(row)) return;
    const std::optional<TWaveRecord> capture = shown_.Capture(row);
    // A stored record that cannot be read back as a capture is reported to the user, not applied
    // to the lanes.
    if (!capture) {
        services_.ShowMessage(QString::fromUtf8(kBadStoredRecordText), ProductCaption());
        return;
    }
    c_.Road.ApplyCapture(TChannelMode::cmLibrary, *capture);
}

TfmEdit& TLibraryPage::EditDialog()
{
    // Made once, as a child of the window, and reused for every later rename.
    if (!c_.fmEdit) c_.fmEdit = new TfmEdit(&c_.Window);
    return *c_.fmEdit;
}

void TLibraryPage::FlatSpeedButton8Click()
{
    const int row = SelectedRow(c_.lbLib);
    // Nothing happens when no record comes back for the row (with no selection the row is -1).
    const std::optional<TWaveRecord> record = shown_.Record(row);
    if (!record) return;
    TfmEdit& dialog = EditDialog();
    dialog.SetName(RecordName(*record));
    // Reset before showing, so a dialog closed without accepting, or an Accepted left over from an
    // earlier rename, is not taken as a new rename.
    dialog.setResult(QDialog::Rejected);
    services_.ShowModal(dialog);
    if (dialog.result() == QDialog::Accepted) {
        const std::string name = dialog.NameBytes();
        Change([&](TLibraryStore& store) { store.RenameLibraryRecord(row, name); });
    } else {
        SyncLibraryList();
    }
}

void TLibraryPage::FlatSpeedButton9Click()
{
    DeleteLibraryRecord(SelectedRow(c_.lbLib));
    // The sync runs even when the index was invalid and nothing was deleted.
    SyncLibraryList();
}

void TLibraryPage::FlatSpeedButton10Click()
{
    if (!services_.AskYesNo(QString::fromUtf8(kDeleteAllQuestion), ProductCaption(), TQuestionIcon::Warning)) return;
    // The bytes are cleared directly, without a store; the sync then brings shown_ and the list to
    // the empty bytes.
    c_.FLibrary.clear();
    SyncLibraryList();
}

void TLibraryPage::N12Click(int lane)
{
    // A lane outside 0..kChannelCount-1 is ignored, which also covers a negative current lane
    // passed on by a drop.
    if (lane < 0 || lane >= kChannelCount) return;
    TChannel& channel = c_.Channels[static_cast<size_t>(lane)];
    Change([&](TLibraryStore& store) { store.AddLaneToLibrary(channel); });
    // The page is switched only after the change, so the added line is already in the list it
    // shows.
    c_.PageControl2.setCurrentWidget(&c_.TabSheet7);
}

// The lane added is the wave view's current one, wherever on the list the drop landed.
void TLibraryPage::lbLibDragDrop() { N12Click(c_.WaveView.CurrentChannel()); }

}  // namespace velmora
