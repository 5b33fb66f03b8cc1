#include <gtest/gtest.h>

#include <QComboBox>
#include <QToolButton>
#include <fstream>

#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/tests/shown_modal.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ReadModal;
using test::ShownModal;
using test::ScratchFolder;

// What Qt's parts of the analyzer's boxes and dialogs read in each item of the
// language list.
struct QtTexts {
    const char* yes;
    const char* no;
    const char* save;
};
const QtTexts kQtTexts[] = {
    {"是(&Y)", "否(&N)", "保存(&S)"},
    {"是(&Y)", "否(&N)", "儲存(&S)"},
    {"&Yes", "&No", "&Save"},
};

class AnalyzerQtTexts : public ::testing::Test {
protected:
    void SetUp() override { UseQtTranslation({}); }
    void TearDown() override { UseQtTranslation({}); }

    // The delete-all question of the history page and the save dialog of lane
    // 1, through the real desktop: Qt's texts in language `index`, the
    // question's own text as it always is.
    static void ExpectQtTexts(TfmMain& main, int index)
    {
        SCOPED_TRACE(index);
        const QtTexts& texts = kQtTexts[index];
        const ShownModal question = ReadModal([&] { main.FlatSpeedButton7->click(); });
        ASSERT_TRUE(question.seen);
        QStringList yesNo{texts.yes, texts.no};
        yesNo.sort();
        EXPECT_EQ(question.buttons, yesNo);
        EXPECT_TRUE(question.labels.contains("你确实要删除全部记录?")) << question.labels.join('|').toStdString();

        const ShownModal save = ReadModal([&] { main.CaptureFiles->N18Click(0); });
        ASSERT_TRUE(save.seen);
        EXPECT_TRUE(save.qtOwnDialog);
        EXPECT_TRUE(save.buttons.contains(texts.save)) << save.buttons.join('|').toStdString();
    }

    ScratchFolder folder{"velmora-qt"};
};

TEST_F(AnalyzerQtTexts, FollowTheStoredLanguageAndEverySwitch)
{
    std::ofstream(folder.File("ir.ini")) << "[System]\r\ncmbLahguage=1\r\n";
    const std::unique_ptr<IWindowServices> desktop = MakeDesktopServices(ProductCaption());
    TfmMain main(*desktop, nullptr, folder.Path() + "/");
    main.show();  // the first show applies the stored language
    ExpectQtTexts(main, 1);
    for (const int index : {0, 2, 1, 2, 0}) {
        main.cmbLanguage->setCurrentIndex(index);
        emit main.cmbLanguage->activated(index);
        ExpectQtTexts(main, index);
    }
}

}  // namespace
}  // namespace velmora
