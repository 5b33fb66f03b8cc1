// The About box: the program's name, the maker's texts and links, the
// processor speed measured every second, and the system-information program.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "tester/core/cpu_speed.h"
#include "tester/windows/tester_services.h"

class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

// Where a window of the given outer size stands centred on a screen; an odd
// pixel left over goes to the right and the bottom.
QPoint ScreenCentredPlace(const QSize& outer, const QRect& screen);

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    TfmAbout(const TesterServices& services, QWidget* parent = nullptr);

    void Timer1Timer();
    void Button1Click();
    void setVisible(bool visible) override;  // centred on the screen, not on the main window

    QString FMsInfoPath;
    QLabel* Label11;  // processor speed
    QPushButton* Button1;
    QPushButton* btnOK;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void hideEvent(QHideEvent* event) override;    // FormClose
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TesterServices& services_;
    QLabel* Email_;
    QLabel* Homepage1_;
    SpeedReading previous_;  // taken at start, then every second while shown
};

}  // namespace velmora
