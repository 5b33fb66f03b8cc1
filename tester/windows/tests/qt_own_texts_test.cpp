#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include <filesystem>

#include "platform/qt/qt_translation.h"
#include "platform/qt/tests/shown_modal.h"
#include "platform/tests/scratch_folder.h"
#include "tester/windows/tandrel_windows.h"
#include "tester_fakes.h"

namespace velmora {
namespace {

using test::ReadModal;
using test::ShownModal;
using test::ScratchFolder;
using test::TesterFakes;

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The tester's real boxes and file dialogs, as the user meets them in its
// windows: Qt's parts of them in Simplified Chinese, the tester's own texts as
// they are.
class TesterQtTexts : public ::testing::Test, protected TesterFakes {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scratch.File("bus"));
        ::chmod(scratch.File("bus").c_str(), 0700);
        // Whatever language an earlier test left, the windows bring their own.
        UseQtTranslation({});
        services = ServicesIn(scratch.Path());
        services.prompts = &desktop;
        windows = std::make_unique<TandrelWindows>(services);
        main = windows->fmMain.get();
        main->show();
    }
    void TearDown() override
    {
        windows.reset();
        UseQtTranslation({});
    }

    ScratchFolder scratch{"tandrel-qt"};
    QtTesterPrompts desktop{QStringLiteral("Tandrel")};
    TesterServices services;
    std::unique_ptr<TandrelWindows> windows;
    TfmMain* main = nullptr;
};

TEST_F(TesterQtTexts, BoxesAndFileDialogsSpeakSimplifiedChinese)
{
    main->btnPlace->click();
    QTest::mouseClick(main->PaintBox1, Qt::LeftButton, {}, QPoint(86, 31));
    ASSERT_TRUE(main->IrTable[0].IsPlaced());
    const ShownModal placed =
        ReadModal([&] { QTest::mouseClick(main->PaintBox1, Qt::LeftButton, {}, QPoint(159, 57)); });
    ASSERT_TRUE(placed.seen);
    EXPECT_EQ(placed.buttons, QStringList{"确定"});
    EXPECT_TRUE(placed.labels.contains("Already place!")) << placed.labels.join('|').toStdString();

    // "New" on a changed layout asks first; closing the box is its Cancel.
    const ShownModal asked = ReadModal([&] { main->ToolButton1->trigger(); });
    ASSERT_TRUE(asked.seen);
    EXPECT_EQ(asked.buttons, Sorted({"是(&Y)", "否(&N)", "取消"}));
    EXPECT_TRUE(asked.labels.contains("文件已更改,是否保存?")) << asked.labels.join('|').toStdString();
    EXPECT_TRUE(main->IrTable[0].IsPlaced());

    const ShownModal saveAs = ReadModal([&] { main->ToolButton4->trigger(); });
    ASSERT_TRUE(saveAs.seen);
    EXPECT_TRUE(saveAs.qtOwnDialog);
    EXPECT_TRUE(saveAs.buttons.contains("保存(&S)")) << saveAs.buttons.join('|').toStdString();
    EXPECT_TRUE(saveAs.labels.contains("文件名称(&N)：")) << saveAs.labels.join('|').toStdString();
    EXPECT_TRUE(main->FileChanged);
}

}  // namespace
}  // namespace velmora
