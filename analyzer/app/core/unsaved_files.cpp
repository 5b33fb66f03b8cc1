/*
 * Builds the texts shown for files a close could not write. SayUnsaved words one file in the
 * window's language, and SayUnsavedFiles joins those lines with newlines. CloseAnywayQuestion adds
 * a bullet list of what closing loses, then the question. English takes the same plain line that
 * standard error gets.
 */
#include "analyzer/app/core/unsaved_files.h"

#include <string_view>

#include "analyzer/app/core/file_problem_words.h"

namespace velmora {

namespace {

struct FileLoss {
    std::string_view name;
    std::string_view chinese, traditional, english;
};

// Named as the window's pages name the stores.
constexpr FileLoss kLosses[] = {
    {"ir.ini", "设置", "設定", "the settings"},
    {"history", "本次运行新增的历史记录", "本次執行新增的歷史記錄", "the captures of this run in the History"},
    {"lib", "对收藏夹的修改", "對收藏夾的修改", "the changes to the Library"},
    {"userdef", "对自定义解码方案的修改", "對自定義解碼方案的修改", "the changes to the User-defined formats"},
};

}  // namespace

std::string UnsavedLine(const UnsavedFile& file) { return file.name + " was not saved: " + file.error; }

std::string SayUnsaved(const UnsavedFile& file, Banner language)
{
    // An English reason needs no rewording, so the standard-error line is reused as it is.
    if (language == Banner::English) return UnsavedLine(file);
    // A file problem given in parts is reworded in the language; any other error keeps its English
    // text.
    const std::string why = file.problem ? SayFileProblem(*file.problem, language) : file.error;
    // The empty English separator is never used, because English has already returned above.
    return file.name + std::string(InLanguage(language, " 未能保存：", " 未能儲存：", "")) + why;
}

std::string SayUnsavedFiles(const std::vector<UnsavedFile>& files, Banner language)
{
    std::string text;
    for (const UnsavedFile& file : files) {
        // The newline goes only between lines, so the text has no leading or trailing break.
        if (!text.empty()) text += "\n";
        text += SayUnsaved(file, language);
    }
    return text;
}

std::string_view LostWithFile(const std::string& name, Banner language)
{
    for (const FileLoss& loss : kLosses)
        if (loss.name == name) return InLanguage(language, loss.chinese, loss.traditional, loss.english);
    // A name outside the four stores gives an empty view, so its bullet in CloseAnywayQuestion
    // stays blank.
    return {};
}

std::string CloseAnywayQuestion(const std::vector<UnsavedFile>& files, Banner language)
{
    std::string text = SayUnsavedFiles(files, language);
    text += "\n\n";
    text += InLanguage(language, "现在关闭将丢失：", "現在關閉將遺失：", "Closing now loses:");
    for (const UnsavedFile& file : files) {
        text += "\n• ";
        text += LostWithFile(file.name, language);
    }
    text += "\n\n";
    text += InLanguage(language, "仍要关闭吗？选“否”则窗口保留，排除原因后可再次关闭。",
                 "仍要關閉嗎？選「否」則視窗保留，排除原因後可再次關閉。",
                 "Close anyway? No keeps the window open: fix the cause, then close again.");
    return text;
}

}  // namespace velmora
