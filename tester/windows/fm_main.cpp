#include "tester/windows/fm_main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/qt/message_bus_listener.h"
#include "tester/core/key_grid.h"
#include "tester/core/pass_counter.h"
#include "tester/windows/fm_about.h"
#include "tester/windows/tester_fonts.h"

// The tool bar pictures live in the window library (scripts/make-toolbar-pictures).
static void InitToolBarPictures() { Q_INIT_RESOURCE(tandrel_toolbar); }

namespace velmora {

namespace {

const QColor kFormColour(52, 52, 52);

// btnNone's picture: a mouse-pointer arrow of 11 x 17 pixels.
QIcon ArrowIcon()
{
    QPixmap pixmap(11, 17);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QPoint arrow[] = {{0, 0}, {0, 14}, {3, 11}, {6, 16}, {8, 15}, {5, 10}, {10, 10}};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, 7);
    return QIcon(pixmap);
}

// The platform's palette for a class of widget with every role set, so the
// form's dark colour does not reach through the roles left unset.
QPalette OwnPalette(const char* className)
{
    const QPalette platform = QApplication::palette(className);
    QPalette own;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            own.setBrush(g, r, platform.brush(g, r));
        }
    return own;
}

QToolButton* PanelButton(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setGeometry(x, y, w, h);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

TfmMain::TfmMain(const TesterServices& services) : services_(services)
{
    BuildWindow();
    frameWatch_ = std::make_unique<FrameWatch>(*this, [this] { CheckLayoutFrame(); });
    // FormCreate: the counter, an empty table, no file, the empty header.
    FTestCount = LoadTestCount(services_.iniPath);
    savedCount_ = {FTestCount, false};
    Edit1->setText(QString::number(FTestCount));
    IrTable = {};
    FFileName.clear();
    ShowHeadInfo();
}

TfmMain::~TfmMain()
{
    if (!countSavedOnQuit_) SaveTestCount();
}

void TfmMain::BuildWindow()
{
    setWindowTitle(QString::fromUtf8(kTesterTitle));
    setFont(TesterFont(QStringLiteral("宋体"), 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kFormColour);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* ToolBar1 = new QToolBar(this);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(29);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(OwnPalette("QMenu"));  // menu-coloured
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    InitToolBarPictures();
    auto addButton = [&](const char* picture, const QString& hint) {
        QAction* action = ToolBar1->addAction(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(picture))), QString());
        action->setToolTip(hint);
        if (auto* button = ToolBar1->widgetForAction(action)) button->setFixedWidth(24);
        return action;
    };
    ToolButton1 = addButton("new", QStringLiteral("新建"));
    ToolButton2 = addButton("open", QStringLiteral("打开"));
    ToolButton3 = addButton("save", QStringLiteral("保存"));
    ToolButton4 = addButton("save-as", QStringLiteral("另存为"));
    auto* separator = new QWidget(ToolBar1);
    separator->setFixedWidth(8);
    ToolBar1->addWidget(separator);
    ToolButton12 = addButton("help", QStringLiteral("帮助"));
    ToolButton13 = addButton("about", QStringLiteral("关于"));
    connect(ToolButton1, &QAction::triggered, this, &TfmMain::ToolButton1Click);
    connect(ToolButton2, &QAction::triggered, this, &TfmMain::ToolButton2Click);
    connect(ToolButton3, &QAction::triggered, this, [this] { SaveFile(); });
    connect(ToolButton4, &QAction::triggered, this, [this] { SaveFileAs(); });
    connect(ToolButton12, &QAction::triggered, this, &TfmMain::ToolButton12Click);
    connect(ToolButton13, &QAction::triggered, this, &TfmMain::ToolButton13Click);

    QStatusBar* StatusBar1 = statusBar();
    StatusBar1->setFixedHeight(19);
    // The panels lie where the platform's status bar puts its parts: side by
    // side from the bar's left edge, the last one running to its right edge.
    // No size grip takes that edge (the window's frame resizes the window).
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPalette(OwnPalette("QStatusBar"));
    StatusBar1Row = new QWidget(StatusBar1);
    auto* panelRow = new QHBoxLayout(StatusBar1Row);
    panelRow->setContentsMargins(0, 3, 0, 2);  // the bar's own margins above and below its items
    panelRow->setSpacing(0);
    const int widths[] = {70, 100, 200, 50};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(StatusBar1Row);
        if (i < 3)
            label->setFixedWidth(widths[i]);
        else
            label->setMinimumWidth(widths[i]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFont(TesterFont(QStringLiteral("宋体"), kStatusPanelPixels));
        panelRow->addWidget(label, i == 3 ? 1 : 0);
        label->installEventFilter(this);
        StatusBar1Panels[i] = label;
    }
    // The panels never hold the window wide: a narrower window cuts them at
    // the bar's right edge, as the platform's status bar does.
    StatusBar1->installEventFilter(this);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);

    Panel1 = new QFrame(central);
    // Only its width is fixed: a layout's low window cuts the panel's lower
    // controls off as it cuts the grid, and the user may enlarge it.
    Panel1->setFixedWidth(kToolPanelWidth);
    row->addWidget(Panel1);
    btnNone = PanelButton(Panel1, QString(), 8, 16, 65, 22);
    btnNone->setIcon(ArrowIcon());
    btnNone->setIconSize(QSize(11, 17));
    btnNone->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnPlace = PanelButton(Panel1, QStringLiteral("放置按键"), 8, 40, 65, 22);
    SpeedButton1 = PanelButton(Panel1, QStringLiteral("自动放置"), 8, 64, 65, 22);
    btnMove = PanelButton(Panel1, QStringLiteral("移动按键"), 8, 88, 65, 22);
    btnEdit = PanelButton(Panel1, QStringLiteral("设置按键"), 8, 112, 65, 22);
    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    for (QToolButton* b : {btnNone, btnPlace, btnMove, btnEdit}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    btnNone->setChecked(true);
    SpeedButton4 = PanelButton(Panel1, QStringLiteral("重测"), 8, 152, 65, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("声音\"PASS\""), Panel1);
    CheckBox2->setGeometry(0, 192, 89, 17);
    CheckBox1 = new QCheckBox(QStringLiteral("总位于最上"), Panel1);
    CheckBox1->setGeometry(0, 208, 97, 17);
    RadioGroup1 = new QGroupBox(QStringLiteral("显示内容"), Panel1);
    RadioGroup1->setGeometry(0, 232, 89, 89);
    auto* items = new QVBoxLayout(RadioGroup1);
    items->setContentsMargins(0, 2, 0, 2);  // room for "键名和键码" beside its mark
    items->setSpacing(0);
    RadioGroup1Items = new QButtonGroup(this);
    const QString names[] = {QStringLiteral("键名"), QStringLiteral("键码"), QStringLiteral("键名和键码"),
                             QStringLiteral("各户码")};
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(names[i], RadioGroup1);
        items->addWidget(item);
        RadioGroup1Items->addButton(item, i);
    }
    RadioGroup1Items->button(0)->setChecked(true);
    Label1 = new QLabel(QStringLiteral("统计："), Panel1);
    Label1->move(8, 328);
    Edit1 = new QLineEdit(QStringLiteral("0"), Panel1);
    Edit1->setGeometry(8, 344, 81, 20);
    SpeedButton2 = PanelButton(Panel1, QStringLiteral("清除"), 8, 368, 81, 22);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfmMain::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfmMain::SpeedButton4Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfmMain::SpeedButton2Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TfmMain::CheckBox1Click);
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });

    Panel2 = new QFrame(central);
    Panel2->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // lowered outer and inner bevel
    Panel2->setAutoFillBackground(true);
    QPalette grid = Panel2->palette();
    grid.setColor(QPalette::Window, kFormColour);
    Panel2->setPalette(grid);
    row->addWidget(Panel2, 1);
    PaintBox1 = new GridPaintBox(Panel2, [this](int x, int y) { PaintBox1MouseDown(x, y); });
    auto* inside = new QHBoxLayout(Panel2);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(PaintBox1);

    setGeometry(225, 162, 458, 446);
}

BusListenResult TfmMain::StartListening()
{
    listener_ = std::make_unique<MessageBusListener>([this](const BusFrame& frame) {
        answerPending_ = true;
        const int64_t result = WMCopyData(frame);
        answerPending_ = false;
        return result;
    });
    BusListenResult result = listener_->Listen(kTesterTitle, services_.busDir);
    const std::string busFolder = services_.busDir.empty() ? DefaultBusDirectory() : services_.busDir;
    if (result.status != BusListenStatus::kListening) {
        // A deaf tester must not look like a working one; the box waits for
        // the event loop, so nothing at start or in a handler waits on it.
        const QString text = QString::fromStdString(CannotReceiveCodesNotice(result.reason, busFolder));
        QTimer::singleShot(0, this, [this, text] { services_.prompts->ShowError(this, text); });
    }
    return result;
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == statusBar()) {
        // Never narrower than the panels: a narrow bar cuts them at its edge.
        QRect row = statusBar()->rect();
        row.setWidth(std::max(row.width(), StatusBar1Row->minimumSizeHint().width()));
        StatusBar1Row->setGeometry(row);
    }
    if (event->type() == QEvent::Resize && watched == StatusBar1Panels[3]) FitDuplicateWarning();
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == statusBar() || std::find(StatusBar1Panels.begin(), StatusBar1Panels.end(), watched) !=
                                       StatusBar1Panels.end())) {
        StatusBar1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::FitDuplicateWarning()
{
    QLabel* panel = StatusBar1Panels[3];
    const QString warning = QString::fromUtf8(kDuplicateKeysText);
    // QLabel indents a framed text by half an "x".
    const auto room = [panel](const QFontMetrics& metrics) {
        const int indent = panel->indent() >= 0 ? panel->indent() : metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        return panel->contentsRect().width() - indent;
    };
    int pixels = kStatusPanelPixels;
    for (; pixels > kSmallestWarningPixels; --pixels) {
        const QFontMetrics metrics(TesterFont(QStringLiteral("宋体"), pixels));
        if (metrics.horizontalAdvance(warning) <= room(metrics)) break;
    }
    if (panel->font().pixelSize() != pixels) panel->setFont(TesterFont(QStringLiteral("宋体"), pixels));
}

void TfmMain::CheckBox1Click()
{
    // Told on the native window as it is (on X the window manager's
    // _NET_WM_STATE_ABOVE). setWindowFlag would make a new native window,
    // which the window manager frames and places anew, so the window could
    // come back elsewhere or at another size.
    const bool onTop = CheckBox1->isChecked();
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    if (QWindow* handle = windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TfmMain::ToolButton12Click()
{
    const std::string help = services_.programDir + "/help.htm";
    // The desktop's opener would complain about a missing page; the Windows version stayed silent.
    struct stat st {};
    if (::stat(help.c_str(), &st) == 0 && S_ISREG(st.st_mode)) services_.opener->OpenFile(help);
}

void TfmMain::ToolButton13Click()
{
    services_.prompts->Exec(*dialogs_.about);
}

int TfmMain::OuterWidthExtra() const
{
    const TFrameMargins frame = FrameMargins();
    return frame.Left + frame.Right;
}

}  // namespace velmora
