#pragma once

#include <QSet>
#include <QString>
#include <QTemporaryDir>

// A chain of folders deeper than the system's path limit (4096 bytes): `depth`
// levels below the root, each named with `nameLength` bytes and holding one
// file, the last one also a dangling symbolic link, so no path below the
// first levels can be handed to the kernel whole.
// Built and removed level by level through descriptors, as nothing else can.
class DeepTree {
public:
    explicit DeepTree(int depth = 90, int nameLength = 200);
    ~DeepTree();

    DeepTree(const DeepTree &) = delete;
    DeepTree &operator=(const DeepTree &) = delete;

    // Holds the chain; its own path is short.
    QString root() const { return m_root; }
    // The first folder of the chain, in the root.
    QString top() const { return m_top; }
    // Every path below the root (relative, folders with a trailing "/").
    QSet<QString> expected() const { return m_expected; }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QString m_top;
    QSet<QString> m_expected;
};

// What find(1) lists below `root`, relative, folders with a trailing "/".
QSet<QString> findBelow(const QString &root);

// Removes `path` and everything below it with rm(1), which, unlike
// QDir::removeRecursively, reaches below the path limit.
void removeDeepTree(const QString &path);
