// The About box: the program's name, the maker's texts and links, the
// processor speed measured every second, and the system-information program.
#pragma once

#include <QDialog>

#include "tester/core/cpu_speed.h"
#include "tester/windows/tester_services.h"

class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    TfmAbout(const TesterServices& services, QWidget* parent = nullptr);

    void Timer1Timer();
    void Button1Click();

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
    SpeedReading previous_;  // kept while the box is closed
};

}  // namespace velmora
