#include "analyzer/app/windows/history_page.h"

#include <QImage>
#include <QListWidget>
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
    shown_.Assign(c_.FHistory);
    SyncListCount(c_.lbHistory, shown_.Count());
    // The newest capture is the last line: keep it in view.
    c_.lbHistory.scrollToBottom();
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
