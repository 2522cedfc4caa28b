/*
 * Rewrites the two key symbols of a shortcut hint as Ctrl+ and Alt+.
 */
#include "model/keys/ShortcutText.h"

QString shortcutText(const QString &hint)
{
    QString text = hint;
    text.replace(QChar(0x2318), QLatin1String("Ctrl+"));
    text.replace(QChar(0x2325), QLatin1String("Alt+"));
    return text;
}
