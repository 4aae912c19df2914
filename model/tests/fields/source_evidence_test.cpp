/*
 * Pins down which source evidence entries are accepted, which message a refused one gives, and how
 * a list is kept in an element's properties. Two helpers turn the outcome of validation and of
 * JSON reading into text, so the tables can compare accepted and refused input in the same way.
 * Reading JSON adds checks on shape and field types and then applies the rules of the validator as
 * well. The last test follows a list from storing through reading back to removal.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/fields/source_evidence.hpp"

namespace model {
namespace {

using nlohmann::json;

constexpr const char* kPath = "Source evidence requires a normalized workspace-relative path";
constexpr const char* kTexts = "Source evidence requires bounded symbol text and an observed revision";
constexpr const char* kRange = "Source evidence requires a one-based inclusive line range";
constexpr const char* kUnique = "Source evidence entries must be unique";
constexpr const char* kLines = "Source evidence lines must be positive bounded integers";

// The parameters put the line range before the symbol for the tests' convenience, while the struct
// takes the symbol before the range; the return statement reorders them.
SourceEvidence entry(std::string path, std::uint32_t start = 10, std::uint32_t end = 12, std::string symbol = "",
                     std::string revision = "r1") {
    return {std::move(path), std::move(symbol), start, end, std::move(revision)};
}

std::string validation(const std::vector<SourceEvidence>& entries) {
    try {
        validate_source_evidence(entries);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "valid";
}

std::string reading(const std::string& text) {
    try {
        // The text is parsed inside the try block, so a typing mistake in a table row also shows
        // up as "json error".
        parse_source_evidence(json::parse(text));
    } catch (const json::exception&) {
        // json::exception derives from std::exception and not from std::runtime_error, so it needs
        // a handler of its own.
        return "json error";
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "valid";
}

TEST(SourceEvidence, Paths) {
    // Path segments are compared whole and with case: ".git" is refused, while ".gitignore" and
    // ".GIT" pass, and so does "..." next to the refused "..". The limit is 4096 bytes. Some
    // literals are split, as in "a\x01" "b", because a hex escape would otherwise swallow the
    // following "b". The path with a NUL byte is given its length, since a plain C string would
    // end at that byte.
    const std::pair<std::string, const char*> cases[] = {
        {"src/a.cpp", "valid"},
        {"src/.gitignore", "valid"},
        {"...", "valid"},
        {"src/.GIT/x", "valid"},
        {"docs/my file \xC3\xA9.md", "valid"},
        {std::string(4096, 'p'), "valid"},
        {std::string(4097, 'p'), kPath},
        {"", kPath},
        {" ", kPath},
        {"/src/a.cpp", kPath},
        {"src//a.cpp", kPath},
        {"src/a.cpp/", kPath},
        {"./a", kPath},
        {"a/../b", kPath},
        {"..", kPath},
        {".git/config", kPath},
        {"docs/.korvane/x", kPath},
        {"C:/a", kPath},
        {"src\\a.cpp", kPath},
        {"a\tb", kPath},
        {"a\nb", kPath},
        {"a\rb", kPath},
        // Every other control byte and DEL are refused as well.
        {"a\x01" "b", kPath},
        {"a\x1b[31mb", kPath},
        {"a\x1f", kPath},
        {"a\x7f", kPath},
        {std::string("a\0b", 3), kPath},
        {"a\xC3", kPath},
    };
    for (const auto& [path, expected] : cases) {
        // Paths above 40 bytes are reported by their length, which keeps a failure on the
        // 4096-byte row readable.
        EXPECT_EQ(validation({entry(path)}), expected) << (path.size() > 40 ? std::to_string(path.size()) : path);
    }
}

TEST(SourceEvidence, TextsRangesAndIdentity) {
    // A blank symbol is accepted but a blank revision is not. Identity covers path, symbol and
    // range, so two entries that differ only in "r1" and "r2" are duplicates, while another symbol
    // or end line makes them distinct. The 33 equal entries give the message about the count, so
    // the count is checked before uniqueness.
    const std::pair<std::vector<SourceEvidence>, const char*> cases[] = {
        {{entry("a", 1, 1, "   ")}, "valid"},
        {{entry("a", 1, 1, "", std::string(8192, 'r'))}, "valid"},
        {{entry("a", 1, 1, "", std::string(8193, 'r'))}, kTexts},
        {{entry("a", 1, 1, "", "")}, kTexts},
        {{entry("a", 1, 1, "", "  ")}, kTexts},
        {{entry("a", 1, 1, std::string(4097, 's'))}, kTexts},
        {{entry("a", 0, 1)}, kRange},
        {{entry("a", 5, 4)}, kRange},
        {{entry("a", 1, 1000000000)}, "valid"},
        {{entry("a", 1, 1000000001)}, kRange},
        {{entry("a", 1, 2, "", "r1"), entry("a", 1, 2, "", "r2")}, kUnique},
        {{entry("a", 1, 2, ""), entry("a", 1, 2, "main")}, "valid"},
        {{entry("a", 1, 2), entry("a", 1, 3)}, "valid"},
        {std::vector<SourceEvidence>(33, entry("a")), "An element supports at most 32 source evidence entries"},
    };
    for (const auto& [entries, expected] : cases) {
        // Each row has at least one entry, which entries[0] in the failure text relies on.
        EXPECT_EQ(validation(entries), expected) << entries.size() << " entries, first " << entries[0].startLine
                                                 << "-" << entries[0].endLine;
    }
}

TEST(SourceEvidence, ReadingJson) {
    // A bad line number is caught while reading and gives kLines, whereas 5 to 4 has two good
    // numbers and fails later as a range. 2.0 is refused because the JSON number is a float,
    // whatever its value. The symbol may be left out but may not be null. A missing path or
    // revision ends in a JSON exception, not in a message of the reader.
    const std::pair<std::string, const char*> cases[] = {
        {R"([{"path":"a","startLine":1,"endLine":2,"revision":"r"}])", "valid"},
        {R"([{"path":"a","symbol":"s","startLine":1,"endLine":2,"revision":"r"}])", "valid"},
        {R"({})", "Source evidence must be an array of at most 32 entries"},
        {R"([1])", "A source evidence entry must be an object"},
        // Path sorts before every known name, and unknown names come before a missing one.
        {R"([{"Path":"a","path":"a","startLine":1,"endLine":2,"revision":"r"}])",
         "Unknown source evidence field: Path"},
        {R"([{"zeta":1}])", "Unknown source evidence field: zeta"},
        {R"([{"startLine":1,"endLine":2,"revision":"r"}])", "json error"},
        {R"([{"path":"a","symbol":null,"startLine":1,"endLine":2,"revision":"r"}])", "json error"},
        {R"([{"path":"a","startLine":1,"endLine":2}])", "json error"},
        {R"([{"path":"a","startLine":0,"endLine":2,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":-1,"endLine":2,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":2.0,"endLine":2,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":"3","endLine":4,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":true,"endLine":4,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":1,"endLine":1000000001,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":1,"endLine":1000000000,"revision":"r"}])", "valid"},
        {R"([{"path":"a","startLine":1,"endLine":18446744073709551615,"revision":"r"}])", kLines},
        {R"([{"path":"a","startLine":5,"endLine":4,"revision":"r"}])", kRange},
        {R"([{"path":"/a","startLine":1,"endLine":2,"revision":"r"}])", kPath},
        // The first failing entry decides.
        {R"([{"path":"a","startLine":0,"endLine":2,"revision":"r"},{"x":1}])", kLines},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(reading(text), expected) << text;

    json many = json::array();
    // The numbers are not objects either, so this message shows that the array size is checked
    // before the entries.
    for (int i = 0; i < 33; ++i) many.push_back(1);
    EXPECT_EQ(reading(many.dump()), std::string("Source evidence must be an array of at most 32 entries"));
}

TEST(SourceEvidence, StoredOnTheElement) {
    Element element;
    EXPECT_TRUE(source_evidence_of(element).empty());
    element.properties["source_evidence"] = "";
    EXPECT_TRUE(source_evidence_of(element).empty());

    const std::vector<SourceEvidence> entries = {entry("src/a.cpp"), entry("src/\xC3\xA9.cpp", 1, 1, "main")};
    // Only the first of the two entries is stored here, so the expected text stays short. Its keys
    // are in alphabetical order, and the symbol is written even when empty.
    store_source_evidence(element, std::span(entries.data(), 1));
    EXPECT_EQ(find_property(element.properties, "source_evidence"),
              R"([{"endLine":12,"path":"src/a.cpp","revision":"r1","startLine":10,"symbol":""}])");

    store_source_evidence(element, entries);
    const std::string stored(find_property(element.properties, "source_evidence"));
    EXPECT_NE(stored.find("src/\xC3\xA9.cpp"), std::string::npos) << "non-ASCII is kept as UTF-8";
    EXPECT_EQ(source_evidence_of(element), entries);
    // Storing what was just read must give the same bytes, so that a read and write without edits
    // leaves the document unchanged.
    store_source_evidence(element, source_evidence_of(element));
    EXPECT_EQ(find_property(element.properties, "source_evidence"), stored);

    // A refused list leaves the element as it was.
    const std::vector<SourceEvidence> refused = {entry("a/../b")};
    EXPECT_THROW(store_source_evidence(element, refused), std::runtime_error);
    EXPECT_EQ(find_property(element.properties, "source_evidence"), stored);

    // Storing an empty list removes the property instead of writing "[]".
    store_source_evidence(element, {});
    EXPECT_FALSE(has_property(element.properties, "source_evidence"));
    EXPECT_EQ(source_evidence_json({}), json::array());

    // Damaged text throws instead of reading as an empty list, and so does text left over after a
    // complete array.
    element.properties["source_evidence"] = "[{]";
    EXPECT_THROW(source_evidence_of(element), json::parse_error);
    element.properties["source_evidence"] = R"([] x)";
    EXPECT_THROW(source_evidence_of(element), json::parse_error);
}

}  // namespace
}  // namespace model
