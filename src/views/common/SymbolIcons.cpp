/*
 * Turns a symbol name into a pixmap tinted in one colour. Each symbol comes from the first of
 * three sources that has it: the icon theme, through the freedesktop names in the table; a bundled
 * SVG in the resources; or, for two symbols, shapes painted in code. Whatever the source, tinted
 * recolours the shape afterwards. pixmap caches the result per symbol, theme, size, colour and
 * device pixel ratio, and icon builds on pixmap.
 */
#include "views/common/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {

// Symbol name -> the freedesktop icon names that show the same thing, the
// symbolic variant first (a one-colour shape that tints cleanly).
const QHash<QString, QStringList> &themeNames()
{
    // Built once on first use. An empty list means no theme icon is tried, so such a symbol comes
    // from the resources or is drawn.
    static const QHash<QString, QStringList> names {
        {QStringLiteral("bookmark.fill"), {QStringLiteral("user-bookmarks-symbolic")}},
        {QStringLiteral("bookmark.slash"), {}},
        {QStringLiteral("checkmark"), {QStringLiteral("object-select-symbolic")}},
        {QStringLiteral("checkmark.circle"), {QStringLiteral("emblem-ok-symbolic")}},
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("emblem-ok-symbolic")}},
        {QStringLiteral("book"), {QStringLiteral("accessories-dictionary-symbolic")}},
        {QStringLiteral("chevron.left"), {QStringLiteral("go-previous-symbolic")}},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"),
         {QStringLiteral("text-x-script-symbolic")}},
        {QStringLiteral("chevron.right"), {QStringLiteral("go-next-symbolic")}},
        {QStringLiteral("circle.fill"), {}},
        {QStringLiteral("clock"), {QStringLiteral("document-open-recent-symbolic")}},
        {QStringLiteral("clock.arrow.circlepath"),
         {QStringLiteral("document-open-recent-symbolic")}},
        {QStringLiteral("command"), {QStringLiteral("system-run-symbolic")}},
        {QStringLiteral("curlybraces"), {QStringLiteral("text-x-script-symbolic")}},
        {QStringLiteral("doc"), {QStringLiteral("text-x-generic-symbolic")}},
        {QStringLiteral("doc.on.doc"), {QStringLiteral("edit-copy-symbolic")}},
        {QStringLiteral("doc.richtext"), {QStringLiteral("x-office-document-symbolic")}},
        {QStringLiteral("doc.text"), {QStringLiteral("text-x-generic-symbolic")}},
        {QStringLiteral("doc.zipper"), {QStringLiteral("package-x-generic-symbolic")}},
        {QStringLiteral("exclamationmark.triangle"), {QStringLiteral("dialog-warning-symbolic")}},
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("dialog-warning-symbolic")}},
        {QStringLiteral("eye"), {QStringLiteral("view-reveal-symbolic")}},
        {QStringLiteral("eye.slash"), {QStringLiteral("view-conceal-symbolic")}},
        {QStringLiteral("folder"), {QStringLiteral("folder-symbolic")}},
        {QStringLiteral("gear"), {QStringLiteral("preferences-system-symbolic")}},
        {QStringLiteral("gearshape"), {QStringLiteral("emblem-system-symbolic")}},
        {QStringLiteral("keyboard"), {QStringLiteral("input-keyboard-symbolic")}},
        {QStringLiteral("lock"), {QStringLiteral("changes-prevent-symbolic")}},
        {QStringLiteral("film"), {QStringLiteral("video-x-generic-symbolic")}},
        {QStringLiteral("folder.fill"), {QStringLiteral("folder-symbolic")}},
        {QStringLiteral("lock.fill"), {QStringLiteral("changes-prevent-symbolic")}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find-symbolic")}},
        {QStringLiteral("music.note"), {QStringLiteral("audio-x-generic-symbolic")}},
        {QStringLiteral("photo"), {QStringLiteral("image-x-generic-symbolic")}},
        {QStringLiteral("photo.fill"), {QStringLiteral("image-x-generic-symbolic")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add-symbolic")}},
        {QStringLiteral("questionmark.circle"), {QStringLiteral("help-about-symbolic")}},
        {QStringLiteral("questionmark.circle.fill"), {QStringLiteral("help-about-symbolic")}},
        {QStringLiteral("slider.horizontal.3"), {QStringLiteral("preferences-system-symbolic")}},
        {QStringLiteral("square.stack"), {QStringLiteral("view-paged-symbolic")}},
        {QStringLiteral("tag"), {QStringLiteral("tag-symbolic")}},
        {QStringLiteral("terminal"), {QStringLiteral("utilities-terminal-symbolic")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash-symbolic")}},
        {QStringLiteral("xmark"), {QStringLiteral("window-close-symbolic")}},
        {QStringLiteral("pin.fill"), {QStringLiteral("view-pin-symbolic")}},
        {QStringLiteral("externaldrive"), {QStringLiteral("drive-harddisk-symbolic")}},
        {QStringLiteral("link"), {QStringLiteral("insert-link-symbolic")}},
        {QStringLiteral("doc.pdf"), {}},
    };
    return names;
}

QString bundledPath(const QString &symbol)
{
    // For example, "gear" gives :/symbols/gear.svg.
    return QStringLiteral(":/symbols/") + symbol + QStringLiteral(".svg");
}

QIcon themeIcon(const QString &symbol)
{
    // The first name the current theme has wins. A symbol not in the table, or one with an empty
    // list, gives a null icon.
    for (const QString &name : themeNames().value(symbol)) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

bool isDrawn(const QString &symbol)
{
    return symbol == QLatin1String("checkmark") || symbol == QLatin1String("circle.fill");
}

// The two symbols that must show even without any image: the default mark
// glyph's stand-in and the colour dot of tag menus.
void drawSymbol(QPainter &painter, const QString &symbol, qreal size)
{
    // Shapes are drawn in black at fractions of `size`, since only their coverage counts once
    // tinted recolours them. For example, at 32 px the dot is a 24 px circle at (4, 4) and the
    // check's stroke is 3.2 px wide.
    painter.setRenderHint(QPainter::Antialiasing);
    if (symbol == QLatin1String("circle.fill")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(size * 0.125, size * 0.125, size * 0.75, size * 0.75));
        return;
    }
    QPainterPath check;
    check.moveTo(size * 0.19, size * 0.53);
    check.lineTo(size * 0.39, size * 0.73);
    check.lineTo(size * 0.81, size * 0.30);
    painter.setPen(QPen(Qt::black, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

// Paints the image's shape in `color`, keeping its coverage.
QPixmap tinted(QPixmap shape, const QColor &color)
{
    if (shape.isNull())
        return shape;
    QPainter painter(&shape);
    // SourceIn keeps the image's alpha and replaces its colour, so anti-aliased edges stay soft in
    // the new colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), color);
    return shape;
}

}  // namespace

namespace SymbolIcons {

Source source(const QString &symbol)
{
    // The order is the preference: a theme icon beats a bundled file, which beats a drawn shape.
    // The theme is asked again on each call, so a theme change is seen.
    if (!themeIcon(symbol).isNull())
        return Source::theme;
    if (QFile::exists(bundledPath(symbol)))
        return Source::bundled;
    if (isDrawn(symbol))
        return Source::drawn;
    return Source::none;
}

namespace {

QPixmap render(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    // The image is rendered in device pixels, for example 16 at ratio 1.5 gives 24. It is then
    // marked with the ratio so that it paints at 16 logical pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap shape;
    switch (source(symbol)) {
    case Source::theme:
        shape = themeIcon(symbol).pixmap(QSize(pixels, pixels));
        break;
    case Source::bundled:
        shape = QIcon(bundledPath(symbol)).pixmap(QSize(pixels, pixels));
        break;
    // The braces end the painter before the pixmap's ratio is set and before tinted opens its own
    // painter on it.
    case Source::drawn: {
        shape = QPixmap(pixels, pixels);
        shape.fill(Qt::transparent);
        QPainter painter(&shape);
        drawSymbol(painter, symbol, pixels);
        break;
    }
    case Source::none:
        // With no source the result is a null pixmap, which pixmap leaves out of the cache.
        return {};
    }
    shape.setDevicePixelRatio(devicePixelRatio);
    return tinted(std::move(shape), color);
}

}  // namespace

QPixmap pixmap(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    // Rows paint their symbols on every repaint: each is drawn once per size
    // and colour.
    const QString cacheKey = QStringLiteral("symbol:%1:%2:%3:%4:%5")
                                 .arg(symbol, QIcon::themeName())
                                 .arg(size)
                                 .arg(color.rgba())
                                 .arg(devicePixelRatio);
    QPixmap cached;
    // The theme name is part of the key, so a theme switch never serves an image drawn from the
    // old theme. The colour counts with its alpha.
    if (QPixmapCache::find(cacheKey, &cached))
        return cached;
    QPixmap drawn = render(symbol, size, color, devicePixelRatio);
    // A symbol with no image is not cached, so each call looks for it again.
    if (!drawn.isNull())
        QPixmapCache::insert(cacheKey, drawn);
    return drawn;
}

QIcon icon(const QString &symbol, const QColor &color, int size)
{
    QIcon result;
    // Pixmaps at ratios 1 and 2 let QIcon pick the sharper one on high-density screens. A symbol
    // with no source leaves the icon null.
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap image = pixmap(symbol, size, color, ratio);
        if (!image.isNull())
            result.addPixmap(image);
    }
    return result;
}

QStringList knownSymbols()
{
    // Only the table's names are listed, sorted; a symbol that exists only as a bundled file, with
    // no table entry, is not listed.
    QStringList symbols = themeNames().keys();
    symbols.sort();
    return symbols;
}

}  // namespace SymbolIcons
