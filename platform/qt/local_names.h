// Local file names between their bytes and what Qt takes. Qt 6 decodes a name
// as UTF-8 and loses every byte that is not: such a name (GBK, from an archive
// made on Chinese Windows) never goes through a QString on its way to a file.
#pragma once

#include <QString>
#include <string>

namespace velmora {

// A file: URL of `path`, every byte of it kept (percent-encoded), for the
// desktop's opener.
QString LocalFileUrl(const std::string& path);

// The bytes of the file a dialog or the user named as `shown`. A part of the
// path that is no name there as UTF-8 is the one entry of its folder that
// shows so (as Qt decodes it, or as ShownFileName shows it); a part that
// matches none stays as UTF-8 (a file still to be made, or one missing).
// More than one entry showing so is refused: `error` says which.
struct LocalName {
    std::string path;
    std::string error;
    bool Ok() const { return error.empty(); }
};
LocalName LocalNameOf(const QString& shown);

}  // namespace velmora
