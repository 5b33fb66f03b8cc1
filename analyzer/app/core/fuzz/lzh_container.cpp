// Containers from another program: any bytes, and any bytes behind a valid
// magic so the decoder itself is reached.
#include <cstdlib>

#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/lzh_decompress.h"

using namespace velmora;

static void Check(std::span<const uint8_t> container)
{
    const TLzhResult r = LzhDecompress(container);
    if (r.Status == TLzhStatus::Ok) {
        const uint32_t declared = static_cast<uint32_t>(container[10]) | static_cast<uint32_t>(container[11]) << 8 |
                                  static_cast<uint32_t>(container[12]) << 16 |
                                  static_cast<uint32_t>(container[13]) << 24;
        if (r.Data.size() < declared || r.Data.size() > size_t{declared} + 59) {
            abort();
        }
    } else if (!r.Data.empty()) {
        abort();
    }
    const TCopyDataResult c = DecodeCopyDataContainer(container);
    if (c.Capture.Durations.size() > kCopyDataMaxLevels) {
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(std::span<const uint8_t>(data, size));
    // Behind the magic, with the declared size kept small enough for speed.
    Bytes container(kLzhMagic.begin(), kLzhMagic.end());
    container.insert(container.end(), data, data + size);
    if (container.size() >= kLzhHeaderSize) {
        container[12] = 0;
        container[13] = 0;
    }
    Check(container);
    return 0;
}
