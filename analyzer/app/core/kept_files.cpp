/*
 * Collects the files this run must leave untouched at close, and words the notice the user sees.
 * Check and Keep add a file once, by name. KeepFolderInUse overrides the list: Contains then
 * answers yes for every name, and Notice tells only of the folder. Each heading and advice line
 * comes in simplified Chinese, traditional Chinese and English, picked by the window's banner.
 */
#include "analyzer/app/core/kept_files.h"

#include "analyzer/app/core/file_problem_words.h"

namespace velmora {

std::string_view KeptFilesHeading(Banner language)
{
    return InLanguage(language,
                      "下列文件无法读取或不能写入，本次运行保持其原样，关闭时不会写入：",
                      "下列檔案無法讀取或不能寫入，本次執行保持其原樣，關閉時不會寫入：",
                      "These files cannot be read or cannot be written. This run leaves them as they are and writes "
                      "nothing to them at close:");
}

std::string_view FolderInUseHeading(Banner language)
{
    return InLanguage(language,
                      "另一个 Velmora 正在使用此程序文件夹，本次运行关闭时不会写入其中的任何文件（ir.ini、history、lib、userdef）：",
                      "另一個 Velmora 正在使用此程式資料夾，本次執行關閉時不會寫入其中的任何檔案（ir.ini、history、lib、"
                      "userdef）：",
                      "Another Velmora is using this program folder. This run writes none of its files (ir.ini, history, "
                      "lib, userdef) at close:");
}

std::string_view KeptFilesAdvice(Banner language)
{
    return InLanguage(language,
                      "本次运行对这些文件所做的更改将会丢失。若要保留，请从您可以写入的文件夹运行 Velmora，或修正上列文件，然后重新启动 "
                      "Velmora。",
                      "本次執行對這些檔案所做的更改將會遺失。若要保留，請從您可以寫入的資料夾執行 Velmora，或修正上列檔案，"
                      "然後重新啟動 Velmora。",
                      "What this run changes in them is lost. To keep it, run Velmora from a folder you may write, or put "
                      "the files above right, then start Velmora again.");
}

std::string_view FolderInUseAdvice(Banner language)
{
    return InLanguage(language,
                      "本次运行所做的更改将会丢失。若要保留，请关闭另一个 Velmora，然后重新启动这一个。",
                      "本次執行所做的更改將會遺失。若要保留，請關閉另一個 Velmora，然後重新啟動這一個。",
                      "What this run changes is lost. To keep it, close the other Velmora, then start this one again.");
}

void TKeptFiles::Check(const std::string& name, const FileAt& file, StoreLoadStatus status,
                       const FileProblem& reason)
{
    // Once another run holds the folder, every file counts as kept, so no file is looked at.
    if (!folderInUse_.empty()) return;
    // A file that exists but could not be read keeps the reason its load gave. Any other status is
    // kept only when a save could not replace the file, with the reason MayReplaceFile gives.
    if (status == StoreLoadStatus::Unreadable) {
        Keep(name, file.Shown(), reason);
        return;
    }
    FileProblem why;
    if (!MayReplaceFile(file, &why)) Keep(name, file.Shown(), why);
}

void TKeptFiles::Keep(const std::string& name, const std::string& path, const FileProblem& reason)
{
    // A second report for the same name is dropped, so the first reason stands.
    if (!Contains(name)) files_.push_back({name, path, reason});
}

void TKeptFiles::KeepFolderInUse(const std::string& folder) { folderInUse_ = folder; }

bool TKeptFiles::Contains(const std::string& name) const
{
    if (!folderInUse_.empty()) return true;
    for (const Kept& f : files_)
        if (f.name == name) return true;
    return false;
}

std::string TKeptFiles::Notice(Banner language) const
{
    if (!folderInUse_.empty())
        return std::string(FolderInUseHeading(language)) + "\n" + folderInUse_ + "\n" +
               std::string(FolderInUseAdvice(language));
    // English puts the reason in ASCII parentheses after a space; the Chinese texts use full-width
    // parentheses right after the path.
    const bool english = language == Banner::English;
    std::string text(KeptFilesHeading(language));
    for (const Kept& f : files_) {
        const std::string why = SayFileProblem(f.reason, language);
        text += "\n" + f.path + (english ? " (" + why + ")" : "（" + why + "）");
    }
    return text + "\n" + std::string(KeptFilesAdvice(language));
}

}  // namespace velmora
