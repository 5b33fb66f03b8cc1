// The "Pass!" window: shown on a pass, hidden again by its own 300 ms timer.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace velmora {

class TfmPass : public QWidget {
    Q_OBJECT
public:
    explicit TfmPass(QWidget* parent = nullptr);

    QLabel* Label1;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow: Timer1 on
};

}  // namespace velmora
