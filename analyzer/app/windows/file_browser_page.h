// The file page (TabSheet6): the folder list DirectoryListBox1 (the current
// folder's ancestors, then its subfolders; Label1 shows the current folder)
// and FileListBox1 with the folder's *.wir files. A click on a file runs it
// through the lanes in file mode; a lane dropped on the file list is saved
// into the folder under a name made from its decode. Folders and files are
// held by the bytes of their names (capture_folder.h) and shown through
// ShownFileName.
#pragma once

#include <QObject>
#include <string>

#include "analyzer/app/core/channel.h"

class QListWidget;

namespace velmora {

class IWindowServices;
class TCaptureRoad;
class TMyLabel;
class TWaveViewWidget;

// What the file page reaches of the main window.
struct TFileBrowserControls {
    QListWidget& DirectoryListBox1;
    QListWidget& FileListBox1;
    TMyLabel* Label1 = nullptr;  // shows the current folder
    TChannels& Channels;         // a dropped lane is saved from here
    TCaptureRoad& Road;          // where a clicked file goes
    TWaveViewWidget& WaveView;   // its current lane is the one dropped
};

class TFileBrowserPage : public QObject {
public:
    // Starts in the current folder of the process.
    TFileBrowserPage(const TFileBrowserControls& controls, IWindowServices& services, QObject* parent);

    const std::string& Folder() const { return folder_; }  // clean and absolute
    // Changes the current folder and re-reads both lists; false (nothing
    // changed) when `folder` is no readable folder.
    bool SetFolder(const std::string& folder);
    // Label1 shows the current folder again (after a caption overwrote it).
    void ShowFolderLabel();
    // Re-reads FileListBox1 from the current folder.
    void ReadFileList();
    // A file was written at `path`: the list shows it when it lies in the listed folder.
    void FileWritten(const std::string& path);

    void FileListBox1Click();
    void FileListBox1DragDrop();

private:
    void ReadFolderList();

    const TFileBrowserControls c_;
    IWindowServices& services_;
    std::string folder_;
};

}  // namespace velmora
