// Tells a top-level window when the window system may have changed its frame.
// A window manager frames a window only after it is shown, and says what the
// frame adds in a property of the window; Qt passes no event on when only the
// frame changed (the inside may stay where it was, at the same size), so a
// window placed by its frame before the frame came would never learn of it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace velmora {

class FrameWatch : public QAbstractNativeEventFilter {
public:
    // `changed` runs from the event loop, after Qt has taken the event, at
    // most once for a burst of them.
    FrameWatch(QWidget& window, std::function<void()> changed);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> changed_;
    bool pending_ = false;
};

// Whether an X event (as the X server sends it, 32 bytes and more) tells of
// `window` what may move its frame: mapped, reparented into a frame,
// configured, or a property changed (the frame's extents are one).
bool MayChangeFrame(const void* xEvent, uint32_t window);

}  // namespace velmora
