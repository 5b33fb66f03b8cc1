// The library page (TabSheet7): lbLib shows "index: name" for every record
// the user keeps; a click runs the record through the lanes; the buttons
// rename (FlatSpeedButton8), delete (9) and delete all (10). The lane menu's
// "add to library" (N12) and a lane dropped on the list add a lane's record.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "analyzer/app/core/library_store.h"

namespace velmora {

class IWindowServices;
class TfmEdit;
class TfmMain;

class TLibraryPage : public QObject {
public:
    TLibraryPage(TfmMain& window, IWindowServices& services);

    void SyncLibraryList();
    // The painted text of line `row`, the name shown from its legacy bytes.
    std::string LibraryLine(int row) const;

    void AddToLibrary(const TWaveRecord& record);
    void DeleteLibraryRecord(int index);

    void lbLibClick();
    void FlatSpeedButton8Click();   // rename through fmEdit
    void FlatSpeedButton9Click();   // delete, without asking
    void FlatSpeedButton10Click();  // delete all, after asking
    // Adds the lane's Raw record under its trimmed format name and shows the page.
    void N12Click(int lane);
    // A lane dropped on lbLib: N12 on the current lane.
    void lbLibDragDrop();

private:
    // Runs `change` on the store, writes it back and brings the list to it.
    void Change(const std::function<void(TLibraryStore&)>& change);
    TfmEdit& EditDialog();

    TfmMain& window_;
    IWindowServices& services_;
    TLibraryStore shown_;
};

}  // namespace velmora
