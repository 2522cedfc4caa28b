#pragma once

#include <QString>

#include <memory>

// Puts plain text on the desktop's clipboard, replacing what was there.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void copy(const QString &text) = 0;
};

// The system clipboard of the running QGuiApplication.
std::unique_ptr<Clipboard> makeDefaultClipboard();
