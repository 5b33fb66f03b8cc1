#include "fm_about.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

QString HomePageLink() { return QStringLiteral(VELMORA_HOMEPAGE); }
// The mail link is the support address with the mailto: scheme added in front.
QString SupportMailLink() { return QStringLiteral("mailto:") + QStringLiteral(VELMORA_SUPPORT_MAIL); }

TfmAbout::TfmAbout(IWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), services_(services)
{
    InitWindowResources();
    setObjectName("fmAbout");
    setWindowTitle(ProductCaption());
    picture_.load(QStringLiteral(":/windows/about.png"));
    setFixedSize(kAboutWidth, kAboutHeight);
    // Mouse tracking delivers move events with no button held, which the hand cursor over the link
    // rows needs.
    setMouseTracking(true);

    Label1 = new QLabel(QStringLiteral(VELMORA_COPYRIGHT), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(72, 56, 140, 20);
    // "MS Sans Serif" 16 pixels, or the largest size of its substitute at which
    // the line fits the label: a wider label would run off the picture.
    for (int pixels = 16; pixels > 6; --pixels) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(pixels);
        Label1->setFont(font);
        const QFontMetrics metrics(font);
        // Both the text's width and the line height must fit the 140×20 label.
        if (metrics.horizontalAdvance(Label1->text()) <= Label1->width() && metrics.height() <= Label1->height()) break;
    }
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    // Since the label passes clicks through, a click on it also closes the box.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks reach the picture

    // With no primary screen the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        const TPoint at = CentredOrigin(s.width(), s.height(), width(), height());
        // The screen's origin is added so the box is centred on screens that do not start at
        // (0,0).
        move(s.left() + at.X, s.top() + at.Y);
    }
}

void TfmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TfmAbout::Image1MouseDown(int x, int y)
{
    switch (AboutClickTarget(x, y)) {
    case AboutClick::Mail: services_.OpenTarget(SupportMailLink()); break;
    case AboutClick::HomePage: services_.OpenTarget(HomePageLink()); break;
    case AboutClick::Close: close(); break;
    }
}

void TfmAbout::Image1MouseMove(int x, int y)
{
    if (AboutHandCursor(x, y))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TfmAbout::mousePressEvent(QMouseEvent* event)
{
    // The floating position is rounded to whole pixels for the integer hit tests.
    const QPoint p = event->position().toPoint();
    Image1MouseDown(p.x(), p.y());
}

void TfmAbout::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Image1MouseMove(p.x(), p.y());
}

}  // namespace velmora
