#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "analyzer/app/core/kept_files.h"

namespace velmora {
namespace {

// The box of kept files says, after the files and why, that what this run
// changes in them is lost and what the user can do; the box of a folder in
// use says to close the other Velmora. In each language of the window.
TEST(KeptFilesNotice, EndsWithWhatTheUserCanDoInEachLanguage)
{
    TKeptFiles kept;
    FileProblem denied;
    denied.error = EACCES;
    kept.Keep("lib", "/opt/velmora/lib", denied);
    TKeptFiles inUse;
    inUse.KeepFolderInUse("/opt/velmora/");
    struct Case {
        Banner language;
        const char* files;
        const char* folder;
    };
    const Case cases[] = {
        {Banner::Chinese,
         "下列文件无法读取或不能写入，本次运行保持其原样，关闭时不会写入：\n/opt/velmora/lib（权限不够）\n"
         "本次运行对这些文件所做的更改将会丢失。若要保留，请从您可以写入的文件夹运行 Velmora，或修正上列文件，然后重新启动 "
         "Velmora。",
         "另一个 Velmora 正在使用此程序文件夹，本次运行关闭时不会写入其中的任何文件（ir.ini、history、lib、userdef）：\n"
         "/opt/velmora/\n本次运行所做的更改将会丢失。若要保留，请关闭另一个 Velmora，然后重新启动这一个。"},
        {Banner::TraditionalChinese,
         "下列檔案無法讀取或不能寫入，本次執行保持其原樣，關閉時不會寫入：\n/opt/velmora/lib（權限不足）\n"
         "本次執行對這些檔案所做的更改將會遺失。若要保留，請從您可以寫入的資料夾執行 Velmora，或修正上列檔案，然後重新啟動 "
         "Velmora。",
         "另一個 Velmora 正在使用此程式資料夾，本次執行關閉時不會寫入其中的任何檔案（ir.ini、history、lib、userdef）：\n"
         "/opt/velmora/\n本次執行所做的更改將會遺失。若要保留，請關閉另一個 Velmora，然後重新啟動這一個。"},
        {Banner::English,
         "These files cannot be read or cannot be written. This run leaves them as they are and writes nothing to "
         "them at close:\n/opt/velmora/lib (Permission denied)\nWhat this run changes in them is lost. To keep it, run Velmora from "
         "a folder you may write, or put the files above right, then start Velmora again.",
         "Another Velmora is using this program folder. This run writes none of its files (ir.ini, history, lib, "
         "userdef) at close:\n/opt/velmora/\nWhat this run changes is lost. To keep it, close the other Velmora, "
         "then start this one again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        EXPECT_EQ(kept.Notice(c.language), c.files);
        EXPECT_EQ(inUse.Notice(c.language), c.folder);
    }
}

}  // namespace
}  // namespace velmora
