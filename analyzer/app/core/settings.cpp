/*
 * Loads and saves the settings values through an IniFile, row by row over kSettingKeys, with each
 * row index cast to a SettingId. FieldOf maps each id to its member as a variant pointer, and the
 * alternative it holds selects the typed read or write. LoadSettings starts from the current
 * values and stops at the first read value that a later step could not apply. It then overwrites
 * every row that has a fallback. The file wrappers load the ini file before reading from it or
 * writing into it.
 */
#include "analyzer/app/core/settings.h"

#include <variant>

namespace velmora {

namespace {

using Field = std::variant<int32_t*, bool*, std::string*>;

Field FieldOf(SettingsValues& v, SettingId id)
{
    switch (id) {
    case SettingId::cmbLahguage: return &v.cmbLanguage;
    case SettingId::CheckBox1: return &v.CheckBox1;
    case SettingId::CheckBox2: return &v.CheckBox2;
    case SettingId::CheckBox5: return &v.CheckBox5;
    case SettingId::MyCheckBox1: return &v.MyCheckBox1;
    case SettingId::CheckBox6: return &v.CheckBox6;
    case SettingId::Edit4: return &v.Edit4;
    case SettingId::Edit2: return &v.Edit2;
    case SettingId::Edit7: return &v.Edit7;
    case SettingId::Edit8: return &v.Edit8;
    case SettingId::UserDefDecode: return &v.cmbUserDefDecode;
    case SettingId::StdDecode: return &v.StdDecodeCmb;
    case SettingId::AirDecode: return &v.AirDecodeCmb;
    case SettingId::BoardMode: return &v.BoardMode;
    case SettingId::Port: return &v.cmbPort;
    case SettingId::BGColor: return &v.cmbBGColor;
    case SettingId::GridColor: return &v.cmbGridColor;
    case SettingId::WaveColor: return &v.cmbWaveColor;
    case SettingId::FontColor: return &v.cmbFontColor;
    case SettingId::RulerColor: return &v.cmbRulerColor;
    case SettingId::ABColor: return &v.cmbABColor;
    case SettingId::KeywordColor: return &v.cmbKeywordColor;
    case SettingId::HintColor: return &v.cmbHintColor;
    case SettingId::SepTime: return &v.Edit6;
    case SettingId::Mode1: return &v.SourceMode[0];
    case SettingId::Average1: return &v.ShowAverage[0];
    case SettingId::Mode2: return &v.SourceMode[1];
    case SettingId::Average2: return &v.ShowAverage[1];
    case SettingId::Mode3: return &v.SourceMode[2];
    case SettingId::Average3: return &v.ShowAverage[2];
    case SettingId::Mode4: return &v.SourceMode[3];
    case SettingId::Average4: return &v.ShowAverage[3];
    case SettingId::Invert: return &v.Invert;
    }
    // Reached only for a value outside the listed enumerators, which then points at Invert.
    return &v.Invert;
}

void Assign(const Field& field, const SettingLiteral& value)
{
    // The literal's number serves integers and booleans (any non-zero is true); its text serves
    // strings.
    if (auto* i = std::get_if<int32_t*>(&field)) **i = value.number;
    if (auto* b = std::get_if<bool*>(&field)) **b = value.number != 0;
    if (auto* s = std::get_if<std::string*>(&field)) **s = std::string(value.text);
}

// The steps that follow a read and can fail: SetBoardMode has no radio box for
// a negative mode, and a hint colour index outside the combo has no colour.
bool Applies(SettingId id, const SettingsValues& v)
{
    if (id == SettingId::BoardMode) return v.BoardMode >= 0;
    // Valid indices are 0 to size - 1; an index equal to the colour count is already refused.
    if (id == SettingId::HintColor) return v.cmbHintColor >= 0 && v.cmbHintColor < int32_t{kBasicColors.size()};
    return true;
}

}  // namespace

SettingsLoad LoadSettings(const IniFile& file, const SettingsValues& current)
{
    // Rows not read before a stop keep these current values.
    SettingsLoad load{current, false};
    for (size_t row = 0; row < kSettingCount; ++row) {
        const SettingKey& k = kSettingKeys[row];
        // The row order of kSettingKeys must follow SettingId, because each row index is cast to
        // its id.
        const auto id = static_cast<SettingId>(row);
        const Field field = FieldOf(load.values, id);
        switch (k.kind) {
        case SettingKind::Integer:
            *std::get<int32_t*>(field) = file.ReadInteger(k.section, k.key, k.byDefault.number);
            break;
        case SettingKind::Boolean:
            *std::get<bool*>(field) = file.ReadBool(k.section, k.key, k.byDefault.number != 0);
            break;
        case SettingKind::String:
            *std::get<std::string*>(field) = file.ReadString(k.section, k.key, k.byDefault.text);
            break;
        }
        // The check follows each read, so the failing value is already stored, and the rows after
        // it are not read.
        if (!Applies(id, load.values)) {
            load.fellBack = true;
            break;
        }
    }
    if (load.fellBack) {
        for (size_t row = 0; row < kSettingCount; ++row) {
            const SettingKey& k = kSettingKeys[row];
            // Rows without a fallback keep what they hold now: the file's value if they were
            // reached, otherwise the current one.
            if (k.fallback) Assign(FieldOf(load.values, static_cast<SettingId>(row)), *k.fallback);
        }
    }
    return load;
}

bool SaveSettings(IniFile& file, const SettingsValues& values, std::string* error)
{
    // A copy, because FieldOf needs a mutable reference even though saving only reads through it.
    SettingsValues v = values;
    for (size_t row = 0; row < kSettingCount; ++row) {
        const SettingKey& k = kSettingKeys[row];
        const Field field = FieldOf(v, static_cast<SettingId>(row));
        bool ok = false;
        if (auto* i = std::get_if<int32_t*>(&field)) ok = file.WriteInteger(k.section, k.key, **i, error);
        if (auto* b = std::get_if<bool*>(&field)) ok = file.WriteBool(k.section, k.key, **b, error);
        if (auto* s = std::get_if<std::string*>(&field)) ok = file.WriteString(k.section, k.key, **s, error);
        // Stops at the first failed write; the keys before it are already set in the IniFile, and
        // SaveSettingsFile then never calls Save.
        if (!ok) return false;
    }
    return true;
}

SettingsLoad LoadSettingsFile(const FileAt& from, const SettingsValues& current)
{
    IniFile file;
    std::string error;
    FileProblem problem;
    const std::string& path = from.Shown();
    const IniFile::LoadResult result = file.Load(from, &error, &problem);
    // The values are read whatever Load returned.
    SettingsLoad load = LoadSettings(file, current);
    load.file = result;
    // The reason alone: the caller names the file itself.
    if (result == IniFile::LoadResult::Unreadable) {
        // A leading "path: " is cut: with path a.ini the error "a.ini: denied" becomes "denied".
        // Any other error is kept whole.
        load.fileError = error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
        load.fileProblem = problem;
    }
    return load;
}

bool SaveSettingsFile(const FileAt& to, const SettingsValues& values, std::string* error,
                      FileProblem* problem)
{
    IniFile file;
    // An Unreadable result stops the save before any key is set.
    if (file.Load(to, error, problem) == IniFile::LoadResult::Unreadable) return false;
    // The file is saved only if every key was written.
    return SaveSettings(file, values, error) && file.Save(to, error, problem);
}

}  // namespace velmora
