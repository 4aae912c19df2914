/*
 * Tests the parsing of canonical YAML text into a result with a success flag, an error and a list
 * of warnings. Beyond what the reader reports, parsing refuses an import name shared by a group
 * and another element, and it adds its own warnings about unknown sequence directives. Each case
 * compares all three fields, so a successful parse must also leave the error empty.
 */
#include "app/edits/canonical_text_parse.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

// The marker line that a text needs to count as a canonical document. The empty case shows the
// error given without it.
constexpr const char* kHeader = "korvane_document: diagram\n";

struct ParseCase {
    const char* what;
    std::string text;
    bool ok;
    std::string error;
    std::vector<std::string> warnings;
};

TEST(ParseCanonicalText, ChecksGroupNamesAndSequenceDirectives) {
    // The is_group property is what makes the shared name Api an error. In two_elements the same
    // name is shared by plain elements, and that text is accepted.
    const std::string group_and_element =
        std::string(kHeader) +
        "elements:\n"
        "  - {id: g, name: G, properties: {is_group: 'true', import_name: Api}}\n"
        "  - {id: e, name: E, properties: {import_name: Api}}\n"
        "view: {id: v, type: Generic, element_ids: [g, e]}\n";
    const std::string two_elements = std::string(kHeader) +
                                      "elements:\n"
                                      "  - {id: g, properties: {import_name: Api}}\n"
                                      "  - {id: e, properties: {import_name: Api}}\n"
                                      "view: {id: v, element_ids: [g, e]}\n";
    // The unknown field draws one warning from the reader. Of the three directives start is known,
    // so sideways and upwards add two more, in the order of the text.
    const std::string sequence = std::string(kHeader) +
                                 "extra: 1\n"
                                 "view: {id: v, type: SequenceDiagram, autonumber_directives: "
                                 "[{kind: sideways}, {kind: start}, {kind: upwards}]}\n";
    const ParseCase cases[] = {
        {"empty text", "", false, "not a canonical document (missing korvane_document marker)", {}},
        {"a name for a group and an element", group_and_element, false, "'Api' names a group and another element", {}},
        {"a name shared by two plain elements", two_elements, true, "", {}},
        {"no sequence data: the reader's warnings", std::string(kHeader) + "extra: 1\nview: {id: v}\n", true, "",
         {"Unknown top-level field: extra"}},
        {"sequence warnings after the reader's", sequence, true, "",
         {"Unknown top-level field: extra", "Unknown autonumber directive kind: sideways",
          "Unknown autonumber directive kind: upwards"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const model::CanonicalReadResult read = parse_canonical_text(c.text);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.error, c.error);
        // Comparing the vectors checks the order too: the reader's warnings have to come first.
        EXPECT_EQ(read.warnings, c.warnings);
    }
}

}  // namespace
}  // namespace app
