// The road of one capture through the main window: the lanes, the decoders,
// the result lists, the large display, the tester and the sound prompt.
#include "analyzer/app/windows/fm_main_road.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/wave_record.h"
#include "analyzer/app/windows/air_grid_widget.h"
#include "analyzer/app/windows/fm_show.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/sound_prompt_timer.h"
#include "analyzer/app/windows/userdef_editor.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/process/stderr_lines.h"

namespace velmora {

namespace {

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
    StderrLine(ProductCaption().toStdString(), line);
}

}  // namespace

TCaptureRoad::TCaptureRoad(const TRoadControls& controls, IWindowServices& services)
    : c_(controls),
      services_(services),
      dispatch_(controls.Channels, controls.FUserDefs, *this),
      tester_(std::make_unique<TTesterSender>(SendCodeToTester, NoteOnStderr))
{
    // The lists mark failed lines by the failure text of the language in
    // force; the language switch gives them each new one.
    c_.ListBox2.SetErrorText(c_.Texts[UiText::sError]);
    c_.ListBox1.SetErrorText(c_.Texts[UiText::sError]);
}

TCaptureRoad::~TCaptureRoad() = default;

void TCaptureRoad::ShowBox(const std::string& text) const
{
    const QString message = QString::fromStdString(text);
    if (answerPending_ == 0) {
        services_.ShowMessage(message, ProductCaption());
        return;
    }
    // A box runs its own event loop; inside the handler it would keep the
    // sender waiting until the user closes it.
    IWindowServices* services = &services_;
    QMetaObject::invokeMethod(
        &c_.Window, [services, message] { services->ShowMessage(message, ProductCaption()); },
        Qt::QueuedConnection);
}

TDecodeControls TCaptureRoad::ReadControls() const
{
    TDecodeControls c;
    c.StdCoefficient = c_.Edit2.text().toStdString();
    c.AirCoefficient = c_.Edit3.text().toStdString();
    c.UserCoefficient = c_.Edit4.text().toStdString();
    c.StdAuto = c_.CheckBox1.Checked();
    c.StdIndex = c_.StdDecodeCmb.currentIndex();
    c.PortIndex = c_.cmbPort.currentIndex();
    c.AirIndex = c_.AirDecodeCmb.currentIndex();
    c.UserAuto = c_.CheckBox2.Checked();
    c.UserIndex = c_.cmbUserDefDecode.currentIndex();
    c.SoundPrompt = c_.CheckBox5.Checked();
    c.AverageTolerance = c_.Edit7.text().toStdString();
    return c;
}

void TCaptureRoad::WriteControls(const TDecodeControls& c)
{
    c_.Edit2.setText(QString::fromStdString(c.StdCoefficient));
    c_.Edit3.setText(QString::fromStdString(c.AirCoefficient));
    c_.Edit4.setText(QString::fromStdString(c.UserCoefficient));
    // Automatic decoding moves the selection to the format that matched.
    if (c.StdIndex != c_.StdDecodeCmb.currentIndex() && c.StdIndex < c_.StdDecodeCmb.count())
        c_.StdDecodeCmb.setCurrentIndex(c.StdIndex);
    if (c.AirIndex != c_.AirDecodeCmb.currentIndex() && c.AirIndex < c_.AirDecodeCmb.count())
        c_.AirDecodeCmb.setCurrentIndex(c.AirIndex);
    if (c.UserIndex != c_.cmbUserDefDecode.currentIndex() && c.UserIndex < c_.cmbUserDefDecode.count())
        c_.cmbUserDefDecode.setCurrentIndex(c.UserIndex);
}

std::vector<std::string> TCaptureRoad::UserDefNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < c_.FUserDefs.Count(); ++i) {
        const TUserDefFormat format = *c_.FUserDefs.Format(i);
        names.push_back(UserDefNameText(format.NameBytes()).toStdString());
    }
    return names;
}

void TCaptureRoad::Finish(const TDecodeControls& controls)
{
    WriteControls(controls);
    c_.FStdResult = dispatch_.StdResult();
    c_.FUserDefResult = dispatch_.UserDefResult();
    c_.StringGrid1.ShowGrid(dispatch_.AirGrid());
}

void TCaptureRoad::ApplyCapture(TChannelMode source, const TWaveRecord& record)
{
    TDecodeControls controls = ReadControls();
    dispatch_.ApplyCapture(source, record, controls, c_.Texts[UiText::sError], UserDefNames());
    Finish(controls);
}

void TCaptureRoad::DecodeChannel(int lane)
{
    if (lane < 0 || lane >= kChannelCount) return;
    TDecodeControls controls = ReadControls();
    dispatch_.DecodeChannel(c_.Channels[static_cast<size_t>(lane)], controls, c_.Texts[UiText::sError]);
    Finish(controls);
}

void TCaptureRoad::CoefficientInvalid(TCoefficientBox box, const std::string& message)
{
    QWidget* page = &c_.TabSheet1;
    QLineEdit* edit = &c_.Edit2;
    if (box == TCoefficientBox::Air) {
        page = &c_.TabSheet9;
        edit = &c_.Edit3;
    } else if (box == TCoefficientBox::UserDefined) {
        page = &c_.TabSheet8;
        edit = &c_.Edit4;
    }
    c_.PageControl1.setCurrentWidget(page);
    ShowBox(message);
    edit->setFocus();
    edit->setText(QStringLiteral("1.0"));
}

void TCaptureRoad::AverageToleranceInvalid(const std::string& message)
{
    c_.PageControl1.setCurrentWidget(&c_.TabSheet2);
    ShowBox(message);
    c_.Edit7.setFocus();
    c_.Edit7.setText(QString::fromLatin1(kDefaultAverageToleranceText));
}

void TCaptureRoad::LanesChanged()
{
    TWaveViewWidget* view = &c_.WaveView;
    const int64_t leftTimeUs = static_cast<int64_t>(view->ScrollBar1->value()) * view->ScrollTag();
    view->UpdateScrollBar(leftTimeUs);
    view->RedrawWave();
}

void TCaptureRoad::SendToTester(const IrCodeMessage& message)
{
    // The sender thread looks for the tester and hands the code over; a
    // tester that hangs never holds up the window.
    tester_->Post({c_.TesterBusDir.empty() ? DefaultBusDirectory() : c_.TesterBusDir, message});
}

void TCaptureRoad::AppendStdResult(const std::string& line) { c_.ListBox2.AppendLine(line); }

void TCaptureRoad::ShowLarge(const std::string& name, const std::string& result)
{
    c_.fmShow.SetFormatName(name);
    c_.fmShow.SetResult(result);
}

void TCaptureRoad::AppendUserDefResult(const std::string& line) { c_.ListBox1.AppendLine(line); }

void TCaptureRoad::StartSoundPrompt(const std::string& text) { c_.SoundPrompt.StartSoundPrompt(text); }

}  // namespace velmora
