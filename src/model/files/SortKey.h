#pragma once

#include "model/basics/EnumText.h"

// The field the file list is sorted by. Stored by case name; the cycling
// command steps through the cases in this order.
enum class SortKey { name, dateModified, size, kind };

enum class SortDirection { ascending, descending };

// How the file list is divided into sections.
enum class GroupKey { none, tag, kind, directory };

template<>
struct EnumCases<SortKey> {
    static constexpr std::array cases {
        std::pair {SortKey::name, "name"}, std::pair {SortKey::dateModified, "dateModified"},
        std::pair {SortKey::size, "size"}, std::pair {SortKey::kind, "kind"}};
};

template<>
struct EnumCases<SortDirection> {
    static constexpr std::array cases {std::pair {SortDirection::ascending, "ascending"},
                                       std::pair {SortDirection::descending, "descending"}};
};

template<>
struct EnumCases<GroupKey> {
    static constexpr std::array cases {
        std::pair {GroupKey::none, "none"}, std::pair {GroupKey::tag, "tag"},
        std::pair {GroupKey::kind, "kind"}, std::pair {GroupKey::directory, "directory"}};
};
