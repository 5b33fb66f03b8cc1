// The key editor: a key's names, and the code it is taught (filled by every
// received code while it is open).
#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

namespace velmora {

class TfmIrInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfmIrInfo(QWidget* parent = nullptr);

    void ShowCode(const QString& format, const QString& customCode, const QString& keyCode);

    QLineEdit* Edit1;  // display name
    QLineEdit* Edit2;  // detailed name
    QLineEdit* Edit3;  // format (read-only)
    QLineEdit* Edit4;  // custom code (read-only)
    QLineEdit* Edit5;  // key code (read-only)
    QLabel* Label6;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace velmora
