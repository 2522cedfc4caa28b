#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// Enumerations that are stored by case name specialise EnumCases with the
// table of their cases in declaration order:
//
//   template<> struct EnumCases<SortKey> {
//       static constexpr std::array cases{std::pair{SortKey::name, "name"}, ...};
//   };
//
// The raw value of a case is its name; reading is exact and case-sensitive.
template<typename E>
struct EnumCases;

template<typename E>
QString rawValue(E value)
{
    for (const auto &[e, name] : EnumCases<E>::cases) {
        if (e == value)
            return QLatin1String(name);
    }
    return {};
}

template<typename E>
std::optional<E> fromRawValue(const QString &text)
{
    for (const auto &[e, name] : EnumCases<E>::cases) {
        if (text == QLatin1String(name))
            return e;
    }
    return std::nullopt;
}

// Every case, in declaration order.
template<typename E>
constexpr auto allCases()
{
    constexpr auto &table = EnumCases<E>::cases;
    std::array<E, table.size()> values {};
    for (std::size_t i = 0; i < table.size(); ++i)
        values[i] = table[i].first;
    return values;
}
