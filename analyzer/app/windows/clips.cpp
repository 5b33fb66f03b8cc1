#include "clips.h"

#include <QFile>
#include <QHash>
#include <QByteArray>

// The resources live in a static library, whose initialiser the linker may
// leave out: register them explicitly (a macro that must stand outside any namespace).
static void RegisterVelmoraResources() { Q_INIT_RESOURCE(velmora); }

namespace velmora {

std::span<const uint8_t> ClipBytes(const std::string& name)
{
    // Loaded once each; the resource data lives as long as the program.
    static const bool registered = (RegisterVelmoraResources(), true);
    (void)registered;
    static QHash<QString, QByteArray> loaded;
    const QString key = QString::fromStdString(name).toUpper();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        QFile file(":/sounds/" + key + ".wav");
        it = loaded.insert(key, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return {reinterpret_cast<const uint8_t*>(it->constData()), static_cast<size_t>(it->size())};
}

}  // namespace velmora
