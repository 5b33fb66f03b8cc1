// The tester's main window: tool bar, tool panel, key grid and status bar;
// it keeps the key table, the layout header and the test state, and receives
// the analyzer's codes on the message bus under its title "Tandrel".
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/bus/message_bus.h"
#include "platform/process/stderr_lines.h"
#include "tester/core/bus_notice.h"
#include "tester/core/code_reception.h"
#include "tester/core/head_info.h"
#include "tester/core/ir_info.h"
#include "tester/core/pass_counter.h"
#include "tester/core/window_size.h"
#include "tester/windows/frame_watch.h"
#include "tester/windows/key_panel.h"
#include "tester/windows/tester_services.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QGroupBox;
class QToolButton;

namespace velmora {

class MessageBusListener;
class TfmIrInfo;
class TfmAbout;
class TfmHeadEdit;
class TfmPass;
class TfmAutoCreate;

// Status panel 3 when a code matched more than one key.
inline constexpr const char* kDuplicateKeysText = "注意：有多个键相同.";
// The status panels are 12 pixels high inside their bevel: the substitute
// font's size that fits. The duplicate warning goes down to the smallest size
// where its panel is too narrow for it whole.
inline constexpr int kStatusPanelPixels = 11;
inline constexpr int kSmallestWarningPixels = 8;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(const TesterServices& services);
    ~TfmMain() override;  // FormDestroy: saves the pass counter

    struct Dialogs {
        TfmIrInfo* irInfo;
        TfmAbout* about;
        TfmHeadEdit* headEdit;
        TfmPass* pass;
        TfmAutoCreate* autoCreate;
    };
    void SetDialogs(const Dialogs& dialogs) { dialogs_ = dialogs; }

    // Takes the title "Tandrel" on the message bus. When that fails (another
    // tester has it, or the bus folder is unsafe) a box tells the user why
    // once the event loop runs.
    BusListenResult StartListening();

    // The key grid (key_grid).
    enum class EditMode { kIdle, kPlace, kMove, kEdit };
    EditMode Mode() const;
    void PaintBox1MouseDown(int x, int y);
    void PanelMouseDown(KeyPanel* panel, int x, int y);
    void PanelMouseMove(KeyPanel* panel, int x, int y);
    void PanelMouseUp(KeyPanel* panel);
    void ShowKeyCaptions(int mode);
    void RadioGroup1Click();
    void ClearKeys();

    // The test.
    int64_t WMCopyData(const BusFrame& frame);
    void SpeedButton4Click();  // retest
    void SpeedButton2Click();  // counter to 0
    // The counter at a tenth pass, a reset and the window's end: a failure in
    // a box, what kept the save from its turn on stderr.
    void SaveTestCount();
    // The counter at the end of a run on a quit signal: written once now, a
    // failure said through ReportToStderr rather than in a box (no one may be
    // there to close it), and not written again when the window goes. False
    // when it could not be written.
    bool SaveTestCountOnQuit();
    // One line for standard error; by default "Tandrel: <line>".
    std::function<void(const std::string&)> ReportToStderr = [](const std::string& line) {
        StderrLine("Tandrel", line);
    };

    // Layout files.
    void ToolButton1Click();  // new
    void ToolButton2Click();  // open
    // What open does once the dialog named the file; also for a file given
    // on the command line. `path` is bytes, as the command line gives it.
    // False (the error shown, nothing changed) when it cannot be read.
    bool OpenLayout(const std::string& path);
    bool SaveFile();
    bool SaveFileAs();
    void SpeedButton1Click();  // auto-create
    void StatusBar1Click();    // header editor
    void ShowHeadInfo();

    // The rest.
    void CheckBox1Click();
    void ToolButton12Click();  // help
    void ToolButton13Click();  // About

    // State, open to tests.
    velmora::IrTable IrTable{};
    THeadInfo HeadInfo{};
    bool FileChanged = false;
    std::string FFileName;  // the layout's path, bytes; empty: untitled
    int32_t FTestCount = 0;
    KeyPanel* Panel(int slot) const { return panels_[slot]; }
    const CodeReception& Reception() const { return reception_; }

    // Controls.
    QFrame* Panel1;
    QFrame* Panel2;
    GridPaintBox* PaintBox1;
    QToolButton* btnNone;
    QToolButton* btnPlace;
    QToolButton* btnMove;
    QToolButton* btnEdit;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton2;
    QCheckBox* CheckBox1;  // keeps the window in front of the others
    QCheckBox* CheckBox2;  // a pass plays the pass sound
    QGroupBox* RadioGroup1;
    QButtonGroup* RadioGroup1Items;
    QLabel* Label1;    // names the pass counter below it
    QLineEdit* Edit1;  // the number of passes; what is typed into it is never read back
    std::array<QLabel*, 4> StatusBar1Panels{};
    QWidget* StatusBar1Row;  // the panels, across the whole bar
    QAction* ToolButton1;   // new layout
    QAction* ToolButton2;   // open a layout file
    QAction* ToolButton3;   // save the layout
    QAction* ToolButton4;   // save the layout under another name
    QAction* ToolButton12;  // help page
    QAction* ToolButton13;  // About box

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    KeyPanel* MakeKeyPanel(int slot, int32_t left, int32_t top);
    void ReleasePanel(int slot);
    void EditKey(int slot);
    void DeleteKey(int slot);
    void SetKeyRed(int slot, bool red);
    void GreyAllKeys();
    bool SaveQuestion();  // false: the command stops
    // Shown at once, or after the answer while a sender on the bus waits.
    void ShowErrorBox(const QString& text);
    bool WriteLayout(const std::string& path);
    // The bytes of the layout a file dialog named; nullopt (said on standard
    // error, and in a box starting `failure`) when it names more than one.
    std::optional<std::string> LayoutFileOf(const QString& chosen, const char* failure);
    int OuterWidthExtra() const;
    // Gives the window the header's outer size as far as a screen can show
    // it; only a header larger than the screen moves the frame onto it.
    void ApplyLayoutSize();
    // Applies it again when another frame came since, while the window keeps
    // the size it was given.
    void CheckLayoutFrame();
    // What the window manager's frame adds; all zero until it has framed the window.
    TFrameMargins FrameMargins() const;
    QSize OuterSize() const;  // frame included
    // The duplicate warning's font for the width its panel has now.
    void FitDuplicateWarning();

    const TesterServices& services_;
    Dialogs dialogs_{};
    std::array<QPointer<KeyPanel>, kKeySlots> panels_{};
    KeyColours red_{};
    CodeReception reception_;
    std::unique_ptr<MessageBusListener> listener_;
    bool answerPending_ = false;  // a bus handler runs: the sender waits for its answer
    bool FDragging = false;
    int FDragX = 0;
    int FDragY = 0;
    // The inner size the header's size was applied as. While the window keeps
    // it, a save writes the header's own FormWidth and FormHeight back, so a
    // size the screen could not show is not lost by saving.
    QSize layoutSize_;
    // The frame the header's size was applied with: the window manager
    // frames a window only once it is shown, often after a layout on the
    // command line has sized it, and then the size is applied again.
    TFrameMargins layoutFrame_;
    std::unique_ptr<FrameWatch> frameWatch_;
    bool countSavedOnQuit_ = false;
    // What the ini file has of this run's count; a save adds only the passes since.
    SavedTestCount savedCount_;
    void SayLockProblem(const CounterSave& save);
    std::string lockProblemSaid_;  // the last line SayLockProblem wrote
};

}  // namespace velmora
