// A radio box: a check box with a square and a green centre. It has no group
// logic; the owner keeps one box of a group ticked.
#pragma once

#include "analyzer/app/windows/my_check_box.h"

namespace velmora {

class TMyRadioBox : public TMyCheckBox {
    Q_OBJECT
public:
    explicit TMyRadioBox(QWidget* parent = nullptr, const QString& caption = {});

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
