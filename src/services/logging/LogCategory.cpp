/*
 * Maps each LogCategory to the name it carries in the log.
 */
#include "services/logging/LogCategory.h"

QString logCategoryName(LogCategory category)
{
    switch (category) {
    case LogCategory::application:
        return QStringLiteral("Application");
    case LogCategory::ui:
        return QStringLiteral("UI");
    case LogCategory::navigator:
        return QStringLiteral("Navigator");
    case LogCategory::fileSystem:
        return QStringLiteral("FileSystem");
    case LogCategory::terminal:
        return QStringLiteral("Terminal");
    case LogCategory::persistence:
        return QStringLiteral("Persistence");
    case LogCategory::search:
        return QStringLiteral("Search");
    case LogCategory::index:
        return QStringLiteral("Index");
    }
    // Reached only for a value outside the enumerators, such as one cast from a raw integer; it
    // gives an empty name.
    return {};
}
