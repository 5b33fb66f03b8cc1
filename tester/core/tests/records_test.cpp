/*
 * Tests the byte layout of the tester's layout records: one key slot (TIrInfo), the header
 * (THeadInfo), the text fields inside them, and the whole .cod file, which is the header followed
 * by a table of slots. Encoding and then decoding must give back the values, and decoding and then
 * encoding must give back any bytes at all. ApplyCodFile overwrites only what the given bytes
 * cover. The CodFile fixture writes into a scratch folder, and one test checks file permissions as
 * an unprivileged account.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_file.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/cod_file.h"
#include "tester/core/text_field.h"

namespace velmora {
namespace {

using test::RunAsNobody;
using test::ScratchFolder;
using test::kNobody;

// A fixed seed gives the same bytes on every run, so a failure repeats.
std::vector<uint8_t> Noise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// The offsets checked below lay out the 176-byte slot: Used 0, FormatName 1, KeyName 52, KeyDetail
// 103, Reserved 154, then little-endian 4-byte CustomCode 156, KeyCode 160, Panel 164, Left 168
// and Top 172.
TEST(TIrInfoRecord, FieldsSitAtTheirOffsets)
{
    TIrInfo info;
    info.Used = 1;
    SetFieldText(info.FormatName, "NEC", kKeyTextMax);
    SetFieldText(info.KeyName, "POWER", kKeyTextMax);
    SetFieldText(info.KeyDetail, "\xB5\xE7\xD4\xB4", kKeyTextMax);  // 电源 in GBK
    info.Reserved = {0xAB, 0xCD};
    info.CustomCode = 0x11223344;
    info.KeyCode = -1;
    info.Panel = {9, 8, 7, 6};
    info.Left = 87;
    info.Top = -37;
    std::array<uint8_t, kIrInfoSize> bytes{};
    EncodeIrInfo(info, bytes);

    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[1]), 4), std::string("NEC\0", 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[52]), 6), std::string("POWER\0", 6));
    EXPECT_EQ(bytes[103], 0xB5);
    EXPECT_EQ(bytes[154], 0xAB);
    EXPECT_EQ(bytes[155], 0xCD);
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[156], bytes[157], bytes[158], bytes[159]}),
              (std::array<uint8_t, 4>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[160], bytes[161], bytes[162], bytes[163]}),
              (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[164], 9);
    EXPECT_EQ(bytes[168], 87);
    // -37 is stored as 256 - 37 = 219 = 0xDB in its low byte, and byte 175 being 0xFF shows all
    // four bytes carry the sign.
    EXPECT_EQ(bytes[172], 0xDB);  // -37
    EXPECT_EQ(bytes[175], 0xFF);
    EXPECT_EQ(DecodeIrInfo(bytes), info);
}

// This can only pass if decoding keeps bytes that no value shows, such as those after a text
// field's NUL and the reserved bytes, and encoding writes them back unchanged.
TEST(TIrInfoRecord, ArbitraryBytesSurviveDecodeAndEncode)
{
    const auto noise = Noise(kCodFileSize, 7);
    THeadInfo head;
    IrTable table{};
    ApplyCodFile(noise, head, table);
    EXPECT_EQ(EncodeCodFile(head, table), noise);
}

// Header offsets: FormWidth at 0 and FormHeight at 4, both little-endian, then Number at 8, Brand
// at 58 and Model at 158, in a 208-byte header.
TEST(THeadInfoRecord, FieldsSitAtTheirOffsets)
{
    THeadInfo head;
    head.FormWidth = 458;
    head.FormHeight = 0x01020304;
    SetFieldText(head.Number, "A-1", kNumberMax);
    SetFieldText(head.Brand, "Brand", kBrandMax);
    SetFieldText(head.Model, "M", kModelMax);
    std::array<uint8_t, kHeadInfoSize> bytes{};
    EncodeHeadInfo(head, bytes);
    EXPECT_EQ(bytes[0], 458 & 0xFF);
    EXPECT_EQ(bytes[1], 458 >> 8);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[7], 1);
    EXPECT_EQ(bytes[8], 'A');
    EXPECT_EQ(bytes[58], 'B');
    EXPECT_EQ(bytes[158], 'M');
    EXPECT_EQ(DecodeHeadInfo(bytes), head);
}

TEST(TextField, StopsAtNulOrAtTheFieldsEnd)
{
    std::array<uint8_t, 5> field{'a', 'b', 0, 'c', 'd'};
    EXPECT_EQ(FieldText(field), "ab");
    field = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(FieldText(field), "abcde");

    // Storing cuts, terminates, and leaves what lay after the NUL.
    std::array<uint8_t, 51> name;
    name.fill('x');
    // Sixty bytes are cut to 50, because a 51-byte field keeps its last byte for the NUL.
    SetFieldText(name, std::string(60, 'n'), kKeyTextMax);
    EXPECT_EQ(FieldText(name), std::string(50, 'n'));
    EXPECT_EQ(name[50], 0);
    name.fill('x');
    SetFieldText(name, "ok", kKeyTextMax);
    EXPECT_EQ(FieldText(name), "ok");
    // Only name[2] becomes the terminator; name[3] keeps its 'x', and name[50] is zeroed by the
    // last-byte rule.
    EXPECT_EQ(name[3], 'x');
    EXPECT_EQ(name[50], 0);
}

class CodFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        head.FormWidth = 700;
        head.FormHeight = 500;
        SetFieldText(head.Number, "42", kNumberMax);
        SetFieldText(head.Brand, "\xC9\xBD\xD4\xC6", kBrandMax);
        SetFieldText(head.Model, "RC-1", kModelMax);
        // Only slots 0 to 2 are filled. Their Left values are 7, 87 and 167, and every other slot
        // stays zero.
        for (int s = 0; s < 3; ++s) {
            TIrInfo& info = table[s];
            info.Used = 1;
            SetFieldText(info.FormatName, "uPD6121G", kKeyTextMax);
            SetFieldText(info.KeyName, "K" + std::to_string(s), kKeyTextMax);
            info.CustomCode = 0x00FF;
            info.KeyCode = s;
            info.Left = 7 + 80 * s;
            info.Top = 8;
        }
    }
    ScratchFolder scratch{"cod"};
    const std::filesystem::path dir{scratch.Path()};
    THeadInfo head;
    IrTable table{};
};

TEST_F(CodFile, SavedLayoutIsExactlyTheBytesAndReadsBack)
{
    const std::string path = (dir / "a.cod").string();
    ASSERT_TRUE(WriteCodFile(path, head, table, nullptr));
    const auto bytes = ReadCodFile(path);
    ASSERT_TRUE(bytes);
    // 14288 = 208 header bytes + 80 slots × 176 bytes.
    ASSERT_EQ(bytes->size(), 14288u);
    // Slot 2 starts at 208 + 352, and its KeyCode is 160 bytes in; 2 is its low byte.
    EXPECT_EQ((*bytes)[208 + 176 * 2 + 160], 2);  // slot 2's key code

    THeadInfo readHead;
    IrTable readTable{};
    ApplyCodFile(*bytes, readHead, readTable);
    EXPECT_EQ(readHead, head);
    EXPECT_EQ(readTable, table);
}

TEST_F(CodFile, ShortFileChangesOnlyWhatItCoversAndLongFileIsCutAtItsEnd)
{
    auto bytes = EncodeCodFile(head, table);

    // Half a header: the width comes from the file, the rest stays.
    THeadInfo previous;
    previous.FormHeight = 123;
    SetFieldText(previous.Model, "old", kModelMax);
    IrTable cleared{};
    THeadInfo h = previous;
    IrTable t = cleared;
    // Four bytes cover FormWidth alone.
    ApplyCodFile(std::span(bytes).first(4), h, t);
    EXPECT_EQ(h.FormWidth, 700);
    EXPECT_EQ(h.FormHeight, 123);
    EXPECT_EQ(FieldText(h.Model), "old");
    EXPECT_EQ(t, cleared);

    // Header and the first slot and a half: the second slot's tail stays.
    h = previous;
    t = cleared;
    t[1].Top = 999;
    // 484 bytes cover the header, slot 0, and slot 1 up to byte 100. That is short of KeyDetail at
    // 103 and of Top at 172.
    ApplyCodFile(std::span(bytes).first(208 + 176 + 100), h, t);
    EXPECT_EQ(h, head);
    EXPECT_EQ(t[0], table[0]);
    EXPECT_EQ(t[1].Used, 1);
    EXPECT_EQ(t[1].Top, 999);
    EXPECT_FALSE(t[2].IsPlaced());

    // An empty file changes nothing.
    h = previous;
    t = cleared;
    ApplyCodFile({}, h, t);
    EXPECT_EQ(h, previous);
    EXPECT_EQ(t, cleared);

    // Bytes past the layout are not looked at.
    bytes.resize(20000, 0x77);
    ApplyCodFile(bytes, h, t);
    EXPECT_EQ(h, head);
    EXPECT_EQ(t, table);
}

TEST_F(CodFile, FailedSaveSaysWhyAndMissingFileCannotBeRead)
{
    std::string error;
    // The missing parent folders make the write fail, and it must fill in `error`.
    EXPECT_FALSE(WriteCodFile((dir / "no" / "such" / "a.cod").string(), head, table, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadCodFile((dir / "missing.cod").string()));
}

// A layout made read-only (0444) is not replaced, for the user it is read-only to.
TEST_F(CodFile, AReadOnlyLayoutIsRefusedAndKept)
{
    const std::string path = (dir / "shared.cod").string();
    std::string error;
    ASSERT_TRUE(WriteCodFile(path, head, table, &error)) << error;
    ::chmod(path.c_str(), 0444);
    // Giving the folder to the unprivileged account makes the folder its own, so the refusal has
    // to come from the file's own 0444 mode. chown needs privilege, so the test must run
    // privileged.
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    THeadInfo changed = head;
    changed.FormWidth = 900;
    // An empty string means the write failed with "Permission denied". Any other text describes
    // what went wrong instead.
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        std::string why;
        if (WriteCodFile(path, changed, table, &why)) return "replaced a read-only layout";
        if (why.find("Permission denied") == std::string::npos) return "error: " + why;
        return "";
    });
    if (!failure) GTEST_SKIP() << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
    // The file still holds the first save's bytes, with width 700.
    EXPECT_EQ(ReadCodFile(path), EncodeCodFile(head, table));
}

}  // namespace
}  // namespace velmora
