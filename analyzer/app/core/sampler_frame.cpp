/*
 * Checks, unscrambles and decodes sampler-board payloads, and builds frames in the same wire form.
 * DecodeSamplerPayload runs the length and sum checks on the received bytes and reads the nibble
 * count before unscrambling. It then unscrambles a copy with two key-chained XOR passes and
 * decodes the durations by frame type. BuildSamplerFrame is the mirror: CountedBody,
 * AppendDeltaGroup and NibbleBody make a plain body, which it scrambles so that UnscramblePayload
 * restores it. Both directions chain keys through NextKey, so a change there must reach both
 * sides.
 */
#include "analyzer/app/core/sampler_frame.h"

#include <algorithm>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

uint8_t NextKey(uint8_t k, uint8_t c)
{
    // Rotates the key left one bit, then adds one and the byte: k = 0x81 and c = 0x10 give 0x03 +
    // 1 + 0x10 = 0x14.
    const uint8_t rotated = static_cast<uint8_t>((k << 1) | (k >> 7));
    return static_cast<uint8_t>(rotated + 1 + c);
}

uint16_t PayloadSum(std::span<const uint8_t> s)
{
    uint32_t sum = 0;
    // Sums every byte except the last two, which hold the sum itself; for len 8 that is s[0..5].
    // The uint32 cannot overflow because len is at most 0xFFFF, and only the low 16 bits are kept.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        sum += s[i];
    }
    return static_cast<uint16_t>(sum);
}

}  // namespace

int32_t Raw16CountToUs(uint32_t v)
{
    if (v == 0) {
        return 0;
    }
    // Two ticks are 625/288 us. Taking one off before dividing makes an exact quotient come out
    // one lower: v = 288 gives 179999 / 288 = 624, and v = 1 gives 2.
    return static_cast<int32_t>((625 * static_cast<int64_t>(v) - 1) / 288);
}

int64_t DeltaCountToUs(uint32_t acc)
{
    if (acc == 0) {
        return 0;
    }
    // Same rule with one tick of 625/576 us: acc = 576 gives 624 and acc = 577 gives 626.
    return (625 * static_cast<int64_t>(acc) - 1) / 576;
}

bool SamplerSumMatches(std::span<const uint8_t> payload)
{
    const size_t len = payload.size();
    // len >= 3 keeps len - 2 and the sum field in range; a shorter payload never matches.
    return len >= 3 && PayloadSum(payload) == GetLeUint16(&payload[len - 2]);
}

void UnscramblePayload(std::span<uint8_t> s)
{
    const size_t len = s.size();
    // Below 5 bytes the range s[1..len-4] holds nothing to unscramble.
    if (len < 5) {
        return;
    }
    // The first pass is keyed by s[len-3] and the second by s[0]. Each pass restarts at s[1] and
    // feeds NextKey the byte as it stood before that pass XORed it, so the second pass chains on
    // the first pass's output.
    for (uint8_t k : {s[len - 3], s[0]}) {
        for (size_t i = 1; i + 4 <= len; ++i) {
            const uint8_t c = s[i];
            s[i] = c ^ k;
            k = NextKey(k, c);
        }
    }
}

bool IsAcceptedCapture(std::span<const int32_t> durations)
{
    if (durations.size() > 2) {
        return true;
    }
    // Two levels pass only if the low 16 bits of the first exceed 200: 201 passes, 200 fails, and
    // 65636 counts as 100.
    return durations.size() == 2 && (static_cast<uint32_t>(durations[0]) & 0xFFFF) > 200;
}

TFrameDrop DecodeSamplerPayload(TSamplerFrameType type, std::span<const uint8_t> payload,
                                uint16_t boardTimer16, TSamplerFrame& frame)
{
    const size_t len = payload.size();
    // Every check runs on the received bytes before unscrambling, so the sum covers the wire form.
    if (len < kFrameMinPayload) {
        return TFrameDrop::ShortLength;
    }
    if (!SamplerSumMatches(payload)) {
        return TFrameDrop::BadSum;
    }
    size_t m = 0;
    if (type == frNibble) {
        if (len < kNibbleFramePayload) {
            return TFrameDrop::ShortNibble;
        }
        m = payload[kNibbleCountOffset];  // as received
        // Codes are read at s[1..m], so s[m] must exist; a frame of 133 bytes or more is still
        // dropped if m exceeds len - 1.
        if (len < m + 1) {
            return TFrameDrop::ShortNibble;
        }
    }

    // Unscrambling works on a copy, so a dropped frame leaves both the caller's payload and
    // `frame` unchanged.
    Bytes s(payload.begin(), payload.end());
    UnscramblePayload(s);

    TSamplerFrame out;
    out.Type = type;
    if (type == frNibble) {
        out.Echo = boardTimer16;
        out.Durations.reserve(2 * m);
        for (size_t k = 0; k < m; ++k) {
            const uint8_t b = s[1 + k];
            // Each code byte gives two levels, low nibble first. The nibble indexes the 16-entry
            // table at s[113], whose entries count 64 us units, so entry value 3 gives 192 us. m
            // is one byte, so there are at most 510 levels.
            out.Durations.push_back(64 * s[kNibbleTableOffset + (b & 0x0F)]);
            out.Durations.push_back(64 * s[kNibbleTableOffset + (b >> 4)]);
        }
    } else {
        out.Echo = GetLeUint16(&s[1]);
        const size_t n = GetLeUint16(&s[3]);
        // The n data bytes start at s[5]; the other 8 bytes are the leading key, echo and count
        // (5) and the trailing key and sum (3).
        if (len < n + 8) {
            return TFrameDrop::ShortForCount;
        }
        if (type == frRaw16) {
            // Two bytes per level, with the top bit masked off to keep the count below 0x8000. An
            // odd n leaves the last byte unused.
            const size_t count = std::min(n / 2, kMaxCaptureLevels);
            out.Durations.reserve(count);
            for (size_t i = 0; i < count; ++i) {
                out.Durations.push_back(Raw16CountToUs(GetLeUint16(&s[5 + 2 * i]) & 0x7FFFu));
            }
        } else {
            // Groups of 7-bit pieces, lowest first; a group may end in the
            // two bytes after the data, which still lie inside the payload.
            uint32_t acc = 0;
            int64_t t0 = 0;
            size_t p = 5;
            while (p < 5 + n && out.Durations.size() < kMaxCaptureLevels) {
                const uint8_t b0 = s[p];
                uint32_t value = b0;
                if (b0 < 0x80) {
                    p += 1;
                } else if (s[p + 1] < 0x80) {
                    // b0 = 0x85 followed by 0x02 gives 5 + 128 * 2 = 261.
                    value = (b0 & 0x7Fu) + 128u * s[p + 1];
                    p += 2;
                } else {
                    value = (b0 & 0x7Fu) + 128u * (s[p + 1] & 0x7Fu) + 16384u * s[p + 2];
                    p += 3;
                }
                // 1024 groups of at most 2^22 - 1 stay below 2^32.
                acc += value;
                // Durations are differences of converted running totals, so truncation errors do
                // not pile up: acc 576 then 1152 gives 624, then 1249 - 624 = 625.
                const int64_t t = DeltaCountToUs(acc);
                out.Durations.push_back(static_cast<int32_t>(t - t0));
                t0 = t;
            }
        }
    }
    frame = std::move(out);
    return TFrameDrop::None;
}

Bytes BuildSamplerFrame(TSamplerFrameType type, std::span<const uint8_t> body, uint8_t key1, uint8_t key2)
{
    // len adds the leading key, the trailing key and two sum bytes to the body: a 10-byte body
    // gives len 14.
    const size_t len = body.size() + 4;
    Bytes f;
    f.reserve(kFrameHeaderSize + len);
    f.push_back(kFrameStart);
    f.push_back(type);
    AppendLeUint16(f, static_cast<uint16_t>(len));
    f.push_back(key2);
    // Inverse of the two passes, run side by side: the receiver's first pass
    // sees the wire byte, its second pass the first pass's output.
    uint8_t k1 = key1;
    uint8_t k2 = key2;
    for (size_t i = 0; i < body.size(); ++i) {
        const size_t at = i + 1;  // payload offset
        uint8_t mid;
        uint8_t wire;
        // The count byte goes out as given. mid is what the receiver's first pass will make of it,
        // and k2 needs it to stay in step.
        if (type == frNibble && at == kNibbleCountOffset) {
            wire = body[i];
            mid = wire ^ k1;
        } else {
            mid = body[i] ^ k2;
            wire = mid ^ k1;
        }
        k2 = NextKey(k2, mid);
        // Each chain advances on the byte its receiving pass sees before XOR: k1 on the wire byte,
        // k2 on the first pass's output.
        k1 = NextKey(k1, wire);
        f.push_back(wire);
    }
    f.push_back(key1);
    uint32_t sum = 0;
    // Starts after the 4-byte header, so the sum covers key2, the scrambled body and key1, which
    // is s[0..len-3].
    for (size_t i = kFrameHeaderSize; i < f.size(); ++i) {
        sum += f[i];
    }
    AppendLeUint16(f, static_cast<uint16_t>(sum));
    return f;
}

Bytes CountedBody(uint16_t echo, std::span<const uint8_t> data)
{
    Bytes b;
    b.reserve(4 + data.size());
    AppendLeUint16(b, echo);
    AppendLeUint16(b, static_cast<uint16_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

void AppendDeltaGroup(Bytes& out, uint32_t value)
{
    if (value < 0x80) {
        out.push_back(static_cast<uint8_t>(value));
    } else if (value < 0x4000) {
        out.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
        out.push_back(static_cast<uint8_t>(value >> 7));
    } else {
        // From 0x4000 on the third byte holds bits 14..21 whole: 0x4000 gives 0x80, 0x80, 0x01,
        // which the decoder reads as three bytes because both of the first two have the top bit
        // set.
        out.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
        out.push_back(static_cast<uint8_t>(0x80 | ((value >> 7) & 0x7F)));
        out.push_back(static_cast<uint8_t>((value >> 14) & 0xFF));
    }
}

Bytes NibbleBody(std::span<const uint8_t> codes, std::span<const uint8_t, 16> table)
{
    // Body index j is payload offset j + 1, hence the -1 on each offset.
    Bytes b(kNibbleCountOffset, 0);  // s[1 .. 129]
    // At most 112 codes fit below the table at s[113]. Extra codes are cut, and m records how many
    // were kept.
    const size_t m = std::min<size_t>(codes.size(), kNibbleTableOffset - 1);
    std::copy_n(codes.begin(), m, b.begin());
    std::copy(table.begin(), table.end(), b.begin() + (kNibbleTableOffset - 1));
    b[kNibbleCountOffset - 1] = static_cast<uint8_t>(m);
    return b;
}

}  // namespace velmora
