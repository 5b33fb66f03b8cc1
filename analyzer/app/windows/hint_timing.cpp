/*
 * Routes tooltip requests through one replaceable show function, so that each hint stays up for
 * kHintHidePause milliseconds. A proxy style removes the wake-up delay. An application-wide event
 * filter turns the ToolTip events of controls that have a tooltip into ShowHint calls.
 */
#include "analyzer/app/windows/hint_timing.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>
#include <utility>

namespace velmora {

namespace {

void ShowToolTip(const QPoint& globalPos, const QString& text, QWidget* control, int msecDisplayTime)
{
    QToolTip::showText(globalPos, text, control, QRect(), msecDisplayTime);
}

THintShow& CurrentShow()
{
    // A function-local static is built on its first call and defaults to QToolTip.
    static THintShow show = ShowToolTip;
    return show;
}

// A hint shows as soon as the mouse rests on its control.
class HintPauseStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void ShowHint(const QPoint& globalPos, const QString& text, QWidget* control)
{
    CurrentShow()(globalPos, text, control, kHintHidePause);
}

THintShow SetHintShow(THintShow show)
{
    // An empty function is replaced by the QToolTip default, so ShowHint always has something to
    // call.
    return std::exchange(CurrentShow(), show ? std::move(show) : THintShow(ShowToolTip));
}

bool THintTiming::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (control->toolTip().isEmpty()) return false;
    ShowHint(static_cast<QHelpEvent*>(event)->globalPos(), control->toolTip(), control);
    // Returning true consumes the event, so Qt's own tooltip handling, with its shorter timeout,
    // never runs for this control.
    return true;
}

void InstallHintTiming(QApplication& app)
{
    // The application takes ownership of the style, and the filter is parented to app, so both
    // live as long as the application.
    QApplication::setStyle(new HintPauseStyle);
    app.installEventFilter(new THintTiming(&app));
}

}  // namespace velmora
