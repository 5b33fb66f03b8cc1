// A check box drawn in the window's own style. It takes no keyboard focus:
// only a mouse click toggles it.
#pragma once

#include <QWidget>
#include <functional>

#include "analyzer/app/view/own_widgets_paint.h"

namespace velmora {

class TMyCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit TMyCheckBox(QWidget* parent = nullptr, const QString& caption = {});

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    TColor ShadowColor() const { return shadow_; }
    void SetShadowColor(TColor color);

    // Setting it from the program repaints and calls no handler.
    bool Checked() const { return checked_; }
    void SetCheck(bool checked);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TFont LookFont() const { return font_; }
    void SetLookFont(const TFont& font);

    // Runs after a click has inverted Checked.
    std::function<void(TMyCheckBox* sender)> OnClick;

    // A mouse click: invert Checked, repaint at once, then OnClick.
    void MyClick();

protected:
    TOwnWidgetLook Look() const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    TColor shadow_ = kDefaultShadow;
    bool checked_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TColor color_ = TOwnWidgetLook{}.Color;
    TFont font_{"宋体", 9, 0};
    bool pressed_ = false;
};

}  // namespace velmora
