// The box of a close that could not write a store, as the desktop shows it:
// in the window's language, the reason too, with what closing now loses; No
// (also Enter and the box's close) keeps the window, and the next close tries
// again; Yes closes without the file. A quit signal while it is up still ends
// the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/tests/shown_modal.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ReadModal;
using test::ScratchFolder;
using test::ShownModal;

struct LanguageSeen {
    int index;
    const char* reason;  // "%1": the library's path
    const char* loses;
    const char* yes;
    const char* no;
};
const LanguageSeen kSeen[] = {
    {0, "lib 未能保存：无法替换 %1：是一个文件夹", "现在关闭将丢失：\n• 对收藏夹的修改", "是(&Y)", "否(&N)"},
    {1, "lib 未能儲存：無法取代 %1：是一個資料夾", "現在關閉將遺失：\n• 對收藏夾的修改", "是(&Y)", "否(&N)"},
    {2, "lib was not saved: cannot replace %1: Is a directory", "Closing now loses:\n• the changes to the Library",
     "&Yes", "&No"},
};

void PressEnter(QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); }
void PressYes(QWidget& box)
{
    auto* question = qobject_cast<QMessageBox*>(&box);
    QAbstractButton* yes = question ? question->button(QMessageBox::Yes) : nullptr;
    if (yes) {
        yes->click();
    } else {
        ADD_FAILURE() << "the box has no Yes";
        box.close();
    }
}

class FailedCloseBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseQtTranslation({});
        // The window's languages come from the shipped language file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/language.ini"),
                                QString::fromStdString(folder.File("language.ini"))));
    }
    void TearDown() override { UseQtTranslation({}); }

    QString Lib() const { return QString::fromStdString(folder.File("lib")); }
    QByteArray Get(const char* name) const
    {
        QFile file(QString::fromStdString(folder.File(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    std::unique_ptr<TfmMain> ShownIn(int language)
    {
        QDir().rmdir(Lib());  // left by the run before
        auto main = std::make_unique<TfmMain>(*desktop, nullptr, folder.Path() + "/");
        main->show();
        main->cmbLanguage->setCurrentIndex(language);
        emit main->cmbLanguage->activated(language);
        // Once the run has started: a folder where the library file goes,
        // which the start's check did not see.
        EXPECT_TRUE(QDir().mkpath(Lib()));
        return main;
    }
    static void ExpectTheBox(const ShownModal& box, const LanguageSeen& seen, const QString& lib)
    {
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.kind, "QMessageBox");
        QStringList yesNo{seen.yes, seen.no};
        yesNo.sort();
        EXPECT_EQ(box.buttons, yesNo);
        const QString text = box.labels.join('|');
        EXPECT_TRUE(text.contains(QString::fromUtf8(seen.reason).arg(lib))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(seen.loses))) << text.toStdString();
    }

    ScratchFolder folder{"velmora-close"};
    const std::unique_ptr<IWindowServices> desktop = MakeDesktopServices(ProductCaption());
};

TEST_F(FailedCloseBox, NoKeepsTheWindowAndYesClosesWithoutTheFile)
{
    for (const LanguageSeen& seen : kSeen) {
        SCOPED_TRACE(seen.index);
        const std::unique_ptr<TfmMain> main = ShownIn(seen.index);
        main->FHistory = {1, 2, 3};
        main->FLibrary = {9};
        // Enter takes the default, which is to stay; so does the box's close.
        for (const auto& answer : std::vector<std::function<void(QWidget&)>>{PressEnter, nullptr}) {
            const ShownModal stay = ReadModal([&] { main->close(); }, answer);
            ExpectTheBox(stay, seen, Lib());
            EXPECT_TRUE(main->isVisible());
        }
        // The stores that could be written are, box or not.
        EXPECT_EQ(Get("history"), QByteArray("\x01\x02\x03", 3));
        EXPECT_EQ(Get("userdef"), QByteArray());

        const ShownModal leave = ReadModal([&] { main->close(); }, PressYes);
        ExpectTheBox(leave, seen, Lib());
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(QFileInfo(Lib()).isDir());
    }
}

TEST_F(FailedCloseBox, OnceTheCauseIsGoneTheNextCloseWritesEverythingAndAsksNothing)
{
    const std::unique_ptr<TfmMain> main = ShownIn(2);
    main->FLibrary = {9};
    EXPECT_TRUE(ReadModal([&] { main->close(); }).seen);
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(QDir().rmdir(Lib()));
    EXPECT_FALSE(ReadModal([&] { main->close(); }).seen);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(Get("lib"), QByteArray("\x09", 1));
}

// As the program's quit signal does: the files are tried once more, every
// window is hidden (the box with them), and the window is gone.
TEST_F(FailedCloseBox, ASignalWhileTheBoxIsUpEndsTheWindow)
{
    const std::unique_ptr<TfmMain> main = ShownIn(0);
    main->FLibrary = {9};
    std::vector<std::string> stderrLines;
    main->ReportToStderr = [&](const std::string& line) { stderrLines.push_back(line); };
    bool saved = true;
    const ShownModal box = ReadModal([&] { main->close(); }, [&](QWidget& shown) {
        saved = main->CloseOnSignal();
        shown.hide();
    });
    ASSERT_TRUE(box.seen);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(saved);
    ASSERT_EQ(stderrLines.size(), 1u);
    EXPECT_EQ(stderrLines[0], "lib was not saved: cannot replace " + folder.File("lib") + ": Is a directory");
}

}  // namespace
}  // namespace velmora
