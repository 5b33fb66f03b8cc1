#include "analyzer/app/windows/history_page.h"

#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>

#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/record_list.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

THistoryPage::THistoryPage(const THistoryControls& controls, IWindowServices& services, QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    QListWidget& list = c_.lbHistory;
    InstallRecordLineDrawing(list, RgbImageOf(c_.FListItemBitmap.convertToFormat(QImage::Format_RGB32)),
                             [this](int row) { return HistoryLine(row); });
    ConnectListClick(list, [this] { lbHistoryClick(); });
    connect(&c_.FlatSpeedButton7, &QToolButton::clicked, this, [this] { FlatSpeedButton7Click(); });
}

void THistoryPage::SyncHistoryList()
{
    // The newest capture is the last line. As in a log view it stays in view
    // while the list shows it; a reader further up is left where they are.
    const QScrollBar& bar = *c_.lbHistory.verticalScrollBar();
    const bool showsNewest = bar.value() == bar.maximum();
    shown_.Assign(c_.FHistory);
    SyncListCount(c_.lbHistory, shown_.Count());
    if (showsNewest) c_.lbHistory.scrollToBottom();
}

void THistoryPage::lbHistoryClick()
{
    const int row = SelectedRow(c_.lbHistory);
    if (!shown_.IsIndex(row)) return;
    const std::optional<TWaveRecord> capture = shown_.Capture(row);
    if (!capture) {
        services_.ShowMessage(QString::fromUtf8(kBadStoredRecordText), ProductCaption());
        return;
    }
    // The record stays in the history at its place.
    c_.Road.ApplyCapture(TChannelMode::cmHistory, *capture);
}

void THistoryPage::FlatSpeedButton7Click()
{
    if (!services_.AskYesNo(QString::fromUtf8(kDeleteAllQuestion), ProductCaption(), TQuestionIcon::Warning)) return;
    c_.FHistory.clear();
    SyncHistoryList();
}

}  // namespace velmora
