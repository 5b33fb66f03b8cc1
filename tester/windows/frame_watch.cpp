#include "tester/windows/frame_watch.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstring>

namespace velmora {

namespace {

// Event codes of the X protocol; the high bit marks an event another client sent.
constexpr uint8_t kMapNotify = 19;
constexpr uint8_t kReparentNotify = 21;
constexpr uint8_t kConfigureNotify = 22;
constexpr uint8_t kPropertyNotify = 28;

}  // namespace

bool MayChangeFrame(const void* xEvent, uint32_t window)
{
    const auto* bytes = static_cast<const uint8_t*>(xEvent);
    const uint8_t code = bytes[0] & 0x7F;
    if (code != kMapNotify && code != kReparentNotify && code != kConfigureNotify && code != kPropertyNotify)
        return false;
    // In each of these the window the event was selected on (for a property:
    // the window that has it) is the 32-bit word at byte 4, in this client's
    // byte order.
    uint32_t about = 0;
    std::memcpy(&about, bytes + 4, sizeof about);
    return about == window;
}

FrameWatch::FrameWatch(QWidget& window, std::function<void()> changed)
    : window_(&window), changed_(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (pending_ || !window_ || eventType != "xcb_generic_event_t" || !window_->internalWinId()) return false;
    if (!MayChangeFrame(message, static_cast<uint32_t>(window_->internalWinId()))) return false;
    // Qt takes the event after this filter: the frame it then knows is read later.
    pending_ = true;
    QTimer::singleShot(0, window_.data(), [this] {
        pending_ = false;
        changed_();
    });
    return false;
}

}  // namespace velmora
