// Panels that keep their side of their parent when the window is resized, as
// the form designer aligns them: a top or bottom panel takes the parent's
// width, a left or right one its height, a client-aligned one the rest. Each
// panel keeps its designed place and size otherwise, so only what the window
// gained or lost since its design size moves or stretches.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace velmora {

enum class TAlign { alTop, alBottom, alLeft, alRight, alClient };

// The place of a panel designed at `designed` in a parent designed at
// `parentDesigned` and now `parentNow` large. Sizes never go below 0.
QRect AlignedGeometry(const QRect& designed, TAlign align, const QSize& parentDesigned, const QSize& parentNow);

class TAlignedPanels {
public:
    // Records the panel's present place and its parent's present size as
    // designed. Add the parents before their children.
    void Add(QWidget* panel, TAlign align);
    // Places every panel for its parent's present size, parents first.
    void Follow() const;

private:
    struct Entry {
        QWidget* panel;
        TAlign align;
        QRect designed;
        QSize parentDesigned;
    };
    std::vector<Entry> entries_;
};

}  // namespace velmora
