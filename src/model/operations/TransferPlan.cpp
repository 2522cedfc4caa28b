/*
 * Turns sources, the destination's existing names and the user's conflict answers into a plan of
 * transfers with matching path mappings. It also answers two questions asked before planning:
 * which sources clash, and whether a source contains the destination. Names are compared in NFC
 * form, and paths are standardized first.
 */
#include "model/operations/TransferPlan.h"

#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "model/operations/TransferError.h"

namespace {

// NFC forms of the names, so a composed and a decomposed spelling of one name meet.
QSet<QString> nameKeys(const QSet<QString> &names)
{
    QSet<QString> keys;
    keys.reserve(names.size());
    for (const QString &name : names)
        keys.insert(nfc(name));
    return keys;
}

QString sourceName(const QString &source)
{
    return lastPathComponent(standardizedPath(source));
}

// The reason shown when a rename-to answer cannot be a name in the folder.
// A NUL is shown as the control picture so the message stays readable.
LocalizedText unusableNameReason(QString name)
{
    name.replace(QChar(u'\0'), QChar(u'\u2400'));
    return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("transfer.reason.unusableName")),
                                  {LocalizedText::verbatimText(name)});
}

}  // namespace

TransferPlan planTransfer(const QStringList &sources, const QString &destinationFolder,
                          const QSet<QString> &existingNames,
                          const QList<ConflictResolution> &resolutions)
{
    const QSet<QString> existing = nameKeys(existingNames);
    const QString folder = standardizedPath(destinationFolder);
    TransferPlan plan;
    // Counts clashing sources only, so answer n goes to the n-th source that conflictingSources
    // would list.
    qsizetype clashes = 0;
    for (const QString &source : sources) {
        const QString name = sourceName(source);
        QString targetName = name;
        bool overwrite = false;
        // Example: sources x, y, z, existing {y, z}, answers [overwrite]: x goes in as it is; y
        // takes answer 0 and overwrites; z finds clashes 1 not below size 1 and is left out.
        if (existing.contains(nfc(name))) {
            if (clashes >= resolutions.size())
                continue;  // unanswered: left out like a skipped source
            // The index advances before a skip is seen, so a skip uses up its answer too.
            const ConflictResolution &answer = resolutions.at(clashes++);
            if (std::holds_alternative<ConflictResolution::Skip>(answer.value))
                continue;
            overwrite = std::holds_alternative<ConflictResolution::Overwrite>(answer.value);
            if (const auto *rename = std::get_if<ConflictResolution::Rename>(&answer.value)) {
                // Throwing leaves no trace: the plan is local and is dropped.
                if (!isSingleComponentName(rename->to))
                    throw TransferError::failed(name, unusableNameReason(rename->to));
                targetName = rename->to;
            }
        }
        const QString destination = appendingPathComponent(folder, targetName);
        plan.operations.append(TransferOperation {source, destination, overwrite});
        // The mapping keys the standardized source, while the operation keeps the path as given.
        plan.mappings.append(PathMapping {standardizedPath(source), destination});
    }
    return plan;
}

QStringList conflictingSources(const QStringList &sources, const QSet<QString> &existingNames)
{
    const QSet<QString> existing = nameKeys(existingNames);
    QStringList clashing;
    for (const QString &source : sources) {
        if (existing.contains(nfc(sourceName(source))))
            clashing.append(source);
    }
    return clashing;
}

std::optional<QString> sourceHoldingDestination(const QStringList &sources,
                                                const QString &destinationFolder)
{
    const QString destination = standardizedPath(destinationFolder);
    for (const QString &source : sources) {
        if (isPathUnder(destination, standardizedPath(source), PathComparison::exact))
            return source;
    }
    return std::nullopt;
}
