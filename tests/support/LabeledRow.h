#pragma once

// The rows of a parameterised test carry a label that names the fault they
// catch. Deriving a row from LabeledRow makes that label the row's printed
// form in failure messages and, through rowName, the instance's test name:
//
//     struct NameCase : LabeledRow { QString newName; NewNameValidity expected; };
//     INSTANTIATE_TEST_SUITE_P(Rules, ValidateNewName,
//                              testing::Values(NameCase {"plain", "b.txt", ...}), rowName);

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

struct LabeledRow {
    const char *label;
};

// Found by argument-dependent lookup through the base class, whatever
// namespace the row itself is declared in.
template<std::derived_from<LabeledRow> Row>
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.label;
}

// A name generator for INSTANTIATE_TEST_SUITE_P. An object rather than a
// function template, because the macro copies the generator into a tuple.
inline constexpr auto rowName
    = []<std::derived_from<LabeledRow> Row>(const testing::TestParamInfo<Row> &info) {
          return std::string(info.param.label);
      };
