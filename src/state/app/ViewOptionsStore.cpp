/*
 * Keeps the program's view options in memory and in the settings as encoded bytes under one key.
 * setOptions and readStored replace the value and signal only on a difference, without writing.
 * selectSort, both cycles and the option rows of apply all go through edit, which changes the
 * value in place, then signals and saves.
 */
#include "state/app/ViewOptionsStore.h"

#include "model/datafiles/JsonError.h"

#include <QSettings>

namespace {

const QString kKey = QStringLiteral("viewOptions");

// The next case in declaration order, wrapping to the first.
template<typename E>
E nextCase(E value)
{
    // The order of allCases defines the cycle: with three cases, the last (index 2) maps to (2 +
    // 1) % 3 = 0, the first.
    constexpr auto cases = allCases<E>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i] == value)
            return cases[(i + 1) % cases.size()];
    }
    // A value that is not among the cases restarts the cycle at the first one.
    return cases[0];
}

}  // namespace

ViewOptionsStore::ViewOptionsStore(QSettings &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{ }

void ViewOptionsStore::setOptions(const ViewOptions &options)
{
    if (options == m_options)
        return;
    m_options = options;
    Q_EMIT optionsChanged(m_options);
}

std::optional<ViewOptions> ViewOptionsStore::loadStoredOptions(QSettings &defaults)
{
    const QVariant stored = defaults.value(kKey);
    // Only bytes count: anything else under the key is treated as absent.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    try {
        // A JsonError means the bytes do not decode; they stay in the settings untouched.
        return decodeViewOptions(stored.toByteArray());
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

void ViewOptionsStore::readStored()
{
    setOptions(loadStoredOptions(m_defaults).value_or(ViewOptions()));
}

void ViewOptionsStore::save()
{
    m_defaults.setValue(kKey, encodeViewOptions(m_options));
}

void ViewOptionsStore::edit(const std::function<void(ViewOptions &)> &change)
{
    // Unlike setOptions there is no equality check, so even a change that alters nothing notifies
    // and writes.
    change(m_options);
    Q_EMIT optionsChanged(m_options);
    save();
}

void ViewOptionsStore::selectSort(SortKey key)
{
    edit([key](ViewOptions &o) {
        if (o.sortKey == key) {
            // Same key again: only the direction flips, so name ascending becomes name descending.
            o.sortDirection = o.sortDirection == SortDirection::ascending
                ? SortDirection::descending
                : SortDirection::ascending;
        } else {
            o.sortKey = key;
            o.sortDirection = SortDirection::ascending;
        }
    });
}

void ViewOptionsStore::cycleGroup()
{
    edit([](ViewOptions &o) { o.groupKey = nextCase(o.groupKey); });
}

void ViewOptionsStore::cycleSortKey()
{
    edit([](ViewOptions &o) { o.sortKey = nextCase(o.sortKey); });
}

void ViewOptionsStore::apply(const ViewOptionsRow &row,
                             const std::function<void()> &toggleThumbnailPanel)
{
    // The row's choice is a variant. Only when it holds none of the three option types is it the
    // thumbnail row, and then an empty callback does nothing.
    if (const auto *key = std::get_if<GroupKey>(&row.choice))
        edit([key](ViewOptions &o) { o.groupKey = *key; });
    else if (const auto *key = std::get_if<SortKey>(&row.choice))
        selectSort(*key);
    else if (const auto *direction = std::get_if<SortDirection>(&row.choice))
        edit([direction](ViewOptions &o) { o.sortDirection = *direction; });
    else if (toggleThumbnailPanel)
        toggleThumbnailPanel();
}
