/*
 * Holds the built-in interface texts and the lookups built on them. kUiTextTable lists each text
 * once, as a key, a group, the control it is applied to (empty for messages and bus notices) and
 * its built-in value; a UiText value is a position in that table. FindUiText maps a key back to
 * that position, and UiTexts copies every built-in value into its own editable array when
 * constructed. ModeName picks one of six consecutive mode texts, and BannerText chooses among
 * three fixed banner lines that are kept outside the table.
 */
#include "analyzer/app/core/ui_texts.h"

namespace velmora {

// Entries must stay grouped in UiTextGroup order: captions, caption-bar hints, messages, radio
// captions, tool-bar hints, then the bus notice. Moving, adding or removing an entry shifts every
// later UiText value and changes the per-group counts. Every built-in value must be valid UTF-8
// that also encodes to GBK. Keys are unique. For hints and radio captions the key differs from the
// control name, as resBtnMaxHint does from btnMax.
const std::array<UiTextEntry, kUiTextCount> kUiTextTable = {{
    {"JPG1", UiTextGroup::Caption, "BMPS1", "当前波形窗存为JPEG图象"},
    {"BMP1", UiTextGroup::Caption, "BMP1", "当前波形窗存为BMP图象(&S)"},
    {"C1", UiTextGroup::Caption, "C1", "清除(&C)"},
    {"Caption1", UiTextGroup::Caption, "Caption1", "Caption"},
    {"CheckBox1", UiTextGroup::Caption, "CheckBox1", "全自动解码"},
    {"CheckBox2", UiTextGroup::Caption, "CheckBox2", "全自动解码"},
    {"CheckBox3", UiTextGroup::Caption, "CheckBox3", "低位在前"},
    {"CheckBox4", UiTextGroup::Caption, "CheckBox4", "忽略错误位"},
    {"CheckBox5", UiTextGroup::Caption, "CheckBox5", "声音提示"},
    {"MyCheckBox1", UiTextGroup::Caption, "MyCheckBox1", "编码分析"},
    {"CheckBox6", UiTextGroup::Caption, "CheckBox6", "全自动解码"},
    {"FlatSpeedButton1", UiTextGroup::Caption, "FlatSpeedButton1", "更新采样器设置"},
    {"FlatSpeedButton10", UiTextGroup::Caption, "FlatSpeedButton10", "全部删除"},
    {"FlatSpeedButton2", UiTextGroup::Caption, "FlatSpeedButton2", "自测"},
    {"FlatSpeedButton3", UiTextGroup::Caption, "FlatSpeedButton3", "添加"},
    {"FlatSpeedButton4", UiTextGroup::Caption, "FlatSpeedButton4", "删除"},
    {"FlatSpeedButton5", UiTextGroup::Caption, "FlatSpeedButton5", "全打钩"},
    {"FlatSpeedButton6", UiTextGroup::Caption, "FlatSpeedButton6", "全取消"},
    {"FlatSpeedButton7", UiTextGroup::Caption, "FlatSpeedButton7", "全部删除"},
    {"FlatSpeedButton8", UiTextGroup::Caption, "FlatSpeedButton8", "编辑"},
    {"FlatSpeedButton9", UiTextGroup::Caption, "FlatSpeedButton9", "删除"},
    {"gbBoardMode", UiTextGroup::Caption, "gbBoardMode", "采样器工作模式"},
    {"GroupBox1", UiTextGroup::Caption, "GroupBox1", "标准解码方案（彩电、VCD、DVD、卫星接收机、选台器、有线电视等）"},
    {"GroupBox2", UiTextGroup::Caption, "GroupBox2", "自定义解码方案"},
    {"GroupBox3", UiTextGroup::Caption, "GroupBox3", "示波窗口"},
    {"GroupBox4", UiTextGroup::Caption, "GroupBox4", "空调遥控器解码方案"},
    {"Invert", UiTextGroup::Caption, "Invert", "波形翻转显示    "},
    {"Label1", UiTextGroup::Caption, "Label1", "/"},
    {"Label10", UiTextGroup::Caption, "Label10", "背景颜色:"},
    {"Label11", UiTextGroup::Caption, "Label11", "网格颜色:"},
    {"Label12", UiTextGroup::Caption, "Label12", "字体颜色:"},
    {"Label13", UiTextGroup::Caption, "Label13", "波形颜色:"},
    {"Label14", UiTextGroup::Caption, "Label14", "标尺颜色:"},
    {"Label15", UiTextGroup::Caption, "Label15", "平均处理误差："},
    {"Label16", UiTextGroup::Caption, "Label16", "标准解码误差："},
    {"Label17", UiTextGroup::Caption, "Label17", "AB线颜色:"},
    {"Label18", UiTextGroup::Caption, "Label18", "低电平us"},
    {"Label19", UiTextGroup::Caption, "Label19", "高电平us"},
    {"Label2", UiTextGroup::Caption, "Label2", "系数:"},
    {"Label20", UiTextGroup::Caption, "Label20", "正负误差us"},
    {"Label21", UiTextGroup::Caption, "Label21", "引导脉冲："},
    {"Label22", UiTextGroup::Caption, "Label22", "逻 辑 0："},
    {"Label23", UiTextGroup::Caption, "Label23", "逻 辑 1："},
    {"Label24", UiTextGroup::Caption, "Label24", "方案名称："},
    {"Label25", UiTextGroup::Caption, "Label25", "方案名称："},
    {"Label26", UiTextGroup::Caption, "Label26", "划分方式："},
    {"Label3", UiTextGroup::Caption, "Label3", "结果:"},
    {"Label32", UiTextGroup::Caption, "Label32", "ms"},
    {"Label33", UiTextGroup::Caption, "Label33", "us"},
    {"Label34", UiTextGroup::Caption, "Label34", "us"},
    {"Label35", UiTextGroup::Caption, "Label35", "关键字色:"},
    {"Label36", UiTextGroup::Caption, "Label36", "提示框色:"},
    {"Label37", UiTextGroup::Caption, "Label37", "名称:"},
    {"Label38", UiTextGroup::Caption, "Label38", "系数:"},
    {"Label39", UiTextGroup::Caption, "Label39", "结果:"},
    {"Label4", UiTextGroup::Caption, "Label4", "名称:"},
    {"Label5", UiTextGroup::Caption, "Label5", "名称:"},
    {"Label6", UiTextGroup::Caption, "Label6", "系数:"},
    {"Label7", UiTextGroup::Caption, "Label7", "结果:"},
    {"Label8", UiTextGroup::Caption, "Label8", "端口："},
    {"Label9", UiTextGroup::Caption, "Label9", "切 断  时 间："},
    {"N1", UiTextGroup::Caption, "N1", "使用帮助(&H)"},
    {"N10", UiTextGroup::Caption, "N10", "历史记录"},
    {"N11", UiTextGroup::Caption, "N11", "-"},
    {"N12", UiTextGroup::Caption, "N12", "添加到收藏夹(&A)"},
    {"N13", UiTextGroup::Caption, "N13", "显示平均值"},
    {"N14", UiTextGroup::Caption, "N14", "打开到通道&1"},
    {"N15", UiTextGroup::Caption, "N15", "打开到通道&2"},
    {"N16", UiTextGroup::Caption, "N16", "打开到通道&3"},
    {"N17", UiTextGroup::Caption, "N17", "打开到通道&4"},
    {"N18", UiTextGroup::Caption, "N18", "保存通道&1"},
    {"N19", UiTextGroup::Caption, "N19", "-"},
    {"N20", UiTextGroup::Caption, "N20", "访问作者的网站"},
    {"N21", UiTextGroup::Caption, "N21", "保存通道&2"},
    {"N22", UiTextGroup::Caption, "N22", "技术支持"},
    {"N23", UiTextGroup::Caption, "N23", "关于Velmora(&A)"},
    {"N24", UiTextGroup::Caption, "N24", "刷新(&R)"},
    {"N25", UiTextGroup::Caption, "N25", "-"},
    {"N26", UiTextGroup::Caption, "N26", "全部清除"},
    {"N3", UiTextGroup::Caption, "N3", "-"},
    {"N31", UiTextGroup::Caption, "N31", "保存通道&3"},
    {"N4", UiTextGroup::Caption, "N4", "-"},
    {"N41", UiTextGroup::Caption, "N41", "保存通道&4"},
    {"N5", UiTextGroup::Caption, "N5", "无效"},
    {"N6", UiTextGroup::Caption, "N6", "采样器"},
    {"N7", UiTextGroup::Caption, "N7", "文件(&F)"},
    {"N8", UiTextGroup::Caption, "N8", "收藏夹(&L)"},
    {"N9", UiTextGroup::Caption, "N9", "滚动(&R)"},
    {"TabSheet1", UiTextGroup::Caption, "TabSheet1", "标准解码方案"},
    {"TabSheet10", UiTextGroup::Caption, "TabSheet10", "最新消息"},
    {"TabSheet2", UiTextGroup::Caption, "TabSheet2", "系统设置"},
    {"TabSheet3", UiTextGroup::Caption, "TabSheet3", "自定义解码设置"},
    {"TabSheet5", UiTextGroup::Caption, "TabSheet5", "历史记录"},
    {"TabSheet6", UiTextGroup::Caption, "TabSheet6", "文件"},
    {"TabSheet7", UiTextGroup::Caption, "TabSheet7", "收藏夹"},
    {"TabSheet8", UiTextGroup::Caption, "TabSheet8", "自定义解码方案"},
    {"TabSheet9", UiTextGroup::Caption, "TabSheet9", "空调解码方案"},
    {"resBtnMaxHint", UiTextGroup::CaptionBarHint, "btnMax", "居中"},
    {"resBtnMinHint", UiTextGroup::CaptionBarHint, "btnMin", "最小化"},
    {"resBtnCloseHint", UiTextGroup::CaptionBarHint, "btnClose", "关闭"},
    {"sError", UiTextGroup::Message, "", "错误"},
    {"sCanNotOpenThePort", UiTextGroup::Message, "", "不能打开串行口："},
    {"sMode", UiTextGroup::Message, "", "模式："},
    {"sFormat", UiTextGroup::Message, "", "格式："},
    {"sCustomCode", UiTextGroup::Message, "", "客户码："},
    {"sKeyData", UiTextGroup::Message, "", "键码："},
    {"sOriginalResult", UiTextGroup::Message, "", "原始结果："},
    {"sCarrier", UiTextGroup::Message, "", "载波: "},
    {"sChannel", UiTextGroup::Message, "", "通道"},
    {"sHighLevel", UiTextGroup::Message, "", "高电平: "},
    {"sLowLevel", UiTextGroup::Message, "", "低电平: "},
    {"sLevelNum", UiTextGroup::Message, "", "电平数量:"},
    {"sMode0", UiTextGroup::Message, "", "禁止"},
    {"sMode1", UiTextGroup::Message, "", "采样器"},
    {"sMode2", UiTextGroup::Message, "", "历史"},
    {"sMode3", UiTextGroup::Message, "", "文件"},
    {"sMode4", UiTextGroup::Message, "", "收藏夹"},
    {"sMode5", UiTextGroup::Message, "", "滚动"},
    {"sMyRadioBox1", UiTextGroup::RadioCaption, "MyRadioBox1", "38K远距离方式"},
    {"sMyRadioBox2", UiTextGroup::RadioCaption, "MyRadioBox2", "非38K近距离方式"},
    {"sMyRadioBox3", UiTextGroup::RadioCaption, "MyRadioBox3", "无载波接收方式"},
    {"sMyRadioBox4", UiTextGroup::RadioCaption, "MyRadioBox4", "载波测试"},
    {"ToolButton11Hint", UiTextGroup::ToolBarHint, "ToolButton11", "打开"},
    {"ToolButton2Hint", UiTextGroup::ToolBarHint, "ToolButton2", "存盘"},
    {"ToolButton3Hint", UiTextGroup::ToolBarHint, "ToolButton3", "放大"},
    {"ToolButton4Hint", UiTextGroup::ToolBarHint, "ToolButton4", "缩小"},
    {"ToolButton5Hint", UiTextGroup::ToolBarHint, "ToolButton5", "原始大小"},
    {"cmbZoomHint", UiTextGroup::ToolBarHint, "cmbZoom", "放大倍数"},
    {"tbNormalHint", UiTextGroup::ToolBarHint, "tbNormal", "普通"},
    {"tbTestHint", UiTextGroup::ToolBarHint, "tbTest", "测量"},
    {"ToolButton7Hint", UiTextGroup::ToolBarHint, "ToolButton7", "大字符显示"},
    {"ToolButton12Hint", UiTextGroup::ToolBarHint, "ToolButton12", "帮助"},
    {"ToolButton6Hint", UiTextGroup::ToolBarHint, "ToolButton6", "关于"},
    {"ToolButton10Hint", UiTextGroup::ToolBarHint, "ToolButton10", "开关"},
    {"sCanNotReceiveCaptures", UiTextGroup::BusNotice, "", "不能接收其他程序发来的波形："},
    {"sBusAnotherInstance", UiTextGroup::BusNotice, "", "另一个程序已在 %1 上接收消息"},
    {"sBusCannotCreateFolder", UiTextGroup::BusNotice, "", "不能创建消息总线文件夹 %1"},
    {"sBusNoFolder", UiTextGroup::BusNotice, "", "消息总线文件夹 %1 不存在"},
    {"sBusNotAFolder", UiTextGroup::BusNotice, "", "消息总线文件夹 %1 不是文件夹（是链接或文件）"},
    {"sBusCannotOpenFolder", UiTextGroup::BusNotice, "", "不能打开消息总线文件夹 %1"},
    {"sBusCannotExamineFolder", UiTextGroup::BusNotice, "", "不能查看消息总线文件夹 %1 的属性"},
    {"sBusFolderOfAnotherUser", UiTextGroup::BusNotice, "", "消息总线文件夹 %1 属于另一个用户（用户号 %2）"},
    {"sBusFolderOpenToOthers", UiTextGroup::BusNotice, "", "消息总线文件夹 %1 对其他用户开放（权限 %2）"},
    {"sBusFolderMode", UiTextGroup::BusNotice, "", "消息总线文件夹 %1 的权限是 %2，不是 0700"},
    {"sBusBadTitle", UiTextGroup::BusNotice, "", "“%1”不能用作消息总线的名称"},
    {"sBusPathTooLong", UiTextGroup::BusNotice, "", "消息总线路径 %1 太长"},
    {"sBusCannotExamineSocket", UiTextGroup::BusNotice, "", "不能查看套接字 %1"},
    {"sBusNotASocket", UiTextGroup::BusNotice, "", "%1 不是套接字"},
    {"sBusSocketOfAnotherUser", UiTextGroup::BusNotice, "", "套接字 %1 属于另一个用户（用户号 %2）"},
    {"sBusWindowOfAnotherUser", UiTextGroup::BusNotice, "", "%1 上的程序以另一个用户（用户号 %2）运行"},
    {"sBusCannotMakeSocket", UiTextGroup::BusNotice, "", "不能创建套接字"},
    {"sBusCannotConnect", UiTextGroup::BusNotice, "", "不能连接到 %1"},
    {"sBusCannotRemoveStale", UiTextGroup::BusNotice, "", "不能删除旧的套接字 %1"},
    {"sBusCannotBind", UiTextGroup::BusNotice, "", "不能在 %1 建立套接字"},
    {"sBusCannotListen", UiTextGroup::BusNotice, "", "不能在 %1 上监听"},
}};

namespace {

// The maker lines of the two Chinese banners are ours to choose.
constexpr std::string_view kChineseBanner = "Velmora 红外遥控器分析仪";
// The traditional-script banner has to encode in Big5, while the simplified one above has to
// encode in GBK. Both start with the same eight bytes: the name and a space.
constexpr std::string_view kTraditionalChineseBanner = "Velmora 紅外遙控器分析儀";
// The English banner is the name and version line in plain ASCII, so it encodes in either code
// page.
constexpr std::string_view kEnglishBanner = "Velmora, Version: 5.0";

}  // namespace

// A linear search that compares keys exactly, letter case included. The first matching position is
// returned, so if a key were duplicated, its later entries could never be found.
std::optional<UiText> FindUiText(std::string_view key)
{
    for (size_t i = 0; i < kUiTextTable.size(); ++i) {
        // The position converts directly because UiText values are table positions; for the first
        // entry, JPG1, the result is UiText value 0.
        if (kUiTextTable[i].key == key) return static_cast<UiText>(i);
    }
    // Names that are not keys, such as the sBanner field or a key in different letter case, give
    // nullopt.
    return std::nullopt;
}

// Returns a view of a namespace-scope constant, so the result stays valid for the whole program.
std::string_view BannerText(Banner banner)
{
    switch (banner) {
    case Banner::Chinese: return kChineseBanner;
    case Banner::TraditionalChinese: return kTraditionalChineseBanner;
    case Banner::English: return kEnglishBanner;
    }
    // Reached only for a Banner value outside the three named ones; it falls back to the
    // simplified Chinese banner.
    return kChineseBanner;
}

// Every text starts as its built-in value. Later assignments through operator[] change only this
// object's copy, because the table itself is const.
UiTexts::UiTexts()
{
    // Each view from the table is copied into an owned std::string, so the texts can be reassigned
    // independently of the constant table.
    for (size_t i = 0; i < kUiTextCount; ++i) texts[i] = std::string(kUiTextTable[i].builtIn);
}

// Returns a view into this object's own text, so it follows edits such as setting sMode5 to a new
// string. The view must not outlive the object, and it may dangle once that same text is
// reassigned.
std::string_view UiTexts::ModeName(int32_t mode) const
{
    // Only modes 0 to 5 have names; -1 or 6 give an empty view.
    if (mode < 0 || mode > 5) return {};
    // Relies on sMode0 to sMode5 sitting next to each other in the table: mode 5 is sMode0 plus 5,
    // which is sMode5.
    return (*this)[static_cast<UiText>(static_cast<size_t>(UiText::sMode0) + static_cast<size_t>(mode))];
}

}  // namespace velmora
