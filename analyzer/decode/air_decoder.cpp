// The air-conditioner decoder: reads a "388" or "09NV" frame with the shared
// pulse primitives and writes named settings into the results grid. It never
// touches DecodedCustomCode, DecodedKeyData or DecodeText: the standard
// decode of the same capture is still read from them afterwards.
#include <cstdio>
#include <string>

#include "air_result_grid.h"
#include "ir_decoder.h"

namespace velmora {

namespace {

constexpr int32_t kLeadWindow = 1000;  // fixed, never scaled
constexpr int kFrame388Bits = 96;
constexpr int kState388Bits = 48;

// ---- value texts, indexed by the field value ----

// Values 5 to 7 have no mode of their own; they show the same "错误" as the
// other tables' unused values.
constexpr const char* kMode388[8] = {"自动", "制冷", "除湿", "", "制热", "错误", "错误", "错误"};
constexpr const char* kFan388[4] = {"自动", "高", "中", "低"};
constexpr const char* kSwing388[4] = {"自然风(1/f)", "扫风", "符号消失", "错误"};
constexpr const char* kFan09NV[8] = {"自动风", "睡眠", "低速", "中速", "错误", "高速", "错误", "错误"};
constexpr const char* kDirection09NV[8] = {"自动/手动", "角度1", "角度2", "角度3",
                                           "角度4",     "角度5", "错误",  "遥摆"};

const char* Mode09NV(unsigned v)
{
    switch (v) {
    case 8: return "自动";
    case 3: return "制冷";
    case 2: return "除湿";
    case 1: return "送风/制暧";
    case 7: return "送风";
    default: return "错误";
    }
}

const char* Sensing09NV(unsigned v)
{
    switch (v) {
    case 0:
    case 8: return "未按温感开关";
    case 1: return "凉感1";
    case 9: return "凉感2";
    case 2: return "热感1";
    case 10: return "热感2";
    default: return "错误";
    }
}

const char* YesNo(bool on) { return on ? "有" : "无"; }

std::string TimeText(unsigned minutes)
{
    const unsigned h = minutes / 60;
    const unsigned m = minutes % 60;
    std::string text;
    if (h != 0) text += std::to_string(h) + "小时";
    text += std::to_string(m) + "分";
    return text;
}

std::string Temperature388(uint8_t s3)
{
    const int high = s3 >> 4;
    if ((s3 & 0x07) == 0) {  // automatic: an offset from 24 degrees
        const int d = high - 7;
        if (d > 0) return "+" + std::to_string(d);
        if (d == 0) return " 0";
        return std::to_string(d);
    }
    if (high == 0) return "连续";
    return std::to_string(high + 17);
}

std::string Hex2(uint8_t b)
{
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// ---- frame reading on the shared state ----

void LeadCheck(TIrDecoder& d)
{
    if (d.WorkFormat.LeadMark == 0) return;
    d.ReadPair();
    if (!d.IsLPair(kLeadWindow, kLeadWindow)) d.Fail();
}

// The pair just read as a bit, packed least significant first; false when the pair is
// neither a 0 nor a 1.
bool ReadBit(TIrDecoder& d)
{
    bool one;
    if (d.IsZPair())
        one = false;
    else if (d.IsOPair())
        one = true;
    else {
        d.Fail();
        return false;
    }
    d.ShiftInLsb(one);
    if (d.BitIndex % 8 == 7) d.Advance();
    return true;
}

void EndCheck(TIrDecoder& d)
{
    d.ReadPair();
    if (static_cast<uint32_t>(d.CurSpace) < d.WorkFormat.EndGap) d.Fail();
}

// "388": 48 bits closed by a separator, or 96 bits. Returns the bits read.
int ReadFrame388(TIrDecoder& d)
{
    LeadCheck(d);
    if (d.DecodeFailed) return 0;
    for (d.BitIndex = 0; d.BitIndex < kFrame388Bits; ++d.BitIndex) {
        d.ReadPair();
        if (d.BitIndex == kState388Bits && d.IsNearMark(d.WorkFormat.ZeroMark, d.WorkFormat.Tolerance) &&
            d.IsNearSpace(d.WorkFormat.LeadSpace, kLeadWindow))
            break;
        if (!ReadBit(d)) return 0;
    }
    const int bits = d.BitIndex;
    EndCheck(d);
    return bits;
}

// "09NV": BitCount (112) bits.
void ReadFrame09NV(TIrDecoder& d)
{
    LeadCheck(d);
    if (d.DecodeFailed) return;
    for (d.BitIndex = 0; d.BitIndex < d.WorkFormat.BitCount; ++d.BitIndex) {
        d.ReadPair();
        if (!ReadBit(d)) return;
    }
    EndCheck(d);
}

// ---- grid layouts ----

void FillLayout388(const TIrDecoder& d, int bits, TAirResultGrid& grid)
{
    int state = 0;
    if (bits == kFrame388Bits) {
        const unsigned t1 = (d.Byte(3) & 0x0Fu) * 256u + d.Byte(1);
        const unsigned t2 = d.Byte(5) * 16u + (d.Byte(3) >> 4);
        grid.SetCell(2, 5, "预开时间");
        grid.SetCell(3, 5, TimeText(t1));
        grid.SetCell(2, 4, "睡眠时间");
        grid.SetCell(3, 4, TimeText(t2));
        state = 6;
    }
    const uint8_t s1 = d.Byte(state + 1);
    const uint8_t s3 = d.Byte(state + 3);
    const uint8_t s5 = d.Byte(state + 5);

    grid.SetCell(0, 1, "开关状态");
    grid.SetCell(1, 1, (s3 & 0x08) ? "开" : "关");
    grid.SetCell(2, 1, "模式");
    grid.SetCell(3, 1, kMode388[s3 & 0x07]);
    grid.SetCell(4, 1, "温度");
    grid.SetCell(5, 1, Temperature388(s3));
    grid.SetCell(0, 2, "风速");
    grid.SetCell(1, 2, kFan388[(s1 >> 5) & 3]);
    grid.SetCell(2, 2, "风摆");
    grid.SetCell(3, 2, kSwing388[(s1 >> 3) & 3]);
    grid.SetCell(0, 3, "经济运行");
    grid.SetCell(1, 3, YesNo((s1 & 0xA0) == 0xA0));
    grid.SetCell(2, 3, "强力");
    grid.SetCell(3, 3, YesNo((s1 & 0xA0) == 0x80));
    grid.SetCell(0, 4, "睡眠标志");
    grid.SetCell(1, 4, YesNo(s1 & 0x01));
    grid.SetCell(0, 5, "预开标志");
    grid.SetCell(1, 5, YesNo(s1 & 0x02));
    grid.SetCell(4, 5, "客户码");
    grid.SetCell(5, 5, Hex2(s5));
}

void FillLayout09NV(const TIrDecoder& d, TAirResultGrid& grid)
{
    const uint8_t b5 = d.Byte(5);
    const uint8_t b6 = d.Byte(6);
    const uint8_t b7 = d.Byte(7);
    const uint8_t b8 = d.Byte(8);

    grid.SetCell(0, 1, "开关状态");
    grid.SetCell(1, 1, (b5 & 0x04) ? "开" : "关");
    grid.SetCell(2, 1, "模式");
    grid.SetCell(3, 1, Mode09NV(b6 & 0x0Fu));
    grid.SetCell(4, 1, "温度");
    grid.SetCell(5, 1, std::to_string(31 - (b7 & 0x0F)));
    grid.SetCell(0, 2, "风速");
    grid.SetCell(1, 2, kFan09NV[b8 & 0x07]);
    grid.SetCell(2, 2, "风向");
    grid.SetCell(3, 2, kDirection09NV[(b8 >> 3) & 0x07]);
    grid.SetCell(4, 2, "温感");
    grid.SetCell(5, 2, Sensing09NV(b7 >> 4));
}

}  // namespace

bool TIrDecoder::DecodeAirFormat(int32_t entry, const int32_t* durations, int32_t count,
                                 TAirResultGrid& grid, float factor)
{
    grid.Clear();

    DecodeLevels = durations;
    DecodeLevelCount = durations ? count : 0;
    ReadIndex = 0;

    // An entry outside the table reads as the empty entry 0, which matches nothing.
    const bool known = entry >= 0 && entry <= kAirFormatCount;
    LoadWorkFormat(AirFormats[known ? static_cast<size_t>(entry) : 0], factor);

    DecodedBytes.fill(0);
    DecodeFailed = false;
    ByteCursor = 0;

    int bits = 0;
    switch (WorkFormat.DemodMethod) {
    case 0: bits = ReadFrame388(*this); break;
    case 1: ReadFrame09NV(*this); break;
    default: Fail(); break;
    }
    if (DecodeFailed) return false;

    switch (WorkFormat.OutputMethod) {
    case 0: FillLayout388(*this, bits, grid); break;
    case 1: FillLayout09NV(*this, grid); break;
    default: return false;
    }
    return true;
}

}  // namespace velmora
