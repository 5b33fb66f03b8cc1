// The switchable texts of the analyzer's main window: the captions of its
// controls and menu items, the hints that follow the language, the board-mode
// radio captions and the message and label texts, with the font, the help file
// and the caption-bar banner. Each starts with its built-in Simplified Chinese
// value; only the language loader changes them, and every reader takes the
// current value each time it draws or shows a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One enumerator per text, named after its key in language.ini, in the order
// the language file is read (keys 3 to 136 of that file; 1, 2 and 137 are the
// font name, font size and help file; the message bus's texts follow them).
enum class UiText : uint8_t {
    JPG1,
    BMP1,
    C1,
    Caption1,
    CheckBox1,
    CheckBox2,
    CheckBox3,
    CheckBox4,
    CheckBox5,
    MyCheckBox1,
    CheckBox6,
    FlatSpeedButton1,
    FlatSpeedButton10,
    FlatSpeedButton2,
    FlatSpeedButton3,
    FlatSpeedButton4,
    FlatSpeedButton5,
    FlatSpeedButton6,
    FlatSpeedButton7,
    FlatSpeedButton8,
    FlatSpeedButton9,
    gbBoardMode,
    GroupBox1,
    GroupBox2,
    GroupBox3,
    GroupBox4,
    Invert,
    Label1,
    Label10,
    Label11,
    Label12,
    Label13,
    Label14,
    Label15,
    Label16,
    Label17,
    Label18,
    Label19,
    Label2,
    Label20,
    Label21,
    Label22,
    Label23,
    Label24,
    Label25,
    Label26,
    Label3,
    Label32,
    Label33,
    Label34,
    Label35,
    Label36,
    Label37,
    Label38,
    Label39,
    Label4,
    Label5,
    Label6,
    Label7,
    Label8,
    Label9,
    N1,
    N10,
    N11,
    N12,
    N13,
    N14,
    N15,
    N16,
    N17,
    N18,
    N19,
    N20,
    N21,
    N22,
    N23,
    N24,
    N25,
    N26,
    N3,
    N31,
    N4,
    N41,
    N5,
    N6,
    N7,
    N8,
    N9,
    TabSheet1,
    TabSheet10,
    TabSheet2,
    TabSheet3,
    TabSheet5,
    TabSheet6,
    TabSheet7,
    TabSheet8,
    TabSheet9,
    resBtnMaxHint,
    resBtnMinHint,
    resBtnCloseHint,
    sError,
    sCanNotOpenThePort,
    sMode,
    sFormat,
    sCustomCode,
    sKeyData,
    sOriginalResult,
    sCarrier,
    sChannel,
    sHighLevel,
    sLowLevel,
    sLevelNum,
    sMode0,
    sMode1,
    sMode2,
    sMode3,
    sMode4,
    sMode5,
    sMyRadioBox1,
    sMyRadioBox2,
    sMyRadioBox3,
    sMyRadioBox4,
    ToolButton11Hint,
    ToolButton2Hint,
    ToolButton3Hint,
    ToolButton4Hint,
    ToolButton5Hint,
    cmbZoomHint,
    tbNormalHint,
    tbTestHint,
    ToolButton7Hint,
    ToolButton12Hint,
    ToolButton6Hint,
    ToolButton10Hint,
    sCanNotReceiveCaptures,
    sBusAnotherInstance,
    sBusCannotCreateFolder,
    sBusNoFolder,
    sBusNotAFolder,
    sBusCannotOpenFolder,
    sBusCannotExamineFolder,
    sBusFolderOfAnotherUser,
    sBusFolderOpenToOthers,
    sBusFolderMode,
    sBusBadTitle,
    sBusPathTooLong,
    sBusCannotExamineSocket,
    sBusNotASocket,
    sBusSocketOfAnotherUser,
    sBusWindowOfAnotherUser,
    sBusCannotMakeSocket,
    sBusCannotConnect,
    sBusCannotRemoveStale,
    sBusCannotBind,
    sBusCannotListen,
};

inline constexpr size_t kUiTextCount = 155;
// The texts from here on are not in the Windows version's file: the notice of
// a window that cannot take its name on the message bus. The language file
// lists them after HelpFile.
inline constexpr UiText kFirstBusNoticeText = UiText::sCanNotReceiveCaptures;

enum class UiTextGroup {
    Caption,         // caption of the control or menu item `control`
    CaptionBarHint,  // hint of a caption-bar button; falls back to its built-in text
    Message,         // message and label texts read by the other parts
    RadioCaption,    // caption of a board-mode radio box; falls back to its built-in text
    ToolBarHint,     // hint of a tool-bar control
    BusNotice,       // the message bus's notice at start; its reasons fill %1 and %2 in
};

struct UiTextEntry {
    std::string_view key;      // the key in language.ini
    UiTextGroup group;
    std::string_view control;  // the control whose caption or hint it sets; empty for messages
    std::string_view builtIn;  // UTF-8
};

// Every text in reading order; kUiTextTable[i] describes UiText(i).
extern const std::array<UiTextEntry, kUiTextCount> kUiTextTable;

inline const UiTextEntry& UiTextInfo(UiText id)
{
    return kUiTextTable[static_cast<size_t>(id)];
}

// The text of that key (exact spelling), nullopt for another key.
std::optional<UiText> FindUiText(std::string_view key);

inline constexpr std::string_view kBuiltInFontName = "隶书";
inline constexpr int32_t kBuiltInFontSize = 9;

// The three fixed caption-bar banners; the language chooses one, the file never
// provides them.
enum class Banner : uint8_t { Chinese, TraditionalChinese, English };
std::string_view BannerText(Banner banner);
// The one of a text's three wordings that `language` reads.
constexpr std::string_view InLanguage(Banner language, std::string_view chinese, std::string_view traditional,
                                      std::string_view english)
{
    return language == Banner::TraditionalChinese ? traditional : language == Banner::English ? english : chinese;
}

// The analyzer's set of texts, a value: a default-constructed one holds the
// built-in values.
struct UiTexts {
    UiTexts();

    const std::string& operator[](UiText id) const { return texts[static_cast<size_t>(id)]; }
    std::string& operator[](UiText id) { return texts[static_cast<size_t>(id)]; }

    // The name of lane mode `mode` (sMode0 to sMode5); empty for a mode outside 0 to 5.
    std::string_view ModeName(int32_t mode) const;

    std::string_view BannerText() const { return velmora::BannerText(sBanner); }

    std::array<std::string, kUiTextCount> texts;
    // An empty FontName means "leave the fonts' names as they are".
    std::string FontName{kBuiltInFontName};
    int32_t FontSize = kBuiltInFontSize;
    std::string HelpFile;
    Banner sBanner = Banner::Chinese;
};

}  // namespace velmora
