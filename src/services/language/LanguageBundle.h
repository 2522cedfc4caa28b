#pragma once

#include <QString>

#include <memory>
#include <optional>

class QTranslator;

// The interface texts of one language: a compiled, id-based translation
// table looked up by key. Copies share the table.
class LanguageBundle {
public:
    // The fallback bundle: no table, so every key reads as itself.
    LanguageBundle() = default;

    // The table in the .qm file at `path` (usually a resource); none when the
    // file is missing or is no translation table.
    static std::optional<LanguageBundle> load(const QString &path);

    // Where the table came from; empty for the fallback.
    const QString &path() const { return m_path; }

    // The text for `key`, or the key itself when the table lacks it.
    QString text(const QString &key) const;

    // Two bundles are equal when they read the same table.
    friend bool operator==(const LanguageBundle &a, const LanguageBundle &b)
    {
        return a.m_path == b.m_path;
    }

private:
    QString m_path;
    std::shared_ptr<const QTranslator> m_table;
};
