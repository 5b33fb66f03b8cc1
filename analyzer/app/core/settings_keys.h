// The keys of ir.ini as data: one table, in the order in which they are read
// and written, with the value a missing key reads as and the value a failed
// load puts in its place. Also the 16 colours the colour combos offer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kSettingsFileName = "ir.ini";

enum class SettingKind { Integer, Boolean, String };

struct SettingLiteral {
    int32_t number = 0;     // integers; booleans as 0 or 1
    std::string_view text;  // strings
};

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    SettingLiteral byDefault;                // a missing key, or one that holds no number
    std::optional<SettingLiteral> fallback;  // after a failed load; none: left as read
};

// The rows in file order; SettingId names them.
enum class SettingId : uint8_t {
    cmbLahguage, CheckBox1, CheckBox2, CheckBox5, MyCheckBox1, CheckBox6, Edit4, Edit2, Edit7, Edit8,
    UserDefDecode, StdDecode, AirDecode, BoardMode, Port,
    BGColor, GridColor, WaveColor, FontColor, RulerColor, ABColor, KeywordColor, HintColor,
    SepTime,
    Mode1, Average1, Mode2, Average2, Mode3, Average3, Mode4, Average4,
    Invert,
};
inline constexpr size_t kSettingCount = 33;

extern const std::array<SettingKey, kSettingCount> kSettingKeys;

inline const SettingKey& SettingInfo(SettingId id)
{
    return kSettingKeys[static_cast<size_t>(id)];
}

// The colours of every colour combo, in item order (TColor: red in the low byte).
struct BasicColor {
    uint32_t color;
    std::string_view name;
};
extern const std::array<BasicColor, 16> kBasicColors;

}  // namespace velmora
