// The help pages as the build lays them out beside Velmora, and the help
// command that opens the page of the language on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "analyzer/app/core/language.h"
#include "analyzer/app/windows/fm_main.h"
#include "fm_main_fakes.h"
#include "platform/text_codec.h"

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
        const QString opened = services.opened.front();
        EXPECT_EQ(opened.toStdString(), dir.filePath(QString::fromLatin1(step.page)).toStdString());
        QFile page(opened);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << opened.toStdString() << " does not exist";
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\"").arg(QString::fromLatin1(step.htmlLang))))
            << opened.toStdString() << " is not the page of " << step.htmlLang;
    }
}

}  // namespace
}  // namespace velmora
