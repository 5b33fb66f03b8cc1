/*
 * Turns a bus refusal into the tester's start-up notice. BusRefusalWords looks up the template for
 * a refusal kind, and BusNoticeAdvice picks the remedy line. CannotReceiveCodesNotice joins the
 * fixed opening, the filled template and the remedy.
 */
#include "tester/core/bus_notice.h"

#include <array>

namespace velmora {

namespace {

// Indexed by the numeric value of BusRefusal, so entries must keep the enum's order; entry 0
// belongs to kNone.
constexpr std::array<std::string_view, kBusRefusalCount> kWords = {
    "",
    "另一个程序已在 %1 上接收消息",
    "不能创建消息总线文件夹 %1",
    "消息总线文件夹 %1 不存在",
    "消息总线文件夹 %1 不是文件夹（是链接或文件）",
    "不能打开消息总线文件夹 %1",
    "不能查看消息总线文件夹 %1 的属性",
    "消息总线文件夹 %1 属于另一个用户（用户号 %2）",
    "消息总线文件夹 %1 对其他用户开放（权限 %2）",
    "消息总线文件夹 %1 的权限是 %2，不是 0700",
    "“%1”不能用作消息总线的名称",
    "消息总线路径 %1 太长",
    "不能查看套接字 %1",
    "%1 不是套接字",
    "套接字 %1 属于另一个用户（用户号 %2）",
    "%1 上的程序以另一个用户（用户号 %2）运行",
    "不能创建套接字",
    "不能连接到 %1",
    "不能删除旧的套接字 %1",
    "不能在 %1 建立套接字",
    "不能在 %1 上监听",
};

// Another Tandrel has the name: the analyzer's codes go to that one.
constexpr std::string_view kCloseTheOtherTandrel = "另一个 Tandrel 正在接收键码：请关闭它，再重新启动这一个。";
// %1: the bus folder.
constexpr std::string_view kPutTheBusFolderRight = "文件夹 %1 必须是您自己的，权限为 0700：改好后重新启动 Tandrel。";

}  // namespace

std::string_view BusRefusalWords(BusRefusal kind)
{
    const auto index = static_cast<size_t>(kind);
    // A kind at or past the table's end gives an empty view instead of reading beyond the array.
    return index < kWords.size() ? kWords[index] : std::string_view();
}

std::string BusNoticeAdvice(const BusReason& reason, const std::string& busFolder)
{
    // Only a second instance gets the close-it advice; every other refusal concerns the folder.
    if (reason.kind == BusRefusal::kAnotherInstance) return std::string(kCloseTheOtherTandrel);
    // The kNone reason exists only to carry busFolder, so that the folder is what fills %1.
    return SayBusReason(kPutTheBusFolderRight, {BusRefusal::kNone, busFolder});
}

std::string CannotReceiveCodesNotice(const BusReason& reason, const std::string& busFolder)
{
    return kCannotReceiveCodesText + SayBusReason(BusRefusalWords(reason.kind), reason) + "\n" +
           BusNoticeAdvice(reason, busFolder);
}

}  // namespace velmora
