// The files a close could not write, and what the user is told of them: one
// line per file for standard error (English), and the box that lets the user
// close anyway or stay, in the window's language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analyzer/app/core/ui_texts.h"
#include "platform/files/atomic_file.h"

namespace velmora {

struct UnsavedFile {
    std::string name;                    // ir.ini, history, lib, userdef
    std::string error;                   // why, in English
    std::optional<FileProblem> problem;  // the same in parts, where the file was the cause
    // This run changed it since it was loaded or last written; otherwise
    // not writing it loses nothing.
    bool changed = true;
};

// "<name> was not saved: <error>", as standard error gets it.
std::string UnsavedLine(const UnsavedFile& file);
// The same in the window's language; an error that is no file problem (a
// value ir.ini cannot hold) keeps its English words.
std::string SayUnsaved(const UnsavedFile& file, Banner language);
// One line per file.
std::string SayUnsavedFiles(const std::vector<UnsavedFile>& files, Banner language);

// What closing now loses with the file `name` ("the captures of this run").
std::string_view LostWithFile(const std::string& name, Banner language);

// The box of a close that could not write `files`: the files and why, what
// closing now loses, and the question whose Yes closes anyway and whose No
// keeps the window so that the next close tries again.
std::string CloseAnywayQuestion(const std::vector<UnsavedFile>& files, Banner language);

}  // namespace velmora
