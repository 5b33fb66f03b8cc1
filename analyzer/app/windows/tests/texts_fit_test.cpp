// Every text of the main window fits its control, measured with the font the
// control really uses, in each language of the shipped language file: the
// own widgets where their painting puts the caption, buttons, page tabs and
// list items by their font, and the lane header with the widest values it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "analyzer/app/core/bus_notice.h"
#include "analyzer/app/core/kept_files.h"
#include "analyzer/app/core/unsaved_files.h"
#include "analyzer/app/view/own_widgets_paint.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "analyzer/app/windows/window_services.h"
#include "analyzer/decode/ir_decoder.h"
#include "fm_main_fakes.h"
#include "platform/bus/bus_contract.h"
#include "platform/qt/desktop_boxes.h"
#include "platform/qt/qpainter_canvas.h"
#include "platform/qt/tests/message_box_fit.h"
#include "platform/tests/bus_reason_samples.h"

namespace velmora {
namespace {

using test::BusReasonSamples;
using test::FakeServices;
using test::MessageBoxTextCut;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Where the paint routines put their texts, and in which font.
class TextRecordingCanvas : public QPainterCanvas {
public:
    using QPainterCanvas::QPainterCanvas;
    struct Drawn {
        int x, y;
        QString text;
        QFont font;
        TColor color;
    };
    void TextOut(int x, int y, const std::string& utf8) override
    {
        drawn.push_back({x, y, Q(utf8), ToQFont(Font), Font.Color});
        QPainterCanvas::TextOut(x, y, utf8);
    }
    std::vector<Drawn> drawn;
};

// The pixels a text inks with its top-left cell corner at (x, y).
QRect Ink(const QFont& font, const QString& text, int x, int y)
{
    const QFontMetrics metrics(font);
    return metrics.tightBoundingRect(text).translated(x, y + metrics.ascent());
}

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Language {
    int index;
    const char* name;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }
const Language kLanguages[] = {{0, "Chinese"}, {1, "TraditionalChinese"}, {2, "English"}};

class TextsFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/language.ini"),
                                dir.path() + "/language.ini"));
        main = std::make_unique<TfmMain>(services, nullptr, dir.path().toStdString() + "/");
        main->show();
        main->cmbLanguage->setCurrentIndex(GetParam().index);
        emit main->cmbLanguage->activated(GetParam().index);
        QApplication::processEvents();
    }

    void Fault(const QString& control, const QString& text, const QString& why)
    {
        faults << QStringLiteral("%1 \"%2\": %3").arg(control, text, why);
    }

    // The widgets beside `widget` that a text of it must keep clear of.
    std::vector<QWidget*> Siblings(const QWidget& widget) const
    {
        std::vector<QWidget*> out;
        for (QObject* child : widget.parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(child);
            if (other && other != &widget && !other->isWindow() && other->isVisibleTo(main.get()))
                out.push_back(other);
        }
        return out;
    }

    // The caption's pixels (and its shadow's) inside the widget, clear of the
    // widget's own box and of the controls beside it.
    void CheckOwnWidget(TOwnWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        TextRecordingCanvas canvas(painter);
        const TOwnWidgetLook look = widget.Look();
        std::optional<TRect> box;
        if (qobject_cast<TMyRadioBox*>(&widget)) {
            PaintMyRadioBox(canvas, look);
            box = RadioSquareRect(look);
        } else if (qobject_cast<TMyCheckBox*>(&widget)) {
            PaintMyCheckBox(canvas, look);
            box = CheckBoxRect(look);
        } else if (qobject_cast<TMyGroupBox*>(&widget)) {
            PaintMyGroupBox(canvas, look);
        } else {
            PaintMyLabel(canvas, look);
        }
        const QString name = widget.objectName();
        for (const TextRecordingCanvas::Drawn& d : canvas.drawn) {
            // The shadow is drawn first, one pixel off the text; the text is what must fit.
            if (&d == &canvas.drawn.front() && canvas.drawn.size() == 2) continue;
            const QRect ink = Ink(d.font, d.text, d.x, d.y);
            if (!widget.rect().contains(ink))
                Fault(name, d.text, QStringLiteral("inks %1 outside its %2 x %3 box").arg(Describe(ink)).arg(widget.width()).arg(widget.height()));
            if (box && ink.intersects(QRect(box->Left, box->Top, box->Width(), box->Height())))
                Fault(name, d.text, QStringLiteral("runs into its own box"));
            const QRect placed = ink.translated(widget.pos());
            if (!widget.parentWidget()->rect().contains(placed))
                Fault(name, d.text, QStringLiteral("leaves %1").arg(widget.parentWidget()->objectName()));
            for (QWidget* other : Siblings(widget))
                if (placed.intersects(other->geometry()))
                    Fault(name, d.text, QStringLiteral("runs under %1").arg(other->objectName()));
        }
    }

    void CheckShownControls()
    {
        for (TOwnWidget* widget : main->findChildren<TOwnWidget*>()) {
            // The file page's folder label shows whichever folder is open, not a text of ours.
            if (widget->objectName() == QStringLiteral("Label1")) continue;
            if (widget->isVisibleTo(main.get()) && !widget->Caption().isEmpty()) CheckOwnWidget(*widget);
        }

        // Flat buttons: the text inside the button, the button inside its page.
        for (QToolButton* button : main->findChildren<QToolButton*>()) {
            if (!button->isVisibleTo(main.get()) || button->text().isEmpty() || button->objectName().isEmpty()) continue;
            if (main->ToolBar1->isAncestorOf(button) || main->pnlCaptionParent->isAncestorOf(button)) continue;
            const QFontMetrics metrics(button->font());
            const int needed = metrics.horizontalAdvance(button->text()) + 6;
            if (needed > button->width() || metrics.height() > button->height())
                Fault(button->objectName(), button->text(),
                      QStringLiteral("needs %1 x %2, the button is %3 x %4")
                          .arg(needed).arg(metrics.height()).arg(button->width()).arg(button->height()));
            if (!button->parentWidget()->rect().contains(button->geometry()))
                Fault(button->objectName(), button->text(),
                      QStringLiteral("the button %1 lies outside its page").arg(Describe(button->geometry())));
        }
    }

    QTemporaryDir dir;
    FakeServices services;
    std::unique_ptr<TfmMain> main;
    QStringList faults;
};

TEST_P(TextsFit, EveryControlShowsItsWholeText)
{
    const UiTexts& texts = main->Texts;
    // The shipped fonts must be the ones measured, or the test proves nothing.
    const QFontInfo resolved(main->font());
    ASSERT_EQ(resolved.family(), Q(texts.FontName))
        << "the font " << texts.FontName << " of the language file is not installed: install fonts-wqy-zenhei "
        << "and fonts-dejavu-core (scripts/packages.sh)";

    // Page by page: a control is measured while its page is the one shown.
    for (int page = 0; page < main->PageControl1->count(); ++page) {
        if (!main->PageControl1->isTabVisible(page)) continue;
        main->PageControl1->setCurrentIndex(page);
        main->PageControl2->setCurrentIndex(std::min(page, main->PageControl2->count() - 1));
        QApplication::processEvents();
        CheckShownControls();
    }
    faults.removeDuplicates();

    // Page tabs: all of them beside each other, without scroll arrows.
    for (QTabWidget* pages : {main->PageControl1, main->PageControl2}) {
        QTabBar* bar = pages->tabBar();
        const int needed = bar->sizeHint().width();  // every tab at its full width
        QStringList shown;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i)) shown << bar->tabText(i);
        if (needed > pages->width())
            Fault(pages->objectName(), shown.join(QStringLiteral(" | ")),
                  QStringLiteral("the tabs need %1 pixels, the pages are %2 wide").arg(needed).arg(pages->width()));
    }

    // The items of the lists that show text, in their closed box; the format
    // lists show each name after its number.
    const std::pair<QComboBox*, bool> shownItems[] = {
        {main->StdDecodeCmb, true}, {main->AirDecodeCmb, true}, {main->cmbPort, false}, {main->cmbZoom, false}};
    for (const auto& [combo, numbered] : shownItems) {
        const QFontMetrics metrics(combo->font());
        const int room = ClosedItemRect(*combo).width();
        for (int i = 0; i < combo->count(); ++i) {
            const QString shown = (numbered ? QString::number(i + 1) + QStringLiteral(": ") : QString()) + combo->itemText(i);
            if (metrics.horizontalAdvance(shown) + 2 > room)
                Fault(combo->objectName(), shown, QStringLiteral("wider than the %1 pixels of the box").arg(room));
        }
    }

    // The lane header: each label with the widest value it shows ends before
    // the next label begins.
    const QFont font = ToQFont(main->WaveView->ViewState().Font);
    const QFontMetrics metrics(font);
    const auto widest = [&](const std::vector<std::string>& values) {
        int w = 0;
        for (const std::string& v : values) w = std::max(w, metrics.horizontalAdvance(Q(v)));
        return w;
    };
    std::vector<std::string> modes, formats;
    for (int32_t m = 0; m < 6; ++m) modes.emplace_back(texts.ModeName(m));
    for (int i = 1; i <= kStdFormatCount; ++i) formats.emplace_back(IrFormats[static_cast<size_t>(i)].Name);
    struct Field {
        const char* name;
        std::string label;
        int x;
        std::vector<std::string> values;
    };
    // Widest values: eight code digits, two key digits, the longest code text
    // of the real remote controls' captures, a two-digit carrier, three-digit counts.
    const Field fields[] = {
        {"sMode", texts[UiText::sMode], 2, modes},
        {"sFormat", texts[UiText::sFormat], 80, formats},
        {"sCustomCode", texts[UiText::sCustomCode], 260, {"NO", "88888888"}},
        {"sKeyData", texts[UiText::sKeyData], 370, {"88"}},
        {"sOriginalResult", texts[UiText::sOriginalResult], 425, {"10001 11001111 10 F3"}},
        {"sCarrier", texts[UiText::sCarrier], 620, {"88.88K"}},
        {"AB", "AB：", 700, {"888"}},  // the count stands after the full-width colon's width
    };
    // Two pixels before the next label; the last one up to the picture's edge.
    const int ends[] = {78, 258, 368, 423, 618, 698, main->WaveView->ViewState().Width};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        const int end = f.x + metrics.horizontalAdvance(Q(f.label)) + widest(f.values);
        if (end > ends[i])
            Fault(f.name, Q(f.label), QStringLiteral("with its widest value ends at %1, past %2").arg(end).arg(ends[i]));
    }

    EXPECT_TRUE(faults.isEmpty()) << GetParam().name << ", " << faults.size() << " texts do not fit:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

// The longest reasons a file of an installed program meets, one of each step
// and of the long causes.
FileProblem Problem(FileProblem::Step step, const std::string& path, FileProblem::Cause cause, int error,
                    const std::string& folder = {})
{
    FileProblem problem;
    problem.step = step;
    problem.path = path;
    problem.cause = cause;
    problem.error = error;
    problem.folder = folder;
    problem.limit = kMaxStoreFileSize;
    return problem;
}
constexpr const char* kInstalled = "/opt/velmora-ir-analyzer/";
const std::pair<const char*, FileProblem> kLongReasons[] = {
    {"ir.ini", Problem(FileProblem::Step::CreateIn, "/opt/velmora-ir-analyzer", FileProblem::Cause::SystemError, EACCES)},
    {"history", Problem(FileProblem::Step::Replace, "/opt/velmora-ir-analyzer/history",
                        FileProblem::Cause::OtherUsersFileInStickyFolder, EPERM, "/srv/shared/remotes")},
    {"lib", Problem(FileProblem::Step::Replace, "/opt/velmora-ir-analyzer/lib",
                    FileProblem::Cause::OtherUsersLinkInStickyFolder, EPERM, "/srv/shared/remotes")},
    {"userdef", Problem(FileProblem::Step::CreateIn, "/media/usb-stick/velmora-data", FileProblem::Cause::SystemError,
                        ENOENT)},
};

// The box that tells which files a run leaves alone, as the desktop shows
// it, with the longest reasons of an installed program: its text wraps
// inside its label and the box inside the smallest screen we run on.
TEST_P(TextsFit, TheNoticeOfKeptFilesFitsItsBox)
{
    const std::string folder = kInstalled;
    TKeptFiles kept;
    for (const auto& [name, problem] : kLongReasons) kept.Keep(name, folder + name, problem);
    TKeptFiles tooLarge;
    tooLarge.Keep("userdef", folder + "userdef",
                  Problem(FileProblem::Step::None, {}, FileProblem::Cause::TooLarge, 0));
    TKeptFiles inUse;
    inUse.KeepFolderInUse(folder);
    for (const TKeptFiles* files : {&kept, &tooLarge, &inUse}) {
        const QString text = Q(files->Notice(main->Texts.sBanner));
        const auto box = DesktopBoxes::MakeBox(QMessageBox::Information, nullptr, ProductCaption(), text);
        EXPECT_EQ(MessageBoxTextCut(*box).toStdString(), "") << text.toStdString();
    }
}

// The box of a close that wrote nothing, each file refused for a long reason,
// as the desktop asks it; and the error box of ir.ini alone.
TEST_P(TextsFit, TheBoxOfAFailedCloseShowsWhole)
{
    std::vector<UnsavedFile> failed;
    for (const auto& [name, problem] : kLongReasons) failed.push_back({name, problem.Text(), problem});
    const QString question = Q(CloseAnywayQuestion(failed, main->Texts.sBanner));
    const auto box = MakeQuestionBox(question, ProductCaption(), TQuestionIcon::Warning, TQuestionDefault::No);
    EXPECT_EQ(MessageBoxTextCut(*box).toStdString(), "") << question.toStdString();
    const QString settings = Q(SayUnsavedFiles({failed[0]}, main->Texts.sBanner));
    const auto error = DesktopBoxes::MakeBox(QMessageBox::Critical, nullptr, ProductCaption(), settings);
    EXPECT_EQ(MessageBoxTextCut(*error).toStdString(), "") << settings.toStdString();
}

// The box of a window that cannot take its name on the bus, for every reason
// the bus gives, in the window's language.
TEST_P(TextsFit, TheBusNoticeShowsWholeInItsBox)
{
    for (const BusReason& reason : BusReasonSamples(kAnalyzerTitle)) {
        const QString text = Q(CannotReceiveCapturesNotice(main->Texts, reason, "/run/user/1000/velmora-bus"));
        const auto box = DesktopBoxes::MakeBox(QMessageBox::Information, nullptr, ProductCaption(), text);
        EXPECT_EQ(MessageBoxTextCut(*box).toStdString(), "") << text.toStdString();
    }
}

TEST(AboutTextsFit, CopyrightLineFitsItsLabel)
{
    FakeServices services;
    TfmAbout about(services);
    const QFontMetrics metrics(about.Label1->font());
    EXPECT_EQ(about.Label1->size(), QSize(140, 20)) << "wider, it runs off the picture";
    EXPECT_LE(metrics.horizontalAdvance(about.Label1->text()), 140) << about.Label1->text().toStdString();
    EXPECT_LE(metrics.height(), 20);
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, TextsFit, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
