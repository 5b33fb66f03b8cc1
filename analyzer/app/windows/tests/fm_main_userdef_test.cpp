/*
 * Tests the page that edits user-defined decoding formats: adding, deleting, editing, marking, and
 * how the store FUserDefs, the list lbUserDefDecode and the combo cmbUserDefDecode stay in step.
 * Each test writes raw records into a userdef file in a temporary folder and opens a TfmMain on
 * that folder. It then drives the page through its buttons, boxes and list clicks, and compares
 * the store's records with what both lists show. Writing the edited store back happens only at
 * FormClose, and the last test checks that a new window reads it again.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/userdef_editor.h"
#include "analyzer/app/windows/userdef_page.h"
#include "fm_main_fakes.h"
#include "painted_texts.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeServices;

// Editor box indexes in EditorEdits order, so a Tag picks both the box and the field
// StoreEditedField changes; ExpectEditor's ten texts follow this order.
enum Tag { kLeadMark, kLeadSpace, kLeadTol, kZeroMark, kZeroSpace, kOneMark, kOneSpace, kBitTol, kName, kDivision };

// A uPD6121G key press: custom code 0xFF00, key 0x12, sent as 00 FF 12 ED.
std::vector<int32_t> NecKeyPress()
{
    // The last byte is the complement of the key: 0x12 + 0xED = 0xFF.
    return Upd6121Durations(0xFF00, 0x12);
}

// Only the name, the AutoDecode flag and a division of "8" are set; every other field keeps the
// TUserDefFormat default.
TUserDefFormat NamedFormat(std::string_view name, bool autoDecode = false)
{
    TUserDefFormat f;
    f.SetNameBytes(name);
    f.AutoDecode = autoDecode ? 1 : 0;
    f.SetDivisionBytes("8");
    return f;
}

// Records are appended back to back with nothing before or between them, which is the file layout
// the store loads here.
QByteArray StoreBytes(const std::vector<TUserDefFormat>& formats)
{
    QByteArray bytes;
    for (const TUserDefFormat& f : formats) {
        const auto record = EncodeUserDefRecord(f);
        bytes.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
    }
    return bytes;
}

// Each test builds the userdef file with Put before calling Open, because the window reads the
// store when it is constructed.
class UserDefEditor : public ::testing::Test {
public:
    std::string Folder() const { return dir.path().toStdString() + "/"; }
    // Overwrites the whole file, so a loop can reset it for each case.
    void Put(const QByteArray& bytes)
    {
        QFile file(dir.filePath("userdef"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Get() const
    {
        QFile file(dir.filePath("userdef"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Assigning a new window destroys any earlier one, so each call starts from what the file
    // holds at that moment.
    TfmMain& Open()
    {
        main = std::make_unique<TfmMain>(services, nullptr, Folder());
        return *main;
    }

    // Precondition: a window has been opened and tag is one of the ten Tag values.
    QLineEdit* Box(int tag) const { return main->EditorEdits[static_cast<size_t>(tag)]; }
    // Typing replaces the box's text through its entry check, as a paste does.
    void Type(int tag, const QString& text)
    {
        Box(tag)->selectAll();
        Box(tag)->insert(text);
    }
    void Select(int row)
    {
        main->lbUserDefDecode->setCurrentRow(row);
        // Also emits itemClicked, as a mouse click does, so the page's click handling runs as well
        // as the row change.
        emit main->lbUserDefDecode->itemClicked(main->lbUserDefDecode->item(row));
    }
    // Returns a copy, and i must be below Count().
    TUserDefFormat Stored(int i) const { return *main->FUserDefs.Format(i); }
    std::vector<QString> ListTexts() const
    {
        std::vector<QString> texts;
        for (int i = 0; i < main->lbUserDefDecode->count(); ++i) texts.push_back(main->lbUserDefDecode->item(i)->text());
        return texts;
    }
    std::vector<QString> ComboTexts() const
    {
        std::vector<QString> texts;
        for (int i = 0; i < main->cmbUserDefDecode->count(); ++i) texts.push_back(main->cmbUserDefDecode->itemText(i));
        return texts;
    }
    std::vector<bool> ListMarks() const
    {
        std::vector<bool> marks;
        for (int i = 0; i < main->lbUserDefDecode->count(); ++i)
            marks.push_back(main->lbUserDefDecode->item(i)->checkState() == Qt::Checked);
        return marks;
    }
    // Store marks are kept apart from each record's AutoDecode field; the tests compare both
    // against the list's check boxes.
    std::vector<bool> StoreMarks() const
    {
        std::vector<bool> marks;
        for (int i = 0; i < main->FUserDefs.Count(); ++i) marks.push_back(main->FUserDefs.Mark(i));
        return marks;
    }
    // Editor texts are given in Tag order, e.g. eight timing boxes, then name, then division.
    void ExpectEditor(const std::array<const char*, 10>& texts) const
    {
        for (int tag = 0; tag < 10; ++tag) EXPECT_EQ(Box(tag)->text(), QString::fromUtf8(texts[tag])) << "Tag " << tag;
    }

    QTemporaryDir dir;
    FakeServices services;
    std::unique_ptr<TfmMain> main;
};

TEST_F(UserDefEditor, AnAddedFormatIsSelectedNamedUnmarkedAndZeroInBothLists)
{
    TfmMain& m = Open();
    EXPECT_EQ(m.UserDefPage->UserDefSelection(), -1);
    // FlatSpeedButton3 adds a format and FlatSpeedButton4 deletes one; the later tests use them
    // the same way.
    m.FlatSpeedButton3->click();

    ASSERT_EQ(m.FUserDefs.Count(), 1);
    TUserDefFormat expected;
    expected.SetNameBytes(kNewUserDefNameGbk);
    EXPECT_EQ(Stored(0), expected);
    EXPECT_EQ(ListTexts(), std::vector<QString>{"未知"});
    // Both lists hold the plain name; the index prefix seen below comes only from how they are
    // painted.
    EXPECT_EQ(ComboTexts(), std::vector<QString>{"未知"});
    // Both lists paint it as "0: 未知" (the combo once it is chosen there).
    m.lbUserDefDecode->doItemsLayout();
    m.cmbUserDefDecode->setCurrentIndex(0);
    for (QWidget* painted : std::initializer_list<QWidget*>{m.lbUserDefDecode->viewport(), m.cmbUserDefDecode}) {
        std::vector<std::string> texts;
        for (const test::TPaintedText& t : test::TextsPaintedBy(*painted)) texts.push_back(t.text.toStdString());
        EXPECT_EQ(texts, std::vector<std::string>{"0: 未知"}) << painted->objectName().toStdString();
    }
    // Restores the combo to no choice, so the check further down sees what adding the format left.
    m.cmbUserDefDecode->setCurrentIndex(-1);
    EXPECT_EQ(ListMarks(), std::vector<bool>{false});
    EXPECT_EQ(m.UserDefPage->UserDefSelection(), 0);
    ExpectEditor({"0", "0", "0", "0", "0", "0", "0", "0", "未知", ""});
    EXPECT_EQ(m.MyLabel1->Caption(), "0");
    EXPECT_FALSE(m.CheckBox3->Checked());
    EXPECT_FALSE(m.CheckBox4->Checked());
    // An empty store left the decoding without a choice; adding makes none.
    EXPECT_EQ(m.cmbUserDefDecode->currentIndex(), -1);
    EXPECT_TRUE(services.messages.isEmpty());
}

// Fills every field of a new format through the boxes, then decodes a capture with it, showing
// that edits reach the decoder without reopening.
TEST_F(UserDefEditor, ATypedFormatDecodesACaptureThroughTheRoad)
{
    TfmMain& m = Open();
    m.FlatSpeedButton3->click();
    const std::pair<int, const char*> fields[] = {
        {kName, "我的格式"}, {kLeadMark, "9000"}, {kLeadSpace, "4500"}, {kLeadTol, "500"}, {kZeroMark, "560"},
        {kZeroSpace, "560"}, {kOneMark, "560"}, {kOneSpace, "1690"}, {kBitTol, "200"}, {kDivision, "8,8,8,8"}};
    for (const auto& [tag, text] : fields) Type(tag, QString::fromUtf8(text));
    m.CheckBox3->MyClick();  // least significant bit first
    EXPECT_EQ(Stored(0).LsbFirst, 1);
    // The label counts the division's groups: "8,8,8,8" gives 4.
    EXPECT_EQ(m.MyLabel1->Caption(), "4");
    EXPECT_EQ(ComboTexts(), std::vector<QString>{"我的格式"});

    m.CheckBox2->SetCheck(false);  // the chosen format only
    m.cmbUserDefDecode->setCurrentIndex(0);
    m.AddSamplerCapture(NecKeyPress());
    // Expected bytes follow NecKeyPress: 00 FF, then key 0x12 and its complement.
    EXPECT_EQ(m.FUserDefResult, "00 FF 12 ED ");
    ASSERT_EQ(m.ListBox1->Lines().size(), 1u);
    EXPECT_EQ(m.ListBox1->Lines()[0].rfind("我的格式: 00 FF 12 ED", 0), 0u) << m.ListBox1->Lines()[0];

    // A change on the page reaches the next capture: most significant first now.
    m.CheckBox3->MyClick();
    m.AddSamplerCapture(NecKeyPress());
    // Taking bits the other way reverses each byte: 0x12 = 00010010 becomes 01001000 = 0x48, and
    // 0xED = 11101101 becomes 10110111 = 0xB7, while 00 and FF read the same both ways.
    EXPECT_EQ(m.FUserDefResult, "00 FF 48 B7 ");
}

// Both formats are loaded unmarked, with the combo on format 0, so any later change of the combo's
// index comes from automatic decoding.
TEST_F(UserDefEditor, AutomaticDecodingFollowsTheListsMarksAtOnce)
{
    TUserDefFormat nec = NamedFormat("nec");
    nec.LeadMark = 9000, nec.LeadSpace = 4500, nec.LeadTolerance = 500;
    nec.ZeroMark = 560, nec.ZeroSpace = 560, nec.OneMark = 560, nec.OneSpace = 1690, nec.BitTolerance = 200;
    nec.SetDivisionBytes("8,8,8,8");
    nec.LsbFirst = 1;
    Put(StoreBytes({NamedFormat("other"), nec}));
    TfmMain& m = Open();
    m.CheckBox2->SetCheck(true);
    m.cmbUserDefDecode->setCurrentIndex(0);
    const std::vector<int32_t> capture = NecKeyPress();

    // With CheckBox2 on, only marked formats are tried, and an unchanged index shows no format
    // took the capture.
    m.AddSamplerCapture(capture);  // nothing marked: nothing decoded
    EXPECT_EQ(m.cmbUserDefDecode->currentIndex(), 0);

    // A mark set from the keyboard counts for decoding before any click.
    m.lbUserDefDecode->setCurrentRow(1);
    QTest::keyClick(m.lbUserDefDecode, Qt::Key_Space);
    ASSERT_EQ(StoreMarks(), (std::vector<bool>{false, true}));
    // The store's mark changes at once, but the record's AutoDecode field waits for a click.
    EXPECT_EQ(Stored(1).AutoDecode, 0);
    m.AddSamplerCapture(capture);
    EXPECT_EQ(m.cmbUserDefDecode->currentIndex(), 1);
    EXPECT_EQ(m.FUserDefResult, "00 FF 12 ED ");

    // It reaches the record when the item is clicked.
    emit m.lbUserDefDecode->itemClicked(m.lbUserDefDecode->item(1));
    EXPECT_EQ(Stored(1).AutoDecode, 1);
}

// Each case rewrites the file, opens a fresh window, snapshots the store bytes, list texts,
// selection and box texts, acts, then expects all of them unchanged and only the given box text
// shown.
TEST_F(UserDefEditor, RefusedRequestsChangeNothing)
{
    struct Case {
        const char* name;
        int formats;       // in the file at start
        int select;        // -1: none
        bool answerYes;
        std::function<void(UserDefEditor&, TfmMain&)> act;
        const char* message;   // the information box, if any
        const char* question;  // the question box, if any
    };
    const Case cases[] = {
        {"add to a full store", 500, -1, true, [](UserDefEditor&, TfmMain& m) { m.FlatSpeedButton3->click(); },
         "记录数量已超过500个,请先删除再添加。", nullptr},
        {"add to a file of more than 500", 503, 2, true,
         [](UserDefEditor&, TfmMain& m) { m.FlatSpeedButton3->click(); }, "记录数量已超过500个,请先删除再添加。",
         nullptr},
        {"delete answered No", 3, 1, false, [](UserDefEditor&, TfmMain& m) { m.FlatSpeedButton4->click(); }, nullptr,
         "你确实要删除记录?"},
        {"delete without a selection", 3, -1, true, [](UserDefEditor&, TfmMain& m) { m.FlatSpeedButton4->click(); },
         nullptr, "你确实要删除记录?"},
        {"typing without a selection", 3, -1, true,
         [](UserDefEditor& t, TfmMain&) {
             for (int tag = 0; tag < 10; ++tag) t.Type(tag, "77");
         },
         nullptr, nullptr},
        {"options without a selection", 3, -1, true,
         [](UserDefEditor&, TfmMain& m) {
             m.CheckBox3->MyClick();
             m.CheckBox4->MyClick();
         },
         nullptr, nullptr},
        {"a name character the code page lacks", 3, 1, true,
         [](UserDefEditor& t, TfmMain&) { t.Box(kName)->insert(QString::fromUtf8("x\xF0\x9F\x98\x80")); }, nullptr,
         nullptr},
        {"a division character the code page lacks", 3, 1, true,
         [](UserDefEditor& t, TfmMain&) { t.Box(kDivision)->insert(QString::fromUtf8("8,\xF0\x9F\x98\x80")); }, nullptr,
         nullptr},
    };
    // services is reset for each case because FakeServices gathers every message and question the
    // window shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services = FakeServices{};
        services.answerYes = c.answerYes;
        std::vector<TUserDefFormat> formats;
        for (int i = 0; i < c.formats; ++i) formats.push_back(NamedFormat("f" + std::to_string(i), i % 2 == 0));
        Put(StoreBytes(formats));
        TfmMain& m = Open();
        if (c.select >= 0) Select(c.select);
        // Byte-for-byte copy of the store, so any field change, even one the lists don't show,
        // fails the case.
        const Bytes before = m.FUserDefs.Contents();
        const std::vector<QString> list = ListTexts();
        std::array<QString, 10> shown;
        for (int tag = 0; tag < 10; ++tag) shown[tag] = Box(tag)->text();

        // Deleting without a selection still asks the question even though the answer is Yes, and
        // then removes nothing.
        c.act(*this, m);

        EXPECT_EQ(m.FUserDefs.Contents(), before);
        EXPECT_EQ(ListTexts(), list);
        EXPECT_EQ(ComboTexts(), list);
        EXPECT_EQ(m.UserDefPage->UserDefSelection(), c.select);
        EXPECT_EQ(services.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(services.questions, c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList{});
        if (c.select >= 0) {
            for (int tag = 0; tag < 10; ++tag) EXPECT_EQ(Box(tag)->text(), shown[tag]) << "Tag " << tag;
        }
    }
}

// 499 loaded plus one added reaches the limit of 500; a second add is refused with a single
// message.
TEST_F(UserDefEditor, FiveHundredFormatsCanExist)
{
    Put(StoreBytes(std::vector<TUserDefFormat>(499, NamedFormat("x"))));
    TfmMain& m = Open();
    m.FlatSpeedButton3->click();
    EXPECT_EQ(m.FUserDefs.Count(), 500);
    EXPECT_EQ(m.lbUserDefDecode->count(), 500);
    EXPECT_EQ(m.UserDefPage->UserDefSelection(), 499);
    m.FlatSpeedButton3->click();
    EXPECT_EQ(m.FUserDefs.Count(), 500);
    // The message counted is the full-store notice.
    EXPECT_EQ(services.messages.size(), 1);

    // After a delete there is room for one again.
    services.answerYes = true;
    m.FlatSpeedButton4->click();
    m.FlatSpeedButton3->click();
    EXPECT_EQ(m.FUserDefs.Count(), 500);
    EXPECT_EQ(services.messages.size(), 1);
}

// Each box hands what was typed to its own field of the selected format, and
// keeps it as typed. The timings go to the store as text (what it makes of
// odd numbers is the store's test); name and division are encoded here.
TEST_F(UserDefEditor, EachBoxStoresItsField)
{
    // Names are cut to 47 bytes: 60 'n' bytes keep the first 47.
    const std::string name60(60, 'n');
    // 45 ASCII bytes, then a character of two bytes that ends at byte 47, then one that would straddle it.
    const QString straddle = QString(45, 'a') + QString::fromUtf8("中文");
    struct Case {
        int tag;
        QString typed;
        // Null: the field holds what the store makes of the typed text.
        std::function<bool(const TUserDefFormat&)> stored;
        const char* label;  // MyLabel1 afterwards, or null when untouched
    };
    // A null label means MyLabel1 must stay as it was before typing, since only the division box
    // changes it.
    const Case cases[] = {
        {kLeadMark, "9000", nullptr, nullptr},
        {kLeadSpace, "-4500", nullptr, nullptr},
        {kLeadTol, "$1F", nullptr, nullptr},
        {kZeroMark, "56x", nullptr, nullptr},
        {kZeroSpace, "", nullptr, nullptr},
        {kOneMark, "1.5", nullptr, nullptr},
        {kOneSpace, "99999999999", nullptr, nullptr},
        {kBitTol, " 200", nullptr, nullptr},
        {kName, QString::fromStdString(name60), [&](const TUserDefFormat& f) { return f.NameBytes() == name60.substr(0, 47); },
         nullptr},
        {kName, straddle,
         [](const TUserDefFormat& f) { return f.NameBytes() == std::string(45, 'a') + "\xD6\xD0"; }, nullptr},
        {kDivision, "8,8,8,8", [](const TUserDefFormat& f) { return f.DivisionBytes() == "8,8,8,8"; }, "4"},
        {kDivision, "", [](const TUserDefFormat& f) { return f.DivisionBytes().empty(); }, "0"},
        {kDivision, QString(120, '1'), [](const TUserDefFormat& f) { return f.DivisionBytes() == std::string(99, '1'); },
         "60"},
    };
    // Format 1 is edited in each case while format 0 must stay the same, which checks that a box
    // writes only to the selected record.
    Put(StoreBytes({NamedFormat("a"), NamedFormat("b")}));
    TfmMain& m = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Select(1);
        const TUserDefFormat other = Stored(0);
        const QString label = m.MyLabel1->Caption();
        TUserDefStore expected;
        expected.Assign(m.FUserDefs.Contents());
        Type(c.tag, c.typed);
        if (c.stored) {
            EXPECT_TRUE(c.stored(Stored(1)));
        } else {
            // Expected values come from the store's own StoreEditedField on a copy, so this test
            // checks only that the right field of the right record is changed, not how numbers are
            // parsed.
            ASSERT_TRUE(expected.StoreEditedField(1, c.tag, c.typed.toStdString()));
            EXPECT_EQ(Stored(1), *expected.Format(1));
        }
        EXPECT_EQ(Stored(0), other);
        // The box is never rewritten from the store, even when the store cuts or reparses the
        // value.
        EXPECT_EQ(Box(c.tag)->text(), c.typed);  // the box keeps what was typed
        EXPECT_EQ(m.MyLabel1->Caption(), c.label ? QString::fromLatin1(c.label) : label);
    }
}

// A byte the name's encoding cannot show is loaded into the box, yet editing the name around it
// still works.
TEST_F(UserDefEditor, ANameWithABadByteCanStillBeEdited)
{
    Put(StoreBytes({NamedFormat("ab\xFF")}));
    Open();
    Select(0);
    // What the box shows for the 0xFF byte is not stored: after appending "c" the record holds
    // "abc".
    EXPECT_EQ(Box(kName)->text(), QString::fromUtf8("ab\xEF\xBF\xBD"));
    Box(kName)->end(false);
    Box(kName)->insert("c");
    EXPECT_EQ(Box(kName)->text(), QString::fromUtf8("ab\xEF\xBF\xBD" "c"));
    // What shows for the bad byte is not a character to store.
    EXPECT_EQ(Stored(0).NameBytes(), "abc");
}

// Typed text that is not a number stays in the box as typed, while the record gets -1 and shows it
// once the format is reloaded by selecting it again.
TEST_F(UserDefEditor, ABadNumberShowsAsMinusOneWhenTheFormatIsLoadedAgain)
{
    Put(StoreBytes({NamedFormat("a"), NamedFormat("b")}));
    Open();
    Select(1);
    Type(kOneSpace, "abc");
    EXPECT_EQ(Box(kOneSpace)->text(), "abc");
    Select(0);
    EXPECT_EQ(Box(kOneSpace)->text(), "0");
    Select(1);
    EXPECT_EQ(Box(kOneSpace)->text(), "-1");
    EXPECT_EQ(Stored(1).OneSpace, -1);
}

TEST_F(UserDefEditor, RenamingAndDeletingKeepListsMarksAndStoreInStep)
{
    Put(StoreBytes({NamedFormat("a", true), NamedFormat("b", false), NamedFormat("c", true)}));
    TfmMain& m = Open();
    EXPECT_EQ(ListMarks(), (std::vector<bool>{true, false, true}));
    // The combo points at the last format, so the later delete can show that a choice past the new
    // end is dropped.
    m.cmbUserDefDecode->setCurrentIndex(2);

    Select(2);
    Type(kName, "cc");
    EXPECT_EQ(ListTexts(), (std::vector<QString>{"a", "b", "cc"}));
    EXPECT_EQ(ComboTexts(), ListTexts());

    services.answerYes = true;
    Select(1);
    m.FlatSpeedButton4->click();
    EXPECT_EQ(services.questions, QStringList{"你确实要删除记录?"});
    EXPECT_EQ(services.questionIcons, std::vector<TQuestionIcon>{TQuestionIcon::Question});
    ASSERT_EQ(m.FUserDefs.Count(), 2);
    EXPECT_EQ(ListTexts(), (std::vector<QString>{"a", "cc"}));
    EXPECT_EQ(ComboTexts(), ListTexts());
    EXPECT_EQ(ListMarks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(StoreMarks(), ListMarks());
    // The record for "c" keeps its AutoDecode of 1 as it moves from index 2 to index 1.
    EXPECT_EQ(Stored(1).AutoDecode, 1);
    // The same place now shows the next format.
    EXPECT_EQ(m.UserDefPage->UserDefSelection(), 1);
    EXPECT_EQ(Box(kName)->text(), "cc");
    // The decoding's choice lay beyond the shortened list.
    EXPECT_EQ(m.cmbUserDefDecode->currentIndex(), -1);

    // Deleting the last format leaves no selection and an empty editor.
    m.FlatSpeedButton4->click();
    ASSERT_EQ(m.FUserDefs.Count(), 1);
    EXPECT_EQ(ListTexts(), std::vector<QString>{"a"});
    EXPECT_EQ(ComboTexts(), ListTexts());
    EXPECT_EQ(m.UserDefPage->UserDefSelection(), -1);
    ExpectEditor({"0", "0", "0", "0", "0", "0", "0", "0", "", ""});
    EXPECT_FALSE(m.CheckBox3->Checked());

    m.lbUserDefDecode->setCurrentRow(0);
    m.FlatSpeedButton4->click();
    EXPECT_EQ(m.FUserDefs.Count(), 0);
    EXPECT_EQ(m.lbUserDefDecode->count(), 0);
    EXPECT_EQ(m.cmbUserDefDecode->count(), 0);
}

// Clicks the check indicator itself, found through the style, so the test follows the path a real
// user click takes.
TEST_F(UserDefEditor, AClickOnAnItemsCheckBoxStoresTheNewMark)
{
    Put(StoreBytes({NamedFormat("a"), NamedFormat("b")}));
    TfmMain& m = Open();
    QListWidget* list = m.lbUserDefDecode;
    list->resize(130, 128);
    list->doItemsLayout();
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(1));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // The rect comes from the same style and item rectangle the list paints with, so its center
    // lands on the box whatever the platform style.
    const QRect check = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // Two clicks in a row: the first marks format 1 and the second unmarks it, each time storing
    // the mark in the record and selecting that row.
    for (const bool on : {true, false}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, check.center());
        EXPECT_EQ(m.UserDefPage->UserDefSelection(), 1);
        EXPECT_EQ(ListMarks(), (std::vector<bool>{false, on}));
        EXPECT_EQ(StoreMarks(), ListMarks());
        EXPECT_EQ(Stored(1).AutoDecode, on ? 1 : 0);
        EXPECT_EQ(Box(kName)->text(), "b");
    }
}

// FlatSpeedButton5 marks every format and FlatSpeedButton6 unmarks every format, and both also set
// every record's AutoDecode.
TEST_F(UserDefEditor, MarkButtonsSetEveryMarkAndRecord)
{
    Put(StoreBytes({NamedFormat("a", true), NamedFormat("b"), NamedFormat("c")}));
    TfmMain& m = Open();
    for (const auto& [button, on] : {std::pair{m.FlatSpeedButton5, true}, std::pair{m.FlatSpeedButton6, false}}) {
        button->click();
        EXPECT_EQ(ListMarks(), std::vector<bool>(3, on));
        EXPECT_EQ(StoreMarks(), ListMarks());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Stored(i).AutoDecode, on ? 1 : 0);
    }
}

TEST_F(UserDefEditor, TheStoreIsWrittenAtCloseAndListedByTheNextWindow)
{
    // A name without its NUL and with a byte GBK cannot show: loading it into
    // the editor must not rewrite it.
    TUserDefFormat odd = NamedFormat("odd", true);
    // The name fills its whole field with no terminating zero, and Reserved is nonzero, so a
    // rewrite of this record would change its bytes.
    odd.Name.fill('z');
    odd.Name[3] = 0xFF;
    odd.Reserved = 7;
    Put(StoreBytes({odd}));
    {
        TfmMain& m = Open();
        Select(0);
        m.FlatSpeedButton3->click();
        Type(kName, "新格式");
        Type(kBitTol, "150");
        m.CheckBox4->MyClick();
        // The mark is set straight on the list item, so the store's record keeps AutoDecode 0 and
        // the next window shows it unmarked.
        m.lbUserDefDecode->item(1)->setCheckState(Qt::Checked);  // not clicked: not in the record
        m.cmbUserDefDecode->setCurrentIndex(1);
        EXPECT_EQ(Get(), StoreBytes({odd}));  // nothing written before the close
        ASSERT_TRUE(m.FormClose());
    }
    // Expected record for the added format: the name as the store encodes what was typed, bit
    // tolerance 150, IgnoreErrors set by CheckBox4, an empty division and AutoDecode left at 0.
    TUserDefFormat added = NamedFormat("");
    added.SetDivisionBytes("");
    added.SetNameBytes("\xD0\xC2\xB8\xF1\xCA\xBD");
    added.BitTolerance = 150;
    added.IgnoreErrors = 1;
    EXPECT_EQ(Get(), StoreBytes({odd, added}));

    TfmMain& again = Open();
    EXPECT_EQ(ListTexts().size(), 2u);
    EXPECT_EQ(ListTexts()[1], "新格式");
    EXPECT_EQ(ComboTexts(), ListTexts());
    EXPECT_EQ(ListMarks(), (std::vector<bool>{true, false}));
    // The combo's choice from the last window comes back, while the editor starts with nothing
    // selected.
    EXPECT_EQ(again.cmbUserDefDecode->currentIndex(), 1);
    // The editor starts empty, with nothing selected.
    EXPECT_EQ(again.UserDefPage->UserDefSelection(), -1);
    ExpectEditor({"0", "0", "0", "0", "0", "0", "0", "0", "", ""});
}

// The current row is painted in kUserDefSelectedItemRgb and the other rows in white.
TEST_F(UserDefEditor, TheSelectedItemIsNavyAndTheOthersWhite)
{
    Put(StoreBytes({NamedFormat("a"), NamedFormat("b")}));
    TfmMain& m = Open();
    QListWidget* list = m.lbUserDefDecode;
    list->setCurrentRow(1);
    list->resize(130, 128);
    list->doItemsLayout();
    // The viewport is grabbed after layout so each item's visual rect matches the painted image.
    const QImage image = list->viewport()->grab().toImage();
    for (const auto& [row, rgb] : {std::pair{0, 0xFFFFFFu}, std::pair{1, kUserDefSelectedItemRgb}}) {
        const QRect r = list->visualItemRect(list->item(row));
        ASSERT_FALSE(r.isEmpty());
        const QPoint right(r.right() - 2, r.center().y());  // past the text
        // The alpha byte is masked off so that only the red, green and blue values are compared.
        EXPECT_EQ(image.pixelColor(right).rgb() & 0xFFFFFF, rgb) << "row " << row;
    }
}

}  // namespace
}  // namespace velmora
