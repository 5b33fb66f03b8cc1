// The user-defined format decoder: lead pair, then one field per width of
// Division, each read pair by pair and printed in hexadecimal.
#include "userdef_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ir_decoder.h"

namespace velmora {

namespace {

// Caps field widths so every field fits in the uint32_t accumulator.
constexpr int32_t kMaxWidth = 32;

// A piece of Division as an integer, -1 when it is none: leading blanks, an
// optional sign and decimal digits, nothing after them, within int32.
int64_t PieceValue(std::string_view piece)
{
    size_t i = 0;
    while (i < piece.size() && piece[i] == ' ') ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    // An empty piece or a bare sign has no digits and is rejected.
    if (i == piece.size()) return -1;
    int64_t v = 0;
    for (; i < piece.size(); ++i) {
        if (piece[i] < '0' || piece[i] > '9') return -1;
        v = v * 10 + (piece[i] - '0');
        if (v > 0x80000000LL) return -1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return -1;
    return v;
}

bool Near(int32_t level, int32_t nominal, int32_t window)
{
    // Strict bound, used for bit pairs; a negative window never matches. The difference is taken
    // in 64 bits so that extreme values cannot overflow.
    return std::llabs(static_cast<int64_t>(level) - nominal) < window;
}

bool Within(int32_t level, int32_t nominal, int32_t window)
{
    // Inclusive bound, used for the lead.
    return std::llabs(static_cast<int64_t>(level) - nominal) <= window;
}

struct ScaledTimings {
    int32_t LeadMark, LeadSpace, LeadTolerance, ZeroMark, ZeroSpace, OneMark, OneSpace, BitTolerance;
};

// Applies the same factor to the tolerances as to the timings, so the windows grow or shrink with
// the pulses.
ScaledTimings Scale(const TUserDefFormat& f, float factor)
{
    auto s = [factor](int32_t v) { return TIrDecoder::ScaleTiming(v, factor); };
    return {s(f.LeadMark), s(f.LeadSpace), s(f.LeadTolerance), s(f.ZeroMark),
            s(f.ZeroSpace), s(f.OneMark),  s(f.OneSpace),      s(f.BitTolerance)};
}

void AppendField(std::string& text, uint32_t v, int32_t width)
{
    char buf[16];
    // Prints (width + 3) / 4 uppercase hex digits, zero-padded, followed by a space: width 12 with
    // 0xA gives "00A ". A width of 0 still prints "0". At most 8 digits, the space and the NUL fit
    // in buf.
    std::snprintf(buf, sizeof buf, "%0*X ", static_cast<int>((width + 3) / 4), static_cast<unsigned>(v));
    text += buf;
}

}  // namespace

bool ParseDivision(const TUserDefFormat* format, std::vector<int32_t>& widths)
{
    widths.clear();
    if (!format) return false;
    const std::string_view text = format->DivisionBytes();
    size_t pos = 0;
    do {
        // When no comma follows, find returns npos, and the min turns that into the end of the
        // text.
        const size_t end = std::min(text.find(',', pos), text.size());
        const int64_t v = PieceValue(text.substr(pos, end - pos));
        if (v < 0 || v > kMaxWidth) return false;
        widths.push_back(static_cast<int32_t>(v));
        // A trailing comma moves pos to the end of the text and ends the loop without an extra
        // empty piece. An empty text still parses one empty piece and fails. Widths pushed before
        // a failing piece stay in the list.
        pos = end + 1;
    } while (pos < text.size());
    return true;
}

bool DecodeUserDefFormat(const TUserDefFormat* format, std::span<const int32_t> durations,
                         int32_t levelCount, float factor, std::string& result,
                         std::string_view errorText, std::vector<int32_t>& fieldWidths)
{
    auto fail = [&] {
        result.assign(errorText);
        return false;
    };
    if (!ParseDivision(format, fieldWidths)) return fail();

    // The format is not null here, because ParseDivision returns false for null.
    const ScaledTimings t = Scale(*format, factor);
    // A negative count becomes 0, and a count larger than the buffer is cut to the buffer size.
    const size_t count = std::min(static_cast<size_t>(std::max(levelCount, 0)), durations.size());
    const bool lsbFirst = format->LsbFirst != 0;
    size_t pos = 0;
    std::string text;

    // Whether to test the lead depends on the stored, unscaled values, so a factor that scales
    // them to 0 still requires a lead.
    if (format->LeadMark != 0 && format->LeadSpace != 0) {
        if (count < 2) return fail();
        if (!Within(durations[0], t.LeadMark, t.LeadTolerance) ||
            !Within(durations[1], t.LeadSpace, t.LeadTolerance))
            return fail();
        pos = 2;
    }

    for (const int32_t width : fieldWidths) {
        uint32_t v = 0;
        for (int32_t taken = 0; taken < width;) {
            if (pos + 1 >= count) return fail();
            const int32_t mark = durations[pos];
            const int32_t space = durations[pos + 1];
            // The zero timing is tested first, so a pair matching both timings counts as a 0.
            if (Near(mark, t.ZeroMark, t.BitTolerance) && Near(space, t.ZeroSpace, t.BitTolerance)) {
                // LSB first, each bit enters at bit 31 and older bits move down. After width bits,
                // the value occupies the top width bits of v.
                v = lsbFirst ? v >> 1 : v << 1;
                ++taken;
            } else if (Near(mark, t.OneMark, t.BitTolerance) && Near(space, t.OneSpace, t.BitTolerance)) {
                v = lsbFirst ? (v >> 1) | 0x80000000u : (v << 1) | 1u;
                ++taken;
            } else if (!format->IgnoreErrors) {
                return fail();
            }
            // Also advances past a pair skipped under IgnoreErrors without counting it as a bit.
            pos += 2;
        }
        // Moves an LSB-first value down to bit 0, e.g. width 8 shifts right by 24. Width 32 is
        // already in place, and width 0 is skipped because a 32-bit shift would be undefined.
        if (lsbFirst && width > 0 && width < kMaxWidth) v >>= (kMaxWidth - width);
        AppendField(text, v, width);
        if (pos >= count) return fail();  // every field is followed by at least its closing mark
    }

    // The result is written only on success, so a failure never leaves some fields printed.
    result = std::move(text);
    return true;
}

}  // namespace velmora
