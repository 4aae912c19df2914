/*
 * Checks that a diagram document written as canonical YAML reads back unchanged, and that text
 * which cannot be read that way fails or warns with a known message. Tests go one of two ways:
 * they build a CanonicalDocument, write it and read the text back, or they put a body after the
 * marker line and read it directly. The writer and reader report through result structs with an ok
 * flag, so tests look at that flag before relying on the document. Further tests run save and load
 * on real files in a folder made for the test, and call the element, relationship and property
 * converters without a document around them. Several cases compare a second write with the first
 * text, because bytes that are not valid UTF-8 may be replaced on the way and the documents then
 * differ.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <yaml-cpp/yaml.h>

#include "model/canonical_records.hpp"
#include "model/canonical_yaml.hpp"
#include "model/yaml_fast_write.hpp"

namespace model {
namespace {

// The reader refuses a text without this marker. The line feed at the end lets a test append its
// body as further top-level keys.
const char* kHeader = "korvane_document: diagram\n";

// Fills one value of nearly every kind of record, so a field lost by either the writer or the
// reader shows up when the documents are compared. It holds exactly one view because the writer
// refuses two, and saving refuses none as well.
CanonicalDocument sample_document() {
    CanonicalDocument doc;
    doc.id = "doc-1";
    doc.title = "Shop";
    doc.created = "2024-01-01T00:00:00Z";
    // The tag stands twice on purpose: the round trip must keep duplicates and their order, not
    // treat tags as a set.
    Element web{"web", ElementKind::Container, "Web App", "Front end", {"ui", "ui"}, {}, "browser", "#fff", "React"};
    // Byte order puts the capital first: B is 0x42, a is 0x61 and b is 0x62, so these print as B,
    // a, b whatever order they are given in here.
    web.properties = {{"b", "2"}, {"a", "1"}, {"B", "0"}};
    doc.add_element(web);
    // The empty strings and lists have no key in the output, which is what makes this element
    // short enough for the one-line form checked below.
    doc.add_element({"db", ElementKind::Database, "Database", "", {}, {}, "", "", ""});
    Relationship r{"r1", RelationshipKind::Dependency, "web", "db", "reads", "down", {{"k", "v"}}};
    doc.add_relationship(r);
    View view;
    view.id = "main";
    view.type = ViewType::C4Container;
    view.name = "Main";
    view.element_ids = {"web", "db"};
    view.relationship_ids = {"r1"};
    NodeLayout n;
    n.x = 10;
    n.y = 20;
    n.has_position = true;
    n.origin = GeometryOrigin::Stored;
    view.layout.nodes["web"] = n;
    view.properties["zeta"] = "last";
    // The region has another view type than the view around it, so the round trip also shows that
    // the two types are kept apart.
    view.regions.push_back({"reg", ViewType::ClassDiagram});
    view.trivia.push_back({{TriviaTarget::element, "web", ""}, TriviaSlot::after, TriviaKind::comment,
                           "%% note", std::nullopt, ""});
    view.raw_directives.push_back({"d1", "skinparam x", diagram::text::Dialect::plantuml});
    view.placements.push_back({{TriviaTarget::relation, "r1", ""}, {}, {ObjectKind::element, "db"}});
    doc.add_view(view);
    return doc;
}

TEST(CanonicalYaml, RoundTripKeepsTheDocument) {
    const CanonicalDocument doc = sample_document();
    const CanonicalWriteResult written = write_canonical_yaml(doc);
    ASSERT_TRUE(written.ok);
    // The text ends without a line feed. back() needs a text that is not empty, which the ASSERT
    // on ok above guards.
    EXPECT_NE(written.text.back(), '\n');
    const CanonicalReadResult back = read_canonical_yaml(written.text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_TRUE(back.unresolved_endpoints.empty());
    EXPECT_EQ(back.document, doc);
    // Same document, same text.
    EXPECT_EQ(write_canonical_yaml(back.document).text, written.text);
}

// Looks up the first place of each key and requires the places to rise, so moving a section in the
// writer fails here even though a YAML map would read the same in any order.
TEST(CanonicalYaml, TopLevelKeyOrderAndCompaction) {
    const std::string text = write_canonical_yaml(sample_document()).text;
    const std::vector<std::string> keys = {"schema_version:", "korvane_document: diagram", "meta:",
                                           "elements:", "relationships:", "view:"};
    std::size_t at = 0;
    for (const std::string& key : keys) {
        const std::size_t pos = text.find(key);
        ASSERT_NE(pos, std::string::npos) << key << "\n" << text;
        // Equal positions pass too; at holds where the previous key was found, and starts at 0 for
        // the first.
        EXPECT_GE(pos, at) << key;
        at = pos;
    }
    // A short element becomes one flow map, the list stays in block style.
    EXPECT_NE(text.find("- {id: db, type: Database, name: Database}"), std::string::npos) << text;
    // Properties come out in byte order.
    EXPECT_NE(text.find("{B: 0, a: 1, b: 2}"), std::string::npos) << text;
}

// A canonical text has room for a single view. Writing the first and dropping the second would
// lose data without a word, so the writer returns no text at all and says how many views it found.
TEST(CanonicalYaml, SeveralViewsAreRefusedNotDropped) {
    CanonicalDocument doc = sample_document();
    View second;
    second.id = "other";
    doc.add_view(second);
    const CanonicalWriteResult written = write_canonical_yaml(doc);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.text.empty());
    EXPECT_EQ(written.message, "canonical document must have exactly one view (has 2)");
}

// A document without a view still gives text here, although saving the same document to a file is
// refused. Only the version and the marker remain when nothing else is set.
TEST(CanonicalYaml, EmptyPartsAreLeftOut) {
    CanonicalDocument doc;
    const std::string text = write_canonical_yaml(doc).text;
    EXPECT_EQ(text, "schema_version: 1\nkorvane_document: diagram");
}

// For a sequence diagram the view's content takes the place of the id lists. The element id set
// here is therefore absent from the text and gone after reading, while the content must come back
// equal field by field.
TEST(CanonicalYaml, SequenceViewWritesContentInsteadOfIdLists) {
    CanonicalDocument doc;
    View view;
    view.id = "seq";
    view.type = ViewType::SequenceDiagram;
    view.element_ids = {"a"};
    ViewContent content;
    content.participants.push_back({});
    content.participants.back().id = "alice";
    content.hide_footbox = true;
    diagram::sequence::SpacerInfo spacer;
    spacer.pixels = 5;
    content.spacers.push_back(spacer);
    content.title = "Ignored as view title";
    view.content = content;
    doc.add_view(view);
    const std::string text = write_canonical_yaml(doc).text;
    EXPECT_EQ(text.find("element_ids"), std::string::npos);
    const CanonicalReadResult back = read_canonical_yaml(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(back.warnings.empty());
    const View& v = back.document.views().front();
    EXPECT_TRUE(v.element_ids.empty());
    // std::get throws when the variant holds another type, so this has to stop the test first.
    ASSERT_TRUE(std::holds_alternative<ViewContent>(v.content));
    EXPECT_EQ(std::get<ViewContent>(v.content), content);
}

// The type alone decides which alternative the content holds: with no content key in the text, the
// reader still puts in an empty ViewContent, and it ignores the id list given here.
TEST(CanonicalYaml, SequenceViewWithoutContentReadsBackWithEmptyContent) {
    const CanonicalReadResult r = read_canonical_yaml(std::string(kHeader) +
                                                      "view: {id: s, type: SequenceDiagram, element_ids: [a]}");
    ASSERT_TRUE(r.ok);
    const View& v = r.document.views().front();
    EXPECT_TRUE(v.element_ids.empty());
    EXPECT_TRUE(std::holds_alternative<ViewContent>(v.content));
}

// One text that must not load. The message is given only as a prefix, since what follows a parse
// error comes from the YAML library. The name becomes part of the test name, so it must be unique
// in the list and made of letters, digits and underscores.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string error_prefix;
};

class CanonicalReadError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CanonicalReadError, FailsWithMessage) {
    const CanonicalReadResult r = read_canonical_yaml(GetParam().text);
    EXPECT_FALSE(r.ok);
    // substr cuts a long message down to the prefix and leaves a shorter one whole, so a message
    // that is too short fails the comparison instead of throwing.
    EXPECT_EQ(r.error.substr(0, GetParam().error_prefix.size()), GetParam().error_prefix) << r.error;
}

const std::string kNotCanonical = "not a canonical document (missing korvane_document marker)";

// The marker is compared with its case, so Diagram fails. A views key is refused even with a null
// value and beside a valid view. A missing id reads as an empty one, so two elements without an id
// collide as duplicates of the empty id. In the last three cases the keys differ as bytes but not
// once read: 0x94 and 0x8B both become U+FFFD, and so does 0xFF beside a real U+FFFD. Loading them
// would drop one of the two values, hence the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalReadError,
    ::testing::Values(
        ErrorCase{"empty", "", kNotCanonical}, ErrorCase{"sequence", "- a", kNotCanonical},
        ErrorCase{"no_marker", "meta: {}", kNotCanonical},
        ErrorCase{"capital_marker", "korvane_document: Diagram", kNotCanonical},
        ErrorCase{"empty_marker", "korvane_document: ''", kNotCanonical},
        ErrorCase{"views", std::string(kHeader) + "view: {}\nviews:",
                  "unsupported 'views:' array \xE2\x80\x94 canonical documents use a singular 'view:'"},
        ErrorCase{"duplicate_element", std::string(kHeader) + "elements: [{id: a}, {id: a}]",
                  "Duplicate element id: a"},
        ErrorCase{"two_without_id", std::string(kHeader) + "elements: [{name: x}, {name: y}]",
                  "Duplicate element id: "},
        ErrorCase{"duplicate_relationship", std::string(kHeader) + "relationships: [{id: r}, {id: r}]",
                  "Duplicate relationship id: r"},
        ErrorCase{"syntax", std::string(kHeader) + "elements: [", "YAML parse error: "},
        ErrorCase{"word_version", std::string(kHeader) + "schema_version: seven", "YAML parse error: "},
        ErrorCase{"null_version", std::string(kHeader) + "schema_version:", "YAML parse error: "},
        ErrorCase{"map_name", std::string(kHeader) + "elements: [{id: a, name: {x: 1}}]", "YAML parse error: "},
        ErrorCase{"scalar_element", std::string(kHeader) + "elements: [plain]", "YAML parse error: "},
        ErrorCase{"scalar_layout", std::string(kHeader) + "view: {id: v, layout: flat}", "YAML parse error: "},
        ErrorCase{"bad_coordinate", std::string(kHeader) + "view: {id: v, layout: {nodes: {a: {x: l, y: 1}}}}",
                  "YAML parse error: "},
        ErrorCase{"strict_flag", std::string(kHeader) + "view: {id: v, type: SequenceDiagram, hide_footbox: maybe}",
                  "YAML parse error: "},
        ErrorCase{"bad_c4_sequence",
                  std::string(kHeader) + "view: {id: v, type: C4Dynamic, properties: {c4_dynamic_sequence: '[1]'}}",
                  "YAML parse error: "},
        ErrorCase{"c4_sequence_not_json",
                  std::string(kHeader) + "view: {id: v, type: C4Dynamic, properties: {c4_dynamic_sequence: '{'}}",
                  "YAML parse error: "},
        // Keys that differ only in bytes that are not UTF-8 and read back as one.
        ErrorCase{"element_keys_alike", std::string(kHeader) + "elements:\n- properties: {$\x1a\x94\x1a,$\x1a\x8b\x1a}",
                  "Element '' has two property keys that differ only in bytes that are not UTF-8 (both would read "
                  "back as '$\x1a\xEF\xBF\xBD\x1a')"},
        ErrorCase{"relationship_keys_alike",
                  std::string(kHeader) + "relationships:\n- {id: r, properties: {\"\\t\xFF\": 1, \"\\t\xFE\": 2}}",
                  "Relationship 'r' has two property keys"},
        ErrorCase{"view_keys_alike", std::string(kHeader) + "view: {id: v, properties: {\"\\t\xFF\": 1, \"\\t\xEF\xBF\xBD\": 2}}",
                  "The view has two property keys"}),
    [](const auto& info) { return std::string(info.param.name); });

// The interaction overrides are checked only for C4Dynamic. There the value 3 for r1 is an error
// because an override must be a map such as {}, while the same property on a C4Context view is
// plain text and loads.
TEST(CanonicalRead, C4CheckNamesTheSequenceAndSkipsOtherTypes) {
    // The first closing brace ends the properties and the second ends the view map that the
    // callers open.
    const std::string body = "properties: {c4_dynamic_sequence: '{\"r1\": 3}'}}";
    const CanonicalReadResult dynamic = read_canonical_yaml(std::string(kHeader) + "view: {id: v, type: C4Dynamic, " + body);
    EXPECT_NE(dynamic.error.find("Invalid C4 Dynamic sequence: Invalid C4 interaction override"), std::string::npos)
        << dynamic.error;
    const CanonicalReadResult context = read_canonical_yaml(std::string(kHeader) + "view: {id: v, type: C4Context, " + body);
    EXPECT_TRUE(context.ok);
    const CanonicalReadResult valid = read_canonical_yaml(
        std::string(kHeader) + "view: {id: v, type: C4Dynamic, properties: {c4_dynamic_sequence: '{\"r1\": {}}'}}");
    EXPECT_TRUE(valid.ok) << valid.error;
}

// A text that loads, with the full list of warnings expected. Number, order and wording must
// match, and an empty list means that no warning may appear.
struct WarningCase {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;
};

class CanonicalReadWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(CanonicalReadWarning, LoadsWithWarnings) {
    const CanonicalReadResult r = read_canonical_yaml(GetParam().text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warnings, GetParam().warnings);
}

// Warnings mark what the reader could not use while it still loads the rest. View types are
// compared with their case, so C4context is unknown, whereas Flowchart passes quietly. A missing
// source and an empty target are treated alike, with the source reported first. The last case
// shows that the sequence keys count as known fields and that yes is accepted as a flag, unlike
// maybe in the error cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalReadWarning,
    ::testing::Values(
        WarningCase{"unknown_element_key", std::string(kHeader) + "elements: [{id: web, colour: red}]",
                    {"Unknown element field: colour (in 'web')"}},
        WarningCase{"unknown_top_key", std::string(kHeader) + "extra: 1", {"Unknown top-level field: extra"}},
        WarningCase{"view_not_map", std::string(kHeader) + "view: flat",
                    {"The 'view' field is not a map \xE2\x80\x94 the document has no view and its "
                     "elements/relationships are orphaned"}},
        WarningCase{"flowchart_type", std::string(kHeader) + "view: {id: v, type: Flowchart}", {}},
        WarningCase{"wrong_case_type", std::string(kHeader) + "view: {id: v, type: C4context}",
                    {"Unknown canonical view type: C4context"}},
        WarningCase{"fragment_type", std::string(kHeader) + "view: {id: v, type: Fragment}",
                    {"Fragment view 'v' loaded as Generic \xE2\x80\x94 full Fragment support in Phase 2"}},
        WarningCase{"missing_source", std::string(kHeader) + "relationships: [{id: r, target: ''}]",
                    {"Relationship 'r' has no source", "Relationship 'r' has no target"}},
        WarningCase{"sequence_keys_known",
                    std::string(kHeader) + "view: {id: v, type: SequenceDiagram, spacers: [], hide_footbox: yes}",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A relationship may name an element that does not exist; the end is recorded and the load goes
// on. The last field tells the side: true for the source, as with x in s, and false for the
// target, as with ghost in r. Unknown ids in the view's own lists, here missing and nowhere, are
// not reported.
TEST(CanonicalRead, DanglingEndsAreListedNotRejected) {
    const CanonicalReadResult r = read_canonical_yaml(
        std::string(kHeader) +
        "elements: [{id: a}]\nrelationships: [{id: r, source: a, target: ghost}, {id: s, source: x, target: a}]\n"
        "view: {id: v, element_ids: [a, missing], relationship_ids: [r, s, nowhere]}");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.unresolved_endpoints,
              (std::vector<UnresolvedEndpoint>{{"r", "ghost", false}, {"s", "x", true}}));
    // Such a document writes back without trouble.
    const CanonicalWriteResult again = write_canonical_yaml(r.document);
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(read_canonical_yaml(again.text).ok);
}

// Ids have to be unique among elements and among relationships, but not across the two. Code that
// looks up an id must therefore know which kind it wants.
TEST(CanonicalRead, ElementAndRelationshipMayShareAnId) {
    const CanonicalReadResult r = read_canonical_yaml(std::string(kHeader) +
                                                      "elements: [{id: x}]\nrelationships: [{id: x, source: x, target: x}]");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.document.find_element("x"), nullptr);
    EXPECT_NE(r.document.find_relationship("x"), nullptr);
}

// A key with nothing after it is a YAML null, and the library turns a null into the string null
// when asked for text. The name is then those four letters, not an empty string. The same null as
// a version number is an error, as the null_version case shows.
TEST(CanonicalRead, NullValuesReadAsTheLibraryText) {
    const CanonicalReadResult r = read_canonical_yaml(std::string(kHeader) +
                                                      "schema_version: 7\nelements: [{id: a, name: }]\nelements_x: 1");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document.schema_version, 7);
    EXPECT_EQ(r.document.elements().front().name, "null");
}

// These wrong shapes are passed over without a warning: a map where the element list belongs, a
// null layout and a region that is a plain word. An unknown region type quietly becomes Generic,
// while an unknown type on the view itself does give a warning.
TEST(CanonicalRead, IgnoredShapes) {
    const CanonicalReadResult r = read_canonical_yaml(std::string(kHeader) +
                                                      "elements: {a: 1}\nview: {id: v, layout: ~, regions: [x, {id: r1, type: Bogus}]}");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.document.elements().empty());
    ASSERT_EQ(r.document.views().front().regions.size(), 1u);
    EXPECT_EQ(r.document.views().front().regions[0].type, ViewType::Generic);
    EXPECT_TRUE(r.warnings.empty());
}

// Twenty thousand open brackets would take a recursive parser as many calls deep. The read has to
// come back with ok false instead of running out of stack; the wording of the error is left open.
TEST(CanonicalRead, DeepNestingFailsCleanly) {
    std::string text = std::string(kHeader) + "extra: ";
    text += std::string(20000, '[');
    const CanonicalReadResult r = read_canonical_yaml(text);
    EXPECT_FALSE(r.ok);
}

// Ten aliases of the level below, nine levels deep: a few hundred bytes of
// text, gigabytes once expanded.
std::string alias_bomb() {
    // Level 0 is the only real data, ten characters long. Every later level only points at the one
    // before it.
    std::string text = std::string(kHeader) + "l0: &l0 \"0123456789\"\n";
    // Each level multiplies by ten: l1 stands for 100 characters, l2 for 1,000, and l9 for 10 to
    // the power 10, about ten gigabytes.
    for (int level = 1; level <= 9; ++level) {
        const std::string below = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i) text += (i ? ", " : "") + below;
        text += "]\n";
    }
    // The last level is used as a property value, so a reader that went on to convert it to
    // records would meet the expansion inside an element.
    return text + "elements: [{id: a, properties: {p: *l9}}]\n";
}

// The size check on the text proves that a limit on file size alone would not catch this. The
// error must name the aliases, so that a failure for some other reason does not pass, and no
// half-read element may stay in the document.
TEST(CanonicalRead, AliasBombIsRefusedBeforeExpansion) {
    const std::string text = alias_bomb();
    ASSERT_LT(text.size(), 1000u);
    const CanonicalReadResult r = read_canonical_yaml(text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("aliases would expand"), std::string::npos) << r.error;
    EXPECT_TRUE(r.document.elements().empty());
}

TEST(CanonicalRead, AliasExpansionIsMeasuredAsExpanded) {
    // Each level doubles the one below: 2^6 copies of a 100-byte scalar.
    std::string text = "a0: &a0 " + std::string(100, 'x') + "\n";
    for (int level = 1; level <= 6; ++level) {
        const std::string below = "*a" + std::to_string(level - 1);
        text += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + below + ", " + below + "]\n";
    }
    // An empty result means the text is within the limit. The a6 line alone stands for 64 x 100 =
    // 6,400 bytes, and a0 to a6 together for 100 + 200 + ... + 6,400 = 12,700, which lies under
    // 20,000 and over 6,400.
    EXPECT_EQ(check_alias_expansion(text, 20000), "");
    EXPECT_NE(check_alias_expansion(text, 6400), "");
    EXPECT_NE(check_alias_expansion("a: &x [*x]", 1000), "") << "an alias inside its own anchor";
    EXPECT_EQ(check_alias_expansion("a: [unclosed", 1), "") << "parse errors are left to the reader";
    // Shifting by 20 gives MiB. A text of 100 bytes is allowed 64 MiB, and one of 8 MiB is allowed
    // 128 MiB, sixteen times its size, so small files with a few aliases are not held to a tiny
    // limit.
    EXPECT_EQ(alias_expansion_limit(100), std::size_t{64} << 20);
    EXPECT_EQ(alias_expansion_limit(std::size_t{8} << 20), std::size_t{128} << 20);
}

// Ordinary use of anchors must keep working beside the expansion limit: both elements get their
// own full set of properties, and the document equals the one read from the text written out in
// full.
TEST(CanonicalRead, AnchoredFileReadsAsItsExpansion) {
    const std::string anchored = std::string(kHeader) +
                                 "elements:\n"
                                 "  - {id: a, properties: &props {owner: team, tier: gold}}\n"
                                 "  - {id: b, properties: *props}\n";
    const std::string expanded = std::string(kHeader) +
                                 "elements:\n"
                                 "  - {id: a, properties: {owner: team, tier: gold}}\n"
                                 "  - {id: b, properties: {owner: team, tier: gold}}\n";
    const CanonicalReadResult r = read_canonical_yaml(anchored);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document, read_canonical_yaml(expanded).document);
    ASSERT_NE(r.document.find_element("b"), nullptr);
    EXPECT_EQ(r.document.find_element("b")->properties.at("tier"), "gold");
}

// Gives a test its own folder under the system's temporary directory, so that counting the files
// in it says something about that test alone.
class CanonicalFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("canon-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and the test name can be the same in a later run, and a run that was cut short
        // leaves its folder behind. Without this the file counts would include old files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(CanonicalFiles, SaveReplacesAtomicallyAndReadsBack) {
    const std::string path = (dir_ / "a.yaml").string();
    { std::ofstream(path) << "old"; }
    // The stream above sits in its own braces so that it is flushed and closed before the save
    // replaces the file. The old content makes sure that an existing target is covered, not just a
    // new one.
    const CanonicalSaveResult saved = save_canonical_yaml(sample_document(), path);
    ASSERT_TRUE(saved.ok) << saved.message;
    const CanonicalReadResult back = read_canonical_yaml_file(path);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.document, sample_document());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// Saving is stricter than writing text: no view is refused as well as two. The check comes before
// any file is made, so the path must not exist afterwards.
TEST_F(CanonicalFiles, SaveNeedsExactlyOneView) {
    const std::string path = (dir_ / "b.yaml").string();
    CanonicalDocument none;
    EXPECT_EQ(save_canonical_yaml(none, path).message, "canonical document must have exactly one view (has 0)");
    CanonicalDocument two = sample_document();
    View extra;
    extra.id = "x";
    two.add_view(extra);
    EXPECT_EQ(save_canonical_yaml(two, path).message, "canonical document must have exactly one view (has 2)");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CanonicalFiles, MissingFolderAndMissingFileAreReported) {
    const std::string path = (dir_ / "no" / "c.yaml").string();
    const CanonicalSaveResult saved = save_canonical_yaml(sample_document(), path);
    EXPECT_FALSE(saved.ok);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is left open because the reason may depend on the system.
    EXPECT_EQ(saved.message.rfind("Cannot create temporary file for: " + path, 0), 0u) << saved.message;
    const CanonicalReadResult read = read_canonical_yaml_file(path);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "Cannot open file: " + path);
    // A directory can be named like a file but holds no text, and it gets a message of its own
    // instead of the one for a missing file.
    EXPECT_EQ(read_canonical_yaml_file(dir_.string()).error, "File " + dir_.string() + " is a directory");
}

// Here the temporary file can be created, and only the last step, putting it in place of the
// target, fails. The save must then remove its temporary file, so the one entry counted is the
// directory d itself.
TEST_F(CanonicalFiles, SaveOverDirectoryFailsAndLeavesNothing) {
    const std::string path = (dir_ / "d").string();
    std::filesystem::create_directory(path);
    const CanonicalSaveResult saved = save_canonical_yaml(sample_document(), path);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message.rfind("Cannot replace target file: " + path, 0), 0u) << saved.message;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);
}

// ---- records ----

TEST(Records, ElementKindAndStyleRules) {
    Element e;
    e.id = "x";
    // A number cast to the enum stands in for a kind without a name of its own. It is written as
    // Generic, so the type key still has a value the reader knows.
    e.kind = static_cast<ElementKind>(10);
    e.colour = "red";
    const YAML::Node yaml = element_to_yaml(e);
    EXPECT_EQ(yaml["type"].Scalar(), "Generic");
    EXPECT_EQ(yaml["name"].Scalar(), "");
    // The colour field goes out as color inside a style map. Size 1 shows that the other style
    // fields, being empty, are left out, while an empty name is still written.
    EXPECT_EQ(yaml["style"].size(), 1u);
    EXPECT_EQ(yaml["style"]["color"].Scalar(), "red");
    struct Case {
        const char* type;
        ElementKind kind;
    };
    // Type names are compared with their case, so generic is not a match and ends up as Generic
    // only because that is the fallback. Flow names a relationship type and falls back in the same
    // way.
    for (const Case& c : {Case{"generic", ElementKind::Generic}, Case{"Flow", ElementKind::Generic},
                          Case{"Queue", ElementKind::Queue}, Case{"Decision", ElementKind::Decision}}) {
        EXPECT_EQ(element_from_yaml(YAML::Load(std::string("{type: ") + c.type + "}")).kind, c.kind) << c.type;
    }
    // Lower-case flow gives Flow, which is also the kind a relationship has when none is set, so
    // this line does not show that case is ignored.
    EXPECT_EQ(relationship_from_yaml(YAML::Load("{type: flow}")).kind, RelationshipKind::Flow);
    EXPECT_EQ(relationship_from_yaml(YAML::Load("{type: Influence}")).kind, RelationshipKind::Influence);
    EXPECT_EQ(relationship_from_yaml(YAML::Load("{type: Association}")).kind, RelationshipKind::Association);
}

// A container kind that is not empty makes the reader add is_group with the value true. A value
// already in the file wins, so an explicit false stays, and an empty kind adds nothing.
TEST(Records, GroupRuleFromContainerKind) {
    struct Case {
        const char* yaml;
        std::string is_group;
    };
    for (const Case& c : {Case{"{properties: {component_container_kind: pkg}}", "true"},
                          Case{"{properties: {component_container_kind: pkg, is_group: 'false'}}", "false"},
                          Case{"{properties: {component_container_kind: ''}}", ""}}) {
        EXPECT_EQ(property_value(element_from_yaml(YAML::Load(c.yaml)).properties, "is_group"), c.is_group) << c.yaml;
    }
}

// A single word in place of the tag list is ignored, but a map inside the list cannot become a
// string and throws. The converters let that exception out; in a full read it would come back as
// an error in the result. A sequence has no named keys, so it reads as an element with an empty
// id.
TEST(Records, TagShapes) {
    EXPECT_TRUE(element_from_yaml(YAML::Load("{tags: single}")).tags.empty());
    EXPECT_THROW(element_from_yaml(YAML::Load("{tags: [{a: 1}]}")), YAML::Exception);
    EXPECT_EQ(element_from_yaml(YAML::Load("[1, 2]")).id, "");
}

// An empty source is written out, unlike most empty fields, so a relationship in the text shows
// both of its ends even when one is unknown.
TEST(Records, RelationshipWithoutSourceWritesEmptySource) {
    const Relationship r = relationship_from_yaml(YAML::Load("{id: r}"));
    EXPECT_EQ(r.source, "");
    const YAML::Node yaml = relationship_to_yaml(r);
    ASSERT_TRUE(yaml["source"].IsDefined());
    EXPECT_EQ(yaml["source"].Scalar(), "");
}

// YAML nodes keep both entries for k, and the later one overwrites the earlier as the map is
// filled, giving k = 3 and j = 2.
TEST(Records, PropertyMapLastDuplicateWins) {
    PropertyMap map;
    read_property_map(YAML::Load("{k: 1, j: 2, k: 3}"), map);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["k"], "3");
}

}  // namespace
}  // namespace model

namespace model {
namespace {

// The exact text of a small document, as the packaged YAML library prints it.
TEST(CanonicalYaml, SmallDocumentText) {
    CanonicalDocument doc;
    doc.title = "T";
    Element web;
    web.id = "web";
    web.name = "Web";
    web.tags = {"a", "b"};
    web.properties = {{"k", "v"}};
    doc.add_element(web);
    Element db;
    db.id = "db";
    db.name = "Database";
    doc.add_element(db);
    Relationship r;
    r.id = "r";
    r.source = "web";
    r.target = "db";
    doc.add_relationship(r);
    View v;
    v.id = "main";
    v.element_ids = {"web", "db"};
    NodeLayout n;
    n.x = 10;
    n.y = 20;
    n.w = 120;
    n.h = 60;
    n.has_position = n.has_size = true;
    n.origin = GeometryOrigin::Stored;
    // No element is called gateway. Layout entries are written by their key without a check
    // against the elements.
    v.layout.nodes["gateway"] = n;
    EdgeLayout e;
    e.waypoints = {{1, 2}, {3, 4}};
    e.origin = GeometryOrigin::Stored;
    v.layout.edges["r"] = e;
    v.trivia.push_back({{TriviaTarget::element, "web", ""}, TriviaSlot::after, TriviaKind::comment, "%% hi",
                        std::nullopt, ""});
    doc.add_view(v);
    // Pins down the layout of the output: web, which holds a list and a map, is spread over lines,
    // while db fits in one. Whole coordinates keep a decimal, as in 10.0, the empty document id
    // has no line under meta, and the note is quoted because a plain YAML scalar cannot start with
    // a percent sign.
    EXPECT_EQ(write_canonical_yaml(doc).text,
              "schema_version: 1\n"
              "korvane_document: diagram\n"
              "meta:\n"
              "  title: T\n"
              "elements:\n"
              "  - id: web\n"
              "    type: Generic\n"
              "    name: Web\n"
              "    tags: [a, b]\n"
              "    properties: {k: v}\n"
              "  - {id: db, type: Generic, name: Database}\n"
              "relationships:\n"
              "  - {id: r, type: Flow, source: web, target: db}\n"
              "view:\n"
              "  id: main\n"
              "  type: Generic\n"
              "  element_ids: [web, db]\n"
              "  layout:\n"
              "    nodes:\n"
              "      gateway: {x: 10.0, y: 20.0, w: 120.0, h: 60.0}\n"
              "    edges:\n"
              "      r:\n"
              "        waypoints:\n"
              "          - [1.0, 2.0]\n"
              "          - [3.0, 4.0]\n"
              "  trivia:\n"
              "    - {target: element, owner: web, slot: after, text: \"%% hi\"}");
}

std::string repeated(std::string_view unit, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// Texts whose print is longer or shorter than the text: invalid bytes become
// U+FFFD, control bytes and line feeds escapes, overlong forms their
// character. Each stands as a property key, a layout id and a name.
TEST(CanonicalYaml, TextsThatPrintAtAnotherSizeWriteWhatReadsBackTheSame) {
    // The leading space forces quotes, and inside them each undecodable byte prints as the three
    // bytes of U+FFFD. The first text is thus 1 + 340 x 3 + 2 quotes = 1,023 bytes, just inside
    // the 1,024 characters YAML allows for a key on one line. Measuring the raw text, 341 bytes,
    // would give the wrong answer about whether it fits. The overlong pair C0 AF goes the other
    // way and shrinks to one character, a slash.
    const std::string texts[] = {
        " " + repeated("\xFF", 340),               // 1,023 printed bytes: still a simple key
        " " + repeated("\xFF", 345),               // 1,039 printed bytes
        " " + repeated("\xE2\x82", 340),           // cut sequences
        repeated("\x01", 300),                     // "\x01" escapes
        repeated("\n", 600),
        " " + repeated("\xC0\xAF", 600),           // 1,201 bytes that read back as 601
        " " + repeated("\xF4\x90\x80\x80", 300),  // 1,201 bytes that read back as 901
        " " + repeated("\xFF", 27),                // maps that fit on one line only before
        " " + repeated("\xFF", 30),                // U+FFFD takes the place of each byte
    };
    for (const std::string& text : texts) {
        CanonicalDocument doc;
        Element e;
        e.id = "e";
        e.name = text;
        e.properties[text] = "v";
        doc.add_element(e);
        Relationship r;  // a one-line map after the key
        r.id = "r";
        r.source = "e";
        r.target = "e";
        doc.add_relationship(r);
        View view;
        view.id = "v";
        NodeLayout n;
        n.x = 1;
        n.has_position = true;
        n.origin = GeometryOrigin::Stored;
        view.layout.nodes[text] = n;
        doc.add_view(view);
        SCOPED_TRACE(std::to_string(text.size()) + " bytes from [" + text.substr(0, 4) + "]");
        const CanonicalWriteResult written = write_canonical_yaml(doc);
        // EXPECT instead of ASSERT lets the loop go on, so one run shows which of the texts fail.
        EXPECT_TRUE(written.ok) << written.message;
        const CanonicalReadResult back = read_canonical_yaml(written.text);
        EXPECT_TRUE(back.ok) << back.error;
        if (back.ok) {
            // The documents themselves may differ, since replaced bytes do not come back. What
            // must hold is that the text is stable: reading and writing it again changes nothing.
            EXPECT_EQ(write_canonical_yaml(back.document).text, written.text);
        }
    }
}

// Printed plain at the end of a line, a text's last CR and the line end
// after it would read back as one line break.
TEST(CanonicalYaml, TextsEndingInCarriageReturnReadBackWhereverTheyStand) {
    // The texts cover one CR, two in a row, a CR alone, and a CR after a byte that does not
    // decode, where both rules apply at once.
    for (const std::string text : {"x\r", "two\r\r", "\r", " \xFF\r"}) {
        SCOPED_TRACE("[" + text + "]");
        CanonicalDocument doc;
        doc.id = "d";
        doc.title = text;
        Element a;
        a.id = "a";
        a.name = text;
        a.description = text;
        a.tags = {text, "t"};
        a.properties["p"] = text;
        a.technology = text;
        doc.add_element(a);
        Element b;
        // The id carries the CR too, and it is used again as a relationship target and as the last
        // entry of the id list. It has to read back the same in those places or the references
        // would no longer match.
        b.id = "b" + text;
        doc.add_element(b);
        Relationship r;
        r.id = "r";
        r.source = "a";
        r.target = b.id;
        r.label = text;
        doc.add_relationship(r);
        View view;
        view.id = "v";
        view.name = text;
        view.element_ids = {"a", b.id};
        view.raw_directives.push_back({"d1", text, diagram::text::Dialect::plantuml});
        doc.add_view(view);
        const CanonicalWriteResult written = write_canonical_yaml(doc);
        ASSERT_TRUE(written.ok) << written.message;
        // Two writers produce this format, and their output must be the same byte for byte. A
        // change to the print rules in one needs the same change in the other.
        EXPECT_EQ(write_canonical_yaml_reference(doc).text, written.text);
        const CanonicalReadResult back = read_canonical_yaml(written.text);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(write_canonical_yaml(back.document).text, written.text);
        if (text.find('\xFF') != std::string::npos) continue;  // reads back with U+FFFD
        EXPECT_EQ(back.document.title, text);
        ASSERT_EQ(back.document.elements().size(), 2u);
        const Element& e = back.document.elements().front();
        EXPECT_EQ(e.name, text);
        EXPECT_EQ(e.description, text);
        EXPECT_EQ(e.tags, (std::vector<std::string>{text, "t"}));
        EXPECT_EQ(e.properties.at("p"), text);
        EXPECT_EQ(e.technology, text);
        EXPECT_EQ(back.document.elements().back().id, b.id);
        ASSERT_EQ(back.document.relationships().size(), 1u);
        EXPECT_EQ(back.document.relationships().front().label, text);
        ASSERT_EQ(back.document.views().size(), 1u);
        EXPECT_EQ(back.document.views().front().name, text);
        EXPECT_EQ(back.document.views().front().raw_directives, view.raw_directives);
    }
}

// A key of bytes that do not decode prints plain as it is, or in quotes with
// U+FFFD in their place; the map is in the order of the keys as they read
// back, in a one-line map and in a block one.
TEST(CanonicalYaml, PropertyKeysAreInTheOrderTheyReadBackIn) {
    // The length of the value picks the form: with one character the map fits on a line, with 120
    // it becomes a block. The order of the keys must be the same in both.
    for (const std::string& value : {std::string("v"), std::string(120, 'v')}) {
        Element e;
        e.id = "e";
        e.name = "E";
        // Raw order and read-back order differ here. As bytes, FF 01 comes after FF; but it is
        // printed in quotes, reads back as EF BF BD 01, and so belongs before the plain FF.
        // Sorting by the raw keys would make the second write come out in another order than the
        // first.
        for (const std::string key : {"\xFF", "\xFF\x01", "\xFF,", "\xFE\xFF\t", "a", "\xEF\xBF\xBD"}) {
            e.properties[key] = value;
        }
        CanonicalDocument doc;
        doc.add_element(e);
        SCOPED_TRACE(value.size() == 1 ? "one line" : "block");
        const CanonicalWriteResult written = write_canonical_yaml(doc);
        ASSERT_TRUE(written.ok) << written.message;
        EXPECT_EQ(write_canonical_yaml_reference(doc).text, written.text);
        const CanonicalReadResult back = read_canonical_yaml(written.text);
        ASSERT_TRUE(back.ok) << back.error;
        // Equal sizes show that no two of the six keys became one on the way.
        EXPECT_EQ(back.document.elements().front().properties.size(), e.properties.size());
        EXPECT_EQ(write_canonical_yaml(back.document).text, written.text);
    }
}

// Such keys were once written as one key twice: that text reads as before.
TEST(CanonicalRead, PropertyKeysWrittenAsOneReadAsBefore) {
    const CanonicalReadResult r =
        read_canonical_yaml(std::string(kHeader) + "elements:\n- properties: {\"\\t\xEF\xBF\xBD\": 1, \"\\t\xEF\xBF\xBD\": 2}");
    ASSERT_TRUE(r.ok) << r.error;
    // The key is the same in the text both times, so this is an ordinary duplicate where the last
    // value wins. The error about keys that look alike is for keys whose bytes in the text differ.
    EXPECT_EQ(r.document.elements().front().properties, (PropertyMap{{"\t\xEF\xBF\xBD", "2"}}));
}

// Five ids make a list of 5 x 9 + 4 x 2 + 2 = 55 characters and stay on one line. Twelve make 134
// with brackets and separators, too long for a line, so the ids move to one line each, indented
// under the view.
TEST(CanonicalYaml, LongIdListLeavesFlowStyle) {
    CanonicalDocument doc;
    View v;
    v.id = "v";
    for (int i = 0; i < 5; ++i) v.element_ids.push_back("element-" + std::to_string(i));
    doc.add_view(v);
    EXPECT_NE(write_canonical_yaml(doc).text.find("element_ids: [element-0"), std::string::npos);
    for (int i = 5; i < 12; ++i) doc.mutable_views()[0].element_ids.push_back("element-" + std::to_string(i));
    const std::string text = write_canonical_yaml(doc).text;
    EXPECT_NE(text.find("element_ids:\n    - element-0\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace model
