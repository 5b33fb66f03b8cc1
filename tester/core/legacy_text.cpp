#include "tester/core/legacy_text.h"

#include <cerrno>
#include <iconv.h>

namespace velmora {

namespace {

// Converts character by character so one bad sequence costs one replacement.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    size_t maxBytes)
{
    std::string out;
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[16];
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        // One input character at a time is enough to cut between characters.
        size_t take = 1;
        size_t r = static_cast<size_t>(-1);
        for (; take <= left && take <= 4; ++take) {
            char* s = src;
            size_t l = take;
            dst = buffer;
            room = sizeof buffer;
            r = ::iconv(cd, &s, &l, &dst, &room);
            if (r != static_cast<size_t>(-1) || errno != EINVAL) break;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        std::string_view piece;
        size_t used;
        if (r == static_cast<size_t>(-1)) {
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
            piece = replacement;
            used = 1;
        } else {
            piece = std::string_view(buffer, sizeof buffer - room);
            used = take;
        }
        if (out.size() + piece.size() > maxBytes) break;
        out.append(piece);
        src += used;
        left -= used;
    }
    ::iconv_close(cd);
    return out;
}

}  // namespace

std::string LegacyToUtf8(std::string_view legacy)
{
    return Convert("UTF-8", "GBK", legacy, "\xEF\xBF\xBD", std::string::npos);
}

std::string Utf8ToLegacy(std::string_view utf8, size_t maxBytes)
{
    return Convert("GBK", "UTF-8", utf8, "?", maxBytes);
}

}  // namespace velmora
