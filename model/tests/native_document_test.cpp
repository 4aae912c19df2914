/*
 * Checks that a text counts as a native diagram only when one of its lines holds the marker key
 * with the exact value.
 */
#include "model/native_document.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

TEST(NativeDocument, RecognisesTheMarkerLine) {
    // Quotes, spaces around the colon, a CRLF ending and a leading byte order mark are tolerated;
    // indentation or a longer word is not.
    const std::pair<std::string_view, bool> cases[] = {
        {"korvane_document: diagram\n", true},
        {"schema_version: 1\nkorvane_document: 'diagram'", true},
        {"korvane_document  :  \"diagram\" \r\nmeta: {}", true},
        {"\xEF\xBB\xBFkorvane_document: diagram", true},
        {"  korvane_document: diagram", false},
        {"korvane_document: diagrams", false},
        {"korvane_document diagram", false},
        {"korvane_documents: diagram", false},
        {"korvane_document:", false},
        {"title: x\r korvane_document: diagram", false},
        {"", false},
    };
    for (const auto& [text, native] : cases) EXPECT_EQ(is_native_diagram_text(text), native) << text;
}

}  // namespace
}  // namespace model
