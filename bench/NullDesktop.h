#pragma once

#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"

// A file opener and a clipboard that do nothing: a benchmark opens no
// application and leaves the user's clipboard alone.
class NullFileOpener final : public FileOpener {
public:
    std::optional<FileOpenFailure> open(const QString &) override { return std::nullopt; }
};

class NullClipboard final : public Clipboard {
public:
    void copy(const QString &) override { }
};
