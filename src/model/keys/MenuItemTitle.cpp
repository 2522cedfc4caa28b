/*
 * Builds a menu title with its mnemonic marked by "&", and turns such a title back into the plain
 * text it stands for.
 */
#include "model/keys/MenuItemTitle.h"

#include <QRegularExpression>

QString menuItemTitle(const QString &text, QChar mnemonic)
{
    QString title = text;
    // Doubling comes before the search, so the text's own "&" is never taken for a mnemonic mark,
    // and the insert positions below count the doubled characters.
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    const qsizetype at = title.indexOf(mnemonic, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return title.insert(at, QLatin1Char('&'));
    // Before a closing ellipsis: "Settings(&S)…" rather than after it.
    const QString ellipsis = QStringLiteral("\u2026");
    // Example: "Open…" with mnemonic 'x' has no x, so `end` is 4 and the result is "Open(&X)…".
    const qsizetype end = title.endsWith(ellipsis) ? title.size() - 1 : title.size();
    return title.insert(end, QStringLiteral("(&") + mnemonic.toUpper() + QLatin1Char(')'));
}

QString withoutMnemonic(const QString &title)
{
    // Matches only a bracketed mnemonic at the very end or just before a final ellipsis, so
    // brackets elsewhere stay in the text.
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^&]\\)(?=\\x{2026}?$)"));
    QString text = title;
    text.remove(bracketed);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone "&" at the end has nothing after it and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;  // "&&" is one "&"; "&x" is x
        result.append(text[i]);
    }
    return result;
}
