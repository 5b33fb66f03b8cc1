/*
 * Renders errno values and FileProblem descriptions as Simplified or Traditional Chinese text. For
 * Banner::English it keeps the English texts of strerror and FileProblem::Text. SayFileProblem
 * puts the failed step with its path before the cause. In the two sticky-folder cases, SayCause
 * adds the system error after the folder.
 */
#include "analyzer/app/core/file_problem_words.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace velmora {

namespace {

// Simplified and Traditional words of one text.
struct Words {
    std::string_view chinese;
    std::string_view traditional;
    std::string_view In(Banner language) const
    {
        // Any language other than TraditionalChinese gets the simplified words.
        return language == Banner::TraditionalChinese ? traditional : chinese;
    }
};

struct ErrorWords {
    int error;
    Words words;
};

// The errors a read or a save of ours meets.
constexpr ErrorWords kErrors[] = {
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
};

// The trailing blank separates these words from the error number appended after them.
constexpr Words kOtherError = {"系统错误 ", "系統錯誤 "};
constexpr Words kNotRegularFile = {"不是普通文件", "不是一般檔案"};
// "%1" the number of bytes; "%1" the folder in the two sticky ones.
constexpr Words kTooLarge = {"大于 %1 字节", "大於 %1 位元組"};
constexpr Words kOtherUsersFile = {"设有粘滞位的文件夹 %1 中另一用户的文件", "設有黏著位元的資料夾 %1 中其他使用者的檔案"};
constexpr Words kOtherUsersLink = {"设有粘滞位的文件夹 %1 中另一用户的链接", "設有黏著位元的資料夾 %1 中其他使用者的連結"};
// "%1" the file or folder the step names.
constexpr Words kReplace = {"无法替换 %1", "無法取代 %1"};
constexpr Words kCreateIn = {"无法在 %1 中创建文件", "無法在 %1 中建立檔案"};
constexpr Words kWrite = {"无法写入 %1", "無法寫入 %1"};

constexpr std::string_view kColon = "：";

// Only the first "%1" is replaced, and words without one come back unchanged.
std::string Fill(std::string_view words, const std::string& value)
{
    std::string out(words);
    const size_t at = out.find("%1");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string SayCause(const FileProblem& problem, Banner language)
{
    using Cause = FileProblem::Cause;
    switch (problem.cause) {
    case Cause::NotRegularFile:
        return std::string(kNotRegularFile.In(language));
    case Cause::TooLarge:
        return Fill(kTooLarge.In(language), std::to_string(problem.limit));
    case Cause::OtherUsersFileInStickyFolder:
        return Fill(kOtherUsersFile.In(language), problem.folder) + std::string(kColon) +
               SaySystemError(problem.error, language);
    case Cause::OtherUsersLinkInStickyFolder:
        return Fill(kOtherUsersLink.In(language), problem.folder) + std::string(kColon) +
               SaySystemError(problem.error, language);
    case Cause::SystemError:
        // A plain system error leaves the switch and uses the shared lookup below.
        break;
    }
    return SaySystemError(problem.error, language);
}

}  // namespace

std::string SaySystemError(int error, Banner language)
{
    // English needs no table; strerror's own text is used.
    if (language == Banner::English) return std::strerror(error);
    // A linear search of the twelve entries in which the first entry with the same number wins.
    for (const ErrorWords& known : kErrors)
        if (known.error == error) return std::string(known.words.In(language));
    // An error outside the table reads as the generic words, the number, and strerror's text in
    // full-width brackets.
    return std::string(kOtherError.In(language)) + std::to_string(error) + "（" + std::strerror(error) + "）";
}

std::string SayFileProblem(const FileProblem& problem, Banner language)
{
    if (language == Banner::English) return problem.Text();
    using Step = FileProblem::Step;
    const Words* step = nullptr;
    switch (problem.step) {
    case Step::Replace: step = &kReplace; break;
    case Step::CreateIn: step = &kCreateIn; break;
    case Step::Write: step = &kWrite; break;
    case Step::None: break;
    }
    const std::string cause = SayCause(problem, language);
    // Step::None gives the cause alone. Any other step reads as the step with the path filled in,
    // a full-width colon, then the cause.
    if (!step) return cause;
    return Fill(step->In(language), problem.path) + std::string(kColon) + cause;
}

}  // namespace velmora
