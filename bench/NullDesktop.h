#pragma once

#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"

// A file opener and a clipboard that do nothing: a benchmark opens no
// application and leaves the user's clipboard alone.
class NullFileOpener final : public FileOpener {
public:
    void open(const QString &, NotOpened) override { }
};

class NullClipboard final : public Clipboard {
public:
    void copy(const QString &) override { }
};
