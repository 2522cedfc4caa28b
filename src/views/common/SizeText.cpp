#include "views/common/SizeText.h"

#include "services/language/LanguageEnvironment.h"
#include "views/common/TextKey.h"

#include <QLocale>

QString sizeText(const LanguageEnvironment &language, qint64 bytes)
{
    // Qt names the unit of a plain byte count without counting ("1 bytes"),
    // so the bytes take the language's own counted texts. The bound is the
    // one where the decimal format moves on to kilobytes.
    constexpr qint64 kilobyte = 1000;
    if (bytes > -kilobyte && bytes < kilobyte)
        return language.count(textKey("fileSize.bytes.one"), textKey("fileSize.bytes.other"),
                              bytes);
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}
