/*
 * Tests the Button1 template export of the main window, using a TfmMain built over a temporary
 * program folder with fake services. A click writes b1.txt to b4.txt: for each captioned control
 * and menu item, a variable declaration, a caption statement, a language-file line and a read
 * statement. Lines reads a written file back from GBK and splits it at CRLF. The tests cover the
 * button being hidden, the file contents, case-insensitive sorting, agreement with the live widget
 * tree, captions in the current language, and a single error when the folder cannot be written.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "fm_main_fakes.h"
#include "platform/encoding/text_codec.h"

namespace velmora {
namespace {

using test::FakeServices;

class TemplateExport : public ::testing::Test {
protected:
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    // The lines of one written file, read back from GBK.
    std::vector<std::string> Lines(const char* name) const
    {
        QFile file(dir.filePath(name));
        // A missing file gives an empty list, so the Has checks that follow fail instead of
        // reading nothing.
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        const Converted text = DecodeText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                          CodePage::Gbk);
        EXPECT_TRUE(text.ok()) << name;
        std::vector<std::string> lines;
        size_t start = 0;
        // Text after the last CRLF is never pushed. For "a\r\nb", lines is {"a"} and start ends at
        // 3, not 4, so the check below fails.
        for (size_t end; (end = text.text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.text.substr(start, end - start));
        EXPECT_EQ(start, text.text.size()) << name << ": every line ends in CRLF";
        return lines;
    }

    // Only a whole-line match counts; a line that merely contains `line` does not.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // dir is declared before main because main's initializer calls Folder(), and members are built
    // in declaration order.
    QTemporaryDir dir;
    FakeServices services;
    TfmMain main{services, nullptr, Folder()};
};

TEST_F(TemplateExport, TheButtonIsHiddenInTheBoardModeGroupAndStaysHidden)
{
    // ASSERT, so a null button stops the test before it is dereferenced.
    ASSERT_NE(main.Button1, nullptr);
    EXPECT_EQ(main.Button1->parentWidget(), main.gbBoardMode);
    main.show();
    EXPECT_FALSE(main.Button1->isVisible());
}

// The four files hold, for the labels, group boxes, check boxes, flat
// buttons, pages and menu items, the variable, the caption statement, the
// language-file line and the read statement, each file sorted without regard
// to case. Radio boxes, tool buttons and edits have no lines.
TEST_F(TemplateExport, WritesTheFourListsOfEveryCaptionIntoTheProgramFolder)
{
    // Writes a stale b3.txt first; the check below that its line has gone shows the file is
    // replaced, not appended to.
    QFile old(dir.filePath("b3.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older template\r\n");
    old.close();

    main.Button1->click();
    EXPECT_TRUE(services.errors.isEmpty());
    const std::vector<std::string> b1 = Lines("b1.txt"), b2 = Lines("b2.txt"), b3 = Lines("b3.txt"),
                                   b4 = Lines("b4.txt");

    struct Control {
        const char* name;
        const char* caption;
    };
    // The captions are kept exactly, including Invert's trailing spaces. Both separators, N19 and
    // N11, read "-" and still get their own lines.
    const Control listed[] = {
        {"CheckBox1", "全自动解码"},          {"Invert", "波形翻转显示    "},    {"Label10", "背景颜色:"},
        {"gbBoardMode", "采样器工作模式"},    {"FlatSpeedButton1", "更新采样器设置"}, {"TabSheet2", "系统设置"},
        {"TabSheet10", "最新消息"},           {"N1", "使用帮助(&H)"},          {"N19", "-"},
        {"N11", "-"},                         {"BMPS1", "当前波形窗存为JPEG图象"}, {"N14", "打开到通道&1"},
    };
    for (const Control& c : listed) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name, caption = c.caption;
        EXPECT_TRUE(Has(b1, "AnsiString s" + name + " = \"" + caption + "\";"));
        EXPECT_TRUE(Has(b2, name + "->Caption = s" + name + ";\t//" + caption));
        EXPECT_TRUE(Has(b3, name + "=" + caption));
        EXPECT_TRUE(Has(b4, "s" + name + " = ini->ReadString(LanguageName, \"" + name + "\", s" + name + ");"));
    }
    EXPECT_FALSE(Has(b3, "an older template"));
    // rfind(prefix, 0) == 0 is a starts-with test. No b3 line may begin with these names,
    // including Button1 itself.
    for (const std::string& line : b3)
        for (const char* absent : {"MyRadioBox1=", "ToolButton11=", "btnMax=", "Edit2=", "cmbPort=", "Button1="})
            EXPECT_NE(line.rfind(absent, 0), 0u) << line;

    const auto lessIgnoringCase = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The cast to unsigned char keeps bytes above 0x7F, such as those of the Chinese
            // captions, within tolower's defined range.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const std::vector<std::string>* list : {&b1, &b2, &b3, &b4}) {
        // Each control gives one line in each file, so all four files match b3 in length.
        EXPECT_EQ(list->size(), b3.size());
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), lessIgnoringCase));
    }
    // Case does not count: gbBoardMode sits between the flat buttons and the group boxes.
    const auto at = [&](const std::string& prefix) {
        // The index of the first line with the prefix, or b3.size() when there is none.
        return std::find_if(b3.begin(), b3.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
               b3.begin();
    };
    // Without case, "flatspeedbutton9" < "gbboardmode" < "groupbox1". A byte-wise sort would put
    // GroupBox1 before gbBoardMode, because 'G' is 0x47 and 'g' is 0x67.
    EXPECT_LT(at("FlatSpeedButton9="), at("gbBoardMode="));
    EXPECT_LT(at("gbBoardMode="), at("GroupBox1="));
}

// Every control and menu item of the kinds above that the window shows has a
// name, and the language-file list holds exactly those: none is left out for
// want of a name, none appears twice.
TEST_F(TemplateExport, EveryCaptionedControlAndMenuItemOfTheWindowHasItsLine)
{
    std::vector<std::string> shown;
    const auto add = [&](const QObject* object, const char* kind) {
        EXPECT_FALSE(object->objectName().isEmpty())
            << "an unnamed " << kind << " in " << object->parent()->objectName().toStdString();
        shown.push_back(object->objectName().toStdString());
    };
    // Radio boxes are skipped because they have no template lines.
    for (const TOwnWidget* widget : main.findChildren<TOwnWidget*>())
        if (!qobject_cast<const TMyRadioBox*>(widget)) add(widget, "own widget");
    // Flat buttons: the tool buttons on the pages, not those of the tool bar,
    // the caption bar or the tab bars' own scroll arrows.
    for (const QToolButton* button : main.findChildren<QToolButton*>())
        if (!main.ToolBar1->isAncestorOf(button) && !main.pnlCaptionParent->isAncestorOf(button) &&
            !qobject_cast<const QTabBar*>(button->parentWidget()))
            add(button, "flat button");
    // Every page of every tab widget counts, including the pages of tab widgets nested inside
    // other pages.
    for (const QTabWidget* pages : main.findChildren<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i) add(pages->widget(i), "page");
    // Every action counts, separators included, since they have lines too.
    for (const QMenu* menu : main.findChildren<QMenu*>())
        for (const QAction* item : menu->actions()) add(item, "menu item");

    main.Button1Click();
    std::vector<std::string> exported;
    // The name is the text before the first '='. A line without '=' is kept whole.
    for (const std::string& line : Lines("b3.txt")) exported.push_back(line.substr(0, line.find('=')));
    std::sort(shown.begin(), shown.end());
    std::sort(exported.begin(), exported.end());
    std::vector<std::string> missing, extra;
    // set_difference needs sorted input. A name exported twice but shown once leaves one copy in
    // extra, so duplicates show up there.
    std::set_difference(shown.begin(), shown.end(), exported.begin(), exported.end(), std::back_inserter(missing));
    std::set_difference(exported.begin(), exported.end(), shown.begin(), shown.end(), std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>{}) << "shown, but not in the template";
    EXPECT_EQ(extra, std::vector<std::string>{}) << "in the template, but not shown";
}

TEST_F(TemplateExport, TheCaptionsAreThoseOfTheCurrentLanguage)
{
    // A language file in the program folder with an [English] section that overrides two captions.
    QFile language(dir.filePath("language.ini"));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[English]\r\nCheckBox1=Auto \"decode\"\r\nN19=Spare\r\n");
    language.close();
    main.cmbLanguage->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // language switch.
    emit main.cmbLanguage->activated(2);
    main.Button1Click();
    EXPECT_TRUE(Has(Lines("b3.txt"), "CheckBox1=Auto \"decode\""));
    // In b1 the caption sits in a string literal, so its quotes come out escaped as \".
    EXPECT_TRUE(Has(Lines("b1.txt"), "AnsiString sCheckBox1 = \"Auto \\\"decode\\\"\";"));
    EXPECT_TRUE(Has(Lines("b3.txt"), "N19=Spare"));
}

TEST_F(TemplateExport, AFolderThatCannotBeWrittenIsReportedOnce)
{
    // Both the path and the held folder point at a subfolder that was never created.
    main.FAppPath = Folder() + "gone/";
    main.FAppFolder = HeldFolder::Open(main.FAppPath);
    main.Button1Click();
    // Exactly one error for the whole export, not one per file.
    EXPECT_EQ(services.errors.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("gone/b1.txt")));
}

}  // namespace
}  // namespace velmora
