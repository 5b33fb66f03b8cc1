// What the file page lists of a folder, by the bytes of its names: a folder
// or capture file named in GBK (unzipped from Chinese Windows) is listed and
// opened like any other. The page shows each name through ShownFileName.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The folder's *.wir files (regular files and links to them; the mask matched
// without regard to ASCII case, as the old file list did), hidden ones left
// out, sorted by name without regard to ASCII case.
std::vector<std::string> CaptureFilesIn(const std::string& folder);

// The folder's subfolders (links to folders included), hidden ones left out,
// sorted as above.
std::vector<std::string> SubfoldersOf(const std::string& folder);

// Whether `path` is a folder this user may list.
bool IsListableFolder(const std::string& path);

// `path` made absolute from the working folder and rid of ".", ".." and
// repeated '/' by its text alone, as a path the user clicked along reads.
std::string CleanFolderPath(const std::string& path);

// The folders from the root down to the clean absolute `folder`:
// "/a/b" -> "/", "/a", "/a/b".
std::vector<std::string> WayDownTo(const std::string& folder);

// The last name of a clean path; "/" for the root.
std::string LastName(const std::string& path);

// `name` in the folder `folder`.
std::string InFolder(const std::string& folder, const std::string& name);

// Whether the file at `file` lies in `folder`, however either is spelled;
// false when either folder is missing.
bool InSameFolder(const std::string& file, const std::string& folder);

}  // namespace velmora
