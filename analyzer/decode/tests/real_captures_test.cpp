// Captures of real remote controls, with the values each format's rules give
// for them. The file lies beside the project, outside the repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"

namespace velmora {
namespace {

// One record of the captures file, built from one JSON line. Any status other than "decodes" means
// the named format must refuse the capture. firstMatch holds the index, custom, key and text
// expected from the first accepting format, or null. firstMatch20 holds only a format name, or
// null.
struct RealCapture {
    std::string id;
    std::vector<int32_t> durations;
    std::optional<std::string> formatName;
    std::string status;  // decodes, fails, no-format
    nlohmann::json expected;
    nlohmann::json firstMatch;
    nlohmann::json firstMatch20;
};

// When the environment variable is set, it overrides the directory compiled in as
// VELMORA_SHARED_DIR. Both lead to the same relative file name.
std::string CapturesPath()
{
    if (const char* dir = std::getenv("VELMORA_SHARED_DIR")) return std::string(dir) + "/captures/real-captures.jsonl";
    return std::string(VELMORA_SHARED_DIR) + "/captures/real-captures.jsonl";
}

const std::vector<RealCapture>& Captures()
{
    // Read once on first use and kept for the whole process. A file that cannot be opened gives an
    // empty list, which SetUp turns into a skip. A line that is not valid JSON, or lacks a key,
    // throws from parse or at.
    static const std::vector<RealCapture> captures = [] {
        std::vector<RealCapture> out;
        std::ifstream in(CapturesPath());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const nlohmann::json j = nlohmann::json::parse(line);
            RealCapture c;
            c.id = j.at("id").get<std::string>();
            c.durations = j.at("durations").get<std::vector<int32_t>>();
            // A null format_name leaves formatName empty, so the record is used only by the two
            // first-match tests.
            if (!j.at("format_name").is_null()) c.formatName = j.at("format_name").get<std::string>();
            c.status = j.at("expected_status").get<std::string>();
            c.expected = j.at("expected");
            c.firstMatch = j.at("auto_first_match");
            c.firstMatch20 = j.at("auto_first_match_first20");
            out.push_back(std::move(c));
        }
        return out;
    }();
    return captures;
}

// Searches indices 1 to kStdFormatCount in order, so 0 can mean only that no name matched.
int FormatIndexByName(const std::string& name)
{
    for (int i = 1; i <= kStdFormatCount; ++i)
        if (name == IrFormats[static_cast<size_t>(i)].Name) return i;
    return 0;
}

struct Decoded {
    int index = 0;  // 0: no format read the capture
    int32_t custom = 0;
    int32_t key = 0;
    std::string text;
};

// Tries formats 1 to formats in order and returns the first that accepts. Its custom code and key
// are read from the decoder right after that call. The decoder is shared across calls and records,
// so only a successful call's fields are used. With no acceptor, index is 0.
Decoded FirstMatch(TIrDecoder& d, const RealCapture& c, int formats)
{
    std::string text;
    for (int i = 1; i <= formats; ++i) {
        if (d.DecodeStdFormat(i, c.durations.data(), static_cast<int32_t>(c.durations.size()), text, 1.0f))
            return {i, d.DecodedCustomCode, d.DecodedKeyData, text};
    }
    return {};
}

// Gives want and got the same shape in mismatch messages; index 0 prints as "nothing".
std::string Describe(const Decoded& got)
{
    if (got.index == 0) return "nothing";
    std::ostringstream s;
    s << IrFormats[static_cast<size_t>(got.index)].Name << " custom " << got.custom << " key " << got.key << " text '"
      << got.text << "'";
    return s.str();
}

class RealCaptures : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Captures().empty())
            GTEST_SKIP() << "no real captures at " << CapturesPath() << " (the shared data is absent)";
    }
    // Lists every disagreeing record, so one run shows them all.
    static void Report(const std::vector<std::string>& mismatches)
    {
        std::ostringstream s;
        // The message lists up to 60 records, while the count before it gives the full number.
        for (size_t i = 0; i < mismatches.size() && i < 60; ++i) s << "  " << mismatches[i] << "\n";
        EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " records disagree:\n" << s.str();
    }
    TIrDecoder decoder;
};

TEST_F(RealCaptures, NamedFormatDecodesOrRefusesAsExpected)
{
    std::vector<std::string> mismatches;
    for (const RealCapture& c : Captures()) {
        if (!c.formatName) continue;
        const int index = FormatIndexByName(*c.formatName);
        // A name missing from the table stops this test at once instead of counting as a mismatch.
        ASSERT_NE(index, 0) << c.id << ": unknown format " << *c.formatName;
        std::string text;
        const bool ok = decoder.DecodeStdFormat(index, c.durations.data(), static_cast<int32_t>(c.durations.size()),
                                                text, 1.0f);
        if (c.status == "decodes") {
            const Decoded want{index, c.expected.at("custom").get<int32_t>(), c.expected.at("key").get<int32_t>(),
                               c.expected.at("text").get<std::string>()};
            // On failure the index becomes 0, so Describe prints "nothing" whatever the decoder's
            // fields hold.
            const Decoded got{ok ? index : 0, decoder.DecodedCustomCode, decoder.DecodedKeyData, text};
            if (!ok || got.custom != want.custom || got.key != want.key || got.text != want.text)
                mismatches.push_back(c.id + ": want " + Describe(want) + ", got " + Describe(got));
        } else if (ok || text != kErrorPulse) {
            mismatches.push_back(c.id + ": should be refused as " + *c.formatName + ", got '" + text + "'");
        }
    }
    Report(mismatches);
}

TEST_F(RealCaptures, FirstMatchOverAllFormats)
{
    std::vector<std::string> mismatches;
    for (const RealCapture& c : Captures()) {
        const Decoded got = FirstMatch(decoder, c, kStdFormatCount);
        Decoded want;
        if (!c.firstMatch.is_null())
            want = {c.firstMatch.at("index").get<int>(), c.firstMatch.at("custom").get<int32_t>(),
                    c.firstMatch.at("key").get<int32_t>(), c.firstMatch.at("text").get<std::string>()};
        // When no format should match (want.index 0), only the index is compared. Otherwise
        // custom, key and text must agree too.
        if (got.index != want.index || (want.index != 0 && (got.custom != want.custom || got.key != want.key ||
                                                            got.text != want.text)))
            mismatches.push_back(c.id + ": want " + Describe(want) + ", got " + Describe(got));
    }
    Report(mismatches);
}

TEST_F(RealCaptures, FirstMatchOverTheFirstTwentyFormats)
{
    std::vector<std::string> mismatches;
    for (const RealCapture& c : Captures()) {
        const Decoded got = FirstMatch(decoder, c, 20);
        // Only names are compared. For example, a capture first read by format 7 must give that
        // format's Name, and a null entry expects "nothing".
        const std::string want = c.firstMatch20.is_null() ? "nothing" : c.firstMatch20.get<std::string>();
        const std::string name = got.index ? IrFormats[static_cast<size_t>(got.index)].Name : "nothing";
        if (name != want) mismatches.push_back(c.id + ": want " + want + ", got " + name);
    }
    Report(mismatches);
}

}  // namespace
}  // namespace velmora
