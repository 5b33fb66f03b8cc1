/*
 * Holds the four lanes' state and the lane-menu actions. RefreshChannel rebuilds Display from Raw,
 * measures the carrier and averages when asked. It gets the tolerance through
 * ResolveAverageTolerance, which calls the handler once per call with bad text. ParseIntegerText
 * is the shared integer reader, and TrimmedFormatName and DropTargetLane serve saving and
 * dragging.
 */
#include "analyzer/app/core/channel.h"

#include "analyzer/app/core/carrier.h"

namespace velmora {

std::optional<TChannelMode> ChannelModeFromValue(int32_t value)
{
    // The enumerators are the contiguous values 0 to 5, so every value that passes this check maps
    // to one of them through the cast.
    if (value < 0 || value > 5)
        return std::nullopt;
    return static_cast<TChannelMode>(value);
}

TChannels MakeChannels()
{
    TChannels lanes;
    for (int i = 0; i < kChannelCount; ++i)
        lanes[static_cast<size_t>(i)].TraceTop = 20 + kLaneHeight * i;
    return lanes;
}

void ClearChannel(TChannel& lane)
{
    lane.Raw.LevelCount = 0;
    lane.Display.LevelCount = 0;
    lane.FormatName.clear();
    lane.RawResult.clear();
    lane.CustomCode = 0;
    lane.KeyCode = 0;
}

void ClearAllChannels(TChannels& lanes)
{
    for (auto& lane : lanes)
        ClearChannel(lane);
}

// Reads left to right: blanks (spaces only), sign, base marker, then digits to the end. A tab, a
// trailing blank or a bare "0x" gives nullopt. For example, "$FF" is 255 and "-0x10" is -16.
// "2147483648" is nullopt, but "-2147483648" is INT32_MIN.
std::optional<int32_t> ParseIntegerText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, the value never exceeds 0xFFFFFFFF before the next multiply,
        // so the uint64 cannot wrap.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal fills all 32 bits: $FFFFFFFF is -1.
        const auto u = static_cast<uint32_t>(value);
        const auto v = static_cast<int32_t>(u);
        // A sign negates the 32-bit pattern: "-$1" is -1 and "-$FFFFFFFF" is 1.
        return negative ? static_cast<int32_t>(0u - u) : v;
    }
    if (negative) {
        if (value > 0x80000000ull)
            return std::nullopt;
        return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
    }
    if (value > 0x7FFFFFFFull)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t ResolveAverageTolerance(std::string_view text, const BadToleranceHandler& onBad)
{
    // -1 doubles as the no-number marker, so a typed "-1" or "$FFFFFFFF" is also replaced by the
    // default.
    const int32_t tol = ParseIntegerText(text).value_or(-1);
    if (tol != -1)
        return tol;
    if (onBad)
        onBad(kBadAverageToleranceText);
    return kDefaultAverageTolerance;
}

namespace {

// |a - b| < tol without overflow for any pair of int32 values.
bool IsNear(int32_t a, int32_t b, int32_t tol)
{
    const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    return (d < 0 ? -d : d) < tol;
}

}  // namespace

// Example with tolerance 200: 560 1690 600 1700 becomes 580 1695 580 1695. The cluster of 560
// takes 560 and 600, the cluster of 1690 takes 1690 and 1700, and index 2 is skipped as marked.
void AverageLevels(TWaveRecord& record, int32_t tolerance)
{
    if (tolerance <= 0)
        return;  // nothing is near anything, not even itself
    auto& d = record.Durations;
    const int32_t n = ValidLevelCount(record);
    std::array<bool, kMaxLevels> marked{};
    for (int32_t i = 0; i < n; ++i) {
        if (marked[static_cast<size_t>(i)])
            continue;
        const int32_t v = d[static_cast<size_t>(i)];
        uint32_t sum = 0;
        uint32_t count = 0;
        for (int32_t k = i; k < n; ++k) {
            if (IsNear(v, d[static_cast<size_t>(k)], tolerance)) {
                marked[static_cast<size_t>(k)] = true;
                sum += static_cast<uint32_t>(d[static_cast<size_t>(k)]);
                ++count;
            }
        }
        const auto mean = static_cast<int32_t>(sum / count);  // count >= 1: level i is near itself
        // The first loop changed nothing, so this pass meets the same levels. d[i] is rewritten
        // first, but later levels are still compared with v, not with the new mean.
        for (int32_t k = i; k < n; ++k) {
            if (IsNear(v, d[static_cast<size_t>(k)], tolerance))
                d[static_cast<size_t>(k)] = mean;
        }
    }
}

void RefreshChannel(TChannel& lane, int32_t tolerance)
{
    lane.Display = lane.Raw;
    // The carrier is measured on Raw, so averaging never changes it.
    lane.Carrier = MeasureCarrier(lane.Raw);
    if (lane.ShowAverage)
        AverageLevels(lane.Display, tolerance);
}

void RefreshChannel(TChannel& lane, std::string_view toleranceText, const BadToleranceHandler& onBad)
{
    // The box is read before the average switch is looked at, as the window
    // always did: a bad entry is reported on every refresh.
    RefreshChannel(lane, ResolveAverageTolerance(toleranceText, onBad));
}

void RefreshAllChannels(TChannels& lanes, std::string_view toleranceText, const BadToleranceHandler& onBad)
{
    // After the first correction the box holds 200, so the later lanes use it
    // without a further message.
    const int32_t tol = ResolveAverageTolerance(toleranceText, onBad);
    for (auto& lane : lanes)
        RefreshChannel(lane, tol);
}

void ToggleAverage(TChannel& lane, std::string_view toleranceText, const BadToleranceHandler& onBad)
{
    lane.ShowAverage = !lane.ShowAverage;
    RefreshChannel(lane, toleranceText, onBad);
}

std::string TrimmedFormatName(const TChannel& lane)
{
    const std::string& s = lane.FormatName;
    size_t b = 0;
    size_t e = s.size();
    // Bytes are compared unsigned, so control characters are trimmed while bytes of 0x80 and up,
    // as in Chinese names, are kept: "  NEC\t" gives "NEC".
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::optional<int> DropTargetLane(int currentChannel, int y)
{
    if (y < 0)
        return std::nullopt;  // above the picture: no lane, not lane 0
    // Plain division by the lane height: y 170 is lane 2, and y 320 gives 4, which lies outside
    // the lanes.
    const int target = y / kLaneHeight;
    if (target >= kChannelCount || target == currentChannel)
        return std::nullopt;
    return target;
}

}  // namespace velmora
