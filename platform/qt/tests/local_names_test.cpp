// Names that are not UTF-8 between their bytes and Qt: handed to the desktop
// as a file: URL that keeps every byte, and taken back from a file dialog's
// answer by the one entry that shows as the dialog's text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "platform/qt/file_dialogs.h"
#include "platform/qt/local_names.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr char kGbkFolder[] = "\xba\xec\xcd\xe2\xb2\xe2\xca\xd4";  // 红外测试
constexpr char kGbkFile[] = "\xb2\xe2.cod";                        // 测.cod

TEST(LocalFileUrl, KeepsEveryByteOfThePath)
{
    struct Case {
        std::string path;
        const char* url;
    };
    const Case cases[] = {
        {"/opt/velmora/help_en.htm", "file:///opt/velmora/help_en.htm"},
        {"/a b/#1%.htm", "file:///a%20b/%231%25.htm"},
        {std::string("/tmp/") + kGbkFolder + "/help.htm", "file:///tmp/%BA%EC%CD%E2%B2%E2%CA%D4/help.htm"},
        {"/tmp/\xe7\xba\xa2/help.htm", "file:///tmp/%E7%BA%A2/help.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = LocalFileUrl(c.path);
        EXPECT_EQ(url, QString::fromLatin1(c.url));
        // What the desktop's opener is handed: the same bytes.
        EXPECT_EQ(QUrl(url).toEncoded(), QByteArray(c.url));
    }
    EXPECT_EQ(QUrl(LocalFileUrl("/tmp/\xe7\xba\xa2/x")).toLocalFile(), QString::fromUtf8("/tmp/红/x"));
}

class LocalNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::create_directory(gbk));
        std::ofstream(gbk + "/" + kGbkFile) << "layout";
        std::ofstream(gbk + "/plain.cod") << "plain";
        // Two names Qt decodes alike: each byte that is no UTF-8 is one U+FFFD.
        std::ofstream(scratch.File("\xfe.cod")) << "";
        std::ofstream(scratch.File("\xff.cod")) << "";
    }
    static QString Qt(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

    velmora::test::ScratchFolder scratch{"local-names"};
    const std::string gbk = scratch.File(kGbkFolder);
};

TEST_F(LocalNames, ADialogsAnswerIsTakenBackToTheBytesOfTheOneEntryShownSo)
{
    struct Case {
        QString shown;
        std::string bytes;
    };
    const QString root = Qt(scratch.Path());
    const Case cases[] = {
        // As the programs show GBK, and as Qt shows it (U+FFFD for each byte).
        {root + QString::fromUtf8("/红外测试/测.cod"), gbk + "/" + kGbkFile},
        {Qt(gbk + "/plain.cod"), gbk + "/plain.cod"},
        // A file still to be made keeps its UTF-8 name in the folder found.
        {root + QString::fromUtf8("/红外测试/新.cod"), gbk + "/\xe6\x96\xb0.cod"},
        // Nothing there shows so: the rest stays UTF-8, and opening it fails.
        {root + QString::fromUtf8("/红外/x.cod"), scratch.File("\xe7\xba\xa2\xe5\xa4\x96/x.cod")},
        {root + "/./sub/../plain.cod", scratch.Path() + "/./sub/../plain.cod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const LocalName local = LocalNameOf(c.shown);
        EXPECT_TRUE(local.Ok()) << local.error;
        EXPECT_EQ(local.path, c.bytes);
    }
    const LocalName twice = LocalNameOf(root + QString::fromUtf8("/\uFFFD.cod"));
    EXPECT_FALSE(twice.Ok());
    EXPECT_EQ(twice.error, scratch.File("\xef\xbf\xbd.cod") + ": 2 names in " + scratch.Path() +
                               " show so; rename all but one");
}

// Qt's own dialog, answered as a user types: a layout named in GBK, which it
// does not list, is taken when typed as the programs show it; a save over it
// asks first, as over any file.
TEST_F(LocalNames, TheDialogTakesANameTypedAsTheProgramsShowIt)
{
    const QString typed = QString::fromUtf8("测.cod");
    QStringList asked;
    int noes = 0;          // the replace questions answered No before a Yes
    bool typing = false;   // an answer typed and not yet taken
    int tries = 0;         // answers typed into this dialog
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked << box->text();
            // Qt's own "not found" has no Yes or No.
            if (QAbstractButton* button = box->button(noes-- > 0 ? QMessageBox::No : QMessageBox::Yes))
                button->click();
            else
                box->close();
            typing = false;
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !typing) {
            if (++tries > 3) {  // the name is not taken: give up rather than hang
                dialog->reject();
                return;
            }
            typing = true;
            dialog->setDirectory(Qt(scratch.Path()));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // As its Open or Save button does, from the dialog's own loop: a
            // question asked there must find this poll free to answer it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    poll.start();
    // The dialog cannot enter the GBK folder; the layout lies in one it can.
    const std::string layout = scratch.File(kGbkFile);
    fs::rename(gbk + "/" + kGbkFile, layout);

    const TFileDialogRequest request{"Layouts (*.cod)|*.cod", "cod"};
    const std::optional<QString> opened = RunFileDialog(nullptr, request, TFileDialogMode::Open);
    ASSERT_TRUE(opened);
    EXPECT_EQ(LocalNameOf(*opened).path, layout);
    EXPECT_TRUE(asked.isEmpty());

    // No keeps the dialog open; the next try, answered Yes, takes the file.
    noes = 1;
    typing = false;
    tries = 0;
    const std::optional<QString> saved = RunFileDialog(nullptr, request, TFileDialogMode::Save);
    ASSERT_TRUE(saved);
    EXPECT_EQ(LocalNameOf(*saved).path, layout);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(typed)) << asked[0].toStdString();
}

}  // namespace
}  // namespace velmora
