/*
 * Checks two conversions of label HTML and the splitting of a tag's attribute text. Normalizing
 * keeps tags and resolves references unless the result would read as markup; plain text drops
 * tags, comments and script content as well.
 */
#include "diagram/text/html_conversions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct ConvertCase {
    std::string_view in;
    std::string_view normalized;
    std::string_view plain;
};

class LabelHtml : public testing::TestWithParam<ConvertCase> {};

TEST_P(LabelHtml, NormalizesAndReducesToPlainText) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(diagram::html::normalize_text(c.in), c.normalized);
    EXPECT_EQ(diagram::html::to_plain_text(c.in), c.plain);
}

// &lt;b stays escaped when normalized because <b would open a tag, but &lt; b becomes < b since a
// blank cannot start one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelHtml,
    testing::Values(ConvertCase{"", "", ""}, ConvertCase{"&amp; x", "& x", "& x"},
                    ConvertCase{"&lt;b", "&lt;b", "<b"}, ConvertCase{"&lt; b", "< b", "< b"},
                    ConvertCase{"&amp;amp;", "&amp;amp;", "&amp;"}, ConvertCase{"a<br>b", "a\nb", "a\nb"},
                    ConvertCase{"a\nb", "a\nb", "a\nb"}, ConvertCase{"<b>x</b>", "<b>x</b>", "x"},
                    ConvertCase{"<!-- c -->x", "<!-- c -->x", "x"}, ConvertCase{"<!DOCTYPE h>", "<!DOCTYPE h>", ""},
                    ConvertCase{"<script>a<b</script>", "<script>a<b</script>", ""},
                    ConvertCase{"&foo;", "&foo;", "&foo;"}, ConvertCase{"&eacute;", "\xC3\xA9", "\xC3\xA9"}));

TEST(ParseAttributes, SplitsNamesAndPlainValues) {
    struct Case {
        std::string_view in;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // A slash after a blank is skipped, but inside an unquoted value it is kept: a=x/> gives x/>.
    // An open quote runs to the end, and repeated names are all kept in order.
    const Case cases[] = {
        {"", {}},
        {" href=\"a b\" disabled", {{"href", "a b"}, {"disabled", ""}}},
        {" HREF='x'", {{"href", "x"}}},
        {" title=\"a &amp; b\"", {{"title", "a & b"}}},
        {" title=\"open", {{"title", "open"}}},
        {" src=x /", {{"src", "x"}}},
        {" a =  v b", {{"a", "v"}, {"b", ""}}},
        {" a=x/> b", {{"a", "x/>"}, {"b", ""}}},
        {" =x", {{"=x", ""}}},
        {" a=", {{"a", ""}}},
        {" a=1 a=2", {{"a", "1"}, {"a", "2"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        // Pairs compare with ==, so one check covers names, values, order and count.
        for (auto& a : diagram::html::parse_attributes(c.in)) got.emplace_back(a.name, a.value);
        EXPECT_EQ(got, c.expected) << c.in;
    }
}

}  // namespace
