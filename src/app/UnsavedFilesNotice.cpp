/*
 * Builds the start-up notice text. Each unsaved file becomes its path with a localized reason on
 * the next line, and the entries are separated by a blank line. The whole list fills the single
 * placeholder of a one-file or a several-file pattern.
 */
#include "app/UnsavedFilesNotice.h"

#include "model/basics/LocalizedText.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/TextKey.h"

namespace {

QString reasonKey(UnsavedDataFile::Reason reason)
{
    switch (reason) {
    case UnsavedDataFile::Reason::notAFile:
        return textKey("startup.unsaved.reason.notAFile");
    case UnsavedDataFile::Reason::unreadable:
        return textKey("startup.unsaved.reason.unreadable");
    case UnsavedDataFile::Reason::damaged:
        return textKey("startup.unsaved.reason.damaged");
    case UnsavedDataFile::Reason::newerVersion:
        return textKey("startup.unsaved.reason.newerVersion");
    case UnsavedDataFile::Reason::tooLarge:
        return textKey("startup.unsaved.reason.tooLarge");
    }
    // Reached only for a reason value outside the listed ones, which is then shown as damaged.
    return textKey("startup.unsaved.reason.damaged");
}

}  // namespace

QString unsavedFilesNotice(const LanguageEnvironment &language, const QList<UnsavedDataFile> &files)
{
    if (files.isEmpty())
        return {};
    QStringList entries;
    for (const UnsavedDataFile &file : files)
        entries.append(file.path + QLatin1Char('\n') + language.text(reasonKey(file.reason)));
    // The file is named, not counted: the texts say "this file" or "these".
    const QString pattern = language.text(files.size() == 1 ? textKey("startup.unsaved.one")
                                                            : textKey("startup.unsaved.other"));
    // Two files give one placeholder value of the form "pathA\nreasonA\n\npathB\nreasonB".
    return fillPlaceholders(pattern, {entries.join(QStringLiteral("\n\n"))});
}
