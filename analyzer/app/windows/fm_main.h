// The analyzer's main window: a frameless window with its own caption bar,
// the tool bar, the waveform area and the two page controls below it. It
// owns the three record stores, the lanes and the window-level fields the
// other parts of the window share. Each part (the road, the record pages,
// the user-format editor, the colour lists, the language switch) is handed
// the controls and fields it uses when the window is built, and touches
// nothing else.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/core/kept_files.h"
#include "analyzer/app/core/settings.h"
#include "analyzer/app/core/ui_texts.h"
#include "analyzer/app/core/unsaved_files.h"
#include "analyzer/app/core/userdef_store.h"
#include "platform/files/atomic_file.h"
#include "platform/folders/run_lock.h"
#include "platform/process/stderr_lines.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QAction;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QToolBar;

namespace velmora {

class IWindowServices;
class MessageBusListener;
class SerialLink;
class TAirGridWidget;
class TCaptionPaintBox;
class TCaptureRoad;
class TfmShow;
class TResultList;
class TResultPopupMenu;
class TSoundPromptTimer;
class TWaveViewWidget;
class TCaptionPanel;
class TColorSettings;
class TLanguageSwitch;
class TfmAbout;
class TfmEdit;
class THistoryPage;
class TLibraryPage;
class TCaptureFileMenus;
class TUserDefPage;
class TFileBrowserPage;
class TMyCheckBox;
class TMyGroupBox;
class TMyLabel;
class TMyRadioBox;
class TAlignedPanels;

inline constexpr int kClientWidth = 778;
inline constexpr int kClientHeight = 585;
// The designed window: the client area inside a sizing border, one pixel at
// the sides and three at the top and bottom.
inline constexpr int kDesignWidth = 780;
inline constexpr int kDesignHeight = 591;
inline constexpr int kFrameSide = (kDesignWidth - kClientWidth) / 2;
inline constexpr int kFrameWidth = (kDesignHeight - kClientHeight) / 2;

class TfmMain : public QWidget {
    Q_OBJECT
public:
    // `appPath` is the program folder ending in "/"; empty: the folder of the
    // executable. `about`, the about box standing as the splash, is hidden
    // when the window first shows.
    explicit TfmMain(IWindowServices& services, TfmAbout* about, const std::string& appPath = {},
                     QWidget* parent = nullptr);
    ~TfmMain() override;

    // Window life cycle.
    void FormCreate();
    // Hides the about box shown as the splash, applies the language; at the
    // first show, the files KeptFiles holds are told in one box.
    void FormShow();
    // Closes the port, writes ir.ini and the three stores (but none of
    // KeptFiles: those were told at start and are no failure here), each
    // tried once. On the user's close (Box) a file that this run changed and
    // that could not be written is told in the window's language (one it did
    // not change loses nothing and is not told): ir.ini alone is shown in an
    // error box and the close goes on; a store asks, with what closing loses,
    // whether to close anyway (true) or stay (false; the next close tries
    // again). Once a box lets the window close, what changed while it was up
    // is written as well. On a quit signal (StandardError) each failure is a
    // line for ReportToStderr, no box is shown, and the result is true only
    // when everything tried was written.
    enum class CloseReport { Box, StandardError };
    bool FormClose(CloseReport report = CloseReport::Box);
    // SIGTERM / SIGINT: FormClose(StandardError), then the window closes
    // whatever failed. False when a file was not written.
    bool CloseOnSignal();
    // The display gone: what CloseOnSignal writes and says, without a call
    // to the display, and the folder's lock files removed, since the process
    // then ends without unwinding. False when a file was not written.
    bool CloseOnDisplayGone();
    // One line of what a close on a signal could not write, or why the run
    // has no lock on its folder; by default "Velmora: <line>" on standard error.
    std::function<void(const std::string&)> ReportToStderr = [](const std::string& line) {
        StderrLine("Velmora", line);
    };

    // Caption bar and window commands.
    // Left button: the window follows the mouse. True when the desktop moves it.
    bool PaintBox1MouseDown(Qt::MouseButton button);
    void btnMaxClick();
    void btnMinClick();
    void btnCloseClick();

    // Keys: Alt+P toggles the sampling switch, Alt+S shows the large display.
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    // Help and links.
    void ToolButton7Click();
    void ToolButton12Click();
    void ToolButton6Click();
    void N1Click();
    void N20Click();
    void N22Click();

    // The road of one capture from the board or the bus: the record with the
    // current stamp goes to the lanes, is decoded and listed, then joins the
    // history.
    void AddSamplerCapture(std::span<const int32_t> durations);
    // Bring lbHistory / lbLib to their store's record count and repaint them;
    // due after every change of FHistory / FLibrary.
    void SyncHistoryList();
    void SyncLibraryList();

    // Listens on the bus as "Velmora" for captures other programs send.
    // False when the name is taken or the bus is unusable; the user is then
    // told why in a box once the event loop runs. `dir`: the bus directory,
    // empty for the default.
    bool ListenForCaptures(const std::string& dir = {});
    // The bus directory the tester is looked up in; empty: the default.
    std::string TesterBusDir;

    // Hooks the serial link and the large display bind.
    std::function<void()> ClosePort;             // closes the port if open; stops the poll timer
    std::function<void()> ToolButton10Click;     // opens or closes the port by the switch's state
    std::function<void()> ShowLargeDisplay;      // shows fmShow without blocking
    std::function<void()> cmbLanguageChange;     // applies the selected language (first show)
    std::function<void()> RedrawWave;            // draws the lanes into the waveform view
    std::function<void(int)> UpdateScrollBar;    // sets the scroll range for a position

    // Fields other parts of the window share.
    int FDesignWidth = 0;
    int FDesignHeight = 0;
    // The program folder by the path it had at start (its bytes, ending in
    // "/"; messages show it), and the folder itself, held for the run: the
    // files of the program folder are read and written through InAppFolder.
    std::string FAppPath;
    HeldFolder FAppFolder;
    FileAt InAppFolder(std::string_view name) const;
    // The history and library files as read, not as THistoryStore and
    // TLibraryStore: a wave store drops a partial trailing record when it
    // loads, and a file the session leaves alone is written back byte for
    // byte. The pages and the capture entry make a store of the bytes for
    // each change, which drops such a record then.
    Bytes FHistory, FLibrary;
    // The user formats with the list's check marks; the decoding reads them too.
    TUserDefStore FUserDefs;
    // Stores and ir.ini that failed to load or could not be saved, or all of
    // them while another Velmora holds the folder: not written at close.
    TKeptFiles KeptFiles;
    QImage FComboItemBitmap, FListItemBitmap;
    std::string FStdResult, FUserDefResult;
    int FCursorA = 0, FCursorB = 0;
    TChannels Channels;
    UiTexts Texts;

    // The controls, by their names. Client: the area inside the sizing border.
    QWidget* Client = nullptr;
    TCaptionPanel* pnlCaptionParent = nullptr;
    QWidget* ImgIcon = nullptr;
    TCaptionPaintBox* PaintBox1 = nullptr;
    QWidget* pnlSysBox = nullptr;
    QToolButton *btnMin = nullptr, *btnMax = nullptr, *btnClose = nullptr;

    QWidget* Panel1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    // The tool bar, left to right.
    QToolButton* ToolButton11 = nullptr;  // open a capture file into a lane
    QToolButton* ToolButton2 = nullptr;   // save a lane as a capture file
    QToolButton* ToolButton3 = nullptr;   // zoom in
    QToolButton* ToolButton4 = nullptr;   // zoom out
    QToolButton* ToolButton5 = nullptr;   // zoom back to 100 %
    QComboBox* cmbZoom = nullptr;
    QToolButton *tbNormal = nullptr, *tbTest = nullptr;  // mouse mode of the waveform: normal, measuring
    QToolButton* ToolButton7 = nullptr;   // show the large display
    QComboBox* cmbLanguage = nullptr;
    QToolButton* ToolButton12 = nullptr;  // open the help menu
    QToolButton* ToolButton6 = nullptr;   // show the about box
    QToolButton* ToolButton10 = nullptr;  // sampling switch: opens and closes the board's port
    // Open a capture file into lane 1..4 (N14..N17), save lane 1..4 (N18, N21, N31, N41).
    QMenu *PopupMenu2 = nullptr, *PopupMenu3 = nullptr;
    std::array<QAction*, 4> OpenLaneItems{}, SaveLaneItems{};
    QMenu* PopupMenu4 = nullptr;  // the help menu
    QAction* N1 = nullptr;        // help: the help page of the window's language
    QAction* N23 = nullptr;       // help: the about box
    QAction* N20 = nullptr;       // help: the maker's home page
    QAction* N22 = nullptr;       // help: a mail to technical support

    QWidget* Panel2 = nullptr;
    // Where the waveform widget goes: Image1, 751 x 335, above ScrollBar1.
    QWidget* WaveViewSlot = nullptr;
    QScrollBar* ScrollBar1 = nullptr;

    QWidget* Panel4 = nullptr;
    // The decoding and settings pages (left) and the record pages (right).
    QTabWidget *PageControl1 = nullptr, *PageControl2 = nullptr;
    QWidget* TabSheet1 = nullptr;   // standard decoding
    QWidget* TabSheet9 = nullptr;   // air-conditioner decoding
    QWidget* TabSheet8 = nullptr;   // user-defined decoding
    QWidget* TabSheet3 = nullptr;   // user-format editor
    QWidget* TabSheet2 = nullptr;   // settings
    QWidget* TabSheet10 = nullptr;  // news: empty, its tab never shown
    QWidget* TabSheet5 = nullptr;   // history
    QWidget* TabSheet6 = nullptr;   // capture files of a folder
    QWidget* TabSheet7 = nullptr;   // library

    // Standard decoding page.
    TMyGroupBox* GroupBox1 = nullptr;
    QComboBox* StdDecodeCmb = nullptr;
    TMyCheckBox* CheckBox1 = nullptr;  // automatic: every format is tried
    QLineEdit* Edit2 = nullptr;        // decoding coefficient
    TResultList* ListBox2 = nullptr;   // one line per decoded capture
    // Air-conditioner page.
    TMyGroupBox* GroupBox4 = nullptr;
    QComboBox* AirDecodeCmb = nullptr;
    QLineEdit* Edit3 = nullptr;  // decoding coefficient, not kept in ir.ini
    TAirGridWidget* StringGrid1 = nullptr;
    // User-defined decoding page.
    TMyGroupBox* GroupBox2 = nullptr;
    QComboBox* cmbUserDefDecode = nullptr;
    TMyCheckBox* CheckBox2 = nullptr;  // automatic: every marked format is tried
    QLineEdit* Edit4 = nullptr;        // decoding coefficient
    TResultList* ListBox1 = nullptr;   // one line per decoded capture
    TResultPopupMenu* PopupMenu5 = nullptr;  // copy the last or every line of a result list, or clear it
    // User-format editor page.
    QListWidget* lbUserDefDecode = nullptr;
    std::array<QLineEdit*, 10> EditorEdits{};  // Edit9 .. Edit18 by Tag 0..9
    TMyCheckBox* CheckBox3 = nullptr;  // the format sends its least significant bit first
    TMyCheckBox* CheckBox4 = nullptr;  // a pulse pair that is neither bit is skipped, not a failure
    TMyLabel* MyLabel1 = nullptr;      // how many groups the division text gives
    QToolButton* FlatSpeedButton3 = nullptr;  // add a format
    QToolButton* FlatSpeedButton4 = nullptr;  // delete the selected format
    QToolButton* FlatSpeedButton5 = nullptr;  // mark every format (Tag 1)
    QToolButton* FlatSpeedButton6 = nullptr;  // clear every mark (Tag 0)
    // Settings page.
    TMyGroupBox *GroupBox3 = nullptr, *gbBoardMode = nullptr;
    std::array<TMyRadioBox*, 4> MyRadioBoxes{};  // MyRadioBox1 .. MyRadioBox4
    QComboBox* cmbPort = nullptr;
    QLineEdit* Edit6 = nullptr;  // separation time, ms (ir.ini SepTime)
    QLineEdit* Edit7 = nullptr;  // averaging tolerance, us
    QLineEdit* Edit8 = nullptr;  // standard decoding tolerance: disabled, only kept in ir.ini
    TMyCheckBox* CheckBox5 = nullptr;    // sound prompt: the key code is spoken
    TMyCheckBox* CheckBox6 = nullptr;    // air-conditioner page "automatic": only kept in ir.ini
    TMyCheckBox* Invert = nullptr;       // the trace drawn upside down
    TMyCheckBox* MyCheckBox1 = nullptr;  // code analysis: segment names over the trace
    QToolButton* FlatSpeedButton1 = nullptr;  // update the sampler settings: bound to nothing
    QToolButton* FlatSpeedButton2 = nullptr;  // the board's self test
    QComboBox *cmbBGColor = nullptr, *cmbGridColor = nullptr, *cmbWaveColor = nullptr, *cmbFontColor = nullptr,
              *cmbRulerColor = nullptr, *cmbABColor = nullptr, *cmbKeywordColor = nullptr, *cmbHintColor = nullptr;
    // History, file and library pages.
    QListWidget *lbHistory = nullptr, *lbLib = nullptr;
    QListWidget* FileListBox1 = nullptr;       // the folder's *.wir files
    QListWidget* DirectoryListBox1 = nullptr;  // the folder's ancestors and subfolders
    QToolButton* FlatSpeedButton7 = nullptr;   // empty the history, once confirmed
    QToolButton* FlatSpeedButton8 = nullptr;   // rename the selected library record
    QToolButton* FlatSpeedButton9 = nullptr;   // delete it
    QToolButton* FlatSpeedButton10 = nullptr;  // empty the library, once confirmed

    // The pieces the capture road runs through.
    TWaveViewWidget* WaveView = nullptr;     // Image1 and ScrollBar1
    SerialLink* Serial = nullptr;
    TfmShow* fmShow = nullptr;
    TSoundPromptTimer* SoundPrompt = nullptr;
    TCaptureRoad* Road() const { return road_.get(); }
    // The history, library and file pages and the capture file menus.
    THistoryPage* HistoryPage = nullptr;
    TLibraryPage* LibraryPage = nullptr;
    TFileBrowserPage* FileBrowser = nullptr;
    TCaptureFileMenus* CaptureFiles = nullptr;
    // The rename dialog; the window makes its own when none is given.
    TfmEdit* fmEdit = nullptr;

    // The user-format editor page.
    TUserDefPage* UserDefPage = nullptr;
    // The colour lists of the settings page and the language list.
    TColorSettings* ColorSettings = nullptr;
    TLanguageSwitch* Language = nullptr;

    // Button1: hidden, never shown; writes the language-file template b1.txt ..
    // b4.txt into the program folder.
    QPushButton* Button1 = nullptr;
    void Button1Click();

    // Every own label of the window, by name.
    TMyLabel* FindLabel(const QString& name) const;

    // The settings as the controls hold them, and back.
    SettingsValues CollectSettings() const;
    void ApplySettings(const SettingsValues& values);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window sees every released key before the focused control does.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The aligned panels follow the window's size.
    void resizeEvent(QResizeEvent* event) override;
    // The sizing border: the pointer shows the edge, a press resizes.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The folder of the executable as the kernel names it.
    std::string ProgramFolderPath() const;
    void BuildLayout();
    void BuildCaptionBar(QWidget* client);
    void BuildToolBar(QWidget* client);
    void BuildPages();
    void LoadStores();
    void LoadSettingsFile();
    // Writes ir.ini and the stores, but none of KeptFiles; with `everything`
    // false only those changed since they were loaded or last written. What
    // could not be written, each marked whether this run changed it.
    std::vector<UnsavedFile> WriteFiles(bool everything);
    // Tells of `lost`, files this run changed and could not write: ir.ini
    // alone in an error box, a store by asking whether to close anyway. True
    // when the window may close.
    bool ReportCloseFailures(const std::vector<UnsavedFile>& lost);
    void BuildRoad();
    void BuildRecordPages();
    void BuildUserDefPage();
    void BuildTemplateExport();
    void BindAlignedPanels();

    IWindowServices& services_;
    TfmAbout* about_;
    // Held for the window's life, so a second Velmora on this folder knows of this one.
    RunLock folderLock_;
    bool shown_ = false;
    bool closedOnSignal_ = false;
    // What each store and ir.ini held when loaded or last written: one that
    // cannot be written loses what this run changed in it, nothing when it
    // still holds that.
    std::map<std::string, Bytes> storesWritten_;
    SettingsValues settingsWritten_;
    std::unique_ptr<TCaptureRoad> road_;
    MessageBusListener* captureListener_ = nullptr;
    std::unique_ptr<TAlignedPanels> aligned_;
    // A resize the window does itself where the desktop cannot.
    Qt::Edges resizing_;
    QRect resizeStart_;
    QPoint resizeFrom_;
};

}  // namespace velmora
