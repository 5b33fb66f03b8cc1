// The auto-create dialog: rows and columns of a whole grid of keys.
#pragma once

#include <QDialog>

class QSpinBox;

namespace velmora {

class TfmAutoCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfmAutoCreate(QWidget* parent = nullptr);
    QSpinBox* UpDown1;  // rows 1-50
    QSpinBox* UpDown2;  // columns 1-10
};

}  // namespace velmora
