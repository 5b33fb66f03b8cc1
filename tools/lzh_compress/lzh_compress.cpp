#include "tools/lzh_compress/lzh_compress.h"

#include <algorithm>
#include <cstdint>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

constexpr int kRing = 4096;
constexpr int kMaxMatch = 60;
constexpr int kMinMatch = 3;
constexpr int kFirstRingWrite = kRing - kMaxMatch;

// Code of the upper six bits of a match position: `bits` bits of `code`.
struct TPositionCode {
    uint8_t code;
    uint8_t bits;
};

std::array<TPositionCode, 64> MakePositionCodes()
{
    std::array<TPositionCode, 64> t{};
    // Per code length: how many upper values share it.
    const int perLength[6][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
    int high = 0;
    int code = 0;  // canonical prefix code, shortest first
    int prevBits = 3;
    for (const auto& g : perLength) {
        code <<= (g[0] - prevBits);
        prevBits = g[0];
        for (int v = 0; v < g[1]; ++v, ++high, ++code) {
            t[high] = {static_cast<uint8_t>(code), static_cast<uint8_t>(g[0])};
        }
    }
    return t;
}

const std::array<TPositionCode, 64> kPositionCodes = MakePositionCodes();

}  // namespace

TLzhStreamWriter::TLzhStreamWriter()
{
    // Leaves in nodes 0..313; node 314 + k joins nodes 2k and 2k + 1.
    for (int s = 0; s < kSymbols; ++s) {
        Weight_[s] = 1;
        Left_[s] = kNodes + s;
        Up_[kNodes + s] = s;
    }
    for (int n = kSymbols; n < kNodes; ++n) {
        const int left = 2 * (n - kSymbols);
        Weight_[n] = Weight_[left] + Weight_[left + 1];
        Left_[n] = left;
        Up_[left] = n;
        Up_[left + 1] = n;
    }
    Weight_[kNodes] = 0xFFFF;
    Up_[kNodes - 1] = 0;
}

void TLzhStreamWriter::PutBits(uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        Pending_ = (Pending_ << 1) | ((value >> i) & 1);
        if (++PendingBits_ == 8) {
            Out_.push_back(static_cast<uint8_t>(Pending_));
            Pending_ = 0;
            PendingBits_ = 0;
        }
    }
}

void TLzhStreamWriter::PutSymbol(int symbol)
{
    // Odd node numbers are right children: climb from the leaf, then write
    // the path from the root down.
    std::vector<int> path;
    for (int node = Up_[kNodes + symbol]; node != kNodes - 1; node = Up_[node]) {
        path.push_back(node & 1);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        PutBits(static_cast<uint32_t>(*it), 1);
    }
    Count(symbol);
}

void TLzhStreamWriter::Rebuild()
{
    std::vector<std::pair<uint32_t, int>> leaves;  // halved weight, leaf code
    for (int n = 0; n < kNodes; ++n) {
        if (Left_[n] >= kNodes) {
            leaves.emplace_back((Weight_[n] + 1) / 2, Left_[n]);
        }
    }
    for (int s = 0; s < kSymbols; ++s) {
        Weight_[s] = leaves[s].first;
        Left_[s] = leaves[s].second;
    }
    // Join pairs from the bottom; each new node goes after every node not
    // heavier than it.
    for (int pair = 0, n = kSymbols; n < kNodes; pair += 2, ++n) {
        const uint32_t w = Weight_[pair] + Weight_[pair + 1];
        int at = n;
        while (at > 0 && Weight_[at - 1] > w) {
            --at;
        }
        for (int k = n; k > at; --k) {
            Weight_[k] = Weight_[k - 1];
            Left_[k] = Left_[k - 1];
        }
        Weight_[at] = w;
        Left_[at] = pair;
    }
    for (int n = 0; n < kNodes; ++n) {
        if (Left_[n] >= kNodes) {
            Up_[Left_[n]] = n;
        } else {
            Up_[Left_[n]] = n;
            Up_[Left_[n] + 1] = n;
        }
    }
}

void TLzhStreamWriter::Count(int symbol)
{
    if (Weight_[kNodes - 1] == 0x8000) {
        Rebuild();
    }
    int node = Up_[kNodes + symbol];
    while (true) {
        const uint32_t w = ++Weight_[node];
        if (w > Weight_[node + 1]) {
            // Exchange with the last node of the run it now outweighs.
            int other = node + 1;
            while (Weight_[other + 1] < w) {
                ++other;
            }
            std::swap(Weight_[node], Weight_[other]);
            const int a = Left_[node];
            const int b = Left_[other];
            Left_[node] = b;
            Left_[other] = a;
            auto adopt = [this](int child, int parent) {
                Up_[child] = parent;
                if (child < kNodes) {
                    Up_[child + 1] = parent;
                }
            };
            adopt(a, other);
            adopt(b, node);
            node = other;
        }
        node = Up_[node];
        if (node == 0) {
            break;
        }
    }
}

void TLzhStreamWriter::Literal(uint8_t byte)
{
    PutSymbol(byte);
}

void TLzhStreamWriter::Match(int position, int length)
{
    PutSymbol(length - kMinMatch + 256);
    const TPositionCode c = kPositionCodes[static_cast<size_t>(position >> 6)];
    PutBits(c.code, c.bits);
    PutBits(static_cast<uint32_t>(position & 0x3F), 6);
}

Bytes TLzhStreamWriter::Finish() const
{
    Bytes out = Out_;
    if (PendingBits_ > 0) {
        out.push_back(static_cast<uint8_t>(Pending_ << (8 - PendingBits_)));
    }
    return out;
}

Bytes LzhEncodeStream(const Bytes& data)
{
    // Candidate matches: earlier input positions with the same next three
    // bytes (hash chains), and the blanks the ring starts with.
    constexpr size_t kHashSize = 1 << 14;
    constexpr int kMaxTries = 256;
    constexpr size_t kNone = SIZE_MAX;
    std::vector<size_t> head(kHashSize, kNone);
    std::vector<size_t> prev(data.size(), kNone);
    auto hashAt = [&](size_t i) {
        return ((data[i] * 2654435761u) ^ (data[i + 1] * 40503u) ^ data[i + 2]) & (kHashSize - 1);
    };
    size_t inserted = 0;
    auto insertUpTo = [&](size_t end) {
        for (; inserted < end; ++inserted) {
            if (inserted + 2 < data.size()) {
                const size_t h = hashAt(inserted);
                prev[inserted] = head[h];
                head[h] = inserted;
            }
        }
    };

    TLzhStreamWriter w;
    size_t i = 0;
    while (i < data.size()) {
        const int room = static_cast<int>(std::min<size_t>(kMaxMatch, data.size() - i));
        int bestLength = 0;
        size_t bestDistance = 0;
        // A match `d` bytes back reads earlier input, or a blank before the
        // input began; at or past the write position it repeats its own output.
        auto tryDistance = [&](size_t d) {
            int k = 0;
            for (; k < room; ++k) {
                const size_t kk = static_cast<size_t>(k);
                const uint8_t b = i + kk >= d ? data[i + kk - d] : uint8_t{' '};
                if (b != data[i + kk]) {
                    break;
                }
            }
            if (k > bestLength) {
                bestLength = k;
                bestDistance = d;
            }
        };
        if (i + 2 < data.size()) {
            int tries = 0;
            for (size_t j = head[hashAt(i)]; j != kNone && i - j <= kRing && tries < kMaxTries && bestLength < room;
                 j = prev[j], ++tries) {
                tryDistance(i - j);
            }
        }
        // Blanks: positions before the first write position, never the
        // unwritten tail of the ring behind it.
        for (size_t d = i + 1; d <= i + kMaxMatch && d <= static_cast<size_t>(kFirstRingWrite) + i && d <= kRing &&
                               bestLength < room;
             ++d) {
            tryDistance(d);
        }
        int used = 1;
        if (bestLength >= kMinMatch) {
            w.Match(static_cast<int>(bestDistance) - 1, bestLength);
            used = bestLength;
        } else {
            w.Literal(data[i]);
        }
        i += static_cast<size_t>(used);
        insertUpTo(i);
    }
    return w.Finish();
}

Bytes LzhContainer(uint32_t declaredSize, const Bytes& stream)
{
    Bytes out{'K', 'e', 'm', 'L', 'Z', 'H', '1', '.', '0', '0'};
    AppendLeUint32(out, declaredSize);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes LzhCompress(const Bytes& data)
{
    return LzhContainer(static_cast<uint32_t>(data.size()), LzhEncodeStream(data));
}

Bytes MaskCapture(std::span<const int32_t> durations, uint32_t mask, size_t padding)
{
    Bytes out;
    AppendLeUint16(out, static_cast<uint16_t>(mask));
    for (int32_t d : durations) AppendLeUint32(out, static_cast<uint32_t>(d) ^ mask);
    out.insert(out.end(), padding, uint8_t{0x5A});
    AppendLeUint16(out, static_cast<uint16_t>(mask >> 16));
    return out;
}

Bytes BuildCaptureContainer(std::span<const int32_t> durations, uint32_t mask)
{
    return LzhCompress(MaskCapture(durations, mask));
}

}  // namespace velmora
