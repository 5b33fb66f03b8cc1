// The eight colour lists of the settings page ("示波窗口"): every item is one
// of the sixteen basic colours and shows as a swatch without text. The first
// seven colour the waveform, the last one the hint windows.
#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "analyzer/app/view/wave_view.h"
#include "platform/drawing/canvas.h"

class QComboBox;

namespace velmora {

class TWaveViewWidget;

// Where an item keeps its colour (a TColor) beside its name.
inline constexpr int kColorRole = Qt::UserRole;
inline constexpr int kColorItemHeight = 16;

// Clears the items, then adds the basic colours in order, each with its name
// ("clBlack" .. "clWhite") as text and its value as the item's colour.
void FillColorList(QComboBox& combo);

// The colour of item `index`; nullopt when there is no such item or it has none.
std::optional<TColor> ColorOfItem(const QComboBox& combo, int index);
std::optional<TColor> SelectedColor(const QComboBox& combo);

// One item: the rectangle shrunk by 2 on every side, filled with the colour.
void DrawColorSwatch(TCanvas& canvas, const TRect& itemRect, TColor color);

// Swatch drawing for `combo`, in its list and in the closed box (cmbBGColorDrawItem).
void InstallColorSwatches(QComboBox& combo);

// The application's hint colour: the background of every hint window.
void SetApplicationHintColor(TColor color);
TColor ApplicationHintColor();

// The eight roles in the order of the combos: BGColor, GridColor, WaveColor,
// FontColor, RulerColor, ABColor, KeywordColor, HintColor.
inline constexpr size_t kColorRoleCount = 8;

// The colour a role takes while its combo has no selection (an index in
// ir.ini outside the list): the role's default colour.
TColor DefaultRoleColor(size_t role);

// The colours of the waveform as the seven combos select them; the hint
// colour is the application's.
TWaveColors WaveColorsOf(const std::array<const QComboBox*, kColorRoleCount>& combos);

// What the colour settings reach of the main window.
struct TColorControls {
    // cmbBGColor, cmbGridColor, cmbWaveColor, cmbFontColor, cmbRulerColor,
    // cmbABColor, cmbKeywordColor, cmbHintColor.
    std::array<QComboBox*, kColorRoleCount> Combos{};
    TWaveViewWidget* WaveView = nullptr;  // none: only the hint colour applies
};

// Binds the main window's colour combos: each selection, made by the user or
// by the settings, reaches the waveform (cmbBGColorChange) or the hint
// windows (cmbHintColorChange) at once.
class TColorSettings : public QObject {
    Q_OBJECT
public:
    // The combos must be filled; the current selections apply at once.
    TColorSettings(const TColorControls& controls, QObject* parent);

    // The first seven combos: the waveform redraws with their colours.
    void cmbBGColorChange();
    // cmbHintColor: the application's hint colour becomes the selected one;
    // with nothing selected nothing changes.
    void cmbHintColorChange();

    std::array<const QComboBox*, kColorRoleCount> Combos() const;

private:
    const TColorControls controls_;
};

}  // namespace velmora
