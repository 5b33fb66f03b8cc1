// The main window's side of the decode dispatch: it reads the decoding
// controls before a capture is applied, writes the moved selections back
// after, and carries out each step the dispatch asks of the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/tester_sender.h"
#include "analyzer/app/core/ui_texts.h"
#include "analyzer/app/core/userdef_store.h"

class QComboBox;
class QLineEdit;
class QObject;
class QTabWidget;
class QWidget;

namespace velmora {

class IWindowServices;
class TAirGridWidget;
class TfmShow;
class TMyCheckBox;
class TResultList;
class TSoundPromptTimer;
class TWaveViewWidget;

// What the road reaches of the main window.
struct TRoadControls {
    QObject& Window;            // a box due while a bus sender waits is queued on it
    QTabWidget& PageControl1;   // brings the page of a refused entry forward
    // Standard decoding page.
    QWidget& TabSheet1;
    QComboBox& StdDecodeCmb;
    TMyCheckBox& CheckBox1;
    QLineEdit& Edit2;
    TResultList& ListBox2;
    // Air-conditioner page.
    QWidget& TabSheet9;
    QComboBox& AirDecodeCmb;
    QLineEdit& Edit3;
    TAirGridWidget& StringGrid1;
    // User-defined decoding page.
    QWidget& TabSheet8;
    QComboBox& cmbUserDefDecode;
    TMyCheckBox& CheckBox2;
    QLineEdit& Edit4;
    TResultList& ListBox1;
    // Settings page.
    QWidget& TabSheet2;
    QComboBox& cmbPort;
    QLineEdit& Edit7;
    TMyCheckBox& CheckBox5;
    // Where a decoded capture shows.
    TWaveViewWidget& WaveView;
    TfmShow& fmShow;
    TSoundPromptTimer& SoundPrompt;
    // The window's fields.
    TChannels& Channels;
    TUserDefStore& FUserDefs;
    const UiTexts& Texts;
    std::string& FStdResult;
    std::string& FUserDefResult;
    const std::string& TesterBusDir;  // empty: the default bus directory
};

class TCaptureRoad : public ICaptureOutput {
public:
    TCaptureRoad(const TRoadControls& controls, IWindowServices& services);
    ~TCaptureRoad() override;

    // While one lives, a sender on the bus waits for our answer: the boxes
    // the road raises are shown once the event loop runs again, after the
    // listener has answered.
    class AnswerFirst {
    public:
        explicit AnswerFirst(TCaptureRoad& road) : road_(road) { ++road_.answerPending_; }
        ~AnswerFirst() { --road_.answerPending_; }
        AnswerFirst(const AnswerFirst&) = delete;
        AnswerFirst& operator=(const AnswerFirst&) = delete;

    private:
        TCaptureRoad& road_;
    };

    // A capture from the sampler, the history, a file or the library.
    void ApplyCapture(TChannelMode source, const TWaveRecord& record);
    // One lane again (after a drop), without a list line or a tester message.
    void DecodeChannel(int lane);

    TDecodeControls ReadControls() const;
    void WriteControls(const TDecodeControls& controls);

    TDecodeDispatch& Dispatch() { return dispatch_; }
    // The codes on their way to the tester, with the count of those dropped.
    TTesterSender& Tester() { return *tester_; }

    void CoefficientInvalid(TCoefficientBox box, const std::string& message) override;
    void AverageToleranceInvalid(const std::string& message) override;
    void LanesChanged() override;
    void SendToTester(const IrCodeMessage& message) override;
    void AppendStdResult(const std::string& line) override;
    void ShowLarge(const std::string& name, const std::string& result) override;
    void AppendUserDefResult(const std::string& line) override;
    void StartSoundPrompt(const std::string& text) override;

private:
    std::vector<std::string> UserDefNames() const;
    void Finish(const TDecodeControls& controls);
    void ShowBox(const std::string& text) const;

    const TRoadControls c_;
    IWindowServices& services_;
    TDecodeDispatch dispatch_;
    std::unique_ptr<TTesterSender> tester_;
    int answerPending_ = 0;
};

}  // namespace velmora
