/*
 * Makes an item view accept only drags that carry the lane MIME format, and runs a callback for
 * each such drop. The filter sits on the viewport, where Qt delivers an item view's drag events.
 * It consumes every enter, move and drop event, so the view's own drop handling never sees them.
 */
#include "analyzer/app/windows/lane_drop_target.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "analyzer/app/windows/wave_view_widget.h"

namespace velmora {

namespace {

class LaneDropFilter : public QObject {
public:
    LaneDropFilter(std::function<void()> onDrop, QObject* parent) : QObject(parent), onDrop_(std::move(onDrop)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Accepting enter and move events is what allows the later drop event; other formats
            // are ignored and show as no target.
            if (IsLane(drag)) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!IsLane(drop)) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            if (onDrop_) onDrop_();
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    static bool IsLane(const QDropEvent* event)
    {
        // A drag that carries no MIME data counts as no lane.
        return event->mimeData() && event->mimeData()->hasFormat(QString::fromLatin1(kLaneDragMime));
    }
    std::function<void()> onDrop_;
};

}  // namespace

void AcceptLaneDrops(QAbstractItemView& view, std::function<void()> onDrop)
{
    view.setAcceptDrops(true);
    // Both the view and its viewport must accept drops before Qt delivers drag events to the
    // viewport.
    view.viewport()->setAcceptDrops(true);
    // The filter is parented to the view and is deleted with it.
    view.viewport()->installEventFilter(new LaneDropFilter(std::move(onDrop), &view));
}

}  // namespace velmora
