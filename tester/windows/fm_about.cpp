#include "tester/windows/fm_about.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/bus/bus_contract.h"
#include "tester/windows/tester_fonts.h"

#ifndef TANDREL_COPYRIGHT
#define TANDREL_COPYRIGHT "Copyright (C) 2026"
#endif
#ifndef TANDREL_MAKER
#define TANDREL_MAKER "Velmora project"
#endif
#ifndef TANDREL_PHONE
#define TANDREL_PHONE ""
#endif
#ifndef TANDREL_MAIL
#define TANDREL_MAIL "mailto:support@example.org"
#endif
#ifndef TANDREL_HOMEPAGE
#define TANDREL_HOMEPAGE "https://example.org/"
#endif

namespace velmora {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->move(x, y);
    label->adjustSize();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TfmAbout::TfmAbout(const TesterServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    // Captioned as the main window: the tester's title on the bus.
    setWindowTitle(QString::fromUtf8(kTesterTitle));
    setFixedSize(248, 338);
    setFont(TesterFont(QStringLiteral("宋体"), 15));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette tip = Panel1->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    Panel1->setPalette(tip);
    layout->addWidget(Panel1);

    // Three copies of the title drawn over each other: shadow, light, face.
    const QFont title = [] {
        QFont f = TesterFont(QStringLiteral("隶书"), 32, true);
        f.setItalic(true);
        return f;
    }();
    const struct {
        int x, y;
        QColor colour;
    } titles[] = {{26, 17, Qt::black}, {23, 15, Qt::white}, {24, 16, QColor(0, 0, 128)}};
    for (const auto& t : titles) {
        QLabel* label = MakeLabel(Panel1, QStringLiteral("Tandrel"), t.x, t.y, title, t.colour);
        label->setGeometry(t.x, t.y, 199, 33);
        label->setAlignment(Qt::AlignCenter);
    }
    const QFont text = TesterFont(QStringLiteral("宋体"), 15);
    MakeLabel(Panel1, QStringLiteral("版本: 1.0版"), 40, 64, text, Qt::black);
    MakeLabel(Panel1, QStringLiteral(TANDREL_COPYRIGHT), 40, 88, text, Qt::black);
    MakeLabel(Panel1, QStringLiteral(TANDREL_MAKER), 40, 112, text, Qt::black);
    MakeLabel(Panel1, QStringLiteral(TANDREL_PHONE), 8, 192, text, Qt::black);
    const QFont link = TesterFont(QStringLiteral("Comic Sans MS"), 16, true);
    QString mail = QStringLiteral(TANDREL_MAIL);
    Email_ = MakeLabel(Panel1, mail.startsWith("mailto:") ? mail.mid(7) : mail, 8, 214, link, QColor(128, 0, 128));
    Homepage1_ = MakeLabel(Panel1, QStringLiteral(TANDREL_HOMEPAGE), 8, 240, link, QColor(128, 0, 128));
    for (QLabel* l : {Email_, Homepage1_}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Label11 = MakeLabel(Panel1, QString(), 8, 272, TesterFont(QStringLiteral("MS Serif"), 20, true), Qt::black);
    Label11->resize(232, 26);

    Button1 = new QPushButton(QStringLiteral("系统信息"), Panel1);
    Button1->setGeometry(24, 304, 89, 25);
    btnOK = new QPushButton(QStringLiteral("确定"), Panel1);
    btnOK->setGeometry(136, 304, 89, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &TfmAbout::Button1Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // The reading the first line is measured from, taken as the program
    // starts: a counter that ran since the machine started, against a tick
    // count that may not have (a virtual machine's, say), would give nothing
    // true. Kept while the box is closed, so the first line after it opens
    // again is the average over the time it was closed.
    previous_ = TakeSpeedReading(*services_.clock, services_.timeStampCounter);
    connect(Timer1, &QTimer::timeout, this, &TfmAbout::Timer1Timer);

    // No registry here: the program was looked for on PATH at start-up.
    FMsInfoPath = QString::fromStdString(services.systemInfoProgram);
    Button1->setEnabled(QFileInfo(FMsInfoPath).isFile());
}

QPoint ScreenCentredPlace(const QSize& outer, const QRect& screen)
{
    return {screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2};
}

void TfmAbout::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        const QWidget* owner = parentWidget() ? parentWidget() : this;
        QSize outer = frameGeometry().size();
        // Before the first showing the frame is not known yet: the main window's stands for it.
        if (outer == size() && owner != this) outer += owner->frameGeometry().size() - owner->size();
        if (const QScreen* screen = owner->screen()) move(ScreenCentredPlace(outer, screen->geometry()));
    }
    QDialog::setVisible(visible);
}

void TfmAbout::Timer1Timer()
{
    const SpeedReading now = TakeSpeedReading(*services_.clock, services_.timeStampCounter);
    if (const auto line = CpuSpeedLine(previous_, now)) Label11->setText(QString::fromStdString(*line));
    previous_ = now;
}

void TfmAbout::Button1Click()
{
    services_.opener->StartProgram(FMsInfoPath);
}

void TfmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    btnOK->setFocus();
    Timer1->start();
}

void TfmAbout::hideEvent(QHideEvent* event)
{
    Timer1->stop();
    QDialog::hideEvent(event);
}

bool TfmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Email_) services_.opener->OpenUrl(QStringLiteral(TANDREL_MAIL));
        if (watched == Homepage1_) services_.opener->OpenUrl(QStringLiteral(TANDREL_HOMEPAGE));
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
