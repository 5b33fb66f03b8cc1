// The tester's help page quotes the tester's own texts, word for word.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/tests/help_page_quotes.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/bus_notice.h"
#include "tester/windows/tandrel_windows.h"
#include "tester_fakes.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

std::string ReadPage()
{
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/resources/tester/help.htm", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void AddShownTexts(const QWidget& window, std::vector<std::string>& texts)
{
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty()) texts.push_back(text.toStdString());
    };
    add(window.windowTitle());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) add(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) add(group->title());
    }
    for (const QAction* action : window.findChildren<QAction*>()) add(action->toolTip());
}

class TesterHelpPage : public ::testing::Test, protected TesterFakes {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "bus");
        ::chmod((dir / "bus").c_str(), 0700);
        services = ServicesIn(dir.string());
        windows = std::make_unique<TandrelWindows>(services);
        windows->fmMain->show();
    }
    void TearDown() override { windows.reset(); }

    // Every text the tester shows: its windows' captions, titles and hints,
    // the questions and messages its commands bring up, and the bus notice.
    std::vector<std::string> TesterTexts()
    {
        TfmMain& main = *windows->fmMain;
        std::vector<std::string> texts;
        QWidget* const all[] = {windows->fmMain.get(), windows->fmIrInfo.get(), windows->fmAbout.get(),
                                windows->fmHeadEdit.get(), windows->fmPass.get(), windows->fmAutoCreate.get()};
        for (const QWidget* window : all) AddShownTexts(*window, texts);
        texts.emplace_back(kDuplicateKeysText);

        // Place a key, place one on it, delete it; then leave the changed layout.
        main.btnPlace->click();
        QTest::mouseClick(main.PaintBox1, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(main.PaintBox1, Qt::LeftButton, {}, QPoint(1, 1));
        prompts.answers = {TesterPrompts::Answer::kNo};
        QTest::mouseClick(main.Panel(0), Qt::LeftButton, {}, QPoint(5, 5));
        // Every slot taken (not shown as keys): a click on a free cell finds no room.
        const IrTable layout = main.IrTable;
        for (TIrInfo& info : main.IrTable) info.Used = 1;
        QTest::mouseClick(main.PaintBox1, Qt::LeftButton, {}, QPoint(161, 59));
        main.IrTable = layout;
        main.FileChanged = true;
        prompts.answers = {TesterPrompts::Answer::kCancel};
        main.ToolButton1->trigger();
        main.OpenLayout((dir / "missing.cod").string());
        for (const QStringList* said : {&prompts.messages, &prompts.errors})
            for (const QString& text : *said) texts.push_back(text.toStdString());
        // The questions as asked, without the fake's note of their buttons.
        for (const QString& question : prompts.questions)
            texts.push_back(question.left(question.lastIndexOf(QLatin1Char(' '))).toStdString());

        for (size_t i = 0; i < kBusRefusalCount; ++i) {
            const auto kind = static_cast<BusRefusal>(i);
            texts.push_back(kCannotReceiveCodesText + std::string(BusRefusalWords(kind)));
            texts.push_back(BusNoticeAdvice({kind}, "%1"));
        }
        return texts;
    }

    ScratchFolder scratch{"tandrel-help"};
    const fs::path dir{scratch.Path()};
    TesterServices services;
    std::unique_ptr<TandrelWindows> windows;
};

// Every <q> of the page is a text the tester shows, and no quotation mark
// stands outside one; the page speaks the tester's language, with no English
// between its headings.
TEST_F(TesterHelpPage, EveryQuoteIsATextOfTheTester)
{
    const std::string page = ReadPage();
    const std::vector<std::string> texts = TesterTexts();
    const std::vector<PageQuote> quotes = QuotesOf(page);
    EXPECT_FALSE(quotes.empty()) << "the page quotes nothing of the tester";
    for (const PageQuote& quote : quotes)
        EXPECT_TRUE(QuoteIsAWindowText(quote.text, texts))
            << "help.htm:" << quote.line << ": " << Shown(quote) << " is no text of the tester";
    for (const PageQuote& mark : StrayQuotationMarks(page))
        ADD_FAILURE() << "help.htm:" << mark.line << ": a quotation mark outside <q>: " << mark.text;
    EXPECT_NE(page.find("<html lang=\"zh-CN\">"), std::string::npos);
    EXPECT_EQ(page.find(" the "), std::string::npos) << "English prose in a page of a Chinese-only program";
}

}  // namespace
}  // namespace velmora
