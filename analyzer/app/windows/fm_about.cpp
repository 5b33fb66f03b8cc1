#include "fm_about.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

QString HomePageLink() { return QStringLiteral(VELMORA_HOMEPAGE); }
QString SupportMailLink() { return QStringLiteral("mailto:") + QStringLiteral(VELMORA_SUPPORT_MAIL); }

TfmAbout::TfmAbout(IWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), services_(services)
{
    InitWindowResources();
    setObjectName("fmAbout");
    setWindowTitle("Velmora");
    picture_.load(QStringLiteral(":/windows/about.png"));
    setFixedSize(kAboutWidth, kAboutHeight);
    setMouseTracking(true);

    Label1 = new QLabel(QStringLiteral(VELMORA_COPYRIGHT), this);
    Label1->setObjectName("Label1");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    Label1->setFont(font);
    Label1->setGeometry(72, 56, 140, 20);
    // Sized to its text like the designed label, so a longer line is not cut off.
    Label1->resize(qMax(140, Label1->sizeHint().width()), 20);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks reach the picture

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        const TPoint at = CentredOrigin(s.width(), s.height(), width(), height());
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
    const QPoint p = event->position().toPoint();
    Image1MouseDown(p.x(), p.y());
}

void TfmAbout::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Image1MouseMove(p.x(), p.y());
}

}  // namespace velmora
