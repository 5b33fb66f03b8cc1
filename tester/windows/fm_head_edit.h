// The header editor: number, brand and model of the remote.
#pragma once

#include <QDialog>

class QLineEdit;

namespace velmora {

class TfmHeadEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmHeadEdit(QWidget* parent = nullptr);
    QLineEdit* Edit1;  // number, at most 49 bytes
    QLineEdit* Edit2;  // brand, at most 99 bytes
    QLineEdit* Edit3;  // model, at most 49 bytes
};

// Keeps the text of `edit` within `maxBytes` of the legacy code page while typing.
void LimitLegacyBytes(QLineEdit* edit, size_t maxBytes);

}  // namespace velmora
