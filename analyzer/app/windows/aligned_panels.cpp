/*
 * Keeps panels against their parent's sides. Add records each panel's geometry and its parent's
 * size at that moment. Follow moves or stretches each panel by what its parent has gained or lost
 * since then.
 */
#include "analyzer/app/windows/aligned_panels.h"

#include <QWidget>
#include <algorithm>

namespace velmora {

QRect AlignedGeometry(const QRect& designed, TAlign align, const QSize& parentDesigned, const QSize& parentNow)
{
    const int dw = parentNow.width() - parentDesigned.width();
    const int dh = parentNow.height() - parentDesigned.height();
    int x = designed.x(), y = designed.y(), w = designed.width(), h = designed.height();
    switch (align) {
    case TAlign::alTop: w += dw; break;
    case TAlign::alBottom: y += dh; w += dw; break;
    case TAlign::alLeft: h += dh; break;
    case TAlign::alRight: x += dw; h += dh; break;
    case TAlign::alClient: w += dw; h += dh; break;
    }
    // A client panel 100 wide in a parent that shrank by 150 gets width 0, not -50.
    return {x, y, std::max(w, 0), std::max(h, 0)};
}

void TAlignedPanels::Add(QWidget* panel, TAlign align)
{
    // A panel without a parent has no size to follow, so it is not recorded.
    if (!panel || !panel->parentWidget()) return;
    entries_.push_back({panel, align, panel->geometry(), panel->parentWidget()->size()});
}

void TAlignedPanels::Follow() const
{
    for (const Entry& e : entries_)
        e.panel->setGeometry(AlignedGeometry(e.designed, e.align, e.parentDesigned, e.panel->parentWidget()->size()));
}

}  // namespace velmora
