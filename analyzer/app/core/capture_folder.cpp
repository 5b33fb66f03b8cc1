/*
 * Lists the visible subfolders and .wir files of a folder, following links to decide each entry's
 * kind and sorting without regard to ASCII case. It also handles folder paths as text: making them
 * absolute and clean, splitting them into the chain from the root, taking the last name and
 * joining a name on. Only InSameFolder asks the file system about paths, comparing device and
 * inode.
 */
#include "analyzer/app/core/capture_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

#include "platform/files/file_names.h"

namespace velmora {

namespace {

// ASCII only: bytes of 0x80 and up, as in GBK names, pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    // Names equal but for case fall back to plain byte order, so "ABC" sorts before "abc" and the
    // order stays strict and repeatable.
    return a < b;
}

bool EndsWithWir(const std::string& name)
{
    static constexpr char kExt[] = ".wir";
    constexpr size_t n = sizeof kExt - 1;
    // ".wir" on its own passes here but is dropped as hidden by Entries.
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(name[name.size() - n + i]) != kExt[i]) return false;
    return true;
}

// The names in `folder` that are not hidden and whose target's kind `wanted` takes.
std::vector<std::string> Entries(const std::string& folder, const std::function<bool(const std::string&, mode_t)>& wanted)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened lists as empty.
    if (!dir) return names;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The leading-dot test also drops "." and "..".
        if (name.empty() || name.front() == '.') continue;
        struct stat st {};
        // fstatat relative to the open folder with flags 0 follows links. A link therefore counts
        // as its target's kind, and a dangling link is left out.
        if (::fstatat(at, name.c_str(), &st, 0) == 0 && wanted(name, st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace

std::vector<std::string> CaptureFilesIn(const std::string& folder)
{
    return Entries(folder, [](const std::string& name, mode_t mode) { return S_ISREG(mode) && EndsWithWir(name); });
}

std::vector<std::string> SubfoldersOf(const std::string& folder)
{
    return Entries(folder, [](const std::string&, mode_t mode) { return S_ISDIR(mode); });
}

bool IsListableFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

std::string CleanFolderPath(const std::string& path)
{
    std::string whole = path;
    if (whole.empty() || whole.front() != '/') {
        char here[PATH_MAX];
        // When getcwd fails, the relative path is taken from the root.
        whole = std::string(::getcwd(here, sizeof here) ? here : "/") + "/" + whole;
    }
    std::vector<std::string> names;
    size_t at = 0;
    // The <= makes the text after the last '/' a piece too; "/x/" ends with an empty piece that is
    // skipped. With working folder /home, "a/../b/./c//" gives "/home/b/c". A ".." at the root
    // stays at "/", and links are not resolved.
    while (at <= whole.size()) {
        const size_t slash = std::min(whole.find('/', at), whole.size());
        const std::string name = whole.substr(at, slash - at);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = slash + 1;
    }
    std::string clean;
    for (const std::string& name : names) clean += "/" + name;
    return clean.empty() ? "/" : clean;
}

std::vector<std::string> WayDownTo(const std::string& folder)
{
    std::vector<std::string> way{"/"};
    for (size_t at = 1; at < folder.size(); ++at)
        if (folder[at] == '/') way.push_back(folder.substr(0, at));
    if (folder.size() > 1) way.push_back(folder);
    return way;
}

std::string LastName(const std::string& path)
{
    if (path == "/") return path;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    // An empty folder still gets the '/', so "" and "x" give "/x". A folder already ending in '/'
    // gets none, so "/" and "x" also give "/x".
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

bool InSameFolder(const std::string& file, const std::string& folder)
{
    const std::string fileFolder = FolderOf(file);
    struct stat a {};
    struct stat b {};
    // Device and inode together identify a folder, so links and unclean spellings of the same
    // folder match.
    return ::stat(fileFolder.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace velmora
