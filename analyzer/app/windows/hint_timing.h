// How long Velmora's hints stay: every hint, a control's own and the
// waveform's, shows through ShowHint and stays up 100 s unless the mouse
// leaves its control. Qt's own tips would hide after about 10 s.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QApplication;
class QWidget;

namespace velmora {

// Milliseconds a hint stays up.
inline constexpr int kHintHidePause = 100000;

// Puts a hint up: the text at a screen point, for a control, for so long.
using THintShow = std::function<void(const QPoint& globalPos, const QString& text, QWidget* control, int msecDisplayTime)>;

// The one place hints are shown, each for kHintHidePause.
void ShowHint(const QPoint& globalPos, const QString& text, QWidget* control);

// What ShowHint hands its hints to (QToolTip unless replaced); returns the
// one it replaces, so a test can put it back.
THintShow SetHintShow(THintShow show);

// On the application: a control's own hint (its toolTip) goes through
// ShowHint; a control without one leaves the request to its parent, as Qt does.
class THintTiming : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Hints show at once and stay kHintHidePause: the style's wake-up delay and
// the filter above, both on `app`.
void InstallHintTiming(QApplication& app);

}  // namespace velmora
