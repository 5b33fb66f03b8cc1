// The main window's two entries of captures: the board link and the bus.
// Both end in AddSamplerCapture: the capture takes the road, then joins the
// history.
#include <QCoreApplication>
#include <QTimer>

#include "analyzer/app/core/bus_notice.h"
#include "analyzer/app/core/capture_message.h"
#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/history_store.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/bus/message_bus.h"
#include "platform/process/stderr_lines.h"
#include "platform/qt/message_bus_listener.h"

namespace velmora {

namespace {

TCaptureDate Today(const TLocalTime& now)
{
    return {now.Year, static_cast<uint8_t>(now.Day), static_cast<uint8_t>(now.Month)};
}

TCaptureTime TimeOfDay(const TLocalTime& now)
{
    return {static_cast<uint8_t>(now.Minute), static_cast<uint8_t>(now.Hour), static_cast<uint8_t>(now.Millisecond / 10),
            static_cast<uint8_t>(now.Second)};
}

}  // namespace

void TfmMain::AddSamplerCapture(std::span<const int32_t> durations)
{
    const TLocalTime now = services_.LocalNow();
    const TWaveRecord record = MakeCaptureRecord(durations, Today(now), TimeOfDay(now));
    road_->ApplyCapture(TChannelMode::cmSampler, record);
    THistoryStore history;
    history.Assign(FHistory);
    history.AddToHistory(record);
    FHistory = history.Contents();
    SyncHistoryList();
}

bool TfmMain::ListenForCaptures(const std::string& dir)
{
    if (!captureListener_)
        captureListener_ = new MessageBusListener(
            [this](const BusFrame& frame) {
                const TCaptureRoad::AnswerFirst answerFirst(*road_);
                return HandleCaptureMessage(frame, [this](std::span<const int32_t> d) { AddSamplerCapture(d); });
            },
            this);
    if (captureListener_->IsListening()) return true;
    const BusListenResult result = captureListener_->Listen(kAnalyzerTitle, dir);
    if (result.status == BusListenStatus::kListening) return true;
    // Said where the user looks, once the window is up and outside any handler,
    // in the language the window speaks by then; standard error keeps English.
    StderrLine(QCoreApplication::applicationName().toStdString(), result.error);
    QTimer::singleShot(0, this, [this, reason = result.reason, folder = dir.empty() ? DefaultBusDirectory() : dir] {
        services_.ShowMessage(QString::fromStdString(CannotReceiveCapturesNotice(Texts, reason, folder)),
                              ProductCaption());
    });
    return false;
}

}  // namespace velmora
