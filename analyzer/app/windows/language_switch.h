// The language list cmbLanguage on the tool bar and the switch it runs: the
// section of language.ini beside the program that the selected item names is
// read into the window's texts, then the captions, hints, radio captions,
// fonts and the caption bar's banner follow, and the waveform is redrawn.
// Qt's own texts (the buttons of boxes, the file dialogs) take the language too.
// The other windows (rename, large display, about) and the window's own
// caption do not follow the language.
#pragma once

#include <QImage>
#include <QObject>
#include <array>
#include <string>
#include <string_view>

#include "analyzer/app/core/ui_texts.h"
#include "analyzer/app/view/wave_view.h"
#include "platform/folders/held_folder.h"

class QComboBox;
class QPainter;
class QRect;

namespace velmora {

class TFileBrowserPage;
class TResultList;
class TWaveViewWidget;

inline constexpr int kLanguageListWidth = 147;
inline constexpr int kLanguageItemHeight = 16;

// Sizes a font can take; a FontSize from the file outside them counts as no
// size, as a value that is no number does.
inline constexpr int32_t kMinFontSize = 1;
inline constexpr int32_t kMaxFontSize = 200;

// The picture of item `index` (124 x 18, black on white), a null image for
// an index outside the list.
QImage LanguagePicture(int index);

// cmbLanguageDrawItem: the item's rectangle in the list's current brush, the
// picture unscaled at its top-left corner; the item's text is never drawn.
void DrawLanguageItem(QPainter& painter, const QRect& rect, int index, bool selected, const QComboBox& combo);

// The texts the waveform draws, from the window's texts.
TWaveTexts WaveTextsOf(const UiTexts& texts);

// What the language switch reaches of the main window.
struct TLanguageControls {
    // The window whose controls and menu items, found by name, take the
    // captions, hints and fonts; its own font follows the language too.
    QWidget& Window;
    QComboBox& cmbLanguage;
    UiTexts& Texts;
    const HeldFolder& AppFolder;  // the program folder, where language.ini lies
    // These keep fonts of their own.
    QWidget* pnlCaptionParent = nullptr;
    QComboBox* AirDecodeCmb = nullptr;
    QWidget* PaintBox1 = nullptr;             // repainted with the new banner
    TFileBrowserPage* FileBrowser = nullptr;  // Label1 shows the folder again
    TWaveViewWidget* WaveView = nullptr;      // takes the font and its texts
    // Compare their lines with the failure text of the language in force.
    std::array<TResultList*, 2> ResultLists{};
};

class TLanguageSwitch : public QObject {
    Q_OBJECT
public:
    // Binds the list (drawing, change handler); the window runs
    // cmbLanguageChange at its first show.
    TLanguageSwitch(const TLanguageControls& controls, QObject* parent);

    // The whole switch, on every pick of the list and at the first show.
    // With no selected item nothing is read and only the window's font is set
    // from the current FontName and FontSize.
    void cmbLanguageChange();

    // Reads section `languageName` of language.ini into the texts; the hints
    // and the radio captions take theirs at once; chooses the banner and
    // repaints the caption bar. A missing file, section or key leaves each
    // target with its fallback, silently.
    void LoadLanguage(std::string_view languageName);

    // Copies the caption texts into their controls and menu items. A menu item
    // whose text is "-" is a separator, and only while it is.
    void ApplyLanguageCaptions();

    // The control or menu item of the main window that bears `name`; none in
    // the other windows.
    QObject* FindControl(std::string_view name) const;

private:
    void ApplyFonts();

    const TLanguageControls c_;
};

}  // namespace velmora
