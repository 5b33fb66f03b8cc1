/*
 * Turns microsecond durations into sampler-board frames of three payload kinds (raw 16-bit counts,
 * delta groups counted from the capture start, or nibble codes with a 16-entry length table), and
 * stores with each frame the durations the analyzer will read back. The raw16 and delta counts
 * both come from CeilCount and differ only in divisor and clamp. Expected is always rebuilt from
 * what was actually packed, so it includes every rounding and clamp. EncodeBoardFrame picks the
 * encoder by type, and the Upd6121 helpers build NEC captures to feed it.
 */
#include "tools/board_frames/board_frames.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

// Smallest x with (625 * x - 1) div d >= us, the inverse of the truncation.
uint64_t CeilCount(int64_t us, int64_t d)
{
    // Zero and negative durations map to count 0; otherwise this is ceil((d * us + 1) / 625), e.g.
    // us 560, d 288: 161905 / 625 = 259, and 258 would convert to only 559.
    if (us <= 0) return 0;
    return static_cast<uint64_t>((d * us + 1 + 624) / 625);
}

// An empty span stays empty; raw16 and delta share this cap, while the nibble encoder applies its
// own.
std::span<const int32_t> Cut(std::span<const int32_t> durations)
{
    return durations.first(std::min(durations.size(), kMaxCaptureLevels));
}

uint8_t UnitsOf64(int32_t us)
{
    // Rounds to the nearest 64 us unit, clamped to 1..255: 560 gives 9 (576 us), 1690 gives 26
    // (1664 us), and zero or negative lengths give 1.
    return static_cast<uint8_t>(std::clamp((static_cast<int64_t>(us) + 32) / 64, int64_t{1}, int64_t{255}));
}

}  // namespace

uint32_t Raw16CountForUs(int64_t us)
{
    // The 15-bit clamp saturates at 71108 us, the largest duration whose count (32767) still fits;
    // 71109 would need 32768.
    return static_cast<uint32_t>(std::min<uint64_t>(CeilCount(us, 288), 0x7FFF));
}

uint32_t DeltaCountForUs(int64_t us)
{
    return static_cast<uint32_t>(std::min<uint64_t>(CeilCount(us, 576), 0xFFFFFFFFu));
}

TBoardFrame EncodeRaw16Frame(std::span<const int32_t> durations, uint16_t echo, uint8_t key1, uint8_t key2)
{
    TBoardFrame out;
    Bytes data;
    for (int32_t d : Cut(durations)) {
        // Expected holds the converted count, not the input, so rounding up and the 0x7FFF clamp
        // show in it.
        const uint32_t v = Raw16CountForUs(d);
        AppendLeUint16(data, static_cast<uint16_t>(v));
        out.Expected.push_back(Raw16CountToUs(v));
    }
    out.Wire = BuildSamplerFrame(frRaw16, CountedBody(echo, data), key1, key2);
    return out;
}

TBoardFrame EncodeDeltaFrame(std::span<const int32_t> durations, uint16_t echo, uint8_t key1, uint8_t key2)
{
    // One group holds less than 2^22 counts; the board's time base is the
    // sum of the groups, so a capture ends where the accumulated count would
    // overflow 32 bits.
    constexpr uint32_t kMaxGroup = (1u << 22) - 1;
    TBoardFrame out;
    Bytes data;
    // target is the running sum of input durations, so each group aims at the absolute time since
    // the start rather than at its own level.
    int64_t target = 0;
    uint64_t acc = 0;
    int64_t t0 = 0;
    for (int32_t d : Cut(durations)) {
        target += std::max(d, 0);
        uint64_t next = std::max<uint64_t>(DeltaCountForUs(target), acc);
        // A level longer than one group can hold is capped here; the shortfall stays in target and
        // is made up by the following levels.
        next = std::min<uint64_t>(next, acc + kMaxGroup);
        if (next > 0xFFFFFFFFu) break;
        AppendDeltaGroup(data, static_cast<uint32_t>(next - acc));
        acc = next;
        // Each read level is the difference of two converted totals, so rounding does not
        // accumulate: with 333 us levels the first count is 307, which reads back as 333.
        const int64_t t = DeltaCountToUs(static_cast<uint32_t>(acc));
        out.Expected.push_back(static_cast<int32_t>(t - t0));
        t0 = t;
    }
    out.Wire = BuildSamplerFrame(frDelta, CountedBody(echo, data), key1, key2);
    return out;
}

TBoardFrame EncodeNibbleFrame(std::span<const int32_t> durations, uint8_t key1, uint8_t key2)
{
    constexpr size_t kMaxLevels = 2 * (kNibbleTableOffset - 1);  // 112 packed bytes
    std::vector<uint8_t> units;
    // Only twice the packed byte count is kept, 224 levels; an even cut leaves nothing to pad.
    for (int32_t d : durations.first(std::min(durations.size(), kMaxLevels))) units.push_back(UnitsOf64(d));
    // Levels travel in pairs; an odd capture ends in the gap the board saw
    // after the last mark (the longest length a nibble table holds), never
    // in a short level a decoder would read as part of the frame.
    if (units.size() % 2) units.push_back(255);

    // The 16 most frequent lengths make the table; others take the nearest.
    std::map<uint8_t, size_t> counts;
    for (uint8_t u : units) ++counts[u];
    std::vector<std::pair<size_t, uint8_t>> byCount;
    for (auto [u, c] : counts) byCount.emplace_back(c, u);
    // The map yields lengths in ascending order and the sort is stable, so among equal counts the
    // shorter lengths win table slots.
    std::stable_sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.first > b.first; });
    // Slots past `used` stay zero, but codeOf searches only the used ones.
    std::array<uint8_t, 16> table{};
    const size_t used = std::min<size_t>(byCount.size(), 16);
    for (size_t i = 0; i < used; ++i) table[i] = byCount[i].second;
    auto codeOf = [&](uint8_t u) {
        size_t best = 0;
        for (size_t i = 1; i < used; ++i) {
            // The strict comparison keeps the earlier, more frequent entry on a tie; e.g. with 20
            // single lengths of 10..200 units the table holds 10..160, and 170..200 all map to
            // 160.
            if (std::abs(table[i] - u) < std::abs(table[best] - u)) best = i;
        }
        return static_cast<uint8_t>(best);
    };

    TBoardFrame out;
    Bytes codes;
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        const uint8_t lo = codeOf(units[i]);
        const uint8_t hi = codeOf(units[i + 1]);
        // The first level of each pair goes in the low nibble.
        codes.push_back(static_cast<uint8_t>(lo | (hi << 4)));
        out.Expected.push_back(64 * table[lo]);
        out.Expected.push_back(64 * table[hi]);
    }
    // Nibble frames carry no echo value.
    out.Wire = BuildSamplerFrame(frNibble, NibbleBody(codes, table), key1, key2);
    return out;
}

TBoardFrame EncodeBoardFrame(TSamplerFrameType type, std::span<const int32_t> durations, uint16_t echo,
                             uint8_t key1, uint8_t key2)
{
    switch (type) {
    case frRaw16: return EncodeRaw16Frame(durations, echo, key1, key2);
    case frDelta: return EncodeDeltaFrame(durations, echo, key1, key2);
    // frNibble, and any other type value, falls through to the nibble encoder; the echo is then
    // unused.
    case frNibble: break;
    }
    return EncodeNibbleFrame(durations, key1, key2);
}

std::vector<int32_t> Upd6121Durations(uint16_t customCode, uint8_t key)
{
    std::vector<int32_t> d = {9000, 4500};
    // The custom code fills bits 0..15, the key bits 16..23 and its complement bits 24..31; e.g.
    // 0xFF00 with key 0x12 gives 0xED12FF00, sent from bit 0, so the first data space is 560.
    const uint32_t bits = customCode | (uint32_t{key} << 16) | (uint32_t{static_cast<uint8_t>(~key)} << 24);
    for (int i = 0; i < 32; ++i) {
        d.push_back(560);
        d.push_back((bits >> i) & 1 ? 1690 : 560);
    }
    d.push_back(560);
    return d;
}

std::vector<int32_t> Upd6121MeasuredDurations(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    std::vector<int32_t> d = {9080, 4420};
    // The bytes are sent as given, each least significant bit first; no complement is formed, so
    // any four bytes can be tried.
    for (const uint8_t b : {b0, b1, b2, b3}) {
        for (int i = 0; i < 8; ++i) {
            d.push_back(640);
            d.push_back(((b >> i) & 1) ? 1600 : 480);
        }
    }
    d.push_back(640);
    return d;
}

}  // namespace velmora
