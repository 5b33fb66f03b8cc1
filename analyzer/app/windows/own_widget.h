// What the four own widgets share: a caption, a shadow colour, a background
// colour and a font, and painting through the drawing module's functions.
#pragma once

#include <QWidget>

#include "analyzer/app/view/own_widgets_paint.h"

namespace velmora {

class TOwnWidget : public QWidget {
    Q_OBJECT
public:
    explicit TOwnWidget(QWidget* parent = nullptr, const QString& caption = {});

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // Repaints at once, as the shadow setter of the old widgets did.
    TColor ShadowColor() const { return shadow_; }
    void SetShadowColor(TColor color);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TFont LookFont() const { return font_; }
    void SetLookFont(const TFont& font);

    // What the widget paints with in its current state; subclasses add their own fields.
    virtual TOwnWidgetLook Look() const;

protected:
    // Called after the caption or the font changed (labels size themselves).
    virtual void TextChanged() {}
    void PaintWith(void (*paint)(TCanvas&, const TOwnWidgetLook&));

private:
    QString caption_;
    TColor shadow_ = kDefaultShadow;
    TColor color_ = TOwnWidgetLook{}.Color;
    TFont font_{"宋体", 9, 0};
};

}  // namespace velmora
