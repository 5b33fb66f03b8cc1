/*
 * Switches the main window's language. cmbLanguageChange reads the picked section of the language
 * file into the shared texts through LoadLanguage, sets the window's font, then passes fonts to
 * the own widgets and captions to controls and menu items. It also passes the font and texts to
 * the waveform and the error text to the result lists. Controls are found by object name among the
 * window's descendants. BelongsTo keeps out other top-level windows but still counts the window's
 * menus. The helpers here also draw the language list, whose items are pictures rather than text.
 */
#include "language_switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

#include "analyzer/app/core/language.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/own_widget.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "platform/qt/qt_translation.h"

namespace velmora {

namespace {

// The string is built from a pointer and a length because a string_view need not be
// null-terminated.
QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Menus are windows of their own in Qt but belong to the window that owns them.
bool BelongsTo(const QObject* object, const QWidget& window)
{
    // Walks up the parent chain. Reaching the window means the object belongs to it. Meeting any
    // other top-level widget that is not a menu first means it belongs elsewhere. Running out of
    // parents gives false.
    for (const QObject* p = object; p; p = p->parent()) {
        if (p == &window) return true;
        const auto* widget = qobject_cast<const QWidget*>(p);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) return false;
    }
    return false;
}

// A page of a tab control takes its caption as the tab's text.
bool SetPageCaption(QWidget* page, const QString& text)
{
    QWidget* stack = page->parentWidget();
    // A QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the tab
    // control. Any other layout returns false and leaves the page untouched.
    auto* pages = stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget())
                                                                : nullptr;
    if (!pages) return false;
    const int index = pages->indexOf(page);
    if (index < 0) return false;
    pages->setTabText(index, text);
    return true;
}

void SetCaption(QObject* control, const QString& text)
{
    if (auto* item = qobject_cast<QAction*>(control)) {
        // A separator with a text is drawn as a titled section; the "-" only marks it.
        const bool separator = text == QStringLiteral("-");
        item->setSeparator(separator);
        item->setText(separator ? QString() : text);
    } else if (auto* own = qobject_cast<TOwnWidget*>(control)) {
        own->SetCaption(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* page = qobject_cast<QWidget*>(control)) {
        SetPageCaption(page, text);
    }
}

// A font that keeps its family and size whatever its parent's font becomes.
void PinFont(QWidget* widget)
{
    if (!widget) return;
    const QFont current = widget->font();
    QFont pinned(current.family());
    // A font set in pixels keeps its pixel size, and a font set in points keeps its point size;
    // pixelSize is -1 for the latter.
    if (current.pixelSize() > 0)
        pinned.setPixelSize(current.pixelSize());
    else
        pinned.setPointSizeF(current.pointSizeF());
    // Family and size set explicitly on the widget no longer follow later setFont calls on its
    // parents.
    widget->setFont(pinned);
}

}  // namespace

QImage LanguagePicture(int index)
{
    // Any index outside kLanguages, including -1 when nothing is selected, gives a null image.
    if (index < 0 || static_cast<size_t>(index) >= kLanguages.size()) return {};
    return QImage(QStringLiteral(":/windows/%1.png").arg(ToQ(kLanguages[static_cast<size_t>(index)].picture)));
}

void DrawLanguageItem(QPainter& painter, const QRect& rect, int index, bool selected, const QComboBox& combo)
{
    const QPalette& palette = combo.palette();
    // Only the background shows the selection; the picture is drawn over it unchanged.
    painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const QImage picture = LanguagePicture(index);
    // A missing resource gives a null image, and the item shows only its background.
    if (!picture.isNull()) painter.drawImage(rect.topLeft(), picture);
}

TWaveTexts WaveTextsOf(const UiTexts& texts)
{
    TWaveTexts out;
    out.sMode = texts[UiText::sMode];
    out.sFormat = texts[UiText::sFormat];
    out.sCustomCode = texts[UiText::sCustomCode];
    out.sKeyData = texts[UiText::sKeyData];
    out.sOriginalResult = texts[UiText::sOriginalResult];
    out.sCarrier = texts[UiText::sCarrier];
    out.sHighLevel = texts[UiText::sHighLevel];
    out.sLowLevel = texts[UiText::sLowLevel];
    out.sLevelNum = texts[UiText::sLevelNum];
    for (size_t mode = 0; mode < out.sModes.size(); ++mode)
        out.sModes[mode] = std::string(texts.ModeName(static_cast<int32_t>(mode)));
    return out;
}

TLanguageSwitch::TLanguageSwitch(const TLanguageControls& controls, QObject* parent)
    : QObject(parent), c_(controls)
{
    QComboBox* list = &c_.cmbLanguage;
    QComboBox* self = list;
    InstallOwnerDrawing(
        *list,
        [self](QPainter& painter, const QRect& rect, int index, bool selected) {
            DrawLanguageItem(painter, rect, index, selected, *self);
        },
        kLanguageItemHeight);
    // The caption bar and the air-conditioner list keep fonts of their own.
    PinFont(c_.pnlCaptionParent);
    PinFont(c_.AirDecodeCmb);
    // activated fires only when the user picks an item, so setting the index in code starts no
    // switch.
    connect(list, &QComboBox::activated, this, [this] { cmbLanguageChange(); });
}

void TLanguageSwitch::cmbLanguageChange()
{
    const std::optional<std::string_view> section = LanguageSection(c_.cmbLanguage.currentIndex());
    if (section) LoadLanguage(*section);
    if (section) UseQtTranslation(QtLocaleOf(*section));  // Qt's own texts too

    // The window's font; the controls that follow their parent's font change with it.
    const UiTexts& texts = c_.Texts;
    QFont font = c_.Window.font();
    // An empty FontName keeps the window's current family, but the size is always replaced.
    if (!texts.FontName.empty()) font.setFamily(QString::fromStdString(texts.FontName));
    font.setPointSize(texts.FontSize);
    c_.Window.setFont(font);
    // Without a section, the switch stops after the window font, and captions, hints and the
    // waveform keep their texts.
    if (!section) return;

    // ApplyLanguageCaptions runs before ShowFolderLabel, so the folder replaces the placeholder
    // the captions just put on Label1.
    ApplyFonts();
    ApplyLanguageCaptions();
    // Label1's caption in the language file is a placeholder; the label shows the folder.
    if (c_.FileBrowser) c_.FileBrowser->ShowFolderLabel();
    if (TWaveViewWidget* view = c_.WaveView) {
        // The view's current font is the starting point, so fields other than name and size are
        // kept.
        TFont waveFont = view->ViewState().Font;
        if (!texts.FontName.empty()) waveFont.Name = texts.FontName;
        waveFont.Size = texts.FontSize;
        view->SetWaveFont(waveFont);
        view->SetTexts(WaveTextsOf(texts), texts[UiText::sChannel]);
    }
    for (TResultList* list : c_.ResultLists)
        if (list) list->SetErrorText(texts[UiText::sError]);
}

void TLanguageSwitch::LoadLanguage(std::string_view languageName)
{
    // The file is read again from the program folder on every switch.
    const IniFile file = ReadLanguageFile(FileAt(c_.AppFolder, std::string(kLanguageFileName)));
    UiTexts& texts = c_.Texts;
    velmora::LoadLanguage(file, languageName, texts);
    // A size outside kMinFontSize..kMaxFontSize, for example 0 or 250, falls back to
    // kBuiltInFontSize.
    if (texts.FontSize < kMinFontSize || texts.FontSize > kMaxFontSize) texts.FontSize = kBuiltInFontSize;

    // Hints and radio captions go to their controls straight away.
    for (size_t i = 0; i < kUiTextCount; ++i) {
        const UiTextEntry& entry = kUiTextTable[i];
        const QString text = QString::fromStdString(texts.texts[i]);
        if (entry.group == UiTextGroup::CaptionBarHint || entry.group == UiTextGroup::ToolBarHint) {
            // A name that matches no widget is skipped without notice.
            if (auto* control = qobject_cast<QWidget*>(FindControl(entry.control))) control->setToolTip(text);
        } else if (entry.group == UiTextGroup::RadioCaption) {
            if (auto* radio = qobject_cast<TOwnWidget*>(FindControl(entry.control))) radio->SetCaption(text);
        }
    }
    // The new banner in the new font, at once.
    if (c_.PaintBox1) c_.PaintBox1->repaint();
}

void TLanguageSwitch::ApplyLanguageCaptions()
{
    for (size_t i = 0; i < kUiTextCount; ++i) {
        const UiTextEntry& entry = kUiTextTable[i];
        // Hints and radio captions are skipped here because LoadLanguage already set them.
        if (entry.group != UiTextGroup::Caption) continue;
        if (QObject* control = FindControl(entry.control)) SetCaption(control, QString::fromStdString(c_.Texts.texts[i]));
    }
}

void TLanguageSwitch::ApplyFonts()
{
    // The own widgets have fonts of their own: name and size follow, colour stays.
    const UiTexts& texts = c_.Texts;
    for (TOwnWidget* widget : c_.Window.findChildren<TOwnWidget*>()) {
        // findChildren searches every descendant, so own widgets inside another top-level window
        // under this one are left out.
        if (!BelongsTo(widget, c_.Window)) continue;
        TFont font = widget->LookFont();
        if (!texts.FontName.empty()) font.Name = texts.FontName;
        font.Size = texts.FontSize;
        widget->SetLookFont(font);
    }
}

QObject* TLanguageSwitch::FindControl(std::string_view name) const
{
    // An empty name returns nothing, since findChildren with an empty name would match every
    // object.
    if (name.empty()) return nullptr;
    for (QObject* object : c_.Window.findChildren<QObject*>(ToQ(name)))
        if (BelongsTo(object, c_.Window)) return object;
    return nullptr;
}

}  // namespace velmora
