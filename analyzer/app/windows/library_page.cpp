#include "analyzer/app/windows/library_page.h"

#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/history_page.h"
#include "analyzer/app/windows/lane_drop_target.h"
#include "analyzer/app/windows/record_list.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

TLibraryPage::TLibraryPage(TfmMain& window, IWindowServices& services)
    : QObject(&window), window_(window), services_(services)
{
    QListWidget& list = *window_.lbLib;
    InstallRecordLineDrawing(list, RgbImageOf(window_.FListItemBitmap.convertToFormat(QImage::Format_RGB32)),
                             [this](int row) { return LibraryLine(row); });
    ConnectListClick(list, [this] { lbLibClick(); });
    AcceptLaneDrops(list, [this] { lbLibDragDrop(); });
    connect(window_.FlatSpeedButton8, &QToolButton::clicked, this, [this] { FlatSpeedButton8Click(); });
    connect(window_.FlatSpeedButton9, &QToolButton::clicked, this, [this] { FlatSpeedButton9Click(); });
    connect(window_.FlatSpeedButton10, &QToolButton::clicked, this, [this] { FlatSpeedButton10Click(); });
}

void TLibraryPage::SyncLibraryList()
{
    shown_.Assign(window_.FLibrary);
    SyncListCount(*window_.lbLib, shown_.Count());
}

std::string TLibraryPage::LibraryLine(int row) const
{
    // The index and ": " are the same bytes in the legacy code page.
    return LegacyNameToText(shown_.LibraryLine(row)).toStdString();
}

void TLibraryPage::Change(const std::function<void(TLibraryStore&)>& change)
{
    TLibraryStore store;
    store.Assign(window_.FLibrary);
    change(store);
    window_.FLibrary = store.Contents();
    SyncLibraryList();
}

void TLibraryPage::AddToLibrary(const TWaveRecord& record)
{
    Change([&](TLibraryStore& store) { store.AddToLibrary(record); });
}

void TLibraryPage::DeleteLibraryRecord(int index)
{
    if (!shown_.IsIndex(index)) return;
    Change([&](TLibraryStore& store) { store.DeleteLibraryRecord(index); });
}

void TLibraryPage::lbLibClick()
{
    const int row = SelectedRow(*window_.lbLib);
    if (!shown_.IsIndex(row)) return;
    const std::optional<TWaveRecord> capture = shown_.Capture(row);
    if (!capture) {
        services_.ShowMessage(QString::fromUtf8(kBadStoredRecordText), QStringLiteral("Velmora"));
        return;
    }
    window_.Road()->ApplyCapture(TChannelMode::cmLibrary, *capture);
}

TfmEdit& TLibraryPage::EditDialog()
{
    if (!window_.fmEdit) window_.fmEdit = new TfmEdit(&window_);
    return *window_.fmEdit;
}

void TLibraryPage::FlatSpeedButton8Click()
{
    const int row = SelectedRow(*window_.lbLib);
    const std::optional<TWaveRecord> record = shown_.Record(row);
    if (!record) return;
    TfmEdit& dialog = EditDialog();
    dialog.SetName(RecordName(*record));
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
    DeleteLibraryRecord(SelectedRow(*window_.lbLib));
    SyncLibraryList();
}

void TLibraryPage::FlatSpeedButton10Click()
{
    if (!services_.AskYesNo(QString::fromUtf8(kDeleteAllQuestion), QStringLiteral("Velmora"), TQuestionIcon::Warning)) return;
    window_.FLibrary.clear();
    SyncLibraryList();
}

void TLibraryPage::N12Click(int lane)
{
    if (lane < 0 || lane >= kChannelCount) return;
    TChannel& channel = window_.Channels[static_cast<size_t>(lane)];
    Change([&](TLibraryStore& store) { store.AddLaneToLibrary(channel); });
    window_.PageControl2->setCurrentWidget(window_.TabSheet7);
}

void TLibraryPage::lbLibDragDrop() { N12Click(window_.WaveView->CurrentChannel()); }

}  // namespace velmora
