/*
 * Builds the "Pass!" window: a frameless teal tool window kept on top, holding a green "Pass!"
 * label. The label gets the largest bold size, from 192 pixels down, at which the word fits. Each
 * show starts a 300 ms timer whose first timeout stops the timer and hides the window.
 */
#include "tester/windows/fm_pass.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "tester/windows/tester_fonts.h"

namespace velmora {

TfmPass::TfmPass(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Pass"));
    setGeometry(194, 246, 518, 253);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(palette);
    Label1 = new QLabel(QStringLiteral("Pass!"), this);
    Label1->setGeometry(56, 24, 427, 217);
    // "MS UI Gothic" 192 pixels bold, or the largest size of its substitute at
    // which "Pass!" fits the label.
    for (int pixels = 192; pixels > 8; --pixels) {
        const QFont font = TesterFont(QStringLiteral("MS UI Gothic"), pixels, true);
        const QFontMetrics metrics(font);
        Label1->setFont(font);
        // If nothing down to 9 pixels fits, the 9-pixel font set last stays.
        if (metrics.horizontalAdvance(Label1->text()) <= Label1->width() && metrics.height() <= Label1->height()) break;
    }
    QPalette text = Label1->palette();
    text.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Label1->setPalette(text);
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        hide();
    });
}

void TfmPass::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

}  // namespace velmora
