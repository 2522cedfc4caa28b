/*
 * Scopes environment changes to the lifetime of one object. The constructor records whether each
 * variable was set, and its value, before applying the new state. The destructor replays those
 * records through the same put helper.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <utility>

// Sets (a value) or clears (none) environment variables while it lives, and
// puts back what was there before.
class EnvironmentOverride {
public:
    EnvironmentOverride(
        std::initializer_list<std::pair<const char *, std::optional<QByteArray>>> values)
    {
        for (const auto &[name, value] : values) {
            // Saved before put so that the value recorded is the one from before the override.
            m_saved.append(
                {name,
                 qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            put(name, value);
        }
    }
    ~EnvironmentOverride()
    {
        for (const auto &[name, value] : m_saved)
            put(name, value);
    }
    // Not copyable, so the saved state is put back exactly once.
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    static void put(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    // Keeps the raw name pointers, so the names passed in must outlive the object.
    QList<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};
