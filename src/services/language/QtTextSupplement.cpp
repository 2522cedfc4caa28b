/*
 * Answers a fixed set of Qt source texts from the program's own language bundle: translate matches
 * the context and source text against kSupplements and looks the paired key up in m_bundle.
 */
#include "services/language/QtTextSupplement.h"

#include <QByteArrayView>

#include <utility>

namespace {

struct Supplement {
    const char *context;
    const char *source;
    const char *key;
};

constexpr Supplement kSupplements[] {
    // The word the file table and the folder chooser show for a folder.
    {"QAbstractFileIconProvider", "Folder", QT_TRID_NOOP("kind.folder")},
    {"QAbstractFileIconProvider", "Drive", QT_TRID_NOOP("qt.fileType.drive")},
    {"QAbstractFileIconProvider", "Unknown", QT_TRID_NOOP("qt.fileType.unknown")},
};

}  // namespace

QtTextSupplement::QtTextSupplement(LanguageBundle bundle, QObject *parent)
    : QTranslator(parent)
    , m_bundle(std::move(bundle))
{ }

QString QtTextSupplement::translate(const char *context, const char *sourceText, const char *,
                                    int) const
{
    for (const Supplement &supplement : kSupplements) {
        if (QByteArrayView(context) == supplement.context
            && QByteArrayView(sourceText) == supplement.source) {
            const QString key = QString::fromLatin1(supplement.key);
            const QString text = m_bundle.text(key);
            // A text equal to its key is treated as missing and answered with an empty string,
            // which Qt reads as no translation, so the source text stays.
            return text == key ? QString() : text;
        }
    }
    return {};
}
