// The main window's history, library and file pages and its capture file menus.
#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/history_page.h"
#include "analyzer/app/windows/library_page.h"

namespace velmora {

void TfmMain::BuildRecordPages()
{
    HistoryPage = new THistoryPage(*this, services_);
    LibraryPage = new TLibraryPage(*this, services_);
    FileBrowser = new TFileBrowserPage(*this, services_);
    CaptureFiles = new TCaptureFileMenus(*this, services_);
}

void TfmMain::SyncHistoryList() { HistoryPage->SyncHistoryList(); }

void TfmMain::SyncLibraryList() { LibraryPage->SyncLibraryList(); }

}  // namespace velmora
