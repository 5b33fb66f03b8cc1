// The designed layout of the main window: every control with its name, place
// and built-in caption. What the controls do is bound elsewhere.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "analyzer/app/core/language.h"
#include "analyzer/app/core/settings_keys.h"
#include "analyzer/app/view/wave_view.h"
#include "analyzer/app/windows/air_grid_widget.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/legacy_text_validator.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/result_lists.h"

namespace velmora {

namespace {

// Converts the built-in caption of a UiText to a QString, passing the size explicitly because a
// string_view need not end in a null character.
QString BuiltIn(UiText id)
{
    const std::string_view text = UiTextInfo(id).builtIn;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Object names are plain identifiers, so a Latin-1 conversion is enough.
QString Named(const char* name) { return QString::fromLatin1(name); }

// Sets the object name and geometry, then returns the same pointer typed as W, so a caller keeps
// the derived type, e.g. Place(new QLineEdit(p), ...) yields a QLineEdit*.
template <class W>
W* Place(W* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(Named(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Unlike Place, only moves the label and gives it no size, so its width and height stay whatever
// TMyLabel sets up.
TMyLabel* Label(QWidget* parent, const char* name, UiText text, int x, int y)
{
    auto* label = new TMyLabel(parent, BuiltIn(text));
    label->setObjectName(Named(name));
    label->move(x, y);
    return label;
}

// Check boxes are always 13 pixels high; the alignment is changed only when boxRight is true,
// otherwise TMyCheckBox keeps its own default.
TMyCheckBox* Check(QWidget* parent, const char* name, UiText text, int x, int y, int w, bool boxRight)
{
    auto* box = Place(new TMyCheckBox(parent, BuiltIn(text)), name, x, y, w, 13);
    if (boxRight) box->SetAlignment(TAlignment::taRightJustify);
    return box;
}

// Every edit is 20 pixels high; only position and width vary.
QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w)
{
    return Place(new QLineEdit(parent), name, x, y, w, 20);
}

QComboBox* Combo(QWidget* parent, const char* name, int x, int y, int w)
{
    return Place(new QComboBox(parent), name, x, y, w, 20);
}

// Flat buttons are 22 pixels high and auto-raised, so they draw without a frame until hovered.
QToolButton* Flat(QWidget* parent, const char* name, UiText text, int x, int y, int w)
{
    auto* button = Place(new QToolButton(parent), name, x, y, w, 22);
    button->setText(BuiltIn(text));
    button->setAutoRaise(true);
    return button;
}

// A tool bar picture of 16 x 16 from the resources (scripts/make-toolbar-pictures).
QIcon ToolPicture(const char* picture)
{
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(QString::fromLatin1(picture)));
}

// Buttons land on the bar in call order, so the order of Tool calls in BuildToolBar is the order
// on screen; each is fixed at 23 x 22 around its 16-pixel picture, with the hint as its tool tip.
QToolButton* Tool(QToolBar* bar, const char* name, const char* picture, UiText hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(Named(name));
    button->setIcon(ToolPicture(picture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(BuiltIn(hint));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    bar->addWidget(button);
    return button;
}

// A coloured tile with a glyph, for the three caption-bar buttons.
QToolButton* SysButton(QWidget* parent, const char* name, int x, const QString& glyph, const char* tile,
                       UiText hint)
{
    // Caption-bar buttons sit at y 0 of their parent and are 21 pixels square; the caller supplies
    // x, and the tile colour goes into the style sheet's background.
    auto* button = Place(new QToolButton(parent), name, x, 0, 21, 21);
    button->setText(glyph);
    button->setToolTip(BuiltIn(hint));
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:1px solid white;"
                                         "font-weight:bold;}")
                              .arg(QString::fromLatin1(tile)));
    return button;
}

// The page is created without a parent; addTab takes it over, and tabs appear in call order.
QWidget* Page(QTabWidget* pages, const char* name, UiText caption)
{
    auto* page = new QWidget;
    page->setObjectName(Named(name));
    pages->addTab(page, BuiltIn(caption));
    return page;
}

QListWidget* List(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    return Place(new QListWidget(parent), name, x, y, w, h);
}

}  // namespace

// Places the client inside the frame at (kFrameSide, kFrameWidth) and stacks it from the top:
// caption bar 0–25, tool bar 25–55, wave panel from 55, and the tab panel held to the bottom edge.
// BuildPages runs last because it reads PageControl2's width, which exists only once both tab
// controls are placed.
void TfmMain::BuildLayout()
{
    auto* client = Place(new QWidget(this), "Client", kFrameSide, kFrameWidth, kClientWidth, kClientHeight);
    Client = client;
    BuildCaptionBar(client);
    BuildToolBar(client);

    // Starts at y 55, just under the 25-pixel caption bar and the 30-pixel tool bar.
    Panel2 = Place(new QWidget(client), "Panel2", 0, 55, kClientWidth, 353);
    // The scroll bar below starts at y 336, which is 1 + 335, so it touches the wave area's lower
    // edge.
    WaveViewSlot = Place(new QWidget(Panel2), "Image1", 13, 1, 751, 335);
    WaveViewSlot->setAutoFillBackground(true);
    WaveViewSlot->setStyleSheet(QStringLiteral("background:black;"));
    ScrollBar1 = Place(new QScrollBar(Qt::Horizontal, Panel2), "ScrollBar1", 13, 336, 751, 16);
    // A range of 0 to 0 leaves nothing to scroll until a range is set elsewhere.
    ScrollBar1->setRange(0, 0);

    // Anchored to the bottom: its 177 pixels end exactly at kClientHeight.
    Panel4 = Place(new QWidget(client), "Panel4", 0, kClientHeight - 177, kClientWidth, 177);
    PageControl1 = Place(new QTabWidget(Panel4), "PageControl1", 0, 0, 520, 177);
    // A plain 3-pixel strip between the two tab controls, which is why PageControl2 starts at 523
    // = 520 + 3.
    Place(new QWidget(Panel4), "Splitter2", 520, 0, 3, 177);
    PageControl2 = Place(new QTabWidget(Panel4), "PageControl2", 523, 0, kClientWidth - 523, 177);
    // Both tab controls put their tabs at the bottom and draw in document mode.
    for (QTabWidget* pages : {PageControl1, PageControl2}) {
        pages->setTabPosition(QTabWidget::South);
        pages->setDocumentMode(true);
    }
    BuildPages();
}

void TfmMain::BuildCaptionBar(QWidget* client)
{
    // The caption panel spans the full client width and is 25 pixels high, matching Panel1's start
    // at y 25.
    pnlCaptionParent = new TCaptionPanel(client);
    pnlCaptionParent->setGeometry(0, 0, kClientWidth, 25);

    auto* icon = Place(new QLabel(pnlCaptionParent), "ImgIcon", 2, 2, 23, 21);
    icon->setPixmap(QPixmap(QStringLiteral(":/windows/velmora_icon.png")));
    icon->setAlignment(Qt::AlignCenter);
    ImgIcon = icon;

    PaintBox1 = new TCaptionPaintBox(pnlCaptionParent);
    // Width kClientWidth - 92 runs from the icon's end at 25 to kClientWidth - 67, exactly where
    // pnlSysBox begins.
    PaintBox1->setGeometry(25, 2, kClientWidth - 2 - 65 - 25, 21);

    // 65 pixels hold the three 21-pixel buttons at x 1, 22 and 43; the last ends at 64.
    pnlSysBox = Place(new QWidget(pnlCaptionParent), "pnlSysBox", kClientWidth - 2 - 65, 2, 65, 21);
    btnMin = SysButton(pnlSysBox, "btnMin", 1, QStringLiteral("_"), "#2050D0", UiText::resBtnMinHint);
    btnMax = SysButton(pnlSysBox, "btnMax", 22, QStringLiteral("□"), "#2050D0", UiText::resBtnMaxHint);
    btnClose = SysButton(pnlSysBox, "btnClose", 43, QStringLiteral("×"), "#D03020", UiText::resBtnCloseHint);
}

void TfmMain::BuildToolBar(QWidget* client)
{
    Panel1 = Place(new QWidget(client), "Panel1", 0, 25, kClientWidth, 30);
    ToolBar1 = Place(new QToolBar(Panel1), "ToolBar1", 0, 0, kClientWidth, 30);
    // Matches the 16 x 16 pictures loaded by ToolPicture.
    ToolBar1->setIconSize(QSize(16, 16));

    ToolButton11 = Tool(ToolBar1, "ToolButton11", "open", UiText::ToolButton11Hint);
    ToolButton2 = Tool(ToolBar1, "ToolButton2", "save", UiText::ToolButton2Hint);
    ToolBar1->addSeparator();
    ToolButton3 = Tool(ToolBar1, "ToolButton3", "zoom-in", UiText::ToolButton3Hint);
    ToolButton4 = Tool(ToolBar1, "ToolButton4", "zoom-out", UiText::ToolButton4Hint);
    ToolButton5 = Tool(ToolBar1, "ToolButton5", "zoom-original", UiText::ToolButton5Hint);
    // The zoom entries come from ZoomItems in that array's order.
    cmbZoom = new QComboBox(ToolBar1);
    cmbZoom->setObjectName("cmbZoom");
    cmbZoom->setToolTip(BuiltIn(UiText::cmbZoomHint));
    cmbZoom->setFixedWidth(70);
    for (const char* item : ZoomItems) cmbZoom->addItem(QString::fromLatin1(item));
    ToolBar1->addWidget(cmbZoom);
    ToolBar1->addSeparator();
    tbNormal = Tool(ToolBar1, "tbNormal", "pointer", UiText::tbNormalHint);
    tbTest = Tool(ToolBar1, "tbTest", "measure", UiText::tbTestHint);
    // Auto-exclusive buttons with the same parent act as a pair: checking one unchecks the other.
    // tbNormal starts checked.
    for (QToolButton* mode : {tbNormal, tbTest}) {
        mode->setCheckable(true);
        mode->setAutoExclusive(true);
    }
    tbNormal->setChecked(true);
    ToolBar1->addSeparator();
    ToolButton7 = Tool(ToolBar1, "ToolButton7", "large-display", UiText::ToolButton7Hint);
    cmbLanguage = new QComboBox(ToolBar1);
    cmbLanguage->setObjectName("cmbLanguage");
    // This tool tip is a fixed literal, not a UiText built-in caption like the other hints.
    cmbLanguage->setToolTip(QStringLiteral("Language"));
    cmbLanguage->setFixedWidth(147);
    for (const LanguageItem& language : kLanguages)
        cmbLanguage->addItem(QString::fromUtf8(language.itemText.data(), static_cast<qsizetype>(language.itemText.size())));
    ToolBar1->addWidget(cmbLanguage);
    ToolButton12 = Tool(ToolBar1, "ToolButton12", "help", UiText::ToolButton12Hint);
    ToolButton6 = Tool(ToolBar1, "ToolButton6", "about", UiText::ToolButton6Hint);
    // The expanding spacer pushes ToolButton10 to the bar's right end.
    auto* spacer = new QWidget(ToolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(spacer);
    ToolButton10 = Tool(ToolBar1, "ToolButton10", "sampling-off", UiText::ToolButton10Hint);
    ToolButton10->setCheckable(true);
    QIcon sampling = ToolButton10->icon();  // the lamp lights while the port is open
    // Adds the picture for the On state, so Qt shows sampling-on whenever the checkable button is
    // checked and sampling-off otherwise.
    sampling.addFile(QStringLiteral(":/toolbar/sampling-on.png"), QSize(), QIcon::Normal, QIcon::On);
    ToolButton10->setIcon(sampling);

    // The separator gets its own object name, N19, though it has no field.
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName("PopupMenu4");
    N1 = PopupMenu4->addAction(BuiltIn(UiText::N1));
    N1->setObjectName("N1");
    PopupMenu4->addSeparator()->setObjectName("N19");
    N23 = PopupMenu4->addAction(BuiltIn(UiText::N23));
    N23->setObjectName("N23");
    N20 = PopupMenu4->addAction(BuiltIn(UiText::N20));
    N20->setObjectName("N20");
    N22 = PopupMenu4->addAction(BuiltIn(UiText::N22));
    N22->setObjectName("N22");

    // The lane menus of ToolButton11 and ToolButton2; Tag = lane.
    struct LaneItem {
        const char* name;
        UiText caption;
    };
    static constexpr LaneItem kOpenItems[4] = {
        {"N14", UiText::N14}, {"N15", UiText::N15}, {"N16", UiText::N16}, {"N17", UiText::N17}};
    static constexpr LaneItem kSaveItems[4] = {
        {"N18", UiText::N18}, {"N21", UiText::N21}, {"N31", UiText::N31}, {"N41", UiText::N41}};
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    // Both menus are filled in the same pass; the array index and the Tag property both equal the
    // lane, 0 to 3, so OpenLaneItems[i] and SaveLaneItems[i] refer to the same lane.
    for (int lane = 0; lane < 4; ++lane) {
        QAction* open = PopupMenu2->addAction(BuiltIn(kOpenItems[lane].caption));
        open->setObjectName(Named(kOpenItems[lane].name));
        open->setProperty("Tag", lane);
        OpenLaneItems[lane] = open;
        QAction* save = PopupMenu3->addAction(BuiltIn(kSaveItems[lane].caption));
        save->setObjectName(Named(kSaveItems[lane].name));
        save->setProperty("Tag", lane);
        SaveLaneItems[lane] = save;
    }
}

void TfmMain::BuildPages()
{
    // The pages are 149 pixels high above the tabs drawn in the shipped fonts.
    constexpr int kGroupW = 510, kGroupH = 146;

    // Standard decoding.
    TabSheet1 = Page(PageControl1, "TabSheet1", UiText::TabSheet1);
    // Each decoding group sits at (4, 2) and is 510 wide, ending at 514 inside the 520-pixel
    // PageControl1.
    GroupBox1 = Place(new TMyGroupBox(TabSheet1, BuiltIn(UiText::GroupBox1)), "GroupBox1", 4, 2, kGroupW, kGroupH);
    Label(GroupBox1, "Label4", UiText::Label4, 8, 22);
    StdDecodeCmb = Combo(GroupBox1, "StdDecodeCmb", 44, 18, 200);
    CheckBox1 = Check(GroupBox1, "CheckBox1", UiText::CheckBox1, 256, 22, 90, false);
    Label(GroupBox1, "Label6", UiText::Label6, 360, 22);
    Edit2 = Edit(GroupBox1, "Edit2", 396, 18, 60);
    Label(GroupBox1, "Label7", UiText::Label7, 8, 46);
    // Result list at y 62, width 510 - 16 = 494, height 146 - 68 = 78, ending at 140, six pixels
    // above the group's bottom.
    ListBox2 = Place(new TResultList(GroupBox1), "ListBox2", 8, 62, kGroupW - 16, kGroupH - 68);

    // Air-conditioner decoding.
    TabSheet9 = Page(PageControl1, "TabSheet9", UiText::TabSheet9);
    GroupBox4 = Place(new TMyGroupBox(TabSheet9, BuiltIn(UiText::GroupBox4)), "GroupBox4", 4, 2, kGroupW, kGroupH);
    Label(GroupBox4, "Label5", UiText::Label5, 8, 22);
    AirDecodeCmb = Combo(GroupBox4, "AirDecodeCmb", 44, 18, 200);
    CheckBox6 = Check(GroupBox4, "CheckBox6", UiText::CheckBox6, 256, 22, 90, false);
    Label(GroupBox4, "Label38", UiText::Label38, 360, 22);
    Edit3 = Edit(GroupBox4, "Edit3", 396, 18, 60);
    Edit3->setText(QStringLiteral("1.0"));  // not kept in ir.ini: every start decodes with 1.0
    Label(GroupBox4, "Label39", UiText::Label39, 8, 46);
    // The grid's 7 rows and their lines take 91 pixels, more than is left under
    // the label: beside it, every row shows inside the frame.
    StringGrid1 = new TAirGridWidget(GroupBox4);
    // The air grid sizes itself; Place only names it and moves it to (56, 46), reusing its own
    // width and height.
    Place(StringGrid1, "StringGrid1", 56, 46, StringGrid1->width(), StringGrid1->height());

    // User-defined decoding.
    TabSheet8 = Page(PageControl1, "TabSheet8", UiText::TabSheet8);
    GroupBox2 = Place(new TMyGroupBox(TabSheet8, BuiltIn(UiText::GroupBox2)), "GroupBox2", 4, 2, kGroupW, kGroupH);
    Label(GroupBox2, "Label37", UiText::Label37, 8, 22);
    cmbUserDefDecode = Combo(GroupBox2, "cmbUserDefDecode", 44, 18, 200);
    CheckBox2 = Check(GroupBox2, "CheckBox2", UiText::CheckBox2, 256, 22, 90, false);
    Label(GroupBox2, "Label2", UiText::Label2, 360, 22);
    Edit4 = Edit(GroupBox2, "Edit4", 396, 18, 60);
    Label(GroupBox2, "Label3", UiText::Label3, 8, 46);
    ListBox1 = Place(new TResultList(GroupBox2), "ListBox1", 8, 62, kGroupW - 16, kGroupH - 68);
    // A single popup menu serves both result lists.
    PopupMenu5 = new TResultPopupMenu(this);
    PopupMenu5->setObjectName("PopupMenu5");
    ListBox2->SetPopupMenu(PopupMenu5);
    ListBox1->SetPopupMenu(PopupMenu5);

    // User-format editor.
    TabSheet3 = Page(PageControl1, "TabSheet3", UiText::TabSheet3);
    Label(TabSheet3, "Label25", UiText::Label25, 4, 6);
    lbUserDefDecode = List(TabSheet3, "lbUserDefDecode", 4, 22, 130, 126);
    Label(TabSheet3, "Label24", UiText::Label24, 142, 6);
    // Names are not in tag order: tag 8 is Edit14 and tag 9 is Edit18.
    static constexpr const char* kEditorNames[10] = {"Edit9",  "Edit10", "Edit11", "Edit12", "Edit13",
                                                     "Edit15", "Edit16", "Edit17", "Edit14", "Edit18"};
    // Tag -> (column, row) in the timing table; Tag 8 is the name, 9 the division.
    static constexpr int kCol[8] = {0, 1, 2, 0, 1, 0, 1, 2};
    static constexpr int kRow[8] = {0, 0, 0, 1, 1, 2, 2, 1};
    // Tags 0 to 7 form the timing table at x 212 + 72 * column and y 38 + 22 * row; for example
    // tag 7 (column 2, row 1) lands at (356, 60) and tag 4 (column 1, row 1) at (284, 60).
    for (int tag = 0; tag < 8; ++tag)
        EditorEdits[tag] = Edit(TabSheet3, kEditorNames[tag], 212 + 72 * kCol[tag], 38 + 22 * kRow[tag], 64);
    // The name edit spans the top at y 2, above the column labels at y 22.
    EditorEdits[8] = Edit(TabSheet3, kEditorNames[8], 212, 2, 208);
    // The division edit sits below the table's third row, at y 104, and is 296 wide.
    EditorEdits[9] = Edit(TabSheet3, kEditorNames[9], 212, 104, 296);
    // Each of the ten edits carries its index as Tag, so a shared handler can tell them apart.
    for (int tag = 0; tag < 10; ++tag) EditorEdits[tag]->setProperty("Tag", tag);
    // Labels stand clear of the edits below and beside them; the buttons end above the tabs.
    Label(TabSheet3, "Label18", UiText::Label18, 214, 22);
    Label(TabSheet3, "Label19", UiText::Label19, 286, 22);
    Label(TabSheet3, "Label20", UiText::Label20, 358, 22);
    Label(TabSheet3, "Label21", UiText::Label21, 142, 40);
    Label(TabSheet3, "Label22", UiText::Label22, 142, 62);
    Label(TabSheet3, "Label23", UiText::Label23, 142, 84);
    // The built-in Label1 text is replaced at once by the caption "1".
    MyLabel1 = Label(TabSheet3, "MyLabel1", UiText::Label1, 362, 84);
    MyLabel1->SetCaption(QStringLiteral("1"));
    Label(TabSheet3, "Label26", UiText::Label26, 142, 106);
    CheckBox3 = Check(TabSheet3, "CheckBox3", UiText::CheckBox3, 432, 42, 80, false);
    CheckBox4 = Check(TabSheet3, "CheckBox4", UiText::CheckBox4, 432, 64, 80, false);
    // The four buttons sit 64 pixels apart; at 22 high from y 126 they end at 148, just above the
    // tabs.
    FlatSpeedButton3 = Flat(TabSheet3, "FlatSpeedButton3", UiText::FlatSpeedButton3, 142, 126, 60);
    FlatSpeedButton4 = Flat(TabSheet3, "FlatSpeedButton4", UiText::FlatSpeedButton4, 206, 126, 60);
    FlatSpeedButton5 = Flat(TabSheet3, "FlatSpeedButton5", UiText::FlatSpeedButton5, 270, 126, 60);
    FlatSpeedButton6 = Flat(TabSheet3, "FlatSpeedButton6", UiText::FlatSpeedButton6, 334, 126, 60);
    // Only buttons 5 and 6 get a Tag (1 and 0); buttons 3 and 4 get none here.
    FlatSpeedButton5->setProperty("Tag", 1);
    FlatSpeedButton6->setProperty("Tag", 0);

    // Settings.
    TabSheet2 = Page(PageControl1, "TabSheet2", UiText::TabSheet2);
    gbBoardMode = Place(new TMyGroupBox(TabSheet2, BuiltIn(UiText::gbBoardMode)), "gbBoardMode", 4, 2, 128, 96);
    static constexpr const char* kRadioNames[4] = {"MyRadioBox1", "MyRadioBox2", "MyRadioBox3", "MyRadioBox4"};
    static constexpr UiText kRadioTexts[4] = {UiText::sMyRadioBox1, UiText::sMyRadioBox2, UiText::sMyRadioBox3, UiText::sMyRadioBox4};
    // Radios at y 18, 37, 56 and 75; the last ends at 88, inside the group's 96 pixels. Tag equals
    // the index, as does the slot in MyRadioBoxes.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new TMyRadioBox(gbBoardMode, BuiltIn(kRadioTexts[i]));
        MyRadioBoxes[i] = Place(radio, kRadioNames[i], 8, 18 + 19 * i, 113, 13);
        radio->SetAlignment(TAlignment::taRightJustify);
        radio->setProperty("Tag", i);
    }
    FlatSpeedButton1 = Flat(TabSheet2, "FlatSpeedButton1", UiText::FlatSpeedButton1, 4, 102, 128);
    FlatSpeedButton2 = Flat(TabSheet2, "FlatSpeedButton2", UiText::FlatSpeedButton2, 4, 126, 128);

    Label(TabSheet2, "Label8", UiText::Label8, 140, 8);
    cmbPort = Combo(TabSheet2, "cmbPort", 226, 4, 66);
    // The port list holds COM1 through COM8.
    for (int i = 1; i <= 8; ++i) cmbPort->addItem(QStringLiteral("COM%1").arg(i));
    Label(TabSheet2, "Label9", UiText::Label9, 140, 32);
    Edit6 = Edit(TabSheet2, "Edit6", 226, 28, 44);
    Label(TabSheet2, "Label32", UiText::Label32, 274, 32);
    // The standard decoding tolerance is shown but fixed; the averaging one is the user's.
    Label(TabSheet2, "Label16", UiText::Label16, 140, 56);
    Edit8 = Edit(TabSheet2, "Edit8", 226, 52, 44);
    Edit8->setEnabled(false);
    Label(TabSheet2, "Label33", UiText::Label33, 274, 56);
    Label(TabSheet2, "Label15", UiText::Label15, 140, 80);
    Edit7 = Edit(TabSheet2, "Edit7", 226, 76, 44);
    Label(TabSheet2, "Label34", UiText::Label34, 274, 80);
    CheckBox5 = Check(TabSheet2, "CheckBox5", UiText::CheckBox5, 140, 102, 96, true);
    MyCheckBox1 = Check(TabSheet2, "MyCheckBox1", UiText::MyCheckBox1, 140, 118, 96, true);
    Invert = Check(TabSheet2, "Invert", UiText::Invert, 140, 134, 96, true);
    // ir.ini keeps these texts as typed, in the code page: a character it lacks is refused at once.
    for (QLineEdit* box : {Edit2, Edit4, Edit6, Edit7, Edit8})
        box->setValidator(new TLegacyTextValidator(box, TLegacyTextValidator::ReplacementChar::Refused));

    // Starts at x 300, right of the settings column, and ends at 512, inside PageControl1.
    GroupBox3 = Place(new TMyGroupBox(TabSheet2, BuiltIn(UiText::GroupBox3)), "GroupBox3", 300, 2, 212, 146);
    struct ColourRow {
        QComboBox** combo;
        const char* comboName;
        const char* labelName;
        UiText label;
    };
    // Each row points at the field to fill, so the loop below can store every new combo box
    // through rows[i].combo.
    const ColourRow rows[8] = {
        {&cmbBGColor, "cmbBGColor", "Label10", UiText::Label10},      {&cmbGridColor, "cmbGridColor", "Label11", UiText::Label11},
        {&cmbWaveColor, "cmbWaveColor", "Label13", UiText::Label13},  {&cmbFontColor, "cmbFontColor", "Label12", UiText::Label12},
        {&cmbRulerColor, "cmbRulerColor", "Label14", UiText::Label14}, {&cmbABColor, "cmbABColor", "Label17", UiText::Label17},
        {&cmbKeywordColor, "cmbKeywordColor", "Label35", UiText::Label35},
        {&cmbHintColor, "cmbHintColor", "Label36", UiText::Label36},
    };
    // Two columns and four rows, e.g. i = 5 gives x = 110, y = 79, with its combo at y 95; the
    // last row's combos at y 127 end at 145, inside the 146-pixel group.
    for (int i = 0; i < 8; ++i) {
        // Each list below its label's lowest pixel.
        const int y = 15 + 32 * (i / 2), x = 6 + 104 * (i % 2);
        Label(GroupBox3, rows[i].labelName, rows[i].label, x, y);
        *rows[i].combo = Place(new QComboBox(GroupBox3), rows[i].comboName, x, y + 16, 96, 18);
    }

    // TabSheet10 is created as a page but its tab is hidden.
    TabSheet10 = Page(PageControl1, "TabSheet10", UiText::TabSheet10);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet10), false);
    // Opens PageControl1 on its first page.
    PageControl1->setCurrentIndex(0);

    // History, files, library.
    const int listW = PageControl2->width() - 8;
    TabSheet5 = Page(PageControl2, "TabSheet5", UiText::TabSheet5);
    // Created 146 high, then cut to 120 below so that FlatSpeedButton7 fits at y 126.
    lbHistory = List(TabSheet5, "lbHistory", 4, 4, listW, 146);
    TabSheet6 = Page(PageControl2, "TabSheet6", UiText::TabSheet6);
    auto* folder = Label(TabSheet6, "Label1", UiText::Label1, 4, 4);
    folder->SetCaption(QStringLiteral("/"));
    DirectoryListBox1 = List(TabSheet6, "DirectoryListBox1", 4, 20, 118, 128);
    // Starts at 126 with width listW - 122, so its right edge at 4 + listW lines up with the other
    // lists.
    FileListBox1 = List(TabSheet6, "FileListBox1", 126, 20, listW - 122, 128);
    TabSheet7 = Page(PageControl2, "TabSheet7", UiText::TabSheet7);
    lbLib = List(TabSheet7, "lbLib", 4, 4, listW, 120);
    FlatSpeedButton8 = Flat(TabSheet7, "FlatSpeedButton8", UiText::FlatSpeedButton8, 4, 126, 60);
    FlatSpeedButton9 = Flat(TabSheet7, "FlatSpeedButton9", UiText::FlatSpeedButton9, 68, 126, 60);
    FlatSpeedButton10 = Flat(TabSheet7, "FlatSpeedButton10", UiText::FlatSpeedButton10, 132, 126, 70);
    FlatSpeedButton7 = Flat(TabSheet5, "FlatSpeedButton7", UiText::FlatSpeedButton7, 4, 126, 70);
    lbHistory->resize(listW, 120);
    PageControl2->setCurrentIndex(0);

    // Both lists carry an ItemHeight property of 16.
    for (QListWidget* list : {lbHistory, lbLib}) list->setProperty("ItemHeight", 16);
    (void)kBasicColors;
}

}  // namespace velmora
