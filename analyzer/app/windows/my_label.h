// A label whose caption carries a one-pixel light shadow.
#pragma once

#include <QWidget>

#include "analyzer/app/view/own_widgets_paint.h"

namespace velmora {

class TMyLabel : public QWidget {
    Q_OBJECT
public:
    explicit TMyLabel(QWidget* parent = nullptr, const QString& caption = {});

    QString Caption() const { return caption_; }
    // Sizes the label to its caption, as the designed labels do.
    void SetCaption(const QString& caption);

    TColor ShadowColor() const { return shadow_; }
    void SetShadowColor(TColor color);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TFont LookFont() const { return font_; }
    void SetLookFont(const TFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AutoSize();
    QString caption_;
    TColor shadow_ = kDefaultShadow;
    TColor color_ = TOwnWidgetLook{}.Color;
    TFont font_{"宋体", 9, 0};
};

}  // namespace velmora
