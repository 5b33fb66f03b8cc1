#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/lane_menu.h"
#include "analyzer/app/windows/language_switch.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"
#include "platform/bus/bus_contract.h"
#include "platform/encoding/text_codec.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeServices;

// A complete-enough English section and a Chinese one that lacks CheckBox1,
// resBtnMaxHint and sMyRadioBox1.
const char* const kEnglish = R"([English]
FontName=DejaVu Sans
FontSize=12
Label8=Port:
CheckBox1=Auto decode
CheckBox5=Sound
gbBoardMode=Sampler mode
FlatSpeedButton1=Update sampler
TabSheet2=Settings
TabSheet5=History
N1=&Help
N12=Add to &library
JPG1=Save as JPEG
Caption1=Lane
Label1=/home
resBtnMaxHint=Centre
resBtnMinHint=Minimise
sMyRadioBox1=38K long range
ToolButton11Hint=Open
cmbZoomHint=Zoom
sError=Error
sMode=Mode:
sCanNotOpenThePort=Cannot open the port:
sChannel=Lane
HelpFile=help-en.chm
)";

const char* const kChinese = R"([Chinese]
FontName=WenQuanYi Zen Hei
Label8=端口号：
CheckBox5=声音
TabSheet2=设置
N1=帮助(&H)
sError=错
)";

class LanguageSwitch : public ::testing::Test {
protected:
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    void WriteLanguageFile(const std::string& utf8)
    {
        const Converted gbk = EncodeText(utf8, CodePage::Gbk);
        ASSERT_TRUE(gbk.ok()) << gbk.error;
        QFile file(dir.path() + "/language.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gbk.text.data(), static_cast<qint64>(gbk.text.size()));
    }
    void WriteIni(const QByteArray& text)
    {
        QFile file(dir.path() + "/ir.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Picks item `index` as the user does.
    static void Pick(TfmMain& main, int index)
    {
        main.cmbLanguage->setCurrentIndex(index);
        emit main.cmbLanguage->activated(index);
    }

    QTemporaryDir dir;
    FakeServices services;
};

// What one control shows, whatever kind it is.
QString Shown(TfmMain& main, const QString& name)
{
    if (auto* own = main.findChild<TOwnWidget*>(name)) return own->Caption();
    if (auto* action = main.findChild<QAction*>(name)) return action->text();
    if (auto* button = main.findChild<QToolButton*>(name)) return button->text();
    for (QTabWidget* pages : {main.PageControl1, main.PageControl2})
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName() == name) return pages->tabText(i);
    return QStringLiteral("<no control %1>").arg(name);
}

QString HintOf(TfmMain& main, const QString& name) { return main.findChild<QWidget*>(name)->toolTip(); }

TEST_F(LanguageSwitch, EnglishAndBackReachEveryKindOfControl)
{
    WriteLanguageFile(std::string(kEnglish) + kChinese);
    TfmMain main(services, nullptr, Folder());
    const QImage before = main.WaveView->Bitmap();

    struct Row {
        const char* control;
        const char* english;
        const char* chinese;  // after switching back: the section's text, or the English one it lacks
    };
    const Row captions[] = {
        {"Label8", "Port:", "端口号："},                    // label
        {"CheckBox5", "Sound", "声音"},                     // check box
        {"CheckBox1", "Auto decode", "Auto decode"},        // absent in Chinese: keeps the last text
        {"gbBoardMode", "Sampler mode", "Sampler mode"},    // group box
        {"FlatSpeedButton1", "Update sampler", "Update sampler"},  // flat button
        {"TabSheet2", "Settings", "设置"},                  // page title
        {"TabSheet5", "History", "History"},
        {"N1", "&Help", "帮助(&H)"},                        // help menu item
        {"N12", "Add to &library", "Add to &library"},      // lane menu item
        {"BMPS1", "Save as JPEG", "Save as JPEG"},          // set by key JPG1
        {"MyRadioBox1", "38K long range", "38K远距离方式"},  // radio: back to the built-in text
        {"MyRadioBox2", "非38K近距离方式", "非38K近距离方式"},
    };
    const Row hints[] = {
        {"btnMax", "Centre", "居中"},  // caption-bar hints fall back to the built-in text
        {"btnMin", "Minimise", "最小化"},
        {"btnClose", "关闭", "关闭"},
        {"ToolButton11", "Open", "Open"},  // tool-bar hints keep the last text
        {"cmbZoom", "Zoom", "Zoom"},
        {"ToolButton2", "存盘", "存盘"},
        {"cmbLanguage", "Language", "Language"},  // never follows
    };

    Pick(main, 2);
    for (const Row& r : captions) EXPECT_EQ(Shown(main, r.control), QString::fromUtf8(r.english)) << r.control;
    for (const Row& r : hints) EXPECT_EQ(HintOf(main, r.control), QString::fromUtf8(r.english)) << r.control;
    EXPECT_EQ(main.Texts[UiText::sError], "Error");
    EXPECT_EQ(main.Texts[UiText::sCanNotOpenThePort], "Cannot open the port:");
    EXPECT_EQ(main.Texts.HelpFile, "help-en.chm");
    EXPECT_EQ(main.Texts.sBanner, Banner::English);
    EXPECT_NE(main.WaveView->Bitmap(), before) << "the lane headers are redrawn in the new texts";
    main.WaveView->PreparePopupMenu1(1);
    EXPECT_EQ(main.WaveView->PopupMenu1->Caption1->text(), "Lane2");
    EXPECT_EQ(main.windowTitle(), kAnalyzerTitle);
    // The file page's folder label keeps showing the folder, not the file's placeholder "/home".
    EXPECT_EQ(Shown(main, "Label1"), QString::fromStdString(main.FileBrowser->Folder()));

    Pick(main, 0);
    for (const Row& r : captions) EXPECT_EQ(Shown(main, r.control), QString::fromUtf8(r.chinese)) << r.control;
    for (const Row& r : hints) EXPECT_EQ(HintOf(main, r.control), QString::fromUtf8(r.chinese)) << r.control;
    EXPECT_EQ(main.Texts[UiText::sError], "错");
    EXPECT_EQ(main.Texts[UiText::sCanNotOpenThePort], "Cannot open the port:");
    EXPECT_EQ(main.Texts.sBanner, Banner::Chinese);
    EXPECT_EQ(main.Texts.FontSize, 9) << "a section without FontSize gives 9";
    // The road takes the current failure text for its next capture.
    const int32_t noise[] = {100, 100, 100};
    main.AddSamplerCapture(noise);
    EXPECT_EQ(main.FStdResult, "错");
}

// The pixels of the list's newest line that stand on the green of a changed character.
int GreenOfNewestLine(TResultList& list)
{
    list.doItemsLayout();
    const QImage image = list.viewport()->grab().toImage();
    const QRect line = list.visualRect(list.model()->index(list.count() - 1, 0));
    int green = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 200 && c.red() < 80 && c.blue() < 80;
        }
    return green;
}

// From the switch on, the result lists tell a failure by the new language's
// text: a line that failed in the old language reads as an ordinary result
// and shows which characters changed, and one holding the new text does not.
TEST_F(LanguageSwitch, TheResultListsTakeTheNewFailureTextAtOnce)
{
    WriteLanguageFile(std::string(kEnglish) + kChinese);
    TfmMain main(services, nullptr, Folder());
    // A format of the user's own with two fields of no bits: "0 0 " for an NEC
    // press, as many bytes as the failure text 错误, so that the lines compare.
    main.FlatSpeedButton3->click();
    const char* const timings[] = {"9000", "4500", "1000", "560", "560", "560", "1690", "200"};
    for (size_t tag = 0; tag < std::size(timings); ++tag) main.EditorEdits[tag]->setText(timings[tag]);
    main.EditorEdits[9]->setText("0,0");
    main.cmbUserDefDecode->setCurrentIndex(0);
    main.CheckBox2->SetCheck(false);
    main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));
    main.AddSamplerCapture(std::vector<int32_t>{300, 7000, 300, 7000});
    ASSERT_EQ(main.ListBox1->Lines(), (std::vector<std::string>{"未知: 0 0 ", "未知: 错误"}));
    EXPECT_EQ(GreenOfNewestLine(*main.ListBox1), 0) << "a failure before any switch";

    Pick(main, 2);  // sError=Error
    EXPECT_GT(GreenOfNewestLine(*main.ListBox1), 0) << "错误 is no failure in English";
    Pick(main, 0);  // sError=错
    EXPECT_EQ(GreenOfNewestLine(*main.ListBox1), 0) << "the line holds the Chinese failure text";
}

TEST_F(LanguageSwitch, FontsFollowExceptWhereAControlKeepsItsOwn)
{
    WriteLanguageFile(kEnglish);
    TfmMain main(services, nullptr, Folder());
    const QFont airFont = main.AirDecodeCmb->font();
    const QFont barFont = main.pnlCaptionParent->font();
    const TColor labelColour = main.FindLabel("Label8")->LookFont().Color;
    Pick(main, 2);

    EXPECT_EQ(main.font().family(), "DejaVu Sans");
    EXPECT_EQ(main.font().pointSize(), 12);
    EXPECT_EQ(main.Edit6->font().pointSize(), 12) << "an edit follows the window";
    for (const char* name : {"Label8", "CheckBox5", "MyRadioBox3", "GroupBox3"}) {
        const TFont font = main.findChild<TOwnWidget*>(name)->LookFont();
        EXPECT_EQ(font.Name, "DejaVu Sans") << name;
        EXPECT_EQ(font.Size, 12) << name;
    }
    EXPECT_EQ(main.FindLabel("Label8")->LookFont().Color, labelColour);
    EXPECT_EQ(main.WaveView->ViewState().Font.Name, "DejaVu Sans");
    EXPECT_EQ(main.WaveView->ViewState().Font.Size, 12);
    EXPECT_EQ(main.AirDecodeCmb->font().family(), airFont.family());
    EXPECT_EQ(main.AirDecodeCmb->font().pixelSize(), airFont.pixelSize());
    EXPECT_EQ(main.btnMax->font().family(), barFont.family());
    EXPECT_EQ(main.btnMax->font().pixelSize(), barFont.pixelSize());
}

TEST_F(LanguageSwitch, FontSizeAndFontNameValues)
{
    struct Case {
        const char* name;
        const char* lines;  // of the English section
        const char* family;
        int size;
    };
    const Case cases[] = {
        {"decimal", "FontName=DejaVu Serif\nFontSize=12\n", "DejaVu Serif", 12},
        {"hexadecimal", "FontName=DejaVu Serif\nFontSize=0x0C\n", "DejaVu Serif", 12},
        {"no number", "FontName=DejaVu Serif\nFontSize=abc\n", "DejaVu Serif", 9},
        {"absent", "FontName=DejaVu Serif\n", "DejaVu Serif", 9},
        {"other case of the keys", "fontname=DejaVu Serif\nFONTSIZE=11\n", "DejaVu Serif", 11},
        // Sizes no font can take count as no size.
        {"zero", "FontName=DejaVu Serif\nFontSize=0\n", "DejaVu Serif", 9},
        {"huge", "FontName=DejaVu Serif\nFontSize=2147483647\n", "DejaVu Serif", 9},
        // An empty name leaves the names as they are; the size still changes.
        {"empty name", "FontName=\nFontSize=10\n", "宋体", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLanguageFile(std::string("[English]\n") + c.lines);
        TfmMain main(services, nullptr, Folder());
        Pick(main, 2);
        // The first switch starts from the built-in font.
        EXPECT_EQ(main.font().family(), QString::fromUtf8(c.family));
        EXPECT_EQ(main.font().pointSize(), c.size);
        EXPECT_EQ(main.FindLabel("Label8")->LookFont().Name, c.family);
        EXPECT_EQ(main.FindLabel("Label8")->LookFont().Size, c.size);
        main.PaintBox1->grab();  // the banner paints in that font
    }
}

TEST_F(LanguageSwitch, AMissingFileOrSectionKeepsTheBuiltInTexts)
{
    struct Case {
        const char* name;
        bool file;
        int selection;
        Banner banner;
    };
    const Case cases[] = {
        {"no file, Chinese", false, 0, Banner::Chinese},
        {"no file, English", false, 2, Banner::English},
        {"no section", true, 1, Banner::TraditionalChinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.path() + "/language.ini");
        if (c.file) WriteLanguageFile(kEnglish);
        WriteIni(QByteArray("[System]\ncmbLahguage=") + QByteArray::number(c.selection) + "\n");
        TfmMain main(services, nullptr, Folder());
        main.show();  // the first show applies the stored language
        EXPECT_EQ(main.Texts.sBanner, c.banner);
        EXPECT_EQ(Shown(main, "CheckBox1"), "全自动解码");
        EXPECT_EQ(Shown(main, "N1"), "使用帮助(&H)");
        EXPECT_EQ(HintOf(main, "btnMax"), "居中");
        EXPECT_EQ(main.Texts[UiText::sError], "错误");
        EXPECT_EQ(main.font().family(), "隶书");
        EXPECT_EQ(main.font().pointSize(), 9);
        EXPECT_EQ(main.FindLabel("Label8")->LookFont().Name, "隶书");
        EXPECT_TRUE(services.errors.isEmpty());
        EXPECT_TRUE(services.messages.isEmpty());
        main.hide();
    }
}

TEST_F(LanguageSwitch, AStoredSelectionOutsideTheListReadsNothing)
{
    WriteLanguageFile(std::string(kEnglish) + "[Chinese]\nCheckBox1=x\n");
    WriteIni("[System]\ncmbLahguage=5\n");
    TfmMain main(services, nullptr, Folder());
    main.show();
    EXPECT_EQ(main.cmbLanguage->currentIndex(), -1);
    EXPECT_EQ(Shown(main, "CheckBox1"), "全自动解码");
    EXPECT_EQ(main.Texts.sBanner, Banner::Chinese);
    // Only the window's font is set, from the current name and size.
    EXPECT_EQ(main.font().family(), "隶书");
    EXPECT_EQ(main.font().pointSize(), 9);
    EXPECT_EQ(main.FindLabel("Label8")->LookFont().Name, "宋体");
}

TEST_F(LanguageSwitch, PresentButEmptyValuesAndSeparators)
{
    WriteLanguageFile("[English]\nCheckBox1=\nresBtnMaxHint=\nsError=\nN11=Spare\nN12=-\n");
    TfmMain main(services, nullptr, Folder());
    Pick(main, 2);
    EXPECT_EQ(Shown(main, "CheckBox1"), "");
    EXPECT_EQ(HintOf(main, "btnMax"), "");
    EXPECT_EQ(main.Texts[UiText::sError], "");

    TLaneMenu* menu = main.WaveView->PopupMenu1;
    QAction* n11 = menu->findChild<QAction*>("N11");
    ASSERT_NE(n11, nullptr);
    EXPECT_FALSE(n11->isSeparator());
    EXPECT_EQ(n11->text(), "Spare");
    EXPECT_TRUE(menu->N12->isSeparator());
    for (const char* separator : {"N3", "N4", "N25"}) {
        QAction* item = menu->findChild<QAction*>(separator);
        ASSERT_NE(item, nullptr) << separator;
        EXPECT_TRUE(item->isSeparator()) << separator;
    }
    EXPECT_TRUE(main.findChild<QAction*>("N19")->isSeparator());

    // Back to a text of "-": a separator again; N12 an item again.
    WriteLanguageFile("[English]\nN11=-\nN12=Add\n");
    Pick(main, 2);
    EXPECT_TRUE(n11->isSeparator());
    EXPECT_FALSE(menu->N12->isSeparator());
    EXPECT_EQ(menu->N12->text(), "Add");
}

// A separator the language file marks with "-" looks as one built without a
// text: a plain line, with no "-" drawn on it.
TEST_F(LanguageSwitch, MarkedSeparatorsAreDrawnAsPlainLines)
{
    WriteLanguageFile("[English]\nN3=-\nN4=-\nN11=-\nN25=-\nN19=-\n");
    TfmMain main(services, nullptr, Folder());
    const auto separatorRows = [](QMenu* menu) {
        menu->adjustSize();
        QImage picture(menu->size(), QImage::Format_RGB32);
        menu->render(&picture);
        std::vector<QImage> rows;
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator()) continue;
            EXPECT_TRUE(item->text().isEmpty()) << item->objectName().toStdString();
            rows.push_back(picture.copy(menu->actionGeometry(item)));
        }
        return rows;
    };
    QMenu* const menus[] = {main.WaveView->PopupMenu1, main.PopupMenu4};
    std::vector<std::vector<QImage>> built;
    for (QMenu* menu : menus) built.push_back(separatorRows(menu));
    Pick(main, 2);
    for (size_t i = 0; i < std::size(menus); ++i) {
        const std::vector<QImage> switched = separatorRows(menus[i]);
        ASSERT_EQ(switched.size(), built[i].size()) << menus[i]->objectName().toStdString();
        for (size_t row = 0; row < switched.size(); ++row)
            EXPECT_EQ(switched[row], built[i][row]) << menus[i]->objectName().toStdString() << " separator " << row;
    }
}

TEST_F(LanguageSwitch, TheListShowsPicturesInsteadOfTexts)
{
    TfmMain main(services, nullptr, Folder());
    QComboBox* list = main.cmbLanguage;
    EXPECT_EQ(list->width(), 147);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "English");
    EXPECT_EQ(list->itemDelegate()->sizeHint(QStyleOptionViewItem(), list->model()->index(0, 0)).height(), 16);

    std::vector<QImage> items;
    for (int index = 0; index < 3; ++index) {
        const QImage picture = LanguagePicture(index);
        ASSERT_EQ(picture.size(), QSize(124, 18)) << index;
        QImage item(147, 16, QImage::Format_RGB32);
        item.fill(Qt::red);
        QPainter painter(&item);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 147, 16);
        option.state = QStyle::State_Enabled;
        list->itemDelegate()->paint(&painter, option, list->model()->index(index, 0));
        painter.end();
        // The picture at the top-left corner, unscaled; the list's brush beside it.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 124; ++x)
                ASSERT_EQ(item.pixelColor(x, y), picture.pixelColor(x, y)) << index << " at " << x << "," << y;
        EXPECT_EQ(item.pixelColor(140, 8), list->palette().color(QPalette::Base));
        items.push_back(item);
    }
    EXPECT_NE(items[0], items[2]);
    EXPECT_TRUE(LanguagePicture(3).isNull());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Every text that goes to a control finds it: a control renamed or left out
// of the layout would keep its text in every language.
TEST(LanguageSwitchControls, EveryCaptionHintAndRadioKeyNamesAControlOfTheWindow)
{
    QTemporaryDir dir;
    FakeServices services;
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    for (const UiTextEntry& entry : kUiTextTable) {
        if (entry.group == UiTextGroup::Message || entry.group == UiTextGroup::BusNotice) continue;
        EXPECT_NE(main.Language->FindControl(entry.control), nullptr) << entry.key;
    }
}

}  // namespace
}  // namespace velmora
