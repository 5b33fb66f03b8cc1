/*
 * Keeps the current folder in folder_. SetFolder cleans the path, checks it, stores it, and
 * refreshes the label and both lists in that order. List items carry raw name bytes under
 * kBytesRole: folder items hold full paths, while file items hold bare names that are joined with
 * folder_ on use. Activating a folder item moves to that folder. A file click sends the read
 * record to Road, and a lane dropped on the file list is saved into the folder, after which the
 * list is re-read.
 */
#include "analyzer/app/windows/file_browser_page.h"

#include <QListWidget>
#include <climits>
#include <unistd.h>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/capture_file_name.h"
#include "analyzer/app/core/capture_folder.h"
#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/lane_drop_target.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/record_list.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/files/file_names.h"

namespace velmora {

namespace {

// The bytes of a folder's path (DirectoryListBox1) or of a file's name (FileListBox1).
constexpr int kBytesRole = Qt::UserRole;

// Two spaces per level, so depth 2 gives four spaces.
QString Indent(int depth) { return QString(2 * depth, QChar(' ')); }

QString Shown(const std::string& bytes) { return QString::fromStdString(ShownFileName(bytes)); }

std::string BytesOf(const QListWidgetItem* item) { return item->data(kBytesRole).toByteArray().toStdString(); }

QListWidgetItem* AddItem(QListWidget& list, const QString& text, const std::string& bytes)
{
    // The item is created with the list as its parent, so the list owns it and clear() deletes it.
    auto* item = new QListWidgetItem(text, &list);
    item->setData(kBytesRole, QByteArray::fromStdString(bytes));
    return item;
}

std::string WorkingFolder()
{
    char here[PATH_MAX];
    // If getcwd fails, the result is empty, and the constructor then falls back to the root.
    return ::getcwd(here, sizeof here) ? here : "";
}

}  // namespace

TFileBrowserPage::TFileBrowserPage(const TFileBrowserControls& controls, IWindowServices& services,
                                   QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    connect(&c_.DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) SetFolder(BytesOf(item));
    });
    ConnectListClick(c_.FileListBox1, [this] { FileListBox1Click(); });
    AcceptLaneDrops(c_.FileListBox1, [this] { FileListBox1DragDrop(); });
    const std::string here = WorkingFolder();
    // The result of the fallback SetFolder("/") is not checked.
    if (here.empty() || !SetFolder(here)) SetFolder("/");
}

bool TFileBrowserPage::SetFolder(const std::string& folder)
{
    const std::string clean = CleanFolderPath(folder);
    // A rejected folder leaves folder_, the label and both lists unchanged.
    if (!IsListableFolder(clean)) return false;
    // folder_ must be stored before the reads below, because all three use it.
    folder_ = clean;
    ShowFolderLabel();
    ReadFolderList();
    ReadFileList();
    return true;
}

void TFileBrowserPage::ShowFolderLabel()
{
    if (c_.Label1) c_.Label1->SetCaption(Shown(folder_));
}

void TFileBrowserPage::ReadFolderList()
{
    QListWidget& list = c_.DirectoryListBox1;
    list.clear();
    // The way down from the root to the current folder, then what lies in it.
    int depth = 0;
    // The depth grows by one per ancestor entry, so after the loop the subfolders sit one indent
    // deeper than the current folder.
    for (const std::string& path : WayDownTo(folder_)) AddItem(list, Indent(depth++) + Shown(LastName(path)), path);
    // Selects the current folder, which is the last item added; on an empty list the row -1 clears
    // the selection.
    list.setCurrentRow(list.count() - 1);
    for (const std::string& name : SubfoldersOf(folder_))
        AddItem(list, Indent(depth) + Shown(name), InFolder(folder_, name));
}

void TFileBrowserPage::ReadFileList()
{
    QListWidget& list = c_.FileListBox1;
    list.clear();
    // File items keep only the name; FileListBox1Click joins it with folder_.
    for (const std::string& name : CaptureFilesIn(folder_)) AddItem(list, Shown(name), name);
}

void TFileBrowserPage::FileWritten(const std::string& path)
{
    // Writes into other folders leave the list untouched.
    if (InSameFolder(path, folder_)) ReadFileList();
}

void TFileBrowserPage::FileListBox1Click()
{
    const int row = SelectedRow(c_.FileListBox1);
    // A negative row means no file is selected.
    if (row < 0) return;
    const std::string path = InFolder(folder_, BytesOf(c_.FileListBox1.item(row)));
    // A file gone since the list was read is passed over.
    if (!PathExists(path)) return;
    // Here an unreadable file is reported, unlike the silent menu path.
    const std::optional<TWaveRecord> record = ReadCaptureForLanes(path, services_, true);
    // Only lanes already in file mode take it; no lane changes its mode here.
    if (record) c_.Road.ApplyCapture(TChannelMode::cmFile, *record);
}

void TFileBrowserPage::FileListBox1DragDrop()
{
    // A lane outside 0..kChannelCount-1 saves nothing and shows no message, but the list is still
    // re-read.
    const int lane = c_.WaveView.CurrentChannel();
    if (lane >= 0 && lane < kChannelCount &&
        !DragSaveLane(folder_, c_.Channels[static_cast<size_t>(lane)], PathExists))
        services_.ShowMessage(QString::fromUtf8(kCaptureSaveFailedText), ProductCaption());
    // Saved or not, the list shows what the folder holds now.
    ReadFileList();
}

}  // namespace velmora
