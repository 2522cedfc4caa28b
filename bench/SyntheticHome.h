/*
 * Builds a fixed list of made-up home-folder entries from a seed and a target count. The
 * constructor keeps starting top-level folders under /home/user until the count is reached.
 * folder() adds the folder itself, then up to 23 files named by fileName(), then recurses into a
 * few subfolders. Every name comes from one mt19937, so the same seed and count always give the
 * same list. add() is the only place entries are added: it stops at the count and drops paths
 * already listed.
 */
#pragma once

// Entries of a made-up home folder of any size, for the benchmarks of the
// search index and of the file search sheet: common words, extensions,
// numbered photos, hashes and some accented and Japanese names, in folders
// up to eight deep.

#include "model/search/RawEntry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

namespace syntheticHome {

inline const QStringList kWords {
    "report",  "notes",   "draft",   "invoice",   "photo",     "project", "src",      "lib",
    "test",    "main",    "index",   "util",      "config",    "build",   "docs",     "readme",
    "data",    "image",   "video",   "music",     "backup",    "archive", "client",   "server",
    "api",     "model",   "view",    "store",     "search",    "query",   "parser",   "reader",
    "writer",  "cache",   "session", "user",      "account",   "budget",  "letter",   "resume",
    "summary", "slides",  "meeting", "plan",      "design",    "sketch",  "layout",   "theme",
    "style",   "font",    "icon",    "logo",      "release",   "package", "module",   "vendor",
    "assets",  "public",  "private", "shared",    "common",    "core",    "tools",    "scripts",
    "bin",     "include", "tmp",     "Downloads", "Documents", "Desktop", "Pictures", "Movies",
    "Music"};
inline const QStringList kExtensions {".txt",  ".md",  ".pdf",  ".jpg",  ".png",  ".js",
                                      ".ts",   ".py",  ".c",    ".h",    ".cpp",  ".json",
                                      ".html", ".css", ".go",   ".rs",   ".java", ".xml",
                                      ".yml",  ".sh",  ".docx", ".xlsx", ".mp3",  ".mov"};
inline const QStringList kOthers {"caf\u00e9",  "r\u00e9sum\u00e9", "\u65e5\u672c\u8a9e",
                                  "\u00fcber",  "na\u00efve",       "\u5199\u771f",
                                  "Stra\u00dfe"};

}  // namespace syntheticHome

// Entries of a synthetic home folder in crawl order (a folder's entries,
// then its subfolders), as the crawler hands them over in batches.
class SyntheticHome {
    static constexpr auto &kWords = syntheticHome::kWords;
    static constexpr auto &kExtensions = syntheticHome::kExtensions;
    static constexpr auto &kOthers = syntheticHome::kOthers;

public:
    explicit SyntheticHome(qint64 count, unsigned seed)
        : m_random(seed)
        , m_count(count)
    {
        // Each pass adds at least its own top-level folder, because that name ends in the current
        // entry count and no word ends in a digit. So the loop always ends.
        while (qint64(m_entries.size()) < m_count)
            folder("/home/user/" + word() + QString::number(m_entries.size()), 0);
    }

    const QList<RawEntry> &entries() const { return m_entries; }

private:
    // Gives a uniform value from 0 to n - 1, so n must be positive.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    const QString &word() { return kWords[pick(int(kWords.size()))]; }

    QString fileName()
    {
        const QString &ext = kExtensions[pick(int(kExtensions.size()))];
        // Ten equal cases: 3 in 10 names are one word, 2 in 10 are two words joined by an
        // underscore, and each remaining case gets 1 in 10.
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            return word() + ext;
        case 3:
        case 4:
            return word() + "_" + word() + ext;
        case 5:
            return word() + "-" + QString::number(pick(100)) + ext;
        case 6:
            // Zero-padded to four digits, so a pick of 42 gives IMG_0042.JPG. The extension drawn
            // above is still used up from the random sequence.
            return QString("IMG_%1.JPG").arg(pick(10000), 4, 10, QChar('0'));
        case 7: {
            QString hash;
            // Sixteen hex digits with no extension.
            for (int i = 0; i < 16; ++i)
                hash += QChar("0123456789abcdef"[pick(16)]);
            return hash;
        }
        case 8:
            return word() + " " + word() + " " + QString::number(pick(30)) + ext;
        default:
            return kOthers[pick(int(kOthers.size()))] + QString::number(pick(50)) + ext;
        }
    }

    // Random names repeat within a folder; each path is listed once.
    void add(const QString &path, bool isDirectory)
    {
        // The count check can cut the last folder short. The set check drops repeated random
        // names.
        if (qint64(m_entries.size()) < m_count && !m_paths.contains(path)) {
            m_paths.insert(path);
            m_entries.append({path, path.section('/', -1), isDirectory});
        }
    }

    void folder(const QString &path, int depth)
    {
        add(path, true);
        for (int n = pick(24); n > 0; --n)
            add(path + "/" + fileName(), false);
        // The subfolder count shrinks with depth: at most 5 at depths 0–1, 4 at 2–3, 3 at 4–5, 2
        // at 6, and none at 7.
        const int folders = depth < 7 ? pick(6 - depth / 2) : 0;
        for (int n = 0; n < folders && qint64(m_entries.size()) < m_count; ++n)
            folder(path + "/" + (pick(4) ? word() : word() + QString::number(pick(20))), depth + 1);
    }

    // The order of the draws matters: changing any pick call changes every later name for the same
    // seed.
    std::mt19937 m_random;
    qint64 m_count;
    QList<RawEntry> m_entries;
    QSet<QString> m_paths;
};
