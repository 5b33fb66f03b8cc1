#include "colour_combos.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include "analyzer/app/core/settings_keys.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

namespace {

// Ordered like the combos, so a role index picks the setting that holds that role's default.
constexpr std::array<SettingId, kColorRoleCount> kRoleKeys = {
    SettingId::BGColor,    SettingId::GridColor, SettingId::WaveColor,    SettingId::FontColor,
    SettingId::RulerColor, SettingId::ABColor,   SettingId::KeywordColor, SettingId::HintColor,
};

// A null combo or a combo with no valid selected item falls back to the role's default colour.
TColor ColorOrDefault(const QComboBox* combo, size_t role)
{
    const std::optional<TColor> color = combo ? SelectedColor(*combo) : std::nullopt;
    return color ? *color : DefaultRoleColor(role);
}

// Paints one owner-drawn item: the style's selection panel when the item is chosen, then the
// colour swatch over it.
void PaintSwatchItem(QPainter& painter, const QRect& rect, int index, bool selected, const QComboBox& combo)
{
    // The list's own item background (the highlight of the chosen item) shows
    // in the two pixels around the swatch.
    QStyleOptionViewItem option;
    option.initFrom(&combo);
    option.rect = rect;
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    option.showDecorationSelected = true;
    if (selected) combo.style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, &combo);
    const std::optional<TColor> color = ColorOfItem(combo, index);
    // An item without a colour shows only its background.
    if (!color) return;
    QPainterCanvas canvas(painter);
    // Qt's right() and bottom() lie on the last pixel, so adding 1 gives the edge past it. A
    // 100×16 rect at (0,0) becomes {0,0,100,16}, and its swatch becomes {2,2,98,14}.
    DrawColorSwatch(canvas, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, *color);
}

}  // namespace

void FillColorList(QComboBox& combo)
{
    combo.clear();
    for (const BasicColor& colour : kBasicColors) {
        // addItem stores the value under Qt::UserRole, which is kColorRole, so ColorOfItem reads
        // it back from there.
        combo.addItem(QString::fromUtf8(colour.name.data(), static_cast<qsizetype>(colour.name.size())),
                      QVariant::fromValue<uint>(colour.color));
    }
}

std::optional<TColor> ColorOfItem(const QComboBox& combo, int index)
{
    // This also covers currentIndex() returning -1 when nothing is selected.
    if (index < 0 || index >= combo.count()) return std::nullopt;
    const QVariant data = combo.itemData(index, kColorRole);
    bool ok = false;
    const uint value = data.toUInt(&ok);
    if (!data.isValid() || !ok) return std::nullopt;
    // Only the low 24 bits are kept, so 0x12FF0000 gives 0xFF0000.
    return static_cast<TColor>(value & 0xFFFFFFu);
}

std::optional<TColor> SelectedColor(const QComboBox& combo) { return ColorOfItem(combo, combo.currentIndex()); }

void DrawColorSwatch(TCanvas& canvas, const TRect& itemRect, TColor color)
{
    const TRect inner{itemRect.Left + 2, itemRect.Top + 2, itemRect.Right - 2, itemRect.Bottom - 2};
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = color;
    canvas.FillRect(inner);
}

void InstallColorSwatches(QComboBox& combo)
{
    // The painter lambda holds the combo by pointer and paints it at kColorItemHeight per item.
    QComboBox* self = &combo;
    InstallOwnerDrawing(
        combo,
        [self](QPainter& painter, const QRect& rect, int index, bool selected) {
            PaintSwatchItem(painter, rect, index, selected, *self);
        },
        kColorItemHeight);
}

void SetApplicationHintColor(TColor color)
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, ToQColor(color));
    // The text is forced to black whatever the background is.
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

TColor ApplicationHintColor()
{
    const QColor c = QToolTip::palette().color(QPalette::ToolTipBase);
    return RGBColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

TColor DefaultRoleColor(size_t role)
{
    // The setting's default number serves as an index into kBasicColors; `role` must be below
    // kColorRoleCount.
    const int32_t index = SettingInfo(kRoleKeys[role]).byDefault.number;
    return kBasicColors[static_cast<size_t>(index)].color;
}

TWaveColors WaveColorsOf(const std::array<const QComboBox*, kColorRoleCount>& combos)
{
    TWaveColors colors;
    // Role indices 0..6 match the combos one to one. combos[7] is not read, because the hint
    // colour comes from the tooltip palette.
    colors.BGColor = ColorOrDefault(combos[0], 0);
    colors.GridColor = ColorOrDefault(combos[1], 1);
    colors.WaveColor = ColorOrDefault(combos[2], 2);
    colors.FontColor = ColorOrDefault(combos[3], 3);
    colors.RulerColor = ColorOrDefault(combos[4], 4);
    colors.ABColor = ColorOrDefault(combos[5], 5);
    colors.KeywordColor = ColorOrDefault(combos[6], 6);
    colors.HintColor = ApplicationHintColor();
    return colors;
}

// Applies the hint colour first, because cmbBGColorChange takes the hint colour from the
// application palette through WaveColorsOf. In that order the view gets the selected hint colour
// along with the other colours.
TColorSettings::TColorSettings(const TColorControls& controls, QObject* parent)
    : QObject(parent), controls_(controls)
{
    for (size_t role = 0; role < kColorRoleCount; ++role) {
        QComboBox* combo = controls_.Combos[role];
        InstallColorSwatches(*combo);
        // The settings select items from the program, the user from the list:
        // either way the colour applies at once.
        if (role + 1 < kColorRoleCount)
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { cmbBGColorChange(); });
        else
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { cmbHintColorChange(); });
    }
    cmbHintColorChange();
    cmbBGColorChange();
}

std::array<const QComboBox*, kColorRoleCount> TColorSettings::Combos() const
{
    std::array<const QComboBox*, kColorRoleCount> combos{};
    for (size_t role = 0; role < kColorRoleCount; ++role) combos[role] = controls_.Combos[role];
    return combos;
}

void TColorSettings::cmbBGColorChange()
{
    // Without a wave view this does nothing; the combos still keep their selection.
    if (controls_.WaveView) controls_.WaveView->SetColors(WaveColorsOf(Combos()));
}

void TColorSettings::cmbHintColorChange()
{
    if (const std::optional<TColor> color = SelectedColor(*controls_.Combos[kColorRoleCount - 1])) {
        SetApplicationHintColor(*color);
        // The view keeps the hint colour with its own colours; it redraws only
        // when one of those changes.
        if (TWaveViewWidget* view = controls_.WaveView) {
            TWaveColors colors = view->Colors();
            // Comparing first avoids a redraw when the colour is already the view's.
            if (colors.HintColor != *color) {
                colors.HintColor = *color;
                view->SetColors(colors);
            }
        }
    }
}

}  // namespace velmora
