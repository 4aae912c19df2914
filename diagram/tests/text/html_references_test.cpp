/*
 * Checks the tables behind HTML character references and the lookups that go with them. The tables
 * are examined directly for size, order and form; the lookups are then tried with names that
 * match, nearly match or match nothing, and numeric values with the limits of their ranges.
 */
#include "diagram/text/html_references.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/unicode.hpp"

namespace {

using diagram::html::find_named_reference;
using diagram::html::is_legacy_reference_name;
using diagram::html::numeric_reference_code_point;

TEST(HtmlReferenceTables, NamedTableIsSortedWithValidReplacements) {
    const auto table = diagram::html::named_reference_table();
    // The first three names show that the order is by byte, capitals before small letters: AElig,
    // AMP, Aacute.
    ASSERT_EQ(table.size(), 2125u);
    EXPECT_EQ(table.front().name, "AElig");
    EXPECT_EQ(table[1].name, "AMP");
    EXPECT_EQ(table[2].name, "Aacute");
    EXPECT_EQ(table.back().name, "zwnj");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& r = table[i];
        if (i > 0) {
            // Strictly less, so a duplicate name fails as well as a misplaced one.
            EXPECT_LT(table[i - 1].name, r.name) << r.name;
        }
        EXPECT_GE(r.name.size(), 2u) << r.name;
        EXPECT_LE(r.name.size(), 31u) << r.name;
        // Names are stored without their semicolon, which is why looking up amp; finds nothing.
        EXPECT_EQ(r.name.find(';'), std::string_view::npos) << r.name;
        EXPECT_GE(r.replacement.size(), 1u) << r.name;
        EXPECT_LE(r.replacement.size(), 6u) << r.name;
        int count = 0;
        // The header counts code points while the body moves p by the decoded length. ASSERT ends
        // the test at an invalid sequence, before its length is used.
        for (std::size_t p = 0; p < r.replacement.size(); ++count) {
            const auto d = util::decode_utf8(r.replacement, p);
            ASSERT_TRUE(d.valid) << r.name;
            p += d.length;
        }
        EXPECT_TRUE(count == 1 || count == 2) << r.name;
    }
}

TEST(HtmlReferenceTables, LegacyNamesAreSortedAndAllHaveANamedForm) {
    const auto legacy = diagram::html::legacy_reference_names();
    ASSERT_EQ(legacy.size(), 106u);
    EXPECT_EQ(legacy.front(), "AElig");
    EXPECT_EQ(legacy.back(), "yuml");
    for (std::size_t i = 0; i < legacy.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(legacy[i - 1], legacy[i]);
        }
        // A legacy name missing from the named table would have no replacement to give.
        EXPECT_TRUE(find_named_reference(legacy[i]).has_value()) << legacy[i];
    }
}

struct NamedCase {
    std::string_view name;
    std::optional<std::string> replacement;
};

TEST(FindNamedReference, LooksUpExactNames) {
    // Case counts: amp and AMP are listed, Amp is not. The last row passes a length because a view
    // made from the literal alone would stop at the NUL and look up plain amp.
    const std::vector<NamedCase> cases = {
        {"amp", "&"},
        {"AMP", "&"},
        {"lt", "<"},
        {"gt", ">"},
        {"quot", "\""},
        {"nbsp", "\xC2\xA0"},
        {"AElig", "\xC3\x86"},
        {"notin", "\xE2\x88\x89"},
        {"NotEqualTilde", "\xE2\x89\x82\xCC\xB8"},
        {"zwnj", "\xE2\x80\x8C"},
        {"fjlig", "fj"},
        {"Aopf", "\xF0\x9D\x94\xB8"},
        {"CounterClockwiseContourIntegral", "\xE2\x88\xB3"},
        {"Amp", std::nullopt},
        {"amp;", std::nullopt},
        {"am", std::nullopt},
        {"ampx", std::nullopt},
        {"zzzz", std::nullopt},
        {"AAAA", std::nullopt},
        {"", std::nullopt},
        {std::string_view("amp\0", 4), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = find_named_reference(c.name);
        // Once both sides agree on presence, reading the expected replacement under if (got)
        // cannot touch an empty optional.
        ASSERT_EQ(got.has_value(), c.replacement.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(*got, *c.replacement) << c.name;
        }
    }
}

TEST(IsLegacyReferenceName, MatchesOnlyTheLegacyList) {
    // notin and zwnj have a named form but are not legacy names.
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"amp", true},   {"AMP", true},    {"AElig", true},  {"Aacute", true}, {"not", true},
        {"yacute", true}, {"yuml", true},  {"nbsp", true},   {"zwnj", false},  {"notin", false},
        {"Amp", false},  {"amp;", false},  {"am", false},    {"", false},      {"zz", false},
    };
    for (const auto& [name, legacy] : cases) EXPECT_EQ(is_legacy_reference_name(name), legacy) << name;
}

TEST(HtmlReferences, LegacyAmpWithoutSemicolonIsAmpersand) {
    ASSERT_TRUE(is_legacy_reference_name("amp"));
    EXPECT_EQ(find_named_reference("amp").value_or(""), "&");
}

TEST(NumericReferenceCodePoint, AppliesTheReplacementRules) {
    // Between 0x80 and 0x9F some values are remapped, 0x80 to U+20AC, and others such as 0x81 are
    // kept. Rows sit on both sides of the surrogate range: 0xD7FF and 0xE000 are kept, 0xD800 and
    // 0xDFFF become U+FFFD, as does anything tried above 0x10FFFF.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0x0, 0xFFFD},      {0x1, 0x1},         {0x41, 0x41},       {0x7F, 0x7F},
        {0x80, 0x20AC},     {0x81, 0x81},       {0x82, 0x201A},     {0x8D, 0x8D},
        {0x8E, 0x17D},      {0x8F, 0x8F},       {0x90, 0x90},       {0x91, 0x2018},
        {0x99, 0x2122},     {0x9D, 0x9D},       {0x9E, 0x17E},      {0x9F, 0x178},
        {0xA0, 0xA0},       {0xD7FF, 0xD7FF},   {0xD800, 0xFFFD},   {0xDFFF, 0xFFFD},
        {0xE000, 0xE000},   {0xFFFE, 0xFFFE},   {0x10FFFF, 0x10FFFF}, {0x110000, 0xFFFD},
        {0xFFFFFFFF, 0xFFFD},
    };
    for (const auto& [value, cp] : cases) EXPECT_EQ(numeric_reference_code_point(value), cp) << std::hex << value;
}

}  // namespace
