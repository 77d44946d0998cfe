/*
 * Registers the font files only where they exist, and collects the embedded icon sizes.
 */
#include "app/program/ProgramLook.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>

namespace skribel {

void registerTahoma() {
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromLatin1(file);
        if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
    }
}

QIcon programIcon() {
    QIcon icon;
    // Each PNG under the ":/icons" resource folder is added as one size of the icon; if there are
    // none, the icon is null.
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
    while (sizes.hasNext()) icon.addFile(sizes.next());
    return icon;
}

} // namespace skribel
