// The road of one capture through the main window: the lanes, the decoders,
// the result lists, the large display, the tester and the sound prompt.
#include "analyzer/app/windows/fm_main_road.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/wave_record.h"
#include "analyzer/app/windows/air_grid_widget.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_show.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/serial_link.h"
#include "analyzer/app/windows/sound_prompt_timer.h"
#include "analyzer/app/windows/userdef_editor.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/message_bus.h"
#include "platform/qt/message_bus_listener.h"

namespace velmora {

namespace {

constexpr const char* kProductCaption = kAnalyzerTitle;

TCaptureDate Today(const TLocalTime& now)
{
    return {now.Year, static_cast<uint8_t>(now.Day), static_cast<uint8_t>(now.Month)};
}

TCaptureTime TimeOfDay(const TLocalTime& now)
{
    return {static_cast<uint8_t>(now.Minute), static_cast<uint8_t>(now.Hour), static_cast<uint8_t>(now.Millisecond / 10),
            static_cast<uint8_t>(now.Second)};
}

// On the sender thread: the check whether a tester listens and the send,
// each bounded by the bus timeout.
TTesterAnswer SendCodeToTester(const TTesterCode& code)
{
    if (!BusWindowExists(code.BusDir, kTesterTitle)) return TTesterAnswer::NoTester;
    // The tester's answer carries nothing we use, only that it came.
    return SendCopyData(code.BusDir, kTesterTitle, 0, code.Message, BusSenderId()) ? TTesterAnswer::Answered
                                                                                    : TTesterAnswer::NoAnswer;
}

void NoteOnStderr(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", kProductCaption, line.c_str());
}

}  // namespace

TCaptureRoad::TCaptureRoad(TfmMain& window, IWindowServices& services)
    : window_(window),
      services_(services),
      dispatch_(window.Channels, window.FUserDefs, *this),
      tester_(std::make_unique<TTesterSender>(SendCodeToTester, NoteOnStderr))
{
}

TCaptureRoad::~TCaptureRoad() = default;

void TCaptureRoad::ShowBox(const std::string& text) const
{
    const QString message = QString::fromStdString(text);
    if (answerPending_ == 0) {
        services_.ShowMessage(message, QString::fromLatin1(kProductCaption));
        return;
    }
    // A box runs its own event loop; inside the handler it would keep the
    // sender waiting until the user closes it.
    IWindowServices* services = &services_;
    QMetaObject::invokeMethod(
        &window_, [services, message] { services->ShowMessage(message, QString::fromLatin1(kProductCaption)); },
        Qt::QueuedConnection);
}

TDecodeControls TCaptureRoad::ReadControls() const
{
    TDecodeControls c;
    c.StdCoefficient = window_.Edit2->text().toStdString();
    c.AirCoefficient = window_.Edit3->text().toStdString();
    c.UserCoefficient = window_.Edit4->text().toStdString();
    c.StdAuto = window_.CheckBox1->Checked();
    c.StdIndex = window_.StdDecodeCmb->currentIndex();
    c.PortIndex = window_.cmbPort->currentIndex();
    c.AirIndex = window_.AirDecodeCmb->currentIndex();
    c.UserAuto = window_.CheckBox2->Checked();
    c.UserIndex = window_.cmbUserDefDecode->currentIndex();
    c.SoundPrompt = window_.CheckBox5->Checked();
    c.AverageTolerance = ResolveAverageTolerance(window_.Edit7->text().toStdString(), [this](const std::string& m) {
        window_.PageControl1->setCurrentWidget(window_.TabSheet2);
        ShowBox(m);
        window_.Edit7->setFocus();
        window_.Edit7->setText(QString::fromLatin1(kDefaultAverageToleranceText));
    });
    return c;
}

void TCaptureRoad::WriteControls(const TDecodeControls& c)
{
    window_.Edit2->setText(QString::fromStdString(c.StdCoefficient));
    window_.Edit3->setText(QString::fromStdString(c.AirCoefficient));
    window_.Edit4->setText(QString::fromStdString(c.UserCoefficient));
    // Automatic decoding moves the selection to the format that matched.
    if (c.StdIndex != window_.StdDecodeCmb->currentIndex() && c.StdIndex < window_.StdDecodeCmb->count())
        window_.StdDecodeCmb->setCurrentIndex(c.StdIndex);
    if (c.AirIndex != window_.AirDecodeCmb->currentIndex() && c.AirIndex < window_.AirDecodeCmb->count())
        window_.AirDecodeCmb->setCurrentIndex(c.AirIndex);
    if (c.UserIndex != window_.cmbUserDefDecode->currentIndex() && c.UserIndex < window_.cmbUserDefDecode->count())
        window_.cmbUserDefDecode->setCurrentIndex(c.UserIndex);
}

std::vector<std::string> TCaptureRoad::UserDefNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < window_.FUserDefs.Count(); ++i) {
        const TUserDefFormat format = *window_.FUserDefs.Format(i);
        names.push_back(UserDefNameText(format.NameBytes()).toStdString());
    }
    return names;
}

void TCaptureRoad::Finish(const TDecodeControls& controls)
{
    WriteControls(controls);
    window_.FStdResult = dispatch_.StdResult();
    window_.FUserDefResult = dispatch_.UserDefResult();
    window_.StringGrid1->ShowGrid(dispatch_.AirGrid());
}

void TCaptureRoad::ApplyCapture(TChannelMode source, const TWaveRecord& record)
{
    // The lists mark failed lines by the error text of the current language.
    window_.ListBox2->SetErrorText(window_.Texts[UiText::sError]);
    window_.ListBox1->SetErrorText(window_.Texts[UiText::sError]);
    TDecodeControls controls = ReadControls();
    dispatch_.ApplyCapture(source, record, controls, window_.Texts[UiText::sError], UserDefNames());
    Finish(controls);
}

void TCaptureRoad::DecodeChannel(int lane)
{
    if (lane < 0 || lane >= kChannelCount) return;
    TDecodeControls controls = ReadControls();
    dispatch_.DecodeChannel(window_.Channels[static_cast<size_t>(lane)], controls, window_.Texts[UiText::sError]);
    Finish(controls);
}

void TCaptureRoad::CoefficientInvalid(TCoefficientBox box, const std::string& message)
{
    QWidget* page = window_.TabSheet1;
    QLineEdit* edit = window_.Edit2;
    if (box == TCoefficientBox::Air) {
        page = window_.TabSheet9;
        edit = window_.Edit3;
    } else if (box == TCoefficientBox::UserDefined) {
        page = window_.TabSheet8;
        edit = window_.Edit4;
    }
    window_.PageControl1->setCurrentWidget(page);
    ShowBox(message);
    edit->setFocus();
    edit->setText(QStringLiteral("1.0"));
}

void TCaptureRoad::LanesChanged()
{
    TWaveViewWidget* view = window_.WaveView;
    const int64_t leftTimeUs = static_cast<int64_t>(view->ScrollBar1->value()) * view->ScrollTag();
    view->UpdateScrollBar(leftTimeUs);
    view->RedrawWave();
}

void TCaptureRoad::SendToTester(const IrCodeMessage& message)
{
    // The sender thread looks for the tester and hands the code over; a
    // tester that hangs never holds up the window.
    tester_->Post({window_.TesterBusDir.empty() ? DefaultBusDirectory() : window_.TesterBusDir, message});
}

void TCaptureRoad::AppendStdResult(const std::string& line) { window_.ListBox2->AppendLine(line); }

void TCaptureRoad::ShowLarge(const std::string& name, const std::string& result)
{
    window_.fmShow->SetFormatName(name);
    window_.fmShow->SetResult(result);
}

void TCaptureRoad::AppendUserDefResult(const std::string& line) { window_.ListBox1->AppendLine(line); }

void TCaptureRoad::StartSoundPrompt(const std::string& text) { window_.SoundPrompt->StartSoundPrompt(text); }

// --- the window's entries ------------------------------------------------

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
    // Said where the user looks, once the window is up and outside any handler.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), result.error.c_str());
    const QString text = QString::fromUtf8(kCannotReceiveCapturesText) + QString::fromStdString(result.error);
    QTimer::singleShot(0, this, [this, text] { services_.ShowMessage(text, QString::fromLatin1(kProductCaption)); });
    return false;
}

}  // namespace velmora
