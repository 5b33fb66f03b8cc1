// The grid texts of the "388" and "09NV" layouts, from frames built with the
// formats' own timings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "air_test_frames.h"
#include "analyzer/decode/air_result_grid.h"
#include "analyzer/decode/ir_decoder.h"

namespace velmora {
namespace {

using test::AirFrame;
using test::Frame09NV;
using test::State388;

// Each call uses a fresh decoder at factor 1, so frames built with nominal timings are expected to
// decode; a failure shows up through the EXPECT.
TAirResultGrid Decode(int entry, const AirFrame& f)
{
    TIrDecoder d;
    TAirResultGrid grid;
    EXPECT_TRUE(d.DecodeAirFormat(entry, f.data(), f.count(), grid, 1.0f));
    return grid;
}

// Uses entry 1 with a 48-bit state frame closed by its separator; in the tests below s3 drives
// power, mode and temperature, s1 the fan, swing and flags, and s5 the customer code.
TAirResultGrid Decode388(uint8_t s1, uint8_t s3, uint8_t s5 = 0)
{
    return Decode(1, std::move(AirFrame(1).Lead().Bytes(State388(s1, s3, s5)).Separator()));
}

// Uses entry 2 with the 14-byte frame ended by a stop mark; b5 to b8 are the bytes whose values
// the field texts follow.
TAirResultGrid Decode09NV(uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8)
{
    return Decode(2, std::move(AirFrame(2).Lead().Bytes(Frame09NV(b5, b6, b7, b8)).StopMark()));
}

using Cells = std::map<std::pair<int, int>, std::string>;

// Every cell is compared, and a cell missing from `expected` must be empty, so any text written to
// an unexpected cell also fails.
void ExpectGrid(const TAirResultGrid& grid, const Cells& expected)
{
    for (int c = 0; c < TAirResultGrid::kCols; ++c)
        for (int r = 0; r < TAirResultGrid::kRows; ++r) {
            const auto it = expected.find({c, r});
            EXPECT_EQ(grid.Cell(c, r), it == expected.end() ? "" : it->second) << "cell " << c << "," << r;
        }
}

// A 48-bit frame leaves the four timer cells empty, and the customer code shows s5 as two hex
// digits, so 0xAB becomes "AB".
TEST(AirLayout388, WholeStateFrameGrid)
{
    ExpectGrid(Decode388(0xA3, 0x59, 0xAB), {
        {{0, 1}, "开关状态"}, {{1, 1}, "开"},   {{2, 1}, "模式"},     {{3, 1}, "制冷"},
        {{4, 1}, "温度"},     {{5, 1}, "22"},   {{0, 2}, "风速"},     {{1, 2}, "高"},
        {{2, 2}, "风摆"},     {{3, 2}, "自然风(1/f)"},                {{0, 3}, "经济运行"},
        {{1, 3}, "有"},       {{2, 3}, "强力"}, {{3, 3}, "无"},       {{0, 4}, "睡眠标志"},
        {{1, 4}, "有"},       {{0, 5}, "预开标志"},                   {{1, 5}, "有"},
        {{4, 5}, "客户码"},   {{5, 5}, "AB"},
    });
}

// Sleep time is 0x12 * 16 + (0x30 >> 4) = 291 minutes, shown as 4 hours 51; preset time is (0x30 &
// 0x0F) * 256 + 90 = 90 minutes, shown as 1 hour 30.
TEST(AirLayout388, FullFrameAddsTimersAndTakesTheStateFromB6)
{
    const AirFrame f = std::move(
        AirFrame(1).Lead().Bytes({0, 90, 0, 0x30, 0, 0x12}).Bytes(State388(0x88, 0x4C, 0x0F)).End(30000));
    ExpectGrid(Decode(1, f), {
        {{0, 1}, "开关状态"}, {{1, 1}, "开"},   {{2, 1}, "模式"},     {{3, 1}, "制热"},
        {{4, 1}, "温度"},     {{5, 1}, "21"},   {{0, 2}, "风速"},     {{1, 2}, "自动"},
        {{2, 2}, "风摆"},     {{3, 2}, "扫风"}, {{0, 3}, "经济运行"}, {{1, 3}, "无"},
        {{2, 3}, "强力"},     {{3, 3}, "有"},   {{0, 4}, "睡眠标志"}, {{1, 4}, "无"},
        {{2, 4}, "睡眠时间"}, {{3, 4}, "4小时51分"},                  {{0, 5}, "预开标志"},
        {{1, 5}, "无"},       {{2, 5}, "预开时间"},                   {{3, 5}, "1小时30分"},
        {{4, 5}, "客户码"},   {{5, 5}, "0F"},
    });
}

TEST(AirLayout388, TimerTexts)
{
    struct Case {
        uint8_t b1, b3, b5;
        const char* t1;  // (B3 & 0x0F) * 256 + B1
        const char* t2;  // B5 * 16 + (B3 >> 4)
    };
    // Below 60 minutes only minutes show, and at 60 the hour appears with 0 minutes; the last case
    // gives 15 * 256 + 255 and 255 * 16 + 15, both 4095 minutes, which is 68 hours 15.
    const Case cases[] = {
        {0, 0x00, 0, "0分", "0分"},
        {45, 0x00, 0, "45分", "0分"},
        {90, 0x30, 0x12, "1小时30分", "4小时51分"},
        {60, 0x00, 0x00, "1小时0分", "0分"},
        {0xFF, 0xFF, 0xFF, "68小时15分", "68小时15分"},  // 4095 minutes each
    };
    for (const Case& c : cases) {
        const AirFrame f = std::move(
            AirFrame(1).Lead().Bytes({0, c.b1, 0, c.b3, 0, c.b5}).Bytes(State388(0, 0x59)).StopMark());
        const TAirResultGrid g = Decode(1, f);
        EXPECT_EQ(g.Cell(3, 5), c.t1) << int(c.b1);
        EXPECT_EQ(g.Cell(3, 4), c.t2) << int(c.b5);
    }
}

TEST(AirLayout388, PowerModeAndTemperature)
{
    struct Case {
        uint8_t s3;
        const char *power, *mode, *temperature;
    };
    // In these cases bit 3 of s3 gives power, its low three bits the mode, and its high nibble the
    // temperature: outside auto it is 17 plus the nibble (0x59 gives 22, 0xF2 gives 32) with
    // nibble 0 as continuous; in auto it is the nibble minus 7 with a sign (0x58 gives -2, 0x78
    // gives " 0", 0xF8 gives +8).
    const Case cases[] = {
        {0x59, "开", "制冷", "22"}, {0x58, "开", "自动", "-2"},  {0x78, "开", "自动", " 0"},
        {0x98, "开", "自动", "+2"}, {0x01, "关", "制冷", "连续"}, {0x4C, "开", "制热", "21"},
        {0x08, "开", "自动", "-7"}, {0xF8, "开", "自动", "+8"},  {0xF2, "关", "除湿", "32"},
        {0x13, "关", "", "18"},     {0x00, "关", "自动", "-7"},
        // values 5 to 7 have no mode text of their own
        {0x5D, "开", "错误", "22"}, {0x56, "关", "错误", "22"},  {0x07, "关", "错误", "连续"},
    };
    for (const Case& c : cases) {
        const TAirResultGrid g = Decode388(0, c.s3);
        EXPECT_EQ(g.Cell(1, 1), c.power) << std::hex << int(c.s3);
        EXPECT_EQ(g.Cell(3, 1), c.mode) << std::hex << int(c.s3);
        EXPECT_EQ(g.Cell(5, 1), c.temperature) << std::hex << int(c.s3);
    }
}

TEST(AirLayout388, FanSwingAndFlags)
{
    struct Case {
        uint8_t s1;
        const char *fan, *swing, *economy, *strong, *sleep, *preset;
    };
    // In these cases the fan text follows bits 6-5 of s1 (0 auto, 1 high, 2 middle, 3 low) and the
    // swing text follows bits 4-3, with 3 giving the error text; for example 0xA3 has 01 and 00.
    const Case cases[] = {
        {0xA3, "高", "自然风(1/f)", "有", "无", "有", "有"},
        {0x88, "自动", "扫风", "无", "有", "无", "无"},
        {0x50, "中", "符号消失", "无", "无", "无", "无"},
        {0x78, "低", "错误", "无", "无", "无", "无"},
        {0x20, "高", "自然风(1/f)", "无", "无", "无", "无"},
        {0xE1, "低", "自然风(1/f)", "有", "无", "有", "无"},
    };
    for (const Case& c : cases) {
        const TAirResultGrid g = Decode388(c.s1, 0x59);
        EXPECT_EQ(g.Cell(1, 2), c.fan) << std::hex << int(c.s1);
        EXPECT_EQ(g.Cell(3, 2), c.swing) << std::hex << int(c.s1);
        EXPECT_EQ(g.Cell(1, 3), c.economy) << std::hex << int(c.s1);
        EXPECT_EQ(g.Cell(3, 3), c.strong) << std::hex << int(c.s1);
        EXPECT_EQ(g.Cell(1, 4), c.sleep) << std::hex << int(c.s1);
        EXPECT_EQ(g.Cell(1, 5), c.preset) << std::hex << int(c.s1);
    }
}

TEST(AirLayout09NV, WholeGrid)
{
    // The 09NV layout fills only rows 1 and 2 and adds the sensing label and text at (4,2) and
    // (5,2).
    ExpectGrid(Decode09NV(0x04, 0x03, 0x13, 0x3D), {
        {{0, 1}, "开关状态"}, {{1, 1}, "开"}, {{2, 1}, "模式"}, {{3, 1}, "制冷"},
        {{4, 1}, "温度"},     {{5, 1}, "28"}, {{0, 2}, "风速"}, {{1, 2}, "高速"},
        {{2, 2}, "风向"},     {{3, 2}, "遥摆"}, {{4, 2}, "温感"}, {{5, 2}, "凉感1"},
    });
}

TEST(AirLayout09NV, FieldTexts)
{
    struct Case {
        uint8_t b5, b6, b7, b8;
        const char *power, *mode, *temperature, *fan, *direction, *sensing;
    };
    // In these cases bit 2 of b5 gives power, the low nibble of b6 the mode, and 31 minus the low
    // nibble of b7 the temperature (0x9F gives 16); bits 5-4 of b7 pick the sensing kind with bit
    // 7 choosing 1 or 2; bits 2-0 of b8 give the fan and bits 5-3 the direction (0x3D: 5 is high
    // speed, 7 is swing).
    const Case cases[] = {
        {0x04, 0x03, 0x13, 0x3D, "开", "制冷", "28", "高速", "遥摆", "凉感1"},
        {0xFB, 0x05, 0x9F, 0x00, "关", "错误", "16", "自动风", "自动/手动", "凉感2"},
        {0x00, 0xF8, 0x00, 0x09, "关", "自动", "31", "睡眠", "角度1", "未按温感开关"},
        {0x00, 0x02, 0x80, 0x12, "关", "除湿", "31", "低速", "角度2", "未按温感开关"},
        {0x00, 0x01, 0x2E, 0x1B, "关", "送风/制暧", "17", "中速", "角度3", "热感1"},
        {0x00, 0x07, 0xA0, 0x24, "关", "送风", "31", "错误", "角度4", "热感2"},
        {0x00, 0x00, 0x30, 0x2E, "关", "错误", "31", "错误", "角度5", "错误"},
        {0x00, 0x0F, 0xF0, 0x37, "关", "错误", "31", "错误", "错误", "错误"},
    };
    for (const Case& c : cases) {
        const TAirResultGrid g = Decode09NV(c.b5, c.b6, c.b7, c.b8);
        EXPECT_EQ(g.Cell(1, 1), c.power);
        EXPECT_EQ(g.Cell(3, 1), c.mode) << std::hex << int(c.b6);
        EXPECT_EQ(g.Cell(5, 1), c.temperature) << std::hex << int(c.b7);
        EXPECT_EQ(g.Cell(1, 2), c.fan) << std::hex << int(c.b8);
        EXPECT_EQ(g.Cell(3, 2), c.direction) << std::hex << int(c.b8);
        EXPECT_EQ(g.Cell(5, 2), c.sensing) << std::hex << int(c.b7);
    }
}

}  // namespace
}  // namespace velmora
