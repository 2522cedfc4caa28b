#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>
#include <vector>

// A temporary folder tree for one test, removed afterwards.
//
//   TempTree tree{{"a/b.txt", "x"}, {"empty/", ""}};
//
// A relative path ending in "/" makes a folder; any other makes a file with
// the given content, creating its folders.
class TempTree {
public:
    using Entry = std::pair<const char *, const char *>;

    TempTree(std::initializer_list<Entry> entries = {});
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    // The root's absolute, standardized path.
    QString root() const { return m_root; }
    // The absolute path of a relative one.
    QString path(const QString &relative) const;

    // Adds entries written as for the constructor.
    void add(const std::vector<Entry> &entries) const;
    void addFile(const QString &relative, const QByteArray &content = {}) const;
    void addFolder(const QString &relative) const;
    // The same by the bytes of the relative path, for names that are not
    // valid UTF-8 and so have no QString; the native path.
    QByteArray rawPath(const QByteArray &relative) const;
    void addRawFile(const QByteArray &relative) const;
    void addRawFolder(const QByteArray &relative) const;
    bool exists(const QString &relative) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QString m_root;
};
