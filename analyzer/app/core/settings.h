// Loading and saving ir.ini over the values of the controls and lanes it
// restores. The window copies SettingsValues into its controls after a load
// (then runs SetBoardMode, sets the hint colour and runs Edit6Change once) and
// collects them before a save; the order and the fallback rule live here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "analyzer/app/core/settings_keys.h"
#include "platform/files/ini_file.h"

namespace velmora {

// One field per row of kSettingKeys, named after the control or lane property
// it holds; its ir.ini key is that name unless the comment gives another.
// Default-constructed: the defaults column. Combo indices are stored as read
// (−1 when nothing is selected); a combo given an index outside its items is
// left without a selection by the window.
struct SettingsValues {
    int32_t cmbLanguage = 0;          // language index (ir.ini cmbLahguage)
    bool CheckBox1 = true;            // standard formats: try each in turn (off: the chosen one)
    bool CheckBox2 = true;            // user formats: try each marked one (off: the chosen one)
    bool CheckBox5 = true;            // speak the result
    bool MyCheckBox1 = true;          // code analysis in the waveform lanes
    bool CheckBox6 = true;            // air-conditioner "auto decode": kept, not read by the decoding
    std::string Edit4 = "1.0";        // user formats: timing coefficient
    std::string Edit2 = "1.0";        // standard formats: timing coefficient
    std::string Edit7 = "200";        // averaging tolerance, us
    std::string Edit8 = "200";        // standard decoding tolerance, us (shown, fixed)
    int32_t cmbUserDefDecode = 0;     // the chosen user format (ir.ini UserDefDecode)
    int32_t StdDecodeCmb = 0;         // the chosen standard format (ir.ini StdDecode)
    int32_t AirDecodeCmb = 0;         // the chosen air-conditioner format (ir.ini AirDecode)
    int32_t BoardMode = 2;            // the board's receiving mode: Tag of the gbBoardMode radio
    int32_t cmbPort = 0;              // serial port, 0 is COM1 (ir.ini Port)
    int32_t cmbBGColor = 15;          // colour indices into kBasicColors, one per
    int32_t cmbGridColor = 1;         // part of the waveform (ir.ini [Color], the
    int32_t cmbWaveColor = 9;         // key without "cmb")
    int32_t cmbFontColor = 0;
    int32_t cmbRulerColor = 1;
    int32_t cmbABColor = 1;
    int32_t cmbKeywordColor = 0;
    int32_t cmbHintColor = 11;
    std::string Edit6 = "32";         // separation time, ms, sent to the board (ir.ini SepTime)
    std::array<int32_t, 4> SourceMode{1, 1, 1, 1};         // each lane's mode ([Mode] ch1..ch4)
    std::array<bool, 4> ShowAverage{false, false, false, false};  // each lane's averaging ([Average] ch1..ch4)
    bool Invert = false;              // the lanes drawn with high and low swapped

    bool operator==(const SettingsValues&) const = default;
};

struct SettingsLoad {
    SettingsValues values;
    // A stored value could not be applied (a HintColor outside 0 to 15, a
    // negative BoardMode): every row with a fallback holds it; the others keep
    // what was read before the failure.
    bool fellBack = false;
    // How the file itself loaded; for Unreadable, `fileError` says why
    // ("Permission denied", without the path).
    IniFile::LoadResult file = IniFile::LoadResult::Loaded;
    std::string fileError;
    FileProblem fileProblem;  // the same in parts
};

// Reads every key in table order over `current` (the controls' state before the
// load). Missing keys and values that are no number read as their default.
SettingsLoad LoadSettings(const IniFile& file, const SettingsValues& current = {});

// Writes every key in table order: integers in decimal, booleans as 1 or 0,
// strings as they stand. On failure (a text the code page cannot hold, or with
// a line break) nothing of the remaining keys is written and the error says why.
bool SaveSettings(IniFile& file, const SettingsValues& values, std::string* error = nullptr);

// The same over the file (kSettingsFileName in the program folder).
// A missing or unreadable file loads as defaults. Saving keeps the file's other
// lines, and refuses to replace a file that exists but cannot be read.
SettingsLoad LoadSettingsFile(const FileAt& file, const SettingsValues& current = {});
// `problem`, when given, is set where the file was the cause (not a value it
// cannot hold) and left as it is otherwise.
bool SaveSettingsFile(const FileAt& file, const SettingsValues& values, std::string* error = nullptr,
                      FileProblem* problem = nullptr);

}  // namespace velmora
