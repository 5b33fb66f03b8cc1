// The texts a widget paints, as its painter hands them on: a paint device
// whose engine keeps every text run with its place and colour and draws
// nothing. Render a widget into it (QWidget::render) to read what it shows.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QWidget>
#include <memory>
#include <vector>

namespace velmora::test {

struct TPaintedText {
    QString text;
    QPoint topLeft;  // where the run's line starts: its baseline less the font's ascent
    QColor colour;
};

class TPaintedTexts : public QPaintDevice {
public:
    explicit TPaintedTexts(QSize size) : size_(size), engine_(std::make_unique<Engine>(*this)) {}
    ~TPaintedTexts() override = default;

    QPaintEngine* paintEngine() const override { return engine_.get(); }
    const std::vector<TPaintedText>& Texts() const { return texts_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TPaintedTexts& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
            if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // A text whose characters come from two fonts arrives in runs, one
            // after the other on one baseline: they read as one text.
            const QPointF baseline = transform_.map(p);
            std::vector<TPaintedText>& texts = owner_.texts_;
            if (!texts.empty() && (baseline - end_).manhattanLength() < 0.5 && texts.back().colour == pen_.color()) {
                texts.back().text += item.text();
            } else {
                const QPointF top = transform_.map(QPointF(p.x(), p.y() - item.ascent()));
                texts.push_back({item.text(), top.toPoint(), pen_.color()});
            }
            end_ = transform_.map(QPointF(p.x() + item.width(), p.y()));
        }

    private:
        TPaintedTexts& owner_;
        QPen pen_;
        QTransform transform_;
        QPointF end_;  // where the last run ended, on its baseline
    };

    QSize size_;
    std::unique_ptr<Engine> engine_;
    std::vector<TPaintedText> texts_;
};

// The texts `widget` paints, in the order painted.
inline std::vector<TPaintedText> TextsPaintedBy(QWidget& widget)
{
    TPaintedTexts device(widget.size());
    widget.render(&device);
    return device.Texts();
}

}  // namespace velmora::test
