#include "platform/preview/PreviewContent.h"

#include "platform/files/NativeName.h"
#include "platform/files/RegularFile.h"
#include "platform/images/FittedImage.h"
#include "platform/images/TypeIcon.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPdfDocument>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

constexpr int kIconSize = 128;

QImage firstPdfPage(const QFile &file, QSize bounds)
{
    // PDFium opens by name; the descriptor's /proc entry names the very file
    // already checked to be regular, so nothing else can be swapped in.
    QPdfDocument document;
    const QString name = QStringLiteral("/proc/self/fd/") + QString::number(file.handle());
    if (document.load(name) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSize page = document.pagePointSize(0).toSize();
    if (page.isEmpty())
        return {};
    return document.render(0, page.scaled(bounds, Qt::KeepAspectRatio));
}

QString startOfText(QFile &file)
{
    // A multi-byte character cut at the limit is held back by the decoder,
    // not shown as a broken one.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(file.read(kPreviewTextLimit));
}

// Name, type, size and date of the item at `path` (links followed). Looked
// up by its exact bytes: QFileInfo would turn a name that is not valid UTF-8
// into another item's.
QStringList factsOf(const QString &path, const QMimeType &type, const FactFormatters &formatters)
{
    const QString name = NativeName::shown(QFileInfo(path).fileName());
    QStringList facts {name.isEmpty() ? path : name, type.comment()};
    struct stat info { };
    if (::stat(NativeName::encode(path).constData(), &info) != 0)
        return facts;
    if (S_ISREG(info.st_mode))
        facts << formatters.size(qint64(info.st_size));
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000
                                                              + info.st_mtim.tv_nsec / 1'000'000);
    facts << formatters.date(modified);
    return facts;
}

}  // namespace

PreviewContent makePreviewContent(const QString &path, QSize bounds,
                                  const FactFormatters &formatters)
{
    PreviewContent content;
    content.path = path;
    const QMimeDatabase mimes;
    QMimeType type;
    if (std::unique_ptr<QFile> file = openRegularFile(path)) {
        type = mimes.mimeTypeForFileNameAndData(path, file.get());
        file->seek(0);
        if (type.inherits(QStringLiteral("application/pdf"))) {
            content.image = firstPdfPage(*file, bounds);
            content.kind = PreviewContent::Kind::pdfPage;
        } else if (QImageReader reader(file.get()); reader.canRead()) {
            content.image = readFittedImage(reader, bounds);
            content.kind = PreviewContent::Kind::image;
        } else if (type.inherits(QStringLiteral("text/plain"))) {
            content.text = startOfText(*file);
            content.kind = PreviewContent::Kind::text;
            return content;
        }
        if (!content.image.isNull())
            return content;
    } else {
        type = mimeTypeWithoutOpening(path);
    }
    content.kind = PreviewContent::Kind::facts;
    content.image = typeIcon(type, kIconSize);
    content.facts = factsOf(path, type, formatters);
    return content;
}
