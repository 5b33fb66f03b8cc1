#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "analyzer/app/core/bus_notice.h"
#include "analyzer/app/core/language.h"
#include "platform/bus/bus_contract.h"
#include "platform/tests/bus_reason_samples.h"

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

// The Traditional Chinese box speaks as a Taiwanese desktop does, the texts
// this program added to the language file and the advice under them alike,
// so one thing has one name in the whole box.
TEST(BusNotice, TraditionalChineseBoxUsesTaiwansWords)
{
    // Mainland words and what Taiwan says instead.
    const std::pair<const char*, const char*> mainland[] = {
        {"程序", "程式"}, {"文件", "檔案, 資料夾"}, {"用戶", "使用者"}, {"創建", "建立"},
        {"鏈接", "連結"}, {"套接字", "通訊端"},   {"消息", "訊息"},     {"總線", "匯流排"},
        {"運行", "執行"}, {"連接", "連線"},       {"打開", "開啟"},
    };
    const IniFile file = ReadLanguageFile(std::string(VELMORA_SOURCE_DIR) + "/resources/language.ini");
    UiTexts texts;
    LoadLanguage(file, "TraditionalChinese", texts);
    const std::string folder = "/run/user/1000/velmora-bus";
    std::vector<BusReason> reasons = test::BusReasonSamples(kAnalyzerTitle);
    reasons.push_back({BusRefusal::kNone, "", 0});
    for (const BusReason& reason : reasons) {
        const std::string notice = CannotReceiveCapturesNotice(texts, reason, folder);
        for (const auto& [word, taiwan] : mainland)
            EXPECT_EQ(notice.find(word), std::string::npos)
                << word << " where Taiwan says " << taiwan << ":\n" << notice;
    }
}

TEST(BusNotice, OpensWithItsTextAndFillsTheReasonIn)
{
    UiTexts texts;
    const std::string folder = "/run/user/1000/velmora-bus";
    const BusReason open{BusRefusal::kFolderOpenToOthers, folder, 0775};
    EXPECT_EQ(CannotReceiveCapturesNotice(texts, open, folder),
              "不能接收其他程序发来的波形：消息总线文件夹 /run/user/1000/velmora-bus 对其他用户开放（权限 0775）\n"
              "Velmora 也不能把键码发给 Tandrel。\n"
              "文件夹 /run/user/1000/velmora-bus 必须是您自己的，权限为 0700：改好后重新启动 Velmora。");
    texts[UiText::sCanNotReceiveCaptures] = "No captures: ";
    texts[UiText::sBusFolderOpenToOthers] = "%1 is open (%2)";
    texts.sBanner = Banner::English;
    EXPECT_EQ(CannotReceiveCapturesNotice(texts, open, folder),
              "No captures: /run/user/1000/velmora-bus is open (0775)\n"
              "No code reaches the tester Tandrel either.\n"
              "The folder /run/user/1000/velmora-bus must be your own, with mode 0700: put it right, then start "
              "Velmora again.");
}

// After the reason, the notice says what to do in the window's language:
// close the other Velmora that has the name, or put the bus folder right,
// naming the folder even where the reason names a socket in it or nothing.
// That no code reaches the tester is said exactly where a sender is refused
// too: a refusal of the folder or of a path too long, never of our name alone.
TEST(BusNotice, SaysWhatElseFailsAndWhatToDoInEachLanguage)
{
    const std::string folder = "/run/user/1000/velmora-bus";
    struct Case {
        BusRefusal kind;
        Banner language;
        const char* advice;
    };
    const Case cases[] = {
        {BusRefusal::kFolderMode, Banner::Chinese,
         "Velmora 也不能把键码发给 Tandrel。\n文件夹 /run/user/1000/velmora-bus 必须是您自己的，权限为 0700：改好后重新启动 "
         "Velmora。"},
        {BusRefusal::kNoFolder, Banner::TraditionalChinese,
         "Velmora 也無法把鍵碼傳給 Tandrel。\n資料夾 /run/user/1000/velmora-bus 必須是您自己的，權限為 0700：改好後重新啟動 "
         "Velmora。"},
        {BusRefusal::kPathTooLong, Banner::English,
         "No code reaches the tester Tandrel either.\nThe folder /run/user/1000/velmora-bus must be your own, with mode "
         "0700: put it right, then start Velmora again."},
        {BusRefusal::kAnotherInstance, Banner::Chinese, "另一个 Velmora 正在接收波形：请关闭它，再重新启动这一个。"},
        {BusRefusal::kAnotherInstance, Banner::TraditionalChinese,
         "另一個 Velmora 正在接收波形：請關閉它，再重新啟動這一個。"},
        {BusRefusal::kAnotherInstance, Banner::English,
         "Another Velmora receives them: close it, then start this one again."},
        {BusRefusal::kSocketOfAnotherUser, Banner::English,
         "The folder /run/user/1000/velmora-bus must be your own, with mode 0700: put it right, then start Velmora "
         "again."},
        {BusRefusal::kBadTitle, Banner::TraditionalChinese,
         "資料夾 /run/user/1000/velmora-bus 必須是您自己的，權限為 0700：改好後重新啟動 Velmora。"},
        {BusRefusal::kCannotMakeSocket, Banner::Chinese,
         "文件夹 /run/user/1000/velmora-bus 必须是您自己的，权限为 0700：改好后重新启动 Velmora。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BusReasonText({c.kind, "<path>", 7}));
        EXPECT_EQ(BusNoticeAdvice(c.language, {c.kind, folder + "/Velmora", 7}, folder), c.advice);
    }
}

}  // namespace
}  // namespace velmora
