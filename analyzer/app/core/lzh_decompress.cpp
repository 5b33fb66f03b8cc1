#include "analyzer/app/core/lzh_decompress.h"

#include <algorithm>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

constexpr int kRingSize = 4096;
constexpr int kLookAhead = 60;
constexpr int kThreshold = 2;
constexpr int kSymbols = 256 - kThreshold + kLookAhead;  // 256 literals, 58 match lengths
constexpr int kNodes = 2 * kSymbols - 1;                 // 627
constexpr int kRoot = kNodes - 1;
constexpr uint32_t kRebuildFrequency = 0x8000;
constexpr int kRingStart = kRingSize - kLookAhead;  // 4036

// Upper six bits of a match position (H) and the length in bits of their
// code (L), indexed by the first byte read for the position.
struct TPositionTables {
    std::array<uint8_t, 256> High{};
    std::array<uint8_t, 256> Bits{};
};

constexpr TPositionTables MakePositionTables()
{
    TPositionTables t;
    // {number of high values, entries per value, code bits}
    constexpr int groups[6][3] = {{1, 32, 3}, {3, 16, 4}, {8, 8, 5}, {12, 4, 6}, {24, 2, 7}, {16, 1, 8}};
    int b = 0;
    int high = 0;
    for (const auto& g : groups) {
        for (int v = 0; v < g[0]; ++v, ++high) {
            for (int e = 0; e < g[1]; ++e, ++b) {
                t.High[b] = static_cast<uint8_t>(high);
                t.Bits[b] = static_cast<uint8_t>(g[2]);
            }
        }
    }
    return t;
}

constexpr TPositionTables kPositions = MakePositionTables();
static_assert(kPositions.High[255] == 63 && kPositions.Bits[255] == 8);
static_assert(kPositions.High[31] == 0 && kPositions.High[32] == 1 && kPositions.Bits[32] == 4);

class TLzhDecoder {
public:
    explicit TLzhDecoder(std::span<const uint8_t> stream) : In_(stream) {}

    TLzhStatus Run(uint32_t size, Bytes& out)
    {
        InitTree();
        std::fill(Ring_.begin(), Ring_.begin() + kRingStart, uint8_t{' '});
        // The tail is written before a well-formed stream reads it; clear it so
        // a malformed one reads the same zeros every time.
        std::fill(Ring_.begin() + kRingStart, Ring_.end(), uint8_t{0});
        int r = kRingStart;
        out.clear();
        out.reserve(size_t{size} + kLookAhead);
        auto put = [&](uint8_t c) {
            out.push_back(c);
            Ring_[r] = c;
            r = (r + 1) & (kRingSize - 1);
        };
        while (out.size() < size) {
            const int symbol = ReadSymbol();
            if (symbol < 256) {
                put(static_cast<uint8_t>(symbol));
            } else {
                const int start = (r - ReadOffset() - 1) & (kRingSize - 1);
                const int length = symbol - 255 + kThreshold;
                for (int k = 0; k < length; ++k) {
                    put(Ring_[(start + k) & (kRingSize - 1)]);
                }
            }
            if (BitsUsed_ > 8 * In_.size()) {
                return TLzhStatus::TruncatedStream;
            }
        }
        return TLzhStatus::Ok;
    }

private:
    // Past the end the stream reads as zeros; BitsUsed_ tells whether any of
    // those were actually used (the buffer reads ahead up to a byte).
    int InputByte() { return Pos_ < In_.size() ? In_[Pos_++] : 0; }

    void Refill()
    {
        while (BitCount_ <= 8) {
            Buffer_ = (Buffer_ | static_cast<uint32_t>(InputByte()) << (8 - BitCount_)) & 0xFFFF;
            BitCount_ += 8;
        }
    }

    int ReadBit()
    {
        Refill();
        const int bit = (Buffer_ >> 15) & 1;
        Buffer_ = (Buffer_ << 1) & 0xFFFF;
        --BitCount_;
        ++BitsUsed_;
        return bit;
    }

    int ReadByte()
    {
        Refill();
        const int byte = static_cast<int>(Buffer_ >> 8);
        Buffer_ = (Buffer_ << 8) & 0xFFFF;
        BitCount_ -= 8;
        BitsUsed_ += 8;
        return byte;
    }

    // Leaves 0..313 with frequency 1 in nodes 0..313; each following node is
    // the parent of the next two nodes from the bottom.
    void InitTree()
    {
        for (int i = 0; i < kSymbols; ++i) {
            Freq_[i] = 1;
            Child_[i] = kNodes + i;
            Parent_[kNodes + i] = i;
        }
        for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
            Freq_[j] = Freq_[i] + Freq_[i + 1];
            Child_[j] = i;
            Parent_[i] = Parent_[i + 1] = j;
        }
        Freq_[kNodes] = 0xFFFF;  // sentinel above the root stops the swap search
        Parent_[kRoot] = 0;
    }

    // Halves the leaf frequencies and rebuilds the tree from them, keeping
    // the nodes ordered by frequency.
    void RebuildTree()
    {
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (Child_[i] >= kNodes) {
                Freq_[j] = (Freq_[i] + 1) / 2;
                Child_[j] = Child_[i];
                ++j;
            }
        }
        for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
            const uint32_t f = Freq_[i] + Freq_[i + 1];
            // Nodes 0..n-1 are sorted and f exceeds Freq_[i + 1], so the
            // search stops above i + 1.
            int k = n - 1;
            while (f < Freq_[k]) {
                --k;
            }
            ++k;
            std::copy_backward(Freq_.begin() + k, Freq_.begin() + n, Freq_.begin() + n + 1);
            std::copy_backward(Child_.begin() + k, Child_.begin() + n, Child_.begin() + n + 1);
            Freq_[k] = f;
            Child_[k] = i;
        }
        for (int i = 0; i < kNodes; ++i) {
            const int k = Child_[i];
            Parent_[k] = i;
            if (k < kNodes) {
                Parent_[k + 1] = i;
            }
        }
    }

    // Counts one use of `symbol` up to the root; a node that now outweighs
    // the next ones changes places with the last of those it outweighs.
    void BumpFrequency(int symbol)
    {
        if (Freq_[kRoot] == kRebuildFrequency) {
            RebuildTree();
        }
        int c = Parent_[kNodes + symbol];
        do {
            const uint32_t f = ++Freq_[c];
            int l = c + 1;
            if (f > Freq_[l]) {
                while (f > Freq_[++l]) {
                }
                --l;
                Freq_[c] = Freq_[l];
                Freq_[l] = f;

                const int i = Child_[c];
                Parent_[i] = l;
                if (i < kNodes) {
                    Parent_[i + 1] = l;
                }
                const int j = Child_[l];
                Child_[l] = i;
                Parent_[j] = c;
                if (j < kNodes) {
                    Parent_[j + 1] = c;
                }
                Child_[c] = j;
                c = l;
            }
            c = Parent_[c];
        } while (c != 0);
    }

    int ReadSymbol()
    {
        int c = Child_[kRoot];
        while (c < kNodes) {
            c = Child_[c + ReadBit()];
        }
        c -= kNodes;
        BumpFrequency(c);
        return c;
    }

    int ReadOffset()
    {
        int v = ReadByte();
        const int high = kPositions.High[v];
        for (int extra = kPositions.Bits[v] - 2; extra > 0; --extra) {
            v = (v << 1) | ReadBit();
        }
        return (high << 6) | (v & 0x3F);
    }

    std::span<const uint8_t> In_;
    size_t Pos_ = 0;
    uint32_t Buffer_ = 0;
    int BitCount_ = 0;
    uint64_t BitsUsed_ = 0;
    std::array<uint32_t, kNodes + 1> Freq_{};
    std::array<int, kNodes + kSymbols> Parent_{};
    std::array<int, kNodes> Child_{};
    std::array<uint8_t, kRingSize> Ring_{};
};

}  // namespace

TLzhResult LzhDecompress(std::span<const uint8_t> container, uint32_t maxDecodedSize)
{
    TLzhResult result;
    if (container.size() < kLzhMagic.size() || !std::equal(kLzhMagic.begin(), kLzhMagic.end(), container.begin())) {
        result.Status = TLzhStatus::BadMagic;
        return result;
    }
    if (container.size() < kLzhHeaderSize) {
        result.Status = TLzhStatus::TruncatedHeader;
        return result;
    }
    const uint32_t size = GetLeUint32(&container[kLzhMagic.size()]);  // the decoded size follows the magic
    if (size > maxDecodedSize) {
        result.Status = TLzhStatus::TooLarge;
        return result;
    }
    if (size == 0) {
        result.Status = TLzhStatus::Ok;
        return result;
    }
    TLzhDecoder decoder(container.subspan(kLzhHeaderSize));
    result.Status = decoder.Run(size, result.Data);
    if (result.Status != TLzhStatus::Ok) {
        result.Data.clear();
    }
    return result;
}

}  // namespace velmora
