// Sends a capture file (*.wir) to the window titled "Velmora" as a
// "KemLZH1.00" container holding the masked durations, the way another
// program hands the analyzer a capture.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "analyzer/app/core/capture_file.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace {

// Help goes to stderr, with the default title filled in.
void Usage()
{
    std::fprintf(stderr,
                 "usage: message_sender [--title TITLE] [--bus DIR] [--mask HEX] file.wir\n"
                 "Sends the capture to the window TITLE (default %s) on the message bus.\n",
                 velmora::kAnalyzerTitle);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    std::string title = kAnalyzerTitle;
    std::string busDir = DefaultBusDirectory();
    std::string path;
    bool haveMask = false;
    uint32_t mask = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a following argument falls through to the branches below and ends in
        // the usage error.
        if (arg == "--title" && i + 1 < argc) {
            title = argv[++i];
        } else if (arg == "--bus" && i + 1 < argc) {
            busDir = argv[++i];
        } else if (arg == "--mask" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            // The mask is read as hex; range errors, trailing characters or values above 32 bits
            // exit with code 2.
            const unsigned long v = std::strtoul(argv[++i], &end, 16);
            if (errno || *end || v > 0xFFFFFFFFul) return Usage(), 2;
            mask = static_cast<uint32_t>(v);
            haveMask = true;
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (path.empty()) return Usage(), 2;

    const CaptureFileResult file = ReadCaptureFile(path);
    if (!file.Record) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), CaptureFileErrorText(file.Error).c_str());
        return 1;
    }
    // Only the first ValidLevelCount durations of the record are sent.
    const int32_t n = ValidLevelCount(*file.Record);
    // Without --mask, each run masks the capture with a fresh random value.
    if (!haveMask) mask = std::random_device{}();
    const Bytes container =
        BuildCaptureContainer(std::span<const int32_t>(file.Record->Durations.data(), static_cast<size_t>(n)), mask);

    // Nothing goes out unless the folder and the window are our own user's.
    std::string error;
    const std::optional<int64_t> result =
        SendCopyData(busDir, title, 0, container, BusSenderId(), kBusSendTimeoutMs, &error);
    if (!result) {
        std::fprintf(stderr, "message_sender: %s\n", error.c_str());
        return 1;
    }
    std::printf("sent %d levels in %zu bytes; answer %lld\n", n, container.size(), static_cast<long long>(*result));
    return 0;
}
