// What a file dialog is asked to show, and the name it answers with.
#pragma once

#include <string>

namespace velmora {

// A filter in the "text|pattern" pairs of the Windows dialogs
// ("波形文件(*.wir)|*.wir"), and the extension (without the dot, "wir") a
// name typed without one receives; empty adds none.
struct TFileDialogRequest {
    std::string Filter;
    std::string DefaultExt;
};

// The name a dialog answers for `path` typed by the user: the default
// extension is added when the file name has no dot ("" adds nothing). The
// desktop's dialog does this itself (so its overwrite question names the real
// file); fakes standing for a dialog call this.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt);

}  // namespace velmora
