#pragma once

#include <QByteArray>
#include <QByteArrayView>

class OpenFolder;

// Reads the entries of an open folder, in the order the file system gives
// them, without "." and "..": many at a time (getdents64), so a walk makes
// one system call per few hundred entries. The type of an entry comes from
// the listing; only where the file system leaves it out is the entry itself
// asked.
//
//     FolderEntries entries(folder);
//     while (entries.next())
//         use(entries.name(), entries.isFolder());
//     if (entries.error()) ...  // what was listed stays valid
class FolderEntries {
public:
    // Reads into a buffer of its own.
    explicit FolderEntries(const OpenFolder &folder);
    // Reads into `buffer`, which a walk keeps for all its folders (resized to
    // the listing size when smaller). It must outlive this object.
    FolderEntries(const OpenFolder &folder, QByteArray &buffer);

    // The folder must stay open while its entries are read.
    explicit FolderEntries(OpenFolder &&) = delete;
    FolderEntries(OpenFolder &&, QByteArray &) = delete;
    FolderEntries(const FolderEntries &) = delete;
    FolderEntries &operator=(const FolderEntries &) = delete;

    // Moves to the next entry; false at the end or when reading failed.
    bool next();
    // The current entry's name, the raw bytes of the file system; valid
    // until the next call of `next`. Zero-terminated.
    QByteArrayView name() const { return m_name; }
    // Whether the current entry is a folder; a symbolic link to one is not.
    bool isFolder() const;
    // Whether the listing says the current entry is a regular file; false
    // where the file system leaves the type out. Asks nothing more.
    bool isListedAsFile() const;
    // The errno value that ended the listing early, 0 otherwise.
    int error() const { return m_error; }

private:
    int m_fd;
    QByteArray m_ownBuffer;
    QByteArray &m_buffer;
    qsizetype m_length = 0;  // bytes of the last read
    qsizetype m_offset = 0;  // of the next entry in the buffer
    QByteArrayView m_name;
    unsigned char m_type = 0;
    bool m_ended = false;
    int m_error = 0;
};
