/*
 * Compiles exclusion patterns into name or path rules, expanding a leading tilde through the
 * password database, and tests paths against them. Matcher brings rule texts to NFC once, then
 * walks a path's components while growing a prefix, so name rules meet components and path rules
 * meet prefixes.
 */
#include "model/search/NoiseExclusionMatcher.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "model/lists/ListEdits.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace NoiseExclusionMatcher {

namespace {

// The home folder of a named user, or "" when there is no such user.
QString homeOfUser(const QString &user)
{
    const QByteArray name = user.toLocal8Bit();
    // sysconf gives -1 when there is no fixed limit; the buffer then falls back to 16384 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    // Any error, or no entry for the name, gives the empty text the caller treats as unknown.
    if (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QFile::decodeName(found->pw_dir);
}

// "~" and "~/x" use the home folder; "~user" and "~user/x" that user's home
// folder. An unknown user leaves the text as it is.
QString expandingTilde(const QString &text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    // Example: "~u/x" has its slash at 2, so the user is "u" and the result is u's home plus "/x";
    // "~" and "~/x" give an empty user and the current home.
    const QString user = text.mid(1, slash < 0 ? -1 : slash - 1);
    const QString home = user.isEmpty() ? QDir::homePath() : homeOfUser(user);
    if (home.isEmpty())
        return text;
    return slash < 0 ? home : home + text.mid(slash);
}

}  // namespace

bool operator==(const Rule &a, const Rule &b)
{
    return a.kind == b.kind && textEquals(a.text, b.text);
}

std::optional<Rule> rule(const QString &pattern)
{
    const QString trimmed = pattern.trimmed();
    // Trimming here means a blank-only pattern gives no rule and stray spaces never reach a rule's
    // text.
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1Char('/')))
        return Rule::pathAnchor(standardizedPath(trimmed));
    if (trimmed.startsWith(QLatin1Char('~')))
        return Rule::pathAnchor(standardizedPath(expandingTilde(trimmed)));
    return Rule::nameAnchor(trimmed);
}

QList<Rule> compile(const QStringList &patterns)
{
    QList<Rule> rules;
    for (const QString &pattern : patterns) {
        if (std::optional<Rule> r = rule(pattern))
            rules.append(std::move(*r));
    }
    return rules;
}

bool excludeAlike(const QStringList &a, const QStringList &b)
{
    const QList<Rule> left = compile(a);
    const QList<Rule> right = compile(b);
    const auto within = [](const QList<Rule> &rules, const QList<Rule> &others) {
        // Containment both ways ignores order and duplicates: ["a", "a"] and ["a"] exclude alike,
        // while "/a" and "a" differ in kind.
        return std::ranges::all_of(rules, [&](const Rule &r) { return others.contains(r); });
    };
    return within(left, right) && within(right, left);
}

bool matches(const QString &path, const QList<Rule> &rules)
{
    return Matcher(rules).matches(path);
}

Matcher::Matcher(const QList<Rule> &rules)
    : m_keys(rules)
{
    for (Rule &r : m_keys)
        r.text = nfc(r.text);
}

bool Matcher::matches(const QString &path) const
{
    if (m_keys.isEmpty())
        return false;
    // "/" composes with nothing, so the NFC form of the whole path is the
    // NFC forms of its components joined by "/".
    const QString key = nfc(path);
    QString prefix;
    // Example: for "/h/u/build/x" the prefixes go "/h", "/h/u", "/h/u/build"; a name rule "build"
    // hits on the third component, a path rule "/h/u" on the second prefix, returning at the first
    // hit.
    for (const QStringView component : QStringView(key).split(u'/', Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + component;
        for (const Rule &r : m_keys) {
            const bool hit
                = r.kind == Rule::Kind::nameAnchor ? r.text == component : r.text == prefix;
            if (hit)
                return true;
        }
    }
    return false;
}

QStringList exclusionsRemoving(const QStringList &list, const std::set<qsizetype> &offsets)
{
    return listRemoving(list, offsets);
}

QStringList exclusionsMoving(const QStringList &list, const std::set<qsizetype> &offsets,
                             qsizetype destination)
{
    return listMoving(list, offsets, destination);
}

QStringList exclusionsReplacing(const QStringList &list, qsizetype index, const QString &text)
{
    // The text is stored untrimmed so the row keeps what was typed; rule() trims it when
    // compiling.
    if (index < 0 || index >= list.size())
        return list;
    QStringList result = list;
    result[index] = text;
    return result;
}

}  // namespace NoiseExclusionMatcher
