/*
 * Holds the fixed table of the four file-table columns with their minimum and ideal widths, and
 * derives from it the id list, the width lookups and the default layout. A layout is written as
 * JSON with its keys always in the same order and read back. Reading rejects any blob that has an
 * unknown column, repeats one or leaves one out.
 */
#include "views/browser/ColumnLayout.h"

#include "model/datafiles/JsonReader.h"
#include "model/datafiles/JsonWriter.h"

#include <QSet>

namespace {

using namespace Qt::StringLiterals;

struct ColumnSpec {
    QString id;
    int minimum;
    int ideal;
};

const QList<ColumnSpec> &specs()
{
    // The order here is the default visual order, and both columnIds and defaults follow it.
    static const QList<ColumnSpec> all {{u"name"_s, 200, 320},
                                        {u"dateModified"_s, 140, 180},
                                        {u"size"_s, 60, 90},
                                        {u"kind"_s, 80, 120}};
    return all;
}

const ColumnSpec *specOf(const QString &id)
{
    for (const ColumnSpec &spec : specs()) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

}  // namespace

const QList<QString> &ColumnLayout::columnIds()
{
    static const QList<QString> ids = [] {
        QList<QString> result;
        for (const ColumnSpec &spec : specs())
            result.append(spec.id);
        return result;
    }();
    return ids;
}

int ColumnLayout::idealWidth(const QString &id)
{
    const ColumnSpec *spec = specOf(id);
    return spec ? spec->ideal : 0;
}

int ColumnLayout::minimumWidth(const QString &id)
{
    const ColumnSpec *spec = specOf(id);
    return spec ? spec->minimum : 0;
}

ColumnLayout ColumnLayout::defaults()
{
    ColumnLayout layout;
    for (const ColumnSpec &spec : specs())
        layout.columns.append({spec.id, spec.ideal, true});
    return layout;
}

ColumnLayout ColumnLayout::normalized() const
{
    ColumnLayout result = *this;
    for (Column &column : result.columns) {
        // Widths only rise here: a saved 40 for size becomes 60 while 500 stays 500, and an
        // unknown id's minimum is 0, so its width is kept.
        column.width = std::max(column.width, minimumWidth(column.id));
        if (column.id == u"name"_s)
            column.visible = true;
    }
    return result;
}

QByteArray ColumnLayout::encoded() const
{
    JsonWriter w;
    w.beginObject();
    w.key("columns"_L1).beginArray();
    for (const Column &column : columns) {
        w.beginObject();
        w.key("id"_L1).text(column.id);
        w.key("width"_L1).integer(column.width);
        w.key("visible"_L1).flag(column.visible);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.data();
}

std::optional<ColumnLayout> ColumnLayout::decoded(const QByteArray &bytes)
{
    try {
        ColumnLayout layout;
        QSet<QString> seen;
        // A missing or wrongly typed field surfaces as JsonError, which the catch below turns into
        // no layout.
        for (const JsonValueView &entry : parseJsonObject(bytes).required("columns"_L1).array()) {
            const JsonObjectView column = entry.object();
            Column read {column.required("id"_L1).text(),
                         int(std::clamp<qint64>(column.required("width"_L1).integer(), 0, 100'000)),
                         column.required("visible"_L1).flag()};
            if (!specOf(read.id) || seen.contains(read.id))
                return std::nullopt;
            seen.insert(read.id);
            layout.columns.append(read);
        }
        // Duplicates and unknown ids have already returned above, so equal counts mean every known
        // column appears exactly once.
        if (seen.size() != specs().size())
            return std::nullopt;
        return layout;
    } catch (const JsonError &) {
        return std::nullopt;
    }
}
