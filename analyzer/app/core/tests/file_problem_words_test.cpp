// Every reason a read or a save gives, in each language of the window: the
// system's errors a save meets, one number we have no words for, every step
// and every cause. English is the file layer's own line, word for word.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "analyzer/app/core/file_problem_words.h"
#include "analyzer/app/core/unsaved_files.h"

namespace velmora {
namespace {

// The expected Simplified and Traditional Chinese words for one reason.
struct Said {
    const char* chinese;
    const char* traditional;
};

TEST(FileProblemWords, EachSystemErrorASaveMeetsInEachLanguage)
{
    struct Case {
        int error;
        Said said;
    };
    // Each error listed has its own words in both Chinese variants; an error with no words, here
    // ENAMETOOLONG, becomes the system-error phrase with the error number and the system's English
    // text in full-width parentheses.
    const Case cases[] = {
        {EACCES, {"权限不够", "權限不足"}},
        {EPERM, {"不允许的操作", "不允許的操作"}},
        {EROFS, {"只读文件系统", "唯讀檔案系統"}},
        {ENOENT, {"文件或文件夹不存在", "檔案或資料夾不存在"}},
        {ENOTDIR, {"路径中的一项不是文件夹", "路徑中的一項不是資料夾"}},
        {EISDIR, {"是一个文件夹", "是一個資料夾"}},
        {ENOSPC, {"磁盘空间不足", "磁碟空間不足"}},
        {EDQUOT, {"超出磁盘配额", "超出磁碟配額"}},
        {EFBIG, {"文件过大", "檔案過大"}},
        {ELOOP, {"符号链接层数过多", "符號連結層數過多"}},
        {EEXIST, {"文件已存在", "檔案已存在"}},
        {EIO, {"输入/输出错误", "輸入/輸出錯誤"}},
        {ENAMETOOLONG, {"系统错误 36（File name too long）", "系統錯誤 36（File name too long）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        EXPECT_EQ(SaySystemError(c.error, Banner::Chinese), c.said.chinese);
        EXPECT_EQ(SaySystemError(c.error, Banner::TraditionalChinese), c.said.traditional);
        // English is the C library's strerror text unchanged.
        EXPECT_EQ(SaySystemError(c.error, Banner::English), std::strerror(c.error));
    }
}

// Fixes path, folder and limit so each case varies only step, cause and error; a field the cause
// does not use stays out of the text.
FileProblem Problem(FileProblem::Step step, FileProblem::Cause cause, int error)
{
    FileProblem problem;
    problem.step = step;
    problem.path = "/opt/ir/history";
    problem.cause = cause;
    problem.error = error;
    problem.folder = "/srv/shared";
    // Shows up only in the TooLarge text, as "larger than 268435456 bytes".
    problem.limit = 268435456;
    return problem;
}

TEST(FileProblemWords, EachStepAndCauseInEachLanguage)
{
    using Step = FileProblem::Step;
    using Cause = FileProblem::Cause;
    struct Case {
        FileProblem problem;
        const char* english;
        Said said;
    };
    // A step other than None prefixes "cannot <verb> <path>: "; the cause then gives the error's
    // words, a fixed phrase for NotRegularFile and TooLarge, or, for the sticky-folder causes, the
    // folder followed by the error's words. A None step leaves the path out.
    const Case cases[] = {
        {Problem(Step::None, Cause::SystemError, EACCES), "Permission denied", {"权限不够", "權限不足"}},
        {Problem(Step::Replace, Cause::SystemError, EACCES),
         "cannot replace /opt/ir/history: Permission denied",
         {"无法替换 /opt/ir/history：权限不够", "無法取代 /opt/ir/history：權限不足"}},
        {Problem(Step::CreateIn, Cause::SystemError, EROFS),
         "cannot create a file in /opt/ir/history: Read-only file system",
         {"无法在 /opt/ir/history 中创建文件：只读文件系统", "無法在 /opt/ir/history 中建立檔案：唯讀檔案系統"}},
        {Problem(Step::Write, Cause::SystemError, ENOSPC),
         "cannot write /opt/ir/history: No space left on device",
         {"无法写入 /opt/ir/history：磁盘空间不足", "無法寫入 /opt/ir/history：磁碟空間不足"}},
        {Problem(Step::Replace, Cause::NotRegularFile, 0),
         "cannot replace /opt/ir/history: not a regular file",
         {"无法替换 /opt/ir/history：不是普通文件", "無法取代 /opt/ir/history：不是一般檔案"}},
        {Problem(Step::None, Cause::TooLarge, 0), "larger than 268435456 bytes",
         {"大于 268435456 字节", "大於 268435456 位元組"}},
        {Problem(Step::Replace, Cause::OtherUsersFileInStickyFolder, EPERM),
         "cannot replace /opt/ir/history: another user's file in the sticky folder /srv/shared: Operation not permitted",
         {"无法替换 /opt/ir/history：设有粘滞位的文件夹 /srv/shared 中另一用户的文件：不允许的操作",
          "無法取代 /opt/ir/history：設有黏著位元的資料夾 /srv/shared 中其他使用者的檔案：不允許的操作"}},
        {Problem(Step::None, Cause::OtherUsersLinkInStickyFolder, EPERM),
         "another user's link in the sticky folder /srv/shared: Operation not permitted",
         {"设有粘滞位的文件夹 /srv/shared 中另一用户的链接：不允许的操作",
          "設有黏著位元的資料夾 /srv/shared 中其他使用者的連結：不允許的操作"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        // Text() is the file layer's English line, and SayFileProblem in English must equal it
        // exactly.
        EXPECT_EQ(c.problem.Text(), c.english);
        EXPECT_EQ(SayFileProblem(c.problem, Banner::English), c.english);
        // The Chinese lines keep the parts in order with full-width colons, except that CreateIn
        // puts the path inside its phrase.
        EXPECT_EQ(SayFileProblem(c.problem, Banner::Chinese), c.said.chinese);
        EXPECT_EQ(SayFileProblem(c.problem, Banner::TraditionalChinese), c.said.traditional);
    }
}

// The failed close's lines: standard error's stays English; a reason that is
// no file problem (a value ir.ini cannot hold) keeps its words in every
// language; the question names what each file loses.
TEST(UnsavedFiles, TheLinesAndTheQuestionInEachLanguage)
{
    const FileProblem denied = Problem(FileProblem::Step::Replace, FileProblem::Cause::SystemError, EACCES);
    // The history entry carries its FileProblem, so it can be said in each language; the settings
    // entry has none, so its reason is shown as it is in every language.
    const UnsavedFile history{"history", denied.Text(), denied};
    const UnsavedFile settings{"ir.ini", "cannot write Edit2: no code for U+1F600", std::nullopt};
    // An unsaved line is the file name, " was not saved: " and the reason.
    EXPECT_EQ(UnsavedLine(history), "history was not saved: cannot replace /opt/ir/history: Permission denied");
    EXPECT_EQ(SayUnsaved(history, Banner::English), UnsavedLine(history));
    EXPECT_EQ(SayUnsaved(history, Banner::Chinese), "history 未能保存：无法替换 /opt/ir/history：权限不够");
    EXPECT_EQ(SayUnsaved(history, Banner::TraditionalChinese), "history 未能儲存：無法取代 /opt/ir/history：權限不足");
    EXPECT_EQ(SayUnsaved(settings, Banner::Chinese), "ir.ini 未能保存：cannot write Edit2: no code for U+1F600");

    // The question lists the unsaved lines in the order given, a blank line, one bullet per file
    // saying what it loses, then the question; the settings come first because they were passed
    // first.
    const std::string english = CloseAnywayQuestion({settings, history}, Banner::English);
    EXPECT_EQ(english,
              "ir.ini was not saved: cannot write Edit2: no code for U+1F600\n"
              "history was not saved: cannot replace /opt/ir/history: Permission denied\n\n"
              "Closing now loses:\n• the settings\n• the captures of this run in the History\n\n"
              "Close anyway? No keeps the window open: fix the cause, then close again.");
    const std::string chinese = CloseAnywayQuestion({history}, Banner::Chinese);
    // rfind at position 0 is a starts-with check: the Chinese question must open with the unsaved
    // line followed by the loss list.
    EXPECT_EQ(chinese.rfind(SayUnsaved(history, Banner::Chinese) + "\n\n现在关闭将丢失：\n• 本次运行新增的历史记录", 0), 0u)
        << chinese;
    const std::string traditional = CloseAnywayQuestion({history}, Banner::TraditionalChinese);
    EXPECT_NE(traditional.find("現在關閉將遺失：\n• 本次執行新增的歷史記錄\n\n仍要關閉嗎？"), std::string::npos) << traditional;
    // Each of the four program files has words for its loss in every language.
    for (const char* name : {"ir.ini", "history", "lib", "userdef"})
        for (const Banner language : {Banner::Chinese, Banner::TraditionalChinese, Banner::English})
            EXPECT_FALSE(LostWithFile(name, language).empty()) << name;
}

}  // namespace
}  // namespace velmora
