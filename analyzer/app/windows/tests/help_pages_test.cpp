// The help pages as the build lays them out beside Velmora, the help command
// that opens the page of the language on screen, and the window texts each
// page quotes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "analyzer/app/core/bus_notice.h"
#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/channel.h"
#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/kept_files.h"
#include "analyzer/app/core/language.h"
#include "analyzer/app/core/userdef_store.h"
#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"
#include "platform/encoding/text_codec.h"
#include "platform/tests/help_page_quotes.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeServices;
namespace fs = std::filesystem;

const fs::path kProgramFolder = VELMORA_PROGRAM_FOLDER;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The code page a page's <meta charset> names; nullopt when it names none
// or one our files are never written in.
std::optional<CodePage> DeclaredCharset(const std::string& page)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\s+charset\\s*=\\s*\"?([A-Za-z0-9_-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size())));
    if (!m.hasMatch()) return std::nullopt;
    const QString name = m.captured(1).toLower();
    if (name == "utf-8" || name == "utf8") return CodePage::Utf8;
    if (name == "gbk" || name == "gb2312") return CodePage::Gbk;
    if (name == "big5") return CodePage::Big5;
    return std::nullopt;
}

TEST(HelpPages, EveryLanguageNamesAPageBesideTheProgram)
{
    const fs::path ini = kProgramFolder / kLanguageFileName;
    ASSERT_TRUE(fs::is_regular_file(ini)) << ini << " is not beside the program";
    const IniFile file = ReadLanguageFile(ini.string());
    for (const LanguageItem& language : kLanguages) {
        SCOPED_TRACE(std::string(language.section));
        UiTexts texts;
        LoadLanguage(file, language.section, texts);
        ASSERT_FALSE(texts.HelpFile.empty()) << "the section names no help file";
        const fs::path page = kProgramFolder / texts.HelpFile;
        ASSERT_TRUE(fs::is_regular_file(page)) << page << " is not beside the program";
        const std::string bytes = ReadBytes(page);
        EXPECT_FALSE(bytes.empty()) << page;
        const std::optional<CodePage> charset = DeclaredCharset(bytes);
        ASSERT_TRUE(charset) << page << " declares no charset we write";
        const Converted text = DecodeText(bytes, *charset);
        EXPECT_TRUE(text.ok()) << page << " is not in its declared charset: " << text.error;
    }
}

TEST(HelpPages, HelpMenuOpensThePageOfTheLanguageOnScreen)
{
    // The program folder as the build lays it out.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Step {
        int key;              // picks the language in the list; 0: the one shown at start
        const char* page;     // what the help command must open
        const char* htmlLang; // and the language that page is written in
    };
    const Step steps[] = {
        {0, "help_chs.htm", "zh-CN"},
        {Qt::Key_Down, "help_cht.htm", "zh-TW"},
        {Qt::Key_Down, "help_en.htm", "en"},
        {Qt::Key_Up, "help_cht.htm", "zh-TW"},
        {Qt::Key_Up, "help_chs.htm", "zh-CN"},
    };
    for (const char* name : {"language.ini", "help_chs.htm", "help_cht.htm", "help_en.htm"}) {
        const fs::path from = kProgramFolder / name;
        ASSERT_TRUE(QFile::copy(QString::fromStdString(from.string()), dir.filePath(QString::fromLatin1(name))))
            << from << " is not beside the program";
    }

    FakeServices services;
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    main.show();  // applies the language of ir.ini: none, so the first
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        if (step.key) QTest::keyClick(main.cmbLanguage, static_cast<Qt::Key>(step.key));
        services.opened.clear();
        main.N1->trigger();
        ASSERT_EQ(services.opened.size(), 1);
        const QString opened = QUrl(services.opened.front()).toLocalFile();
        EXPECT_EQ(opened.toStdString(), dir.filePath(QString::fromLatin1(step.page)).toStdString());
        QFile page(opened);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << opened.toStdString() << " does not exist";
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\"").arg(QString::fromLatin1(step.htmlLang))))
            << opened.toStdString() << " is not the page of " << step.htmlLang;
    }
}

// The texts a window's widgets show: captions, titles, hints, menu items,
// list items.
void AddShownTexts(const QWidget& window, std::vector<std::string>& texts)
{
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty()) texts.push_back(text.toStdString());
    };
    add(window.windowTitle());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        add(w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w)) add(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) add(group->title());
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i));
    }
    for (const QAction* action : window.findChildren<QAction*>()) add(action->text());
}

// Every text the window of one language shows: its texts from the shipped
// language file, what its widgets show, the messages that are the same in
// every language, and the boxes of the start in the window's language.
std::vector<std::string> WindowTexts(const QString& folder, int language)
{
    FakeServices services;
    TfmMain main(services, nullptr, folder.toStdString() + "/");
    main.show();
    main.cmbLanguage->setCurrentIndex(language);
    emit main.cmbLanguage->activated(language);
    QApplication::processEvents();

    std::vector<std::string> texts(main.Texts.texts.begin(), main.Texts.texts.end());
    AddShownTexts(main, texts);
    TfmEdit rename;
    AddShownTexts(rename, texts);
    for (const char* message : {kSaveFailedText, kCaptureSaveFailedText, kDeleteAllQuestion, kUserDefFullText,
                                kUserDefDeleteQuestion, kBadAverageToleranceText})
        texts.emplace_back(message);
    texts.push_back(DecodeText(kNewUserDefNameGbk, CodePage::Gbk).text);
    // The message of a coefficient that is no number, as a capture brings it up.
    main.Edit2->setText("abc");
    main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));
    for (const QString& message : services.messages) texts.push_back(message.toStdString());

    const Banner banner = main.Texts.sBanner;
    for (const std::string_view line : {KeptFilesHeading(banner), KeptFilesAdvice(banner), FolderInUseHeading(banner),
                                        FolderInUseAdvice(banner)})
        texts.emplace_back(line);
    for (size_t i = 0; i < kBusRefusalCount; ++i) {
        std::istringstream advice(BusNoticeAdvice(banner, {static_cast<BusRefusal>(i)}, "%1"));
        for (std::string line; std::getline(advice, line);) texts.push_back(line);
    }
    return texts;
}

// Each page quotes its window's texts word for word, in the page's language:
// every <q> is a text the window of that language shows, and no quotation
// mark stands outside one (a quote written another way would go unchecked).
TEST(HelpPages, EveryQuoteIsATextOfTheWindowOfItsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QString::fromStdString((kProgramFolder / kLanguageFileName).string()),
                            dir.filePath(QString::fromLatin1(kLanguageFileName.data(), static_cast<qsizetype>(kLanguageFileName.size())))));
    const std::pair<int, const char*> pages[] = {{0, "help_chs.htm"}, {1, "help_cht.htm"}, {2, "help_en.htm"}};
    for (const auto& [language, name] : pages) {
        SCOPED_TRACE(name);
        const std::string page = ReadBytes(kProgramFolder / name);
        const std::vector<std::string> texts = WindowTexts(dir.path(), language);
        const std::vector<test::PageQuote> quotes = test::QuotesOf(page);
        EXPECT_FALSE(quotes.empty()) << "the page quotes nothing of its window";
        for (const test::PageQuote& quote : quotes)
            EXPECT_TRUE(test::QuoteIsAWindowText(quote.text, texts))
                << name << ":" << quote.line << ": " << test::Shown(quote) << " is no text of its window";
        for (const test::PageQuote& mark : test::StrayQuotationMarks(page))
            ADD_FAILURE() << name << ":" << mark.line << ": a quotation mark outside <q>: " << mark.text;
    }
}

// The notices a user meets at start are told of on every page, quoted.
TEST(HelpPages, EveryPageTellsOfTheNoticesAtStart)
{
    const std::pair<Banner, const char*> pages[] = {
        {Banner::Chinese, "help_chs.htm"}, {Banner::TraditionalChinese, "help_cht.htm"}, {Banner::English, "help_en.htm"}};
    for (const auto& [banner, name] : pages) {
        SCOPED_TRACE(name);
        std::vector<std::string> quoted;
        for (const test::PageQuote& quote : test::QuotesOf(ReadBytes(kProgramFolder / name))) quoted.push_back(quote.text);
        for (const std::string_view notice : {KeptFilesHeading(banner), FolderInUseHeading(banner)})
            EXPECT_TRUE(std::find(quoted.begin(), quoted.end(), test::AsQuoted(notice)) != quoted.end())
                << name << " does not quote " << notice;
    }
}

}  // namespace
}  // namespace velmora
