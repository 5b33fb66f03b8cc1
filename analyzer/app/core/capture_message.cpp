/*
 * Keeps only copy-data frames and passes the durations of a well-decoded capture to the callback
 * when one is set; failed containers are dropped and the reply stays 0.
 */
#include "analyzer/app/core/capture_message.h"

#include "analyzer/app/core/copy_data_capture.h"

namespace velmora {

int64_t HandleCaptureMessage(const BusFrame& frame,
                             const std::function<void(std::span<const int32_t>)>& addSamplerCapture)
{
    if (frame.msg != kBusCopyData) return 0;
    const TCopyDataResult result = DecodeCopyDataContainer(frame.data);
    if (result.Status == TCopyDataStatus::Ok && addSamplerCapture) addSamplerCapture(result.Capture.Durations);
    return 0;
}

}  // namespace velmora
