// Why a file could not be read or saved, in the window's language. English
// is the file layer's own line; the Chinese windows word the step, the cause
// and the system's error themselves, with the paths as they are.
#pragma once

#include <string>

#include "analyzer/app/core/ui_texts.h"
#include "platform/files/atomic_file.h"

namespace velmora {

// The system's error `error` (an errno) as the window says it. A number
// without words of ours shows the number and the system's English words.
std::string SaySystemError(int error, Banner language);

// The whole reason: the step with its path, then the cause.
std::string SayFileProblem(const FileProblem& problem, Banner language);

}  // namespace velmora
