// The library page (TabSheet7): lbLib shows "index: name" for every record
// the user keeps; a click runs the record through the lanes; the buttons
// rename (FlatSpeedButton8), delete (9) and delete all (10). The lane menu's
// "add to library" (N12) and a lane dropped on the list add a lane's record.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "analyzer/app/core/library_store.h"

class QImage;
class QListWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace velmora {

class IWindowServices;
class TCaptureRoad;
class TfmEdit;
class TWaveViewWidget;

// What the library page reaches of the main window.
struct TLibraryControls {
    QListWidget& lbLib;
    QToolButton& FlatSpeedButton8;   // rename
    QToolButton& FlatSpeedButton9;   // delete
    QToolButton& FlatSpeedButton10;  // delete all
    const QImage& FListItemBitmap;   // under every line
    Bytes& FLibrary;                 // the store as it is written at close
    TChannels& Channels;             // the lanes a record is added from
    TCaptureRoad& Road;              // where a clicked record goes
    TWaveViewWidget& WaveView;       // its current lane is the one dropped
    // The page is shown after a lane was added.
    QTabWidget& PageControl2;
    QWidget& TabSheet7;
    // The rename dialog, made on first use as a child of `Window` when none was given.
    TfmEdit*& fmEdit;
    QWidget& Window;
};

class TLibraryPage : public QObject {
public:
    TLibraryPage(const TLibraryControls& controls, IWindowServices& services, QObject* parent);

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

    const TLibraryControls c_;
    IWindowServices& services_;
    TLibraryStore shown_;
};

}  // namespace velmora
