#include "analyzer/app/windows/file_browser_page.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/capture_file_name.h"
#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/lane_drop_target.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/record_list.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

namespace {

constexpr int kFolderPathRole = Qt::UserRole;

QString Indent(int depth) { return QString(2 * depth, QChar(' ')); }

}  // namespace

QStringList CaptureFilesIn(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.wir")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

TFileBrowserPage::TFileBrowserPage(const TFileBrowserControls& controls, IWindowServices& services,
                                   QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    connect(&c_.DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) SetFolder(item->data(kFolderPathRole).toString());
    });
    ConnectListClick(c_.FileListBox1, [this] { FileListBox1Click(); });
    AcceptLaneDrops(c_.FileListBox1, [this] { FileListBox1DragDrop(); });
    if (!SetFolder(QDir::currentPath())) SetFolder(QDir::rootPath());
}

bool TFileBrowserPage::SetFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) return false;
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    ShowFolderLabel();
    ReadFolderList();
    ReadFileList();
    return true;
}

void TFileBrowserPage::ShowFolderLabel()
{
    if (c_.Label1) c_.Label1->SetCaption(folder_);
}

void TFileBrowserPage::ReadFolderList()
{
    QListWidget& list = c_.DirectoryListBox1;
    list.clear();
    // The way down from the root to the current folder, then what lies in it.
    QStringList way;
    for (QDir dir(folder_);; ) {
        way.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : way) {
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(Indent(depth++) + name, &list);
        item->setData(kFolderPathRole, path);
    }
    list.setCurrentRow(list.count() - 1);
    QDir here(folder_);
    here.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    here.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : here.entryList()) {
        auto* item = new QListWidgetItem(Indent(depth) + name, &list);
        item->setData(kFolderPathRole, here.filePath(name));
    }
}

void TFileBrowserPage::ReadFileList()
{
    QListWidget& list = c_.FileListBox1;
    list.clear();
    list.addItems(CaptureFilesIn(folder_));
}

void TFileBrowserPage::FileWritten(const QString& path)
{
    const QFileInfo written(path);
    const QFileInfo listed(folder_);
    const QString a = written.dir().canonicalPath(), b = listed.canonicalFilePath();
    if (!a.isEmpty() && a == b) ReadFileList();
}

void TFileBrowserPage::FileListBox1Click()
{
    const int row = SelectedRow(c_.FileListBox1);
    if (row < 0) return;
    const QString path = QDir(folder_).filePath(c_.FileListBox1.item(row)->text());
    // A file gone since the list was read is passed over.
    if (!QFileInfo::exists(path)) return;
    const std::optional<TWaveRecord> record = ReadCaptureForLanes(LocalPath(path), services_, true);
    // Only lanes already in file mode take it; no lane changes its mode here.
    if (record) c_.Road.ApplyCapture(TChannelMode::cmFile, *record);
}

void TFileBrowserPage::FileListBox1DragDrop()
{
    const int lane = c_.WaveView.CurrentChannel();
    if (lane >= 0 && lane < kChannelCount &&
        !DragSaveLane(LocalPath(folder_), c_.Channels[static_cast<size_t>(lane)], PathExists))
        services_.ShowMessage(QString::fromUtf8(kCaptureSaveFailedText), ProductCaption());
    // Saved or not, the list shows what the folder holds now.
    ReadFileList();
}

}  // namespace velmora
