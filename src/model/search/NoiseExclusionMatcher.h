#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

// The user's noise exclusions (build outputs, caches, dependency stores) that
// the name search over all files leaves out, compiled into rules; and the
// list edits of the settings window. Pure functions over values.
namespace NoiseExclusionMatcher {

// One compiled pattern. Texts compare by canonical equivalence, case-sensitively.
struct Rule {
    enum class Kind {
        // The item at an absolute, standardized path and everything under it.
        pathAnchor,
        // Every item whose name (one path component) is exactly `text`,
        // wherever it lies, and everything under it.
        nameAnchor,
    };

    Kind kind = Kind::nameAnchor;
    QString text;

    static Rule pathAnchor(const QString &path) { return {Kind::pathAnchor, path}; }
    static Rule nameAnchor(const QString &name) { return {Kind::nameAnchor, name}; }

    friend bool operator==(const Rule &a, const Rule &b);
};

// The rule of one pattern: blanks trimmed; "" gives none; a pattern that starts
// with "/" or "~" (the home folder, or "~user" for that user's) anchors a
// standardized absolute path; anything else anchors a name. There are no
// wildcards, and a name containing "/" never matches.
std::optional<Rule> rule(const QString &pattern);

// The rules of the patterns in list order, leaving out those that give none.
QList<Rule> compile(const QStringList &patterns);

// Whether two lists of patterns exclude the same items: the same rules,
// whatever their order, blank patterns left out.
bool excludeAlike(const QStringList &a, const QStringList &b);

// Whether `path` is excluded: one of its components equals a name rule, or one
// of its prefixes "/c1", "/c1/c2", ... equals a path rule. Empty components
// are dropped, so "/" itself matches nothing.
bool matches(const QString &path, const QList<Rule> &rules);

// The same test made ready for many paths: the rules' texts are brought to
// their canonical form once, not once per path (with the default rules that
// was most of the cost of filtering a batch of changes).
class Matcher {
public:
    explicit Matcher(const QList<Rule> &rules);
    bool matches(const QString &path) const;

private:
    QList<Rule> m_keys;  // the rules, texts in NFC
};

// The list without the entries at `offsets`; offsets outside the list are ignored.
QStringList exclusionsRemoving(const QStringList &list, const std::set<qsizetype> &offsets);

// A list view's drag reordering: the entries at `offsets`, in ascending order,
// move to `destination` (a gap between entries, 0 ... size). Offsets outside
// the list are ignored; a destination outside the list changes nothing.
QStringList exclusionsMoving(const QStringList &list, const std::set<qsizetype> &offsets,
                             qsizetype destination);

// The list with the entry at `index` replaced by `text` as it stands
// (untrimmed); an index outside the list changes nothing.
QStringList exclusionsReplacing(const QStringList &list, qsizetype index, const QString &text);

}  // namespace NoiseExclusionMatcher
