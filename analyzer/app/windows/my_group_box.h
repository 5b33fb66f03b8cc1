// A group box with a rounded dark-blue frame and a shadowed caption; a
// container for the controls placed on it.
#pragma once

#include <QWidget>

#include "analyzer/app/view/own_widgets_paint.h"

namespace velmora {

class TMyGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit TMyGroupBox(QWidget* parent = nullptr, const QString& caption = {});

    QString Caption() const { return caption_; }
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
    QString caption_;
    TColor shadow_ = kDefaultShadow;
    TColor color_ = TOwnWidgetLook{}.Color;
    TFont font_{"宋体", 9, 0};
};

}  // namespace velmora
