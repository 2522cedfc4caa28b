/*
 * Supplies each rebindable command's default key and label key from its table row, and turns a key
 * text into what the settings show. One-unit keys with a fixed name are named first, then
 * printable text is shown as itself, and anything left is spelled as the U+ codes of its scalars.
 * The private helpers split a text into scalars and decide which scalars count as printable.
 */
#include "model/keys/KeyBinding.h"

#include "model/basics/Text.h"

#include <QStringList>

namespace {

// The private-use characters that key events carry for keys that type no
// text, and a few control characters, with the symbols keyboards print.
QString fixedKeySymbol(char16_t unit)
{
    // The twelve units 0xF704 to 0xF70F map to F1 to F12 in order: 0xF704 gives "F1", 0xF706 gives
    // "F3" and 0xF70F gives "F12".
    if (unit >= 0xF704 && unit <= 0xF70F)
        return QLatin1Char('F') + QString::number(unit - 0xF704 + 1);
    switch (unit) {
    case 0xF700:
        return QStringLiteral("\u2191");
    case 0xF701:
        return QStringLiteral("\u2193");
    case 0xF702:
        return QStringLiteral("\u2190");
    case 0xF703:
        return QStringLiteral("\u2192");
    case 0x0009:
        return QStringLiteral("Tab");
    case 0x007F:
        return QStringLiteral("Backspace");
    case 0xF728:
        return QStringLiteral("Delete");
    case 0xF729:
        return QStringLiteral("Home");
    case 0xF72B:
        return QStringLiteral("End");
    case 0xF72C:
        return QStringLiteral("PgUp");
    case 0xF72D:
        return QStringLiteral("PgDn");
    case 0x0003:
        return QStringLiteral("Enter");
    default:
        // An empty result tells displayName to go on to its general rules for printable text.
        return {};
    }
}

// Line and paragraph separators, controls, format characters, surrogates, private-use and
// unassigned scalars are unprintable; letters, marks, digits, spaces and symbols all pass.
bool isPrintable(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

// The Unicode scalars of a text; an unpaired surrogate stands for itself.
QList<char32_t> scalars(const QString &text)
{
    QList<char32_t> result;
    // The unit count is an upper bound: a surrogate pair adds one scalar for two units.
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // Only a high surrogate directly followed by a low one is combined, and the skipped low
        // unit is not read twice.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            ++i;
        } else {
            result.append(unit.unicode());
        }
    }
    return result;
}

}  // namespace

namespace KeyBinding {

QString defaultKey(Command command)
{
    return commandInfo(command).defaultKey();
}

QString labelKey(Command command)
{
    // Empty for sortBy and assignTag, whose rows leave the label to their variants.
    return QLatin1String(commandInfo(command).labelKey);
}

KeyCommand keyCommand(Command command)
{
    // Uses the implicit plain-case constructor, which asserts the case has no payload; the table
    // gives neither payload case a rebindable key.
    return command;
}

std::optional<Command> bindableCommand(const KeyCommand &command)
{
    // Only plain commands are rebindable, so the case alone decides.
    if (!commandInfo(command.kind()).isRebindable())
        return std::nullopt;
    return command.kind();
}

QString displayName(const QString &key)
{
    if (key.isEmpty())
        return {};
    // Only a one-unit key can have a fixed name, and this runs first so that private-use arrow
    // units are not spelled as U+ codes.
    if (key.size() == 1) {
        const QString symbol = fixedKeySymbol(key.at(0).unicode());
        if (!symbol.isEmpty())
            return symbol;
    }
    const QList<char32_t> codes = scalars(key);
    // A single grapheme is shown when its first scalar is printable, even if a later scalar in it
    // is a format character, as in a joined emoji sequence.
    if (graphemeCount(key) == 1 && isPrintable(codes.first()))
        return key;
    if (std::all_of(codes.cbegin(), codes.cend(), isPrintable))
        return key;
    QStringList shown;
    // Each scalar is written in upper-case hex, padded to four digits: 0x7 gives "U+0007" and
    // 0x1F600 gives "U+1F600".
    for (const char32_t code : codes) {
        shown << QStringLiteral("U+")
                + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return shown.join(QLatin1Char(' '));
}

}  // namespace KeyBinding
