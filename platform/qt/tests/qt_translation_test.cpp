/*
 * Switches Qt's own translation and reads the message boxes and file dialogs shown afterwards,
 * checking that their buttons and labels follow the language just chosen. Each language is one
 * QtTexts row. ReadModal runs an action and reports what the modal it opened showed. A second test
 * points the loader at an empty folder: the switch fails, Qt falls back to English, and the
 * missing file is reported on stderr once.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/qt/desktop_boxes.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/tests/shown_modal.h"

namespace velmora {
namespace {

using test::ReadModal;
using test::ShownModal;

// What Qt's own parts read in one language.
struct QtTexts {
    const char* locale;
    const char* ok;
    const char* save;
    const char* open;
    const char* cancel;
    const char* fileName;  // the file dialog's name label
};

const QtTexts kSimplified{"zh_CN", "确定", "保存(&S)", "打开(&O)", "取消", "文件名称(&N)："};
const QtTexts kTraditional{"zh_TW", "確定", "儲存(&S)", "開啟(&O)", "取消", "檔名(&N)："};
const QtTexts kEnglish{"", "OK", "&Save", "&Open", "Cancel", "File &name:"};

const TFileDialogRequest kWaveFiles{"波形文件(*.wir)|*.wir", "wir"};

class QtTranslation : public ::testing::Test {
protected:
    // Runs after each test, so a language a test left in force is replaced before the next test
    // starts.
    void TearDown() override { UseQtTranslation({}); }
};

TEST_F(QtTranslation, BoxesAndFileDialogsFollowEverySwitch)
{
    const DesktopBoxes boxes(QStringLiteral("Velmora"));
    // Back and forth, so a switch that only adds a translation shows.
    for (const QtTexts* texts : {&kSimplified, &kEnglish, &kTraditional, &kSimplified, &kTraditional, &kEnglish}) {
        SCOPED_TRACE(texts->ok);
        // Every step must load; the checks after it compare against this row's texts only.
        ASSERT_TRUE(UseQtTranslation(texts->locale));

        const ShownModal error = ReadModal([&] { boxes.ShowError(nullptr, QStringLiteral("存盘失败！")); });
        ASSERT_TRUE(error.seen);
        EXPECT_EQ(error.buttons, QStringList{texts->ok});
        EXPECT_TRUE(error.labels.contains("存盘失败！")) << error.labels.join('|').toStdString();
        const ShownModal message = ReadModal([&] { boxes.ShowMessage(nullptr, QStringLiteral("Already place!")); });
        EXPECT_EQ(message.buttons, QStringList{texts->ok});

        const ShownModal save = ReadModal([&] { EXPECT_FALSE(RunFileDialog(nullptr, kWaveFiles, TFileDialogMode::Save)); });
        ASSERT_TRUE(save.seen);
        EXPECT_EQ(save.kind, "QFileDialog");
        // The button and label checks below need Qt's own file dialog, whose texts come from the
        // translation, hence this check.
        EXPECT_TRUE(save.qtOwnDialog);
        EXPECT_TRUE(save.buttons.contains(texts->save)) << save.buttons.join('|').toStdString();
        EXPECT_TRUE(save.buttons.contains(texts->cancel)) << save.buttons.join('|').toStdString();
        EXPECT_TRUE(save.labels.contains(texts->fileName)) << save.labels.join('|').toStdString();
        const ShownModal open = ReadModal([&] { EXPECT_FALSE(RunFileDialog(nullptr, kWaveFiles, TFileDialogMode::Open)); });
        EXPECT_TRUE(open.qtOwnDialog);
        EXPECT_TRUE(open.buttons.contains(texts->open)) << open.buttons.join('|').toStdString();
    }
}

TEST_F(QtTranslation, WithoutTheFileQtStaysEnglishAndSaysSoOnce)
{
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const DesktopBoxes boxes(QStringLiteral("Tandrel"));
    for (const char* locale : {"zh_CN", "zh_TW"}) {
        SCOPED_TRACE(locale);
        // A language is loaded first, so the check below shows that a failed switch also drops it.
        ASSERT_TRUE(UseQtTranslation("zh_CN"));
        const std::string file = "qtbase_" + std::string(locale) + ".qm";
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(UseQtTranslation(locale, empty.path()));
        // The message names the qtbase file that was missing for this locale.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(file), std::string::npos);
        // The language before is gone too: English, not the last one that loaded.
        EXPECT_EQ(ReadModal([&] { boxes.ShowMessage(nullptr, QStringLiteral("x")); }).buttons, QStringList{"OK"});

        ::testing::internal::CaptureStderr();
        // The same failing call again prints nothing: the missing file is reported once.
        EXPECT_FALSE(UseQtTranslation(locale, empty.path()));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
}  // namespace velmora
