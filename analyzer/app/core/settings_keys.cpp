/*
 * Defines the ir.ini key table and the colour list the header declares. Each row gives section,
 * key, kind, the value a missing or non-numeric key reads as, and the value a failed load puts in
 * its place. SettingInfo indexes rows by SettingId, so the rows must stay in the enum's order,
 * which is also the order keys are read and written.
 */
#include "analyzer/app/core/settings_keys.h"

namespace velmora {

namespace {

// An integer or boolean literal; booleans use 1 and 0, and the text stays empty.
constexpr SettingLiteral N(int32_t v)
{
    return {v, {}};
}
// A string literal; its number is unused and held at 0.
constexpr SettingLiteral T(std::string_view v)
{
    return {0, v};
}

constexpr auto I = SettingKind::Integer;
constexpr auto B = SettingKind::Boolean;
constexpr auto S = SettingKind::String;
// No fallback: a failed load leaves the row as it was read, as for the language index, CheckBox5
// and MyCheckBox1.
constexpr std::optional<SettingLiteral> kLeftAsRead;

}  // namespace

// The key of the language index is spelt cmbLahguage in every file ever written.
const std::array<SettingKey, kSettingCount> kSettingKeys = {{
    {"System", "cmbLahguage", I, N(0), kLeftAsRead},
    {"System", "CheckBox1", B, N(1), N(1)},
    {"System", "CheckBox2", B, N(1), N(1)},
    {"System", "CheckBox5", B, N(1), kLeftAsRead},
    {"System", "MyCheckBox1", B, N(1), kLeftAsRead},
    {"System", "CheckBox6", B, N(1), N(1)},
    {"System", "Edit4", S, T("1.0"), T("1.0")},
    {"System", "Edit2", S, T("1.0"), T("1.0")},
    {"System", "Edit7", S, T("200"), T("200")},
    {"System", "Edit8", S, T("200"), T("200")},
    {"System", "UserDefDecode", I, N(0), N(0)},
    {"System", "StdDecode", I, N(0), N(0)},
    {"System", "AirDecode", I, N(0), N(0)},
    {"System", "BoardMode", I, N(2), N(0)},  // the fallback mode is 0, not the default 2
    {"System", "Port", I, N(0), N(0)},
    {"Color", "BGColor", I, N(15), N(15)},
    {"Color", "GridColor", I, N(1), N(1)},
    {"Color", "WaveColor", I, N(9), N(9)},
    {"Color", "FontColor", I, N(0), N(0)},
    {"Color", "RulerColor", I, N(1), N(1)},
    {"Color", "ABColor", I, N(1), N(1)},
    {"Color", "KeywordColor", I, N(0), N(0)},
    {"Color", "HintColor", I, N(11), N(11)},
    {"System", "SepTime", S, T("32"), T("32")},
    {"Mode", "ch1", I, N(1), N(1)},
    {"Average", "ch1", B, N(0), N(0)},
    {"Mode", "ch2", I, N(1), N(1)},
    {"Average", "ch2", B, N(0), N(0)},
    {"Mode", "ch3", I, N(1), N(1)},
    {"Average", "ch3", B, N(0), N(0)},
    {"Mode", "ch4", I, N(1), N(1)},
    {"Average", "ch4", B, N(0), N(0)},
    {"System", "Invert", B, N(0), N(0)},
}};

// Item order of every colour combo; with red in the low byte, clRed is 0x0000FF and clBlue
// 0xFF0000, and index 15, the default background, is clWhite.
const std::array<BasicColor, 16> kBasicColors = {{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
}};

}  // namespace velmora
