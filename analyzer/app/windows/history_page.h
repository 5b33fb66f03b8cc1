// The history page (TabSheet5): lbHistory shows every capture of the history
// store as "index: month-day hour:minute:second:hundredths"; a click runs the
// record through the lanes again; FlatSpeedButton7 empties the history.
#pragma once

#include <QObject>
#include <string>

#include "analyzer/app/core/history_store.h"

class QImage;
class QListWidget;
class QToolButton;

namespace velmora {

class IWindowServices;
class TCaptureRoad;

// What the history page reaches of the main window.
struct THistoryControls {
    QListWidget& lbHistory;
    QToolButton& FlatSpeedButton7;  // empty the history
    const QImage& FListItemBitmap;  // under every line
    Bytes& FHistory;                // the store as it is written at close
    TCaptureRoad& Road;             // where a clicked record goes
};

// Shown when a stored record cannot be a capture: the lanes never see it.
inline constexpr const char* kBadStoredRecordText = "记录无效：电平数不在0到1024之间。";

class THistoryPage : public QObject {
public:
    THistoryPage(const THistoryControls& controls, IWindowServices& services, QObject* parent);

    // Brings lbHistory to the store's record count and repaints it.
    void SyncHistoryList();
    // The painted text of line `row`.
    std::string HistoryLine(int row) const { return shown_.HistoryLine(row); }

    void lbHistoryClick();
    void FlatSpeedButton7Click();

private:
    const THistoryControls c_;
    IWindowServices& services_;
    // The store as the list was last brought to it, so painting reads one
    // record and never copies the store.
    THistoryStore shown_;
};

}  // namespace velmora
