#include "analyzer/app/core/bus_notice.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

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

}  // namespace

UiText BusRefusalText(BusRefusal kind)
{
    for (const auto& [refusal, text] : kWords)
        if (refusal == kind) return text;
    return UiText::sCanNotReceiveCaptures;
}

std::string CannotReceiveCapturesNotice(const UiTexts& texts, const BusReason& reason)
{
    std::string notice = texts[UiText::sCanNotReceiveCaptures];
    if (reason.kind != BusRefusal::kNone) notice += SayBusReason(texts[BusRefusalText(reason.kind)], reason);
    return notice;
}

}  // namespace velmora
