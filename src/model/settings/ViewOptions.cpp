/*
 * Converts the global view options to and from JSON and lists the popover rows that choose them.
 * Encoding always writes all four keys; decoding starts from the defaults and overwrites only the
 * keys that are present. The row list is built once and shared, and each row judges its selection
 * from the options or, for the thumbnail row, from the flag the caller passes.
 */
#include "model/settings/ViewOptions.h"

#include "model/datafiles/JsonReader.h"
#include "model/datafiles/JsonWriter.h"

using namespace Qt::StringLiterals;

QByteArray encodeViewOptions(const ViewOptions &options)
{
    JsonWriter w;
    w.beginObject();
    w.key("groupKey"_L1).enumeration(options.groupKey);
    w.key("sortKey"_L1).enumeration(options.sortKey);
    w.key("sortDirection"_L1).enumeration(options.sortDirection);
    w.key("schemaVersion"_L1).integer(options.schemaVersion);
    w.endObject();
    return w.data();
}

ViewOptions decodeViewOptions(const QByteArray &json)
{
    const JsonObjectView object = parseJsonObject(json);
    ViewOptions options;
    if (const auto v = object.value("groupKey"_L1))
        options.groupKey = v->enumeration<GroupKey>();
    if (const auto v = object.value("sortKey"_L1))
        options.sortKey = v->enumeration<SortKey>();
    if (const auto v = object.value("sortDirection"_L1))
        options.sortDirection = v->enumeration<SortDirection>();
    // The version comes from the object's own accessor rather than a value() lookup, and nothing
    // here checks it.
    options.schemaVersion = object.schemaVersion();
    return options;
}

const QList<ViewOptionsRow> &ViewOptionsRow::allRows()
{
    // The lambda runs once, on the first call; C++ makes this static's initialisation thread-safe,
    // and the returned reference lasts for the program's life.
    static const QList<ViewOptionsRow> rows = [] {
        QList<ViewOptionsRow> all;
        // The popover's order is each enum's allCases order in turn, with the thumbnail row last.
        for (const GroupKey key : allCases<GroupKey>())
            all.append({key});
        for (const SortKey key : allCases<SortKey>())
            all.append({key});
        for (const SortDirection direction : allCases<SortDirection>())
            all.append({direction});
        all.append({ThumbnailPanel {}});
        return all;
    }();
    return rows;
}

bool ViewOptionsRow::isSelected(const ViewOptions &options, bool thumbnailPanelVisible) const
{
    if (const auto *key = std::get_if<GroupKey>(&choice))
        return *key == options.groupKey;
    if (const auto *key = std::get_if<SortKey>(&choice))
        return *key == options.sortKey;
    if (const auto *direction = std::get_if<SortDirection>(&choice))
        return *direction == options.sortDirection;
    // Only ThumbnailPanel reaches here, since the three get_if checks cover every other
    // alternative.
    return thumbnailPanelVisible;
}
