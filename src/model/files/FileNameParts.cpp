/*
 * Splits file names at their last dot into stem and extension, and builds numbered variants of a
 * name that keep its extension.
 */
#include "model/files/FileNameParts.h"

QString nameExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A result of -1 (no dot) and 0 (leading dot) both count as no extension. "archive.tar.gz"
    // gives "gz".
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

QString nameStem(const QString &name)
{
    const QString extension = nameExtension(name);
    if (extension.isEmpty())
        return name;
    // Drops the extension and its dot: "a.b.txt" gives "a.b".
    return name.left(name.size() - extension.size() - 1);
}

QString appendingExtension(const QString &base, const QString &extension)
{
    if (extension.isEmpty())
        return base;
    return base + QLatin1Char('.') + extension;
}

QString firstFreeNumberedName(const QString &name,
                              const std::function<bool(const QString &)> &isTaken)
{
    const QString stem = nameStem(name);
    const QString extension = nameExtension(name);
    // Example: for "report.pdf" the candidates are "report 2.pdf", then "report 3.pdf", and the
    // first one isTaken rejects is returned.
    for (int number = 2;; ++number) {
        QString candidate
            = appendingExtension(stem + QLatin1Char(' ') + QString::number(number), extension);
        if (!isTaken(candidate))
            return candidate;
    }
}
