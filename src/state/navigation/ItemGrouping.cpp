/*
 * Splits a display list into sections by the chosen group key, then answers questions about the
 * visible order those sections make: the flattened ids, each item's place in that order, the
 * groups to show, whether an item is shown, and the first and last item shown. Sections hold
 * positions into the display list rather than items. The ids and places are built on first request
 * and cached in mutable members, so every later query reads the same sections the grouping was
 * made with.
 */
#include "state/navigation/ItemGrouping.h"

#include <numeric>

ItemGrouping ItemGrouping::make(Key key, DisplayList display, const FileGroup::TagLookup &tagOf,
                                const QStringList &paletteTagIDs)
{
    // Sections start empty and the id and place caches unset. Every branch below fills the
    // sections from the display the grouping now owns, not from the moved-from argument.
    ItemGrouping grouping {std::move(key), std::move(display), {}, std::nullopt, std::nullopt};
    const DisplayList &shown = grouping.display;
    const FileGroup::ItemAt itemAt
        = [&shown](qsizetype position) -> const FileItem & { return shown.at(position); };
    switch (grouping.key.group) {
    case GroupKey::none:
        // An empty display gets no section at all, so first() and last() return null instead of
        // reading an empty section.
        if (!shown.isEmpty()) {
            std::vector<qsizetype> every(std::size_t(shown.size()));
            std::iota(every.begin(), every.end(), 0);
            grouping.sections = {FileGroup::Section {QString(), QString(), std::move(every)}};
        }
        break;
    case GroupKey::tag:
        grouping.sections = FileGroup::sectionsByTag(shown.size(), itemAt, tagOf, paletteTagIDs);
        break;
    case GroupKey::kind:
        grouping.sections = FileGroup::sectionsByKind(shown.size(), itemAt);
        break;
    case GroupKey::directory:
        grouping.sections = FileGroup::sectionsByDirectory(shown.size(), itemAt);
        break;
    }
    return grouping;
}

const QStringList &ItemGrouping::visibleIDs() const
{
    if (!ids) {
        QStringList made;
        made.reserve(display.size());
        for (const FileGroup::Section &section : sections) {
            for (const qsizetype position : section.members)
                made.append(display.at(position).id());
        }
        ids = std::move(made);
    }
    return *ids;
}

const ItemGrouping::Places &ItemGrouping::itemPlaces() const
{
    if (!places) {
        Places made;
        made.displayPositions.reserve(std::size_t(display.size()));
        for (const FileGroup::Section &section : sections) {
            made.displayPositions.insert(made.displayPositions.end(), section.members.cbegin(),
                                         section.members.cend());
        }
        made.placeOfListingPosition.assign(std::size_t(display.listing().size()), -1);
        // Walked from the last place down, so that if one listing position occurs in more than one
        // section, the earliest place is the one kept. Listing positions that are not shown keep
        // -1.
        for (std::size_t place = made.displayPositions.size(); place-- > 0;) {
            const qsizetype position = display.positionAt(made.displayPositions[place]);
            made.placeOfListingPosition[std::size_t(position)] = qint32(place);
        }
        places = std::move(made);
    }
    return *places;
}

QList<FileGroup> ItemGrouping::groups() const
{
    return FileGroup::fromSections(
        sections, [this](qsizetype position) -> const FileItem & { return display.at(position); });
}

bool ItemGrouping::contains(const QString &id) const
{
    for (const FileGroup::Section &section : sections) {
        for (const qsizetype position : section.members) {
            if (display.at(position).id() == id)
                return true;
        }
    }
    return false;
}

const FileItem *ItemGrouping::first() const
{
    return sections.isEmpty() ? nullptr : &display.at(sections.first().members.front());
}

const FileItem *ItemGrouping::last() const
{
    return sections.isEmpty() ? nullptr : &display.at(sections.last().members.back());
}
