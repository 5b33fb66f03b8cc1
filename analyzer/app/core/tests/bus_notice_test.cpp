#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analyzer/app/core/bus_notice.h"
#include "analyzer/app/core/language.h"

namespace velmora {
namespace {

bool HasLatinLetter(std::string_view text)
{
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

bool HasNonAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Every reason the bus gives at start is worded in each language of the
// shipped file, naming what the reason names: the Chinese sections without an
// English word, the English one without a Chinese character.
TEST(BusNotice, EveryReasonIsWordedInEveryShippedLanguage)
{
    const IniFile file = ReadLanguageFile(std::string(VELMORA_SOURCE_DIR) + "/resources/language.ini");
    std::set<UiText> used;
    for (size_t i = 1; i < kBusRefusalCount; ++i) used.insert(BusRefusalText(static_cast<BusRefusal>(i)));
    EXPECT_EQ(used.size(), kBusRefusalCount - 1) << "two reasons share their words";
    EXPECT_FALSE(used.contains(UiText::sCanNotReceiveCaptures));

    for (const LanguageItem& item : kLanguages) {
        SCOPED_TRACE(item.section);
        UiTexts texts;
        LoadLanguage(file, item.section, texts);
        const bool english = item.section == "English";
        for (size_t i = 0; i < kBusRefusalCount; ++i) {
            const auto kind = static_cast<BusRefusal>(i);
            const UiText id = BusRefusalText(kind);
            const std::string& words = texts[id];
            SCOPED_TRACE(UiTextInfo(id).key);
            ASSERT_TRUE(file.ValueExists(item.section, UiTextInfo(id).key));
            EXPECT_FALSE(words.empty());
            if (kind != BusRefusal::kNone) {
                EXPECT_EQ(words.find("%1") != std::string::npos, BusRefusalNamesPath(kind)) << words;
                EXPECT_EQ(words.find("%2") != std::string::npos, BusRefusalNamesNumber(kind)) << words;
            }
            EXPECT_EQ(english ? HasNonAscii(words) : HasLatinLetter(words), false) << words;
        }
    }
}

TEST(BusNotice, OpensWithItsTextAndFillsTheReasonIn)
{
    UiTexts texts;
    const BusReason open{BusRefusal::kFolderOpenToOthers, "/run/user/1000/velmora-bus", 0775};
    EXPECT_EQ(CannotReceiveCapturesNotice(texts, open),
              "不能接收其他程序发来的波形：消息总线文件夹 /run/user/1000/velmora-bus 对其他用户开放（权限 0775）");
    texts[UiText::sCanNotReceiveCaptures] = "No captures: ";
    texts[UiText::sBusFolderOpenToOthers] = "%1 is open (%2)";
    EXPECT_EQ(CannotReceiveCapturesNotice(texts, open), "No captures: /run/user/1000/velmora-bus is open (0775)");
}

}  // namespace
}  // namespace velmora
