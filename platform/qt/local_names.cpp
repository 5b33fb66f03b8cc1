/*
 * Maps a path as Qt shows it back to the bytes of the file it names, and makes file URLs that keep
 * every byte. LocalNameOf walks the path part by part. It keeps the UTF-8 of a part that exists as
 * written; otherwise EntriesShownAs scans the folder for the one entry that displays the same.
 * Once a part matches nothing, the rest are taken as written.
 */
#include "platform/qt/local_names.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/files/file_names.h"

namespace velmora {

namespace {

std::string Join(const std::string& folder, const std::string& name)
{
    // An empty folder means the current one; "a" and "b" give "a/b", and "/" and "b" give "/b".
    if (folder.empty()) return name;
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat counts a dangling link as an entry.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entries of `folder` that show as `shown`.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& shown)
{
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (QFile::decodeName(QByteArray::fromStdString(name)) == shown ||
            QString::fromStdString(ShownFileName(name)) == shown)
            found.push_back(name);
    }
    ::closedir(dir);
    return found;
}

}  // namespace

QString LocalFileUrl(const std::string& path)
{
    // QByteArray's own encoding: QUrl's takes a QString, which would lose the bytes.
    return QStringLiteral("file://") + QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

LocalName LocalNameOf(const QString& shown)
{
    LocalName local;
    const QStringList parts = shown.split(QLatin1Char('/'));
    std::string at = shown.startsWith(QLatin1Char('/')) ? "/" : "";
    bool found = true;  // every part so far is an entry
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        const std::string utf8 = QFile::encodeName(part).toStdString();
        // "." and ".." are kept as written and never looked up.
        if (!found || part == QLatin1String(".") || part == QLatin1String("..") || Exists(Join(at, utf8))) {
            at = Join(at, utf8);
            continue;
        }
        const std::vector<std::string> entries = EntriesShownAs(at, part);
        // Two or more entries showing alike refuse the name; none leaves the part as UTF-8.
        if (entries.size() > 1) {
            local.error = ShownFileName(Join(at, utf8)) + ": " + std::to_string(entries.size()) +
                          " names in " + ShownFileName(at.empty() ? "." : at) + " show so; rename all but one";
            return local;
        }
        found = entries.size() == 1;
        at = Join(at, found ? entries.front() : utf8);
    }
    local.path = at;
    return local;
}

}  // namespace velmora
