/*
 * Turns a bus refusal into the notice the analyzer shows. A table maps each refusal kind to its UI
 * text, and three phrase helpers each pick one of three wordings by the banner's language.
 * CannotReceiveCapturesNotice builds the opening and the reason from UiTexts, then appends
 * BusNoticeAdvice. That advice adds the tester line only for refusals that shut the bus, then
 * either asks for the other instance to be closed or for the folder to be put right.
 */
#include "analyzer/app/core/bus_notice.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/bus/bus_contract.h"

namespace velmora {

namespace {

// One entry per refusal, sized by kBusRefusalCount; kNone maps to the opening text itself.
// BusRefusalText searches the table in order, so if a kind were listed twice the first entry would
// win.
constexpr std::array<std::pair<BusRefusal, UiText>, kBusRefusalCount> kWords = {{
    {BusRefusal::kNone, UiText::sCanNotReceiveCaptures},
    {BusRefusal::kAnotherInstance, UiText::sBusAnotherInstance},
    {BusRefusal::kCannotCreateFolder, UiText::sBusCannotCreateFolder},
    {BusRefusal::kNoFolder, UiText::sBusNoFolder},
    {BusRefusal::kNotAFolder, UiText::sBusNotAFolder},
    {BusRefusal::kCannotOpenFolder, UiText::sBusCannotOpenFolder},
    {BusRefusal::kCannotExamineFolder, UiText::sBusCannotExamineFolder},
    {BusRefusal::kFolderOfAnotherUser, UiText::sBusFolderOfAnotherUser},
    {BusRefusal::kFolderOpenToOthers, UiText::sBusFolderOpenToOthers},
    {BusRefusal::kFolderMode, UiText::sBusFolderMode},
    {BusRefusal::kBadTitle, UiText::sBusBadTitle},
    {BusRefusal::kPathTooLong, UiText::sBusPathTooLong},
    {BusRefusal::kCannotExamineSocket, UiText::sBusCannotExamineSocket},
    {BusRefusal::kNotASocket, UiText::sBusNotASocket},
    {BusRefusal::kSocketOfAnotherUser, UiText::sBusSocketOfAnotherUser},
    {BusRefusal::kWindowOfAnotherUser, UiText::sBusWindowOfAnotherUser},
    {BusRefusal::kCannotMakeSocket, UiText::sBusCannotMakeSocket},
    {BusRefusal::kCannotConnect, UiText::sBusCannotConnect},
    {BusRefusal::kCannotRemoveStale, UiText::sBusCannotRemoveStale},
    {BusRefusal::kCannotBind, UiText::sBusCannotBind},
    {BusRefusal::kCannotListen, UiText::sBusCannotListen},
}};

// Said where the refusal shuts the bus: the tester's socket lies beside ours,
// its path of the same length.
static_assert(std::string_view(kAnalyzerTitle).size() == std::string_view(kTesterTitle).size());

// Used only when BusRefusalShutsTheBus holds for the refusal.
std::string_view NoCodeReachesTheTester(Banner language)
{
    return InLanguage(language,
                      "Velmora 也不能把键码发给 Tandrel。",
                      "Velmora 也無法把鍵碼傳給 Tandrel。",
                      "No code reaches the tester Tandrel either.");
}

// Another Velmora has the name: only one of them can take captures.
std::string_view CloseTheOtherVelmora(Banner language)
{
    return InLanguage(language,
                      "另一个 Velmora 正在接收波形：请关闭它，再重新启动这一个。",
                      "另一個 Velmora 正在接收波形：請關閉它，再重新啟動這一個。",
                      "Another Velmora receives them: close it, then start this one again.");
}

// %1: the bus folder.
std::string_view PutTheBusFolderRight(Banner language)
{
    return InLanguage(language,
                      "文件夹 %1 必须是您自己的，权限为 0700：改好后重新启动 Velmora。",
                      "資料夾 %1 必須是您自己的，權限為 0700：改好後重新啟動 Velmora。",
                      "The folder %1 must be your own, with mode 0700: put it right, then start Velmora again.");
}

}  // namespace

UiText BusRefusalText(BusRefusal kind)
{
    for (const auto& [refusal, text] : kWords)
        if (refusal == kind) return text;
    // A kind missing from the table falls back to the opening text, the same as kNone.
    return UiText::sCanNotReceiveCaptures;
}

std::string BusNoticeAdvice(Banner language, const BusReason& reason, const std::string& busFolder)
{
    std::string advice;
    // The tester line comes first and ends in a newline, so the remedy follows on a line of its
    // own.
    if (BusRefusalShutsTheBus(reason.kind)) advice = std::string(NoCodeReachesTheTester(language)) + "\n";
    // Another instance needs closing rather than a folder change, so this refusal never gets the
    // folder remedy.
    if (reason.kind == BusRefusal::kAnotherInstance) return advice + std::string(CloseTheOtherVelmora(language));
    // Every other refusal gets the folder remedy, filled from a reason holding only kNone and
    // busFolder, so it names the bus folder rather than any path the refusal carried.
    return advice + SayBusReason(PutTheBusFolderRight(language), {BusRefusal::kNone, busFolder});
}

std::string CannotReceiveCapturesNotice(const UiTexts& texts, const BusReason& reason, const std::string& busFolder)
{
    std::string notice = texts[UiText::sCanNotReceiveCaptures];
    // kNone adds no reason, leaving only the opening; otherwise the refusal's words are filled
    // from the reason itself.
    if (reason.kind != BusRefusal::kNone) notice += SayBusReason(texts[BusRefusalText(reason.kind)], reason);
    // The advice follows on a new line for every kind, kNone included.
    return notice + "\n" + BusNoticeAdvice(texts.sBanner, reason, busFolder);
}

}  // namespace velmora
