#include "platform/images/SymbolFont.h"

#include <QFile>
#include <QFontDatabase>

#include <mutex>

namespace {

QString fontResource()
{
    return QStringLiteral(":/fonts/PureNerdFont.woff2");
}

}  // namespace

QString symbolFontFamily()
{
    return QStringLiteral("Pure Nerd Font");
}

void registerSymbolFont()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Checked first so that a build without the font stays quiet: Qt
        // warns when asked to load a file that is not there.
        if (QFile::exists(fontResource()))
            QFontDatabase::addApplicationFont(fontResource());
    });
}

bool isSymbolFontAvailable()
{
    static const bool available = [] {
        registerSymbolFont();
        return QFontDatabase::hasFamily(symbolFontFamily());
    }();
    return available;
}
