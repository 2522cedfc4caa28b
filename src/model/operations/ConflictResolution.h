#pragma once

#include <QString>

#include <variant>

// The user's answer for one source whose name already exists in the
// destination folder.
struct ConflictResolution {
    struct Rename {
        QString to;  // transfer under this name instead
        friend bool operator==(const Rename &, const Rename &) = default;
    };
    struct Overwrite {
        friend bool operator==(const Overwrite &, const Overwrite &) = default;
    };
    struct Skip {
        friend bool operator==(const Skip &, const Skip &) = default;
    };

    std::variant<Rename, Overwrite, Skip> value;

    static ConflictResolution rename(QString to) { return {Rename {std::move(to)}}; }
    static ConflictResolution overwrite() { return {Overwrite {}}; }
    static ConflictResolution skip() { return {Skip {}}; }

    friend bool operator==(const ConflictResolution &, const ConflictResolution &) = default;
};
