// A check box drawn in the window's own style. It takes no keyboard focus:
// only a mouse click toggles it.
#pragma once

#include <functional>

#include "analyzer/app/windows/own_widget.h"

namespace velmora {

class TMyCheckBox : public TOwnWidget {
    Q_OBJECT
public:
    explicit TMyCheckBox(QWidget* parent = nullptr, const QString& caption = {});

    // Setting it from the program repaints and calls no handler.
    bool Checked() const { return checked_; }
    void SetCheck(bool checked);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    // Runs after a click has inverted Checked.
    std::function<void(TMyCheckBox* sender)> OnClick;

    // A mouse click: invert Checked, repaint at once, then OnClick.
    void MyClick();

    TOwnWidgetLook Look() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool checked_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool pressed_ = false;
};

}  // namespace velmora
