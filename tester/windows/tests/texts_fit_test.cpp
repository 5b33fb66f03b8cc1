// Every text of the tester's windows fits its control, measured with the font
// the control really uses (the tester speaks Simplified Chinese only).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "platform/bus/bus_contract.h"
#include "platform/qt/tests/message_box_fit.h"
#include "platform/tests/bus_reason_samples.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/text_field.h"
#include "tester/windows/tandrel_windows.h"
#include "tester_fakes.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

// Names a widget in a fault line by class, object name and current size, for example "QLabel
// Label1 (120 x 17)".
QString Describe(const QWidget& w)
{
    return QStringLiteral("%1 %2 (%3 x %4)")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName())
        .arg(w.width())
        .arg(w.height());
}

// The room a check or radio box leaves its text, by its style.
QRect TextRoom(QAbstractButton& button)
{
    // The option is filled from the button itself, so the style measures with the button's font,
    // state and text; the rect it returns is where the text goes beside the indicator.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // Anything that is not a radio button is measured with the check box's sub-element.
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    return button.style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                          &option, &button);
}

class TesterTextsFit : public ::testing::Test, protected TesterFakes {
protected:
    void SetUp() override
    {
        // The windows run on the base's fakes and on a scratch program folder of their own.
        services = ServicesIn(dir.string());
        windows = std::make_unique<TandrelWindows>(services);
    }
    void TearDown() override
    {
        // The windows are destroyed here, while the fakes they point at still exist.
        windows.reset();
    }

    // Faults are collected rather than asserted, so one run lists every text that does not fit.
    void Fault(const QWidget& w, const QString& text, const QString& why)
    {
        faults << QStringLiteral("%1 \"%2\": %3").arg(Describe(w), text, why);
    }

    void CheckWindow(QWidget& window)
    {
        // Showing the window and processing events lets it lay out and reach its final geometry
        // before anything is measured.
        window.show();
        QApplication::processEvents();
        for (QWidget* w : window.findChildren<QWidget*>()) {
            // Children hidden within the window, such as a hidden panel's, are not measured.
            if (!w->isVisibleTo(&window)) continue;
            const QFontMetrics metrics(w->font());
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && !label->wordWrap()) {
                const QRect room = label->contentsRect();
                // A framed label indents its text by half an "x".
                const int indent = label->indent() >= 0 || label->frameWidth() == 0
                                       ? std::max(label->indent(), 0)
                                       : metrics.horizontalAdvance(QLatin1Char('x')) / 2;
                const int width = indent + metrics.horizontalAdvance(label->text());
                // The tight bounding rect is the ink of the text, not the full line height.
                const int height = metrics.tightBoundingRect(label->text()).height();
                if (width > room.width() || height > room.height())
                    Fault(*label, label->text(), QStringLiteral("needs %1 x %2").arg(width).arg(height));
            } else if (auto* box = qobject_cast<QAbstractButton*>(w);
                       box && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
                // The text width is checked against the room beside the indicator, and the ink
                // height against the whole box.
                const int width = metrics.horizontalAdvance(box->text());
                const QRect room = TextRoom(*box);
                if (width > room.width())
                    Fault(*box, box->text(), QStringLiteral("needs %1 pixels, has %2").arg(width).arg(room.width()));
                if (metrics.tightBoundingRect(box->text()).height() > box->height())
                    Fault(*box, box->text(), QStringLiteral("is taller than its box"));
            } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
                // Plain buttons need the text width plus 6 pixels and a full line height; for
                // example, a 40-pixel text fails on a button narrower than 46.
                const int width = metrics.horizontalAdvance(button->text()) + 6;
                if (width > button->width() || metrics.height() > button->height())
                    Fault(*button, button->text(), QStringLiteral("needs %1 x %2").arg(width).arg(metrics.height()));
            } else if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty()) {
                // A group title needs its width plus 8 pixels.
                const int width = metrics.horizontalAdvance(group->title()) + 8;
                if (width > group->width())
                    Fault(*group, group->title(), QStringLiteral("needs %1 pixels").arg(width));
            }
        }
        window.hide();
    }

    ScratchFolder scratch{"tandrel-texts"};
    const fs::path dir{scratch.Path()};
    TesterServices services;
    std::unique_ptr<TandrelWindows> windows;
    QStringList faults;
};

TEST_F(TesterTextsFit, EveryWindowShowsItsWholeTexts)
{
    // QFontInfo gives the font actually resolved, not the one requested; measurements without this
    // font would not match what users see.
    const QFontInfo resolved(windows->fmMain->font());
    ASSERT_EQ(resolved.family(), QStringLiteral("WenQuanYi Zen Hei"))
        << "the tester's Chinese font is not installed: install fonts-wqy-zenhei (scripts/packages.sh)";

    // The duplicate warning in its status panel, as a code that two keys share
    // puts it up.
    TfmMain& main = *windows->fmMain;
    main.show();
    // Two keys are placed at slots 0 and 1, both with format NEC and code 7, so one incoming code
    // matches both.
    main.btnPlace->click();
    for (int slot = 0; slot < 2; ++slot) {
        QTest::mouseClick(main.PaintBox1, Qt::LeftButton, {}, QPoint(80 * slot + 1, 1));
        SetFieldText(main.IrTable[slot].FormatName, "NEC", 50);
        main.IrTable[slot].KeyCode = 7;
    }
    // Delivering that code through WMCopyData raises the duplicate warning, so its text is in
    // panel 3 when the main window is measured.
    const IrCodeMessage code = EncodeIrCodeMessage({7, 0, "NEC"});
    BusFrame frame;
    frame.data.assign(code.begin(), code.end());
    main.WMCopyData(frame);
    ASSERT_EQ(main.StatusBar1Panels[3]->text(), QString::fromUtf8(kDuplicateKeysText));
    // The room checked is the room at the design size; at another size the results would not hold
    // for the window as shipped.
    ASSERT_EQ(main.size(), QSize(458, 446)) << "measured at the window's design size";

    // Each of the six windows is shown, measured and hidden in turn, and one expectation reports
    // the faults of all of them.
    QWidget* const all[] = {windows->fmMain.get(), windows->fmIrInfo.get(), windows->fmAbout.get(),
                            windows->fmHeadEdit.get(), windows->fmPass.get(), windows->fmAutoCreate.get()};
    for (QWidget* window : all) CheckWindow(*window);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts do not fit:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

// The box a tester that cannot take its name on the bus shows at start, for
// every reason the bus gives, with the paths a user meets.
TEST(TesterBusNoticeFits, EveryReasonShowsWholeInItsBox)
{
    // Each sample reason is turned into the notice text with a typical runtime bus path, and put
    // in a real critical box; the test expects MessageBoxTextCut to give an empty string and
    // prints the notice otherwise.
    for (const BusReason& reason : BusReasonSamples(kTesterTitle)) {
        const QString text = QString::fromStdString(CannotReceiveCodesNotice(reason, "/run/user/1000/velmora-bus"));
        const auto box = DesktopBoxes::MakeBox(QMessageBox::Critical, nullptr, QStringLiteral("Tandrel"), text);
        EXPECT_EQ(MessageBoxTextCut(*box).toStdString(), "") << text.toStdString();
    }
}

}  // namespace
}  // namespace velmora
