// The fonts the tester's windows name, with the CJK font that Linux has.
#pragma once

#include <QFont>
#include <QString>

namespace velmora {

inline QFont TesterFont(const QString& family, int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace velmora
