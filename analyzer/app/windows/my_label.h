// A label whose caption carries a one-pixel light shadow.
#pragma once

#include "analyzer/app/windows/own_widget.h"

namespace velmora {

class TMyLabel : public TOwnWidget {
    Q_OBJECT
public:
    // Sizes the label to its caption, as the designed labels do.
    explicit TMyLabel(QWidget* parent = nullptr, const QString& caption = {});

protected:
    void TextChanged() override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
