// Construction, start-up and shutdown of the main window.
#include "analyzer/app/windows/fm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "analyzer/app/core/record_store.h"
#include "analyzer/app/core/settings_keys.h"
#include "analyzer/app/view/gradient_fill.h"
#include "analyzer/app/windows/aligned_panels.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/colour_combos.h"
#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/fm_show.h"
#include "analyzer/app/windows/format_combo.h"
#include "analyzer/app/windows/history_page.h"
#include "analyzer/app/windows/language_switch.h"
#include "analyzer/app/windows/library_page.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/picture_dialog.h"
#include "analyzer/app/windows/serial_link.h"
#include "analyzer/app/windows/sound_prompt_timer.h"
#include "analyzer/app/windows/userdef_page.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"
#include "analyzer/decode/format_names.h"
#include "platform/bus/bus_contract.h"
#include "platform/files/file_names.h"
#include "platform/folders/program_file.h"
#include "platform/qt/message_bus_listener.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

namespace {

QImage GradientBitmap(int width, int height)
{
    QImage image(qMax(width, 1), qMax(height, 1), QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    GradientFill(0, 0, canvas, 0x0000FF, 0x00FF00, 0x000000, 0x000000, width, height);
    return image;
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& items)
{
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
}

// A combo index as stored: one outside the items leaves no selection.
void SelectIndex(QComboBox* combo, int32_t index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace

TfmMain::TfmMain(IWindowServices& services, TfmAbout* about, const std::string& appPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), services_(services), about_(about)
{
    // The controls at their designed places and sizes, centred on the screen.
    InitWindowResources();
    setObjectName("fmMain");
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(TOwnWidgetLook{}.Color));
    setPalette(face);
    setAutoFillBackground(true);
    resize(kDesignWidth, kDesignHeight);
    BuildLayout();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        const TPoint at = CentredOrigin(s.width(), s.height(), width(), height());
        move(s.left() + at.X, s.top() + at.Y);
    }

    // The gradient behind the items of the format combos and the record lists.
    FComboItemBitmap = GradientBitmap(StdDecodeCmb->width(), 16);
    FListItemBitmap = GradientBitmap(lbLib->width(), lbLib->property("ItemHeight").toInt());

    // The format lists draw their items over the gradient.
    const TRgbImage itemBitmap = RgbImageOf(FComboItemBitmap.convertToFormat(QImage::Format_RGB32));
    InstallFormatItemDrawing(*StdDecodeCmb, itemBitmap);
    InstallFormatItemDrawing(*AirDecodeCmb, itemBitmap);
    InstallUserDefItemDrawing(*cmbUserDefDecode, itemBitmap);

    // The size the layout was designed at: the client height and the border
    // above and below it. The maximise button restores the window to it.
    FDesignWidth = width();
    FDesignHeight = Client->height() + 2 * kFrameWidth;

    // The program folder, ending in the separator, as the kernel names it:
    // its bytes, which Qt's decoded answer may have lost. It is held open for
    // the run, and its files are read and written in the folder held, so a
    // folder moved while the run goes on still gets them.
    FAppPath = appPath.empty() ? ProgramFolderPath() : appPath;
    if (FAppPath.back() != '/') FAppPath += '/';
    FAppFolder = HeldFolder::Open(FAppPath);
    if (!FAppFolder.IsOpen() && ReportToStderr)
        ReportToStderr("cannot open the program folder " + FAppPath + ": " + std::strerror(FAppFolder.Error()) +
                       ": its files are neither read nor written");

    // No measuring markers until the user sets one.
    FCursorA = FCursorB = -5;

    // The window's title, the name other programs find it by. How long hints stay is the application's (hint_timing.h).
    setWindowTitle(QString::fromUtf8(kAnalyzerTitle));

    // The colour lists, filled before the settings select an entry in each.
    for (QComboBox* combo : {cmbBGColor, cmbGridColor, cmbWaveColor, cmbFontColor, cmbRulerColor, cmbABColor,
                             cmbKeywordColor, cmbHintColor})
        FillColorList(*combo);

    // The standard and air-conditioner format lists; a duplicate name is
    // reported and listed all the same.
    const TNoticeFn notice = [this](const std::string& text, const std::string& caption) {
        services_.ShowMessage(QString::fromStdString(text), QString::fromStdString(caption));
    };
    std::vector<std::string> names;
    FillStdFormatNames(names, notice);
    FillCombo(StdDecodeCmb, names);
    FillAirFormatNames(names, notice);
    FillCombo(AirDecodeCmb, names);

    // Four empty lanes, then the helpers that work on them and on the pages.
    Channels = MakeChannels();
    BuildRoad();
    BuildRecordPages();
    // The colours reach the waveform and the hints as the settings select them.
    ColorSettings = new TColorSettings({{cmbBGColor, cmbGridColor, cmbWaveColor, cmbFontColor, cmbRulerColor,
                                         cmbABColor, cmbKeywordColor, cmbHintColor},
                                        WaveView},
                                       this);
    Language = new TLanguageSwitch({.Window = *this,
                                    .cmbLanguage = *cmbLanguage,
                                    .Texts = Texts,
                                    .AppFolder = FAppFolder,
                                    .pnlCaptionParent = pnlCaptionParent,
                                    .AirDecodeCmb = AirDecodeCmb,
                                    .PaintBox1 = PaintBox1,
                                    .FileBrowser = FileBrowser,
                                    .WaveView = WaveView,
                                    .ResultLists = {ListBox2, ListBox1}},
                                   this);
    cmbLanguageChange = [this] { Language->cmbLanguageChange(); };

    // The zoom at 100 %, set without the change handler (none is bound yet).
    {
        const QSignalBlocker block(cmbZoom);
        cmbZoom->setCurrentIndex(5);
    }

    // One Velmora of this user at a time writes a program folder's files: a
    // second one finds the first's lock and leaves every file as it is. With
    // no lock at all this run saves as the first would (a second run then
    // cannot be told), and says so.
    folderLock_ = RunLock::TakeFolder(FAppFolder, RunLockDirectories(), kFolderLockFileName);
    if (folderLock_.State() == RunLockState::TakenByAnother) KeptFiles.KeepFolderInUse(FAppPath);
    if (folderLock_.State() == RunLockState::Unavailable && ReportToStderr)
        ReportToStderr("no lock on the program folder " + FAppPath + " (" + folderLock_.Reason() +
                       "): a second Velmora started from it cannot know of this one");
    // The stores, each loaded on its own: one that cannot be read leaves the
    // others usable.
    LoadStores();
    // The lists as long as their stores, before the settings choose a format
    // (a stored index must find its item).
    SyncHistoryList();
    SyncLibraryList();
    BuildUserDefPage();
    UserDefPage->SyncUserDefLists();

    // The settings after the lists, so that every list they select in is filled.
    LoadSettingsFile();
    // No user format is selected yet: the editor starts empty.
    UserDefPage->lbUserDefDecodeClick();

    BuildTemplateExport();
    BindAlignedPanels();

    // Window commands.
    qApp->installEventFilter(this);
    PaintBox1->OnLeftPress = [this] { return PaintBox1MouseDown(Qt::LeftButton); };
    PaintBox1->OnDoubleClick = [this] { btnMaxClick(); };
    PaintBox1->Texts = &Texts;
    connect(btnMin, &QToolButton::clicked, this, [this] { btnMinClick(); });
    connect(btnMax, &QToolButton::clicked, this, [this] { btnMaxClick(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { btnCloseClick(); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    connect(ToolButton12, &QToolButton::clicked, this, [this] { ToolButton12Click(); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(ToolButton10, &QToolButton::clicked, this, [this] {
        if (ToolButton10Click) ToolButton10Click();
    });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N23, &QAction::triggered, this, [this] { ToolButton6Click(); });
    connect(N20, &QAction::triggered, this, [this] { N20Click(); });
    connect(N22, &QAction::triggered, this, [this] { N22Click(); });
    // Board mode: the clicked box's mode goes to the board; the link ticks it
    // and clears the others.
    for (int i = 0; i < 4; ++i)
        MyRadioBoxes[static_cast<size_t>(i)]->OnClick = [this, i](TMyCheckBox*) { Serial->MyRadioBox1Click(i); };
    connect(FlatSpeedButton2, &QToolButton::clicked, Serial, [this] { Serial->FlatSpeedButton2Click(); });
    // The link starts from the loaded separation time.
    Serial->Edit6Change(Edit6->text());
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildRoad()
{
    const auto badTolerance = [this](const std::string& message) {
        PageControl1->setCurrentWidget(TabSheet2);
        services_.ShowMessage(QString::fromStdString(message), ProductCaption());
        Edit7->setFocus();
        Edit7->setText(QString::fromLatin1(kDefaultAverageToleranceText));
    };

    // The waveform takes the place of the Image1 and ScrollBar1 placeholders.
    TWaveViewServices view;
    view.DecodeChannel = [this](int lane) { road_->DecodeChannel(lane); };
    view.ShowMessage = [this](const std::string& text) {
        services_.ShowMessage(QString::fromStdString(text), ProductCaption());
    };
    view.ToleranceText = [this] { return Edit7->text().toStdString(); };
    view.OnBadTolerance = badTolerance;
    view.AddToLibrary = [this](int lane) { LibraryPage->N12Click(lane); };
    view.SavePictureDialog = [this](const TFileDialogRequest& dialog) { return AskPictureFileName(services_, dialog); };
    WaveView = new TWaveViewWidget(Channels, std::move(view), Panel2);
    WaveView->setObjectName("WaveView");
    WaveView->setGeometry(WaveViewSlot->x(), WaveViewSlot->y(), WaveViewSlot->width(),
                          ScrollBar1->geometry().bottom() + 1 - WaveViewSlot->y());
    delete WaveViewSlot;
    delete ScrollBar1;
    WaveViewSlot = WaveView->Image1;
    ScrollBar1 = WaveView->ScrollBar1;
    RedrawWave = [this] { WaveView->RedrawWave(); };
    UpdateScrollBar = [this](int leftTimeUs) { WaveView->UpdateScrollBar(leftTimeUs); };
    connect(ToolButton3, &QToolButton::clicked, WaveView, [this] { WaveView->ZoomIn(); });
    connect(ToolButton4, &QToolButton::clicked, WaveView, [this] { WaveView->ZoomOut(); });
    connect(ToolButton5, &QToolButton::clicked, WaveView, [this] { WaveView->Zoom100(); });
    connect(cmbZoom, &QComboBox::activated, WaveView, [this](int index) { WaveView->cmbZoomChange(index); });
    connect(WaveView, &TWaveViewWidget::ZoomIndexChanged, cmbZoom, [this](int index) {
        const QSignalBlocker block(cmbZoom);
        cmbZoom->setCurrentIndex(index);
    });
    connect(tbNormal, &QToolButton::clicked, WaveView, [this] { WaveView->SetMouseMode(TMouseMode::tbNormal); });
    connect(tbTest, &QToolButton::clicked, WaveView, [this] { WaveView->SetMouseMode(TMouseMode::tbTest); });
    Invert->OnClick = [this](TMyCheckBox* box) { WaveView->SetInvert(box->Checked()); };
    MyCheckBox1->OnClick = [this](TMyCheckBox* box) { WaveView->SetCodeAnalysis(box->Checked()); };

    // The large display and the spoken prompt.
    fmShow = new TfmShow(this);
    fmShow->setObjectName("fmShow");
    ShowLargeDisplay = [this] {
        fmShow->show();
        fmShow->raise();
    };
    SoundPrompt = new TSoundPromptTimer(services_.SoundPlayer(), this);

    // The road of every capture, through the decoding pages to the places above.
    road_ = std::make_unique<TCaptureRoad>(TRoadControls{.Window = *this,
                                                         .PageControl1 = *PageControl1,
                                                         .TabSheet1 = *TabSheet1,
                                                         .StdDecodeCmb = *StdDecodeCmb,
                                                         .CheckBox1 = *CheckBox1,
                                                         .Edit2 = *Edit2,
                                                         .ListBox2 = *ListBox2,
                                                         .TabSheet9 = *TabSheet9,
                                                         .AirDecodeCmb = *AirDecodeCmb,
                                                         .Edit3 = *Edit3,
                                                         .StringGrid1 = *StringGrid1,
                                                         .TabSheet8 = *TabSheet8,
                                                         .cmbUserDefDecode = *cmbUserDefDecode,
                                                         .CheckBox2 = *CheckBox2,
                                                         .Edit4 = *Edit4,
                                                         .ListBox1 = *ListBox1,
                                                         .TabSheet2 = *TabSheet2,
                                                         .cmbPort = *cmbPort,
                                                         .Edit7 = *Edit7,
                                                         .CheckBox5 = *CheckBox5,
                                                         .WaveView = *WaveView,
                                                         .fmShow = *fmShow,
                                                         .SoundPrompt = *SoundPrompt,
                                                         .Channels = Channels,
                                                         .FUserDefs = FUserDefs,
                                                         .Texts = Texts,
                                                         .FStdResult = FStdResult,
                                                         .FUserDefResult = FUserDefResult,
                                                         .TesterBusDir = TesterBusDir},
                                           services_);

    // The board link.
    SerialLinkHooks hooks;
    hooks.AddSamplerCapture = [this](std::span<const int32_t> durations) { AddSamplerCapture(durations); };
    hooks.ShowMessage = [this](const QString& text) { services_.ShowMessage(text, ProductCaption()); };
    hooks.CanNotOpenText = [this] { return QString::fromStdString(Texts[UiText::sCanNotOpenThePort]); };
    hooks.ShowBoardMode = [this](int mode) {
        for (int i = 0; i < 4; ++i) MyRadioBoxes[static_cast<size_t>(i)]->SetCheck(i == mode);
    };
    hooks.PortStateChanged = [this](bool open) {
        ToolButton10->setChecked(open);
        cmbPort->setEnabled(!open);
    };
    Serial = new SerialLink(services_.MakeSerialPort(), std::move(hooks), this);
    ClosePort = [this] { Serial->ClosePort(); };
    ToolButton10Click = [this] {
        Serial->SetPortIndex(cmbPort->currentIndex());
        ToolButton10->setChecked(Serial->ToolButton10Click(ToolButton10->isChecked()));
    };
    connect(Edit6, &QLineEdit::textChanged, Serial, [this](const QString& text) { Serial->Edit6Change(text); });
}

void TfmMain::BuildRecordPages()
{
    HistoryPage = new THistoryPage({.lbHistory = *lbHistory,
                                    .FlatSpeedButton7 = *FlatSpeedButton7,
                                    .FListItemBitmap = FListItemBitmap,
                                    .FHistory = FHistory,
                                    .Road = *road_},
                                   services_, this);
    LibraryPage = new TLibraryPage({.lbLib = *lbLib,
                                    .FlatSpeedButton8 = *FlatSpeedButton8,
                                    .FlatSpeedButton9 = *FlatSpeedButton9,
                                    .FlatSpeedButton10 = *FlatSpeedButton10,
                                    .FListItemBitmap = FListItemBitmap,
                                    .FLibrary = FLibrary,
                                    .Channels = Channels,
                                    .Road = *road_,
                                    .WaveView = *WaveView,
                                    .PageControl2 = *PageControl2,
                                    .TabSheet7 = *TabSheet7,
                                    .fmEdit = fmEdit,
                                    .Window = *this},
                                   services_, this);
    FileBrowser = new TFileBrowserPage({.DirectoryListBox1 = *DirectoryListBox1,
                                        .FileListBox1 = *FileListBox1,
                                        .Label1 = FindLabel(QStringLiteral("Label1")),
                                        .Channels = Channels,
                                        .Road = *road_,
                                        .WaveView = *WaveView},
                                       services_, this);
    CaptureFiles = new TCaptureFileMenus({.ToolButton11 = *ToolButton11,
                                          .ToolButton2 = *ToolButton2,
                                          .PopupMenu2 = *PopupMenu2,
                                          .PopupMenu3 = *PopupMenu3,
                                          .OpenLaneItems = OpenLaneItems,
                                          .SaveLaneItems = SaveLaneItems,
                                          .Channels = Channels,
                                          .Road = *road_,
                                          .FileBrowser = FileBrowser},
                                         services_, this);
}

void TfmMain::BuildUserDefPage()
{
    UserDefPage = new TUserDefPage({.lbUserDefDecode = *lbUserDefDecode,
                                    .cmbUserDefDecode = *cmbUserDefDecode,
                                    .EditorEdits = EditorEdits,
                                    .CheckBox3 = *CheckBox3,
                                    .CheckBox4 = *CheckBox4,
                                    .MyLabel1 = *MyLabel1,
                                    .FlatSpeedButton3 = *FlatSpeedButton3,
                                    .FlatSpeedButton4 = *FlatSpeedButton4,
                                    .FlatSpeedButton5 = *FlatSpeedButton5,
                                    .FlatSpeedButton6 = *FlatSpeedButton6,
                                    .FUserDefs = FUserDefs},
                                   services_, this);
}

void TfmMain::SyncHistoryList() { HistoryPage->SyncHistoryList(); }

void TfmMain::SyncLibraryList() { LibraryPage->SyncLibraryList(); }

void TfmMain::LoadStores()
{
    const auto load = [this](const char* name) {
        const FileAt path = InAppFolder(name);
        StoreFile file = ReadStoreFile(path);
        KeptFiles.Check(name, path, file.Status, file.Problem);
        return std::move(file.Data);
    };
    FHistory = load("history");
    FLibrary = load("lib");
    FUserDefs.Assign(load(kUserDefFileName));
    storesWritten_ = {{"history", FHistory}, {"lib", FLibrary}, {kUserDefFileName, FUserDefs.Contents()}};
}

void TfmMain::LoadSettingsFile()
{
    const FileAt path = InAppFolder(kSettingsFileName);
    const SettingsLoad load = velmora::LoadSettingsFile(path, CollectSettings());
    const StoreLoadStatus status = load.file == IniFile::LoadResult::Loaded    ? StoreLoadStatus::Loaded
                                   : load.file == IniFile::LoadResult::Missing ? StoreLoadStatus::Missing
                                                                               : StoreLoadStatus::Unreadable;
    KeptFiles.Check(std::string(kSettingsFileName), path, status, load.fileProblem);
    ApplySettings(load.values);
    // As the window holds them: a stored index it has no item for reads back
    // as no selection, which is no change of this run's.
    settingsWritten_ = CollectSettings();
}

void TfmMain::FormCreate()
{
    if (RedrawWave) RedrawWave();
    if (UpdateScrollBar) UpdateScrollBar(0);
}

void TfmMain::FormShow()
{
    if (about_) about_->hide();
    if (cmbLanguageChange) cmbLanguageChange();
    PaintBox1->update();
    // The files this run leaves alone, told once from the event loop, in the
    // language just applied.
    if (!KeptFiles.Empty())
        QTimer::singleShot(0, this, [this] {
            services_.ShowMessage(QString::fromStdString(KeptFiles.Notice(Texts.sBanner)), ProductCaption());
        });
}

bool TfmMain::FormClose(CloseReport report)
{
    if (ClosePort) ClosePort();
    if (report == CloseReport::StandardError) {
        const std::vector<UnsavedFile> failed = WriteFiles(true);
        for (const UnsavedFile& file : failed)
            if (ReportToStderr) ReportToStderr(UnsavedLine(file));
        return failed.empty();
    }
    // A box runs the event loop, and captures keep coming in over the bus
    // while it is up: once the user lets the window close, what changed
    // meanwhile is written too, and a file the user was not asked about that
    // now fails is asked about in turn. Each round names a file not named
    // before, so this ends.
    std::vector<std::string> givenUp;
    for (bool everything = true;; everything = false) {
        std::vector<UnsavedFile> lost;
        for (UnsavedFile& file : WriteFiles(everything))
            if (file.changed && std::find(givenUp.begin(), givenUp.end(), file.name) == givenUp.end())
                lost.push_back(std::move(file));
        if (lost.empty()) return true;
        // A quit signal while the box was up has written and ended meanwhile.
        if (!ReportCloseFailures(lost) || closedOnSignal_) return false;
        for (const UnsavedFile& file : lost) givenUp.push_back(file.name);
    }
}

std::vector<UnsavedFile> TfmMain::WriteFiles(bool everything)
{
    std::vector<UnsavedFile> failed;
    // Settings that cannot be written cost the settings only: the stores are
    // still written and the close goes on, or a value the file cannot hold
    // would keep the window from ever closing.
    const std::string settingsName(kSettingsFileName);
    if (!KeptFiles.Contains(settingsName)) {
        const SettingsValues settings = CollectSettings();
        const bool changed = settings != settingsWritten_;
        std::string error;
        FileProblem problem;
        if (everything || changed) {
            if (velmora::SaveSettingsFile(InAppFolder(settingsName), settings, &error, &problem))
                settingsWritten_ = settings;
            else
                failed.push_back(
                    {settingsName, error, problem == FileProblem{} ? std::nullopt : std::optional(problem), changed});
        }
    }
    const Bytes userDefs = FUserDefs.Contents();
    const std::pair<const char*, const Bytes*> stores[] = {
        {"history", &FHistory}, {"lib", &FLibrary}, {kUserDefFileName, &userDefs}};
    // Each store is tried whatever the others did, so that the box can say
    // all that closing now loses.
    for (const auto& [name, bytes] : stores) {
        if (KeptFiles.Contains(name)) continue;
        Bytes& written = storesWritten_[name];
        const bool changed = *bytes != written;
        if (!everything && !changed) continue;
        FileProblem problem;
        if (WriteStoreFile(InAppFolder(name), *bytes, &problem))
            written = *bytes;
        else
            failed.push_back({name, problem.Text(), problem, changed});
    }
    return failed;
}

bool TfmMain::CloseOnSignal()
{
    const bool saved = FormClose(CloseReport::StandardError);
    closedOnSignal_ = true;  // the close event writes nothing again
    close();
    return saved;
}

bool TfmMain::CloseOnDisplayGone()
{
    // The controls are read, never drawn: they live on without the display.
    const bool saved = FormClose(CloseReport::StandardError);
    closedOnSignal_ = true;
    folderLock_ = RunLock();
    return saved;
}

bool TfmMain::ReportCloseFailures(const std::vector<UnsavedFile>& lost)
{
    const bool storeLost = std::any_of(lost.begin(), lost.end(),
                                       [](const UnsavedFile& file) { return file.name != kSettingsFileName; });
    if (!storeLost) {
        services_.ShowError(QString::fromStdString(SayUnsavedFiles(lost, Texts.sBanner)));
        return true;
    }
    // Staying must not be the only way out: a folder that turned read-only,
    // or another user's file in its way, may not be the user's to fix.
    return services_.AskYesNo(QString::fromStdString(CloseAnywayQuestion(lost, Texts.sBanner)), ProductCaption(),
                              TQuestionIcon::Warning, TQuestionDefault::No);
}

void TfmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    const bool closes = closedOnSignal_ || FormClose();
    // A quit signal while this close's error box was up has ended the window
    // meanwhile; its own close() was refused as this one was under way.
    if (closes || closedOnSignal_)
        event->accept();
    else
        event->ignore();
}

TMyLabel* TfmMain::FindLabel(const QString& name) const { return findChild<TMyLabel*>(name); }

FileAt TfmMain::InAppFolder(std::string_view name) const { return FileAt(FAppFolder, std::string(name)); }

std::string TfmMain::ProgramFolderPath() const
{
    std::string error;
    const std::string file = ProgramFile(&error);
    if (!file.empty()) return FolderOf(file);
    // No /proc: Qt's answer is all there is, right for a folder named in UTF-8.
    const std::string qt = QCoreApplication::applicationDirPath().toStdString();
    const std::string folder = qt.empty() ? std::string(".") : qt;
    if (ReportToStderr) ReportToStderr(error + ": the program folder is taken to be " + folder);
    return folder;
}

SettingsValues TfmMain::CollectSettings() const
{
    SettingsValues v;
    v.cmbLanguage = cmbLanguage->currentIndex();
    v.CheckBox1 = CheckBox1->Checked();
    v.CheckBox2 = CheckBox2->Checked();
    v.CheckBox5 = CheckBox5->Checked();
    v.MyCheckBox1 = MyCheckBox1->Checked();
    v.CheckBox6 = CheckBox6->Checked();
    v.Edit4 = Edit4->text().toStdString();
    v.Edit2 = Edit2->text().toStdString();
    v.Edit7 = Edit7->text().toStdString();
    v.Edit8 = Edit8->text().toStdString();
    v.cmbUserDefDecode = cmbUserDefDecode->currentIndex();
    v.StdDecodeCmb = StdDecodeCmb->currentIndex();
    v.AirDecodeCmb = AirDecodeCmb->currentIndex();
    v.BoardMode = Serial->BoardModeTag();  // gbBoardMode Tag, also a mode no box shows
    v.cmbPort = cmbPort->currentIndex();
    v.cmbBGColor = cmbBGColor->currentIndex();
    v.cmbGridColor = cmbGridColor->currentIndex();
    v.cmbWaveColor = cmbWaveColor->currentIndex();
    v.cmbFontColor = cmbFontColor->currentIndex();
    v.cmbRulerColor = cmbRulerColor->currentIndex();
    v.cmbABColor = cmbABColor->currentIndex();
    v.cmbKeywordColor = cmbKeywordColor->currentIndex();
    v.cmbHintColor = cmbHintColor->currentIndex();
    v.Edit6 = Edit6->text().toStdString();
    for (int i = 0; i < kChannelCount; ++i) {
        v.SourceMode[i] = static_cast<int32_t>(Channels[i].SourceMode);
        v.ShowAverage[i] = Channels[i].ShowAverage;
    }
    v.Invert = Invert->Checked();
    return v;
}

void TfmMain::ApplySettings(const SettingsValues& v)
{
    SelectIndex(cmbLanguage, v.cmbLanguage);
    CheckBox1->SetCheck(v.CheckBox1);
    CheckBox2->SetCheck(v.CheckBox2);
    CheckBox5->SetCheck(v.CheckBox5);
    MyCheckBox1->SetCheck(v.MyCheckBox1);
    CheckBox6->SetCheck(v.CheckBox6);
    Edit4->setText(QString::fromStdString(v.Edit4));
    Edit2->setText(QString::fromStdString(v.Edit2));
    Edit7->setText(QString::fromStdString(v.Edit7));
    Edit8->setText(QString::fromStdString(v.Edit8));
    SelectIndex(cmbUserDefDecode, v.cmbUserDefDecode);
    SelectIndex(StdDecodeCmb, v.StdDecodeCmb);
    SelectIndex(AirDecodeCmb, v.AirDecodeCmb);
    Serial->SetBoardModeTag(v.BoardMode);
    Serial->SetBoardMode();
    SelectIndex(cmbPort, v.cmbPort);
    SelectIndex(cmbBGColor, v.cmbBGColor);
    SelectIndex(cmbGridColor, v.cmbGridColor);
    SelectIndex(cmbWaveColor, v.cmbWaveColor);
    SelectIndex(cmbFontColor, v.cmbFontColor);
    SelectIndex(cmbRulerColor, v.cmbRulerColor);
    SelectIndex(cmbABColor, v.cmbABColor);
    SelectIndex(cmbKeywordColor, v.cmbKeywordColor);
    SelectIndex(cmbHintColor, v.cmbHintColor);
    Edit6->setText(QString::fromStdString(v.Edit6));
    for (int i = 0; i < kChannelCount; ++i) {
        // Stored as read, also outside the six modes: such a lane takes no capture,
        // names no mode in its header and is written back as it came.
        Channels[i].SourceMode = static_cast<TChannelMode>(v.SourceMode[i]);
        Channels[i].ShowAverage = v.ShowAverage[i];
    }
    Invert->SetCheck(v.Invert);
    // Setting a box calls no handler: the waveform takes its switches from
    // the boxes here, as a click would give them.
    WaveView->SetInvert(Invert->Checked());
    WaveView->SetCodeAnalysis(MyCheckBox1->Checked());
}

}  // namespace velmora
