/*
 * Holds the fast YAML path to the results of the full reader. parse_fast_yaml accepts a subset of
 * YAML and returns no value for the rest, and read_canonical_yaml_fast may decline in the same
 * way. Generated, randomly damaged and hand-edited documents go through both paths, and trees and
 * read results are compared. Declining a text is usually allowed, a different answer is not.
 * Minimum counts of fast reads and a list of edits that must stay fast keep the tests from passing
 * by declining everything.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/canonical_yaml.hpp"
#include "model/yaml_fast.hpp"

namespace model {
namespace {

// Compares part by part, so a failure shows which one differs. The documents are compared inside
// EXPECT_TRUE, which keeps them from being printed in full.
void expect_same(const CanonicalReadResult& actual, const CanonicalReadResult& expected) {
    EXPECT_EQ(actual.ok, expected.ok);
    EXPECT_EQ(actual.error, expected.error);
    EXPECT_EQ(actual.warnings, expected.warnings);
    EXPECT_EQ(actual.unresolved_endpoints, expected.unresolved_endpoints);
    EXPECT_TRUE(actual.document == expected.document);
}

// The tree the full YAML reader builds for the same text.
bool same_tree(const FastYamlTree& tree, std::uint32_t index, const YAML::Node& node) {
    // Children are held as indices into the tree, not as pointers, so the recursion passes the
    // tree along with each index.
    const FastYamlNode& fast = tree.node(index);
    switch (fast.kind) {
    case FastYamlNode::Kind::Scalar:
        // The full reader gives a null its own node type, for which IsScalar is false. A null that
        // the fast parser took for text would therefore fail here.
        return node.IsScalar() && node.Scalar() == fast.text;
    case FastYamlNode::Kind::Sequence:
        if (!node.IsSequence() || node.size() != fast.items.size()) return false;
        for (std::size_t i = 0; i < fast.items.size(); ++i) {
            if (!same_tree(tree, fast.items[i], node[i])) return false;
        }
        return true;
    case FastYamlNode::Kind::Map: {
        // A fast map keeps keys and values alternately in one list: two pairs make four items,
        // with keys at even places.
        if (!node.IsMap() || node.size() * 2 != fast.items.size()) return false;
        std::size_t i = 0;
        // Pairs are compared in the order they were read, so both parsers must also agree on key
        // order. i moves by two to stay on the keys.
        for (auto it = node.begin(); it != node.end(); ++it, i += 2) {
            if (!same_tree(tree, fast.items[i], it->first) || !same_tree(tree, fast.items[i + 1], it->second)) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

// Passes when the fast parser declines the text. If it accepts, the full reader must accept too
// and build the same tree; an exception from the full reader means the fast parser took something
// invalid, and is reported as a failure.
void expect_full_reader_agrees(const std::string& text) {
    const std::optional<FastYamlTree> tree = parse_fast_yaml(text);
    if (!tree) return;
    try {
        // Node 0 is the root, from which the whole tree is walked.
        EXPECT_TRUE(same_tree(*tree, 0, YAML::Load(text))) << text;
    } catch (const YAML::Exception& e) {
        ADD_FAILURE() << e.what() << "\n" << text;
    }
}

// Strings the writer has to quote, escape or may keep plain.
const std::vector<std::string> kAwkward = {
    "",          " lead",      "trail ",      "a: b",         "a:b",         "#hash",     "a #b",
    "a#b",       "C#",         "- dash",      "-dash",        "'single'",    "\"double\"", "it's",
    "yes",       "no",         "Yes",         "NO",           "on",          "off",       "true",
    "False",     "null",       "Null",        "NULL",         "~",           "1",         "-1.5",
    "1e3",       "0x1F",       ".inf",        "007",          "multi\nline", "trailing\n", "cr\rtab\tboth\t",
    "tab\there", "\xC3\xBC" "ber caf\xC3\xA9", "\xE2\x86\x92 arrow", "\xF0\x9F\x98\x80 emoji", "{brace}",
    "[bracket]", "a, b",       "a,b",         "&anchor",      "*alias",      "!tag",      "%percent",
    "@at",       "`tick",      "|",           ">",            "?",           "? q",       "x: ",
    "back\\slash", "ctrl \x01",   "a\\\"b",       "'",           "\"",        "--- dashes",
    "...",       "key: value # c", "  ",      "a  b",         std::string(97, 'w'),
};

// The list must not be empty, because size() - 1 would wrap around to a huge upper bound.
std::string pick(std::mt19937& rng, const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// Draws a number from 0 to 99 and compares it with percent, so 0 never holds and 100 always does.
// Each call uses up random numbers, even when the answer is no.
bool chance(std::mt19937& rng, int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; }

// Gives values from -2000.0 to 2000.0 in steps of a tenth. The layout is written with one decimal,
// so finer values would not survive the round trip.
float one_decimal(std::mt19937& rng) {
    return static_cast<float>(std::uniform_int_distribution<int>(-20000, 20000)(rng)) / 10.0f;
}

// A document takes the entry at seed % 8. The sequence diagram at index 5 thus comes up for seeds
// 5, 13, 21 and so on.
constexpr ViewType kViewTypes[] = {ViewType::C4Container, ViewType::Generic,     ViewType::Mixed,
                                   ViewType::ClassDiagram, ViewType::C4Context,  ViewType::SequenceDiagram,
                                   ViewType::C4Dynamic,    ViewType::StateDiagram};

// Builds a document from the seed alone, so a failing seed can be replayed. Adding, removing or
// moving a draw changes the choices that follow it for each seed. The engine's output is fixed by
// the C++ standard but that of the distributions is not, so another standard library may build
// other documents from the same seed.
CanonicalDocument generated_document(unsigned seed) {
    std::mt19937 rng(seed);
    CanonicalDocument doc;
    doc.schema_version = static_cast<std::int32_t>(seed % 4);
    if (chance(rng, 80)) doc.id = pick(rng, kAwkward);
    if (chance(rng, 80)) doc.title = pick(rng, kAwkward);
    if (chance(rng, 50)) doc.created = "2024-01-01T00:00:00Z";
    // The writer keeps these bytes raw.
    if (chance(rng, 5)) doc.title = chance(rng, 50) ? "cr\rhere" : "del \x7F";
    View view;
    // The leading letter keeps the id from being empty when the empty string is picked.
    view.id = "v" + pick(rng, kAwkward);
    view.type = kViewTypes[seed % std::size(kViewTypes)];
    if (chance(rng, 50)) view.name = pick(rng, kAwkward);
    if (chance(rng, 50)) view.description = pick(rng, kAwkward);
    const int count = std::uniform_int_distribution<int>(0, 40)(rng);
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        Element e;
        // The running number after the last # or after node- makes each id unique, even when the
        // same awkward string is picked twice.
        e.id = chance(rng, 30) ? pick(rng, kAwkward) + "#" + n : "node-" + n;
        // A kind with a value above 12 is not generated until this bound is raised. The same holds
        // for the relationship kinds below.
        e.kind = static_cast<ElementKind>(std::uniform_int_distribution<int>(0, 12)(rng));
        e.name = pick(rng, kAwkward);
        if (chance(rng, 50)) e.description = pick(rng, kAwkward) + " " + pick(rng, kAwkward);
        if (chance(rng, 30)) e.tags = {pick(rng, kAwkward), "plain", pick(rng, kAwkward)};
        if (chance(rng, 40)) e.properties = {{pick(rng, kAwkward), pick(rng, kAwkward)}, {"z" + n, "1"}};
        if (chance(rng, 10)) e.properties["component_container_kind"] = "package";
        if (chance(rng, 30)) e.technology = pick(rng, kAwkward);
        if (chance(rng, 20)) e.colour = "#" + n;
        if (chance(rng, 10)) e.icon = pick(rng, kAwkward);
        ids.push_back(e.id);
        view.element_ids.push_back(e.id);
        NodeLayout node;
        node.x = one_decimal(rng);
        node.y = one_decimal(rng);
        // About one node in ten has no position and some of those have only a size, so the writer
        // also meets nodes with partial geometry.
        node.has_position = chance(rng, 90);
        if (chance(rng, 60)) {
            node.has_size = true;
            // The width starts at 1 because a size with a side of zero is not written.
            node.w = 1.0f + static_cast<float>(i);
            node.h = 20.5f;
        }
        node.locked = chance(rng, 30);
        node.z_order = static_cast<std::int32_t>(i % 4);
        // Computed nodes are mixed in among the stored ones, so layouts contain both origins.
        node.origin = chance(rng, 80) ? GeometryOrigin::Stored : GeometryOrigin::Computed;
        view.layout.nodes[e.id] = node;
        // The element is moved away here, so its id has to be copied into the lists and the layout
        // before this line.
        doc.add_element(std::move(e));
    }
    // With a count of zero the body never runs, which keeps the modulo by ids.size() below from
    // dividing by zero.
    for (int i = 0; i < count; ++i) {
        Relationship r;
        r.id = "r" + std::to_string(i) + (chance(rng, 30) ? pick(rng, kAwkward) : std::string());
        r.kind = static_cast<RelationshipKind>(std::uniform_int_distribution<int>(0, 10)(rng));
        r.source = chance(rng, 10) ? std::string() : ids[static_cast<std::size_t>(i)];
        // Normally each relationship points to the next element and the last one back to the
        // first; with a single element it points to itself. About one in ten gets a target that no
        // element has, and the line above empties about as many sources, so unresolved endpoints
        // are compared too.
        r.target = chance(rng, 10) ? "missing-" + std::to_string(i) : ids[(static_cast<std::size_t>(i) + 1) % ids.size()];
        if (chance(rng, 60)) r.label = pick(rng, kAwkward);
        if (chance(rng, 20)) r.direction = "down";
        if (chance(rng, 20)) r.properties = {{"note", pick(rng, kAwkward)}};
        view.relationship_ids.push_back(r.id);
        EdgeLayout edge;
        // An edge gets 0 to 3 points. With 0 it has no geometry and only its lock setting.
        for (int p = std::uniform_int_distribution<int>(0, 3)(rng); p > 0; --p) {
            edge.waypoints.push_back({one_decimal(rng), one_decimal(rng)});
        }
        edge.locked = chance(rng, 40);
        edge.origin = GeometryOrigin::Stored;
        view.layout.edges[r.id] = edge;
        doc.add_relationship(std::move(r));
    }
    if (chance(rng, 50)) view.properties = {{pick(rng, kAwkward), pick(rng, kAwkward)}, {"n", "12"}};
    if (chance(rng, 30)) view.regions.push_back({pick(rng, kAwkward), ViewType::ClassDiagram});
    if (chance(rng, 20)) {
        ViewTrivia trivia;
        // No generated element is ever called e1 or e2, so this trivia refers to things the
        // document does not hold.
        trivia.anchor = {TriviaTarget::element, "e1", ""};
        trivia.slot = TriviaSlot::after;
        trivia.text = pick(rng, kAwkward);
        view.trivia.push_back(std::move(trivia));
        view.raw_directives.push_back({"d1", pick(rng, kAwkward), diagram::text::Dialect::plantuml});
        view.placements.push_back({{TriviaTarget::relation, "r1", ""}, {}, {ObjectKind::element, "e2"}});
    }
    // Only this view type gets content here: three participants and one message between the first
    // two.
    if (view.type == ViewType::SequenceDiagram) {
        ViewContent content;
        for (int i = 0; i < 3; ++i) {
            SequenceParticipant p;
            p.id = "p" + std::to_string(i);
            p.name = pick(rng, kAwkward);
            content.participants.push_back(p);
        }
        SequenceMessage m;
        m.from = "p0";
        m.to = "p1";
        m.label = pick(rng, kAwkward);
        content.messages.push_back(m);
        view.content = content;
    }
    doc.add_view(std::move(view));
    return doc;
}

// Bytes that are not UTF-8 or are controls send the text to the full reader.
bool has_odd_bytes(const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed, in which case bytes from 0x80 up would be negative and pass
        // for controls. After the cast they are large values and do not count as odd, so text with
        // accents or emoji is still expected on the fast path.
        const auto u = static_cast<unsigned char>(c);
        // Tabs and carriage returns count as odd; the line feed is the one control let through.
        if ((u < 0x20 && c != '\n') || u == 0x7F) return true;
    }
    return false;
}

TEST(FastCanonicalReader, ReadsGeneratedDocumentsAsTheFullReader) {
    int fast_reads = 0;
    for (unsigned seed = 1; seed <= 160; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const CanonicalDocument doc = generated_document(seed);
        const CanonicalWriteResult written = write_canonical_yaml(doc);
        ASSERT_TRUE(written.ok) << written.message;
        // The raw trees are compared first, so a parser difference shows up apart from one in the
        // canonical reader.
        expect_full_reader_agrees(written.text);
        const CanonicalReadResult reference = read_canonical_yaml_reference(written.text);
        const std::optional<CanonicalReadResult> fast = read_canonical_yaml_fast(written.text);
        if (!has_odd_bytes(written.text)) {
            // For text without odd bytes the fast path is a duty and not an option: whatever the
            // writer produces must be in the subset.
            EXPECT_TRUE(fast.has_value()) << written.text;
        }
        // Texts the fast path declined have no result to compare.
        if (!fast) continue;
        ++fast_reads;
        expect_same(*fast, reference);
        // The ordinary entry point must give the reference result too.
        expect_same(read_canonical_yaml(written.text), reference);
    }
    // More than 100 of the 160 documents must take the fast path, or the comparisons above would
    // prove little.
    EXPECT_GT(fast_reads, 100);
}

// Compares the same parts as expect_same, but without reporting. The random edit test can thus
// print the seed and text once, on a mismatch, before expect_same names the part.
bool same(const CanonicalReadResult& a, const CanonicalReadResult& b) {
    return a.ok == b.ok && a.error == b.error && a.warnings == b.warnings &&
           a.unresolved_endpoints == b.unresolved_endpoints && a.document == b.document;
}

TEST(FastYamlParser, AgreesWithTheFullReaderOnOddButValidText) {
    // These texts must be accepted as well as agree. Many turn on a neighbouring character: a#b is
    // plain text but a #b is a followed by a comment, -1 is a number and no list entry, and braces
    // inside a block value are ordinary text.
    for (const char* text :
         {"k: a{b}", "k: a]b, c", "k:  x  ", "'a''b': c", "k: -1", "k: ?x", "k: :x", "- - a\n  - b\n- c",
          "k:\n- a\n- b\nj: c", "{a : b}", "[ a ,b ]", "k: \"\\ x\"", "k: a#b", "k: a #b", "-x: 1",
          "k: 'a' # c", "k: [a:b]", "a:\n  # c\n  b: 1", "k: \"\\x41\"", "k: --- x", "- --- x", "k: {}",
          "k: []", "a:\n    - 1\n    - 2\nb: 3", "k: \"a'b\"", "k: 'a\"b'", "k: \xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parse_fast_yaml(text).has_value());
        expect_full_reader_agrees(text);
    }
}

// Small random edits of written documents, as a careless hand would make
// them: whatever path reads them, the result must be the full reader's.
TEST(FastCanonicalReader, ReadsRandomlyEditedDocumentsAsTheFullReader) {
    // Mostly characters and words that mean something in YAML, so an insertion is likely to change
    // the structure and not just a word.
    const std::vector<std::string> inserts = {
        " ",  "  ", "#",  " #", ":",  ": ", "-",  "- ", "'",    "\"", "\\", "~",     "[",    "]",
        "{",  "}",  ",",  ", ", "\n", "\n  ", "\n# c\n", "&", "*", "!", "|", ">", "?", "%",
        "\t", "\xC3\xA9", "\n---\n", "null", "x: y", "0x1", "\\u00e9", "\r"};
    int fast_reads = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        std::mt19937 rng(seed);
        // The seeds fall back on 23 base documents, numbered 1 to 23, each damaged in many
        // different ways.
        std::string text = write_canonical_yaml(generated_document(seed % 23 + 1)).text;
        // Stops once the text is empty, because size() - 1 in the next line would wrap around.
        for (int edits = std::uniform_int_distribution<int>(1, 3)(rng); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0:
                text.insert(at, pick(rng, inserts));
                break;
            case 1:
                // Near the end fewer than three characters may be left; erase then removes what
                // there is.
                text.erase(at, std::uniform_int_distribution<std::size_t>(1, 3)(rng));
                break;
            case 2: {
                const std::size_t begin = text.rfind('\n', at);
                const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
                const std::size_t end = text.find('\n', at);
                // Doubles the line around the chosen place, which often repeats a key. If that
                // place is itself a line feed, start is one past end, the length comes to 0 and
                // nothing is inserted. On a last line without a line feed, the copy joins the
                // original on the same line.
                text.insert(start, text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1));
                break;
            }
            default: {
                const std::size_t begin = text.rfind('\n', at);
                const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
                // One extra space shifts the line against its neighbours, so it may change its
                // parent or make the text invalid.
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(start), ' ');
                break;
            }
            }
        }
        expect_full_reader_agrees(text);
        const CanonicalReadResult reference = read_canonical_yaml_reference(text);
        const std::optional<CanonicalReadResult> fast = read_canonical_yaml_fast(text);
        // Declining is fine here, as damaged text often leaves the subset.
        if (!fast) continue;
        ++fast_reads;
        // Report the whole text just for a mismatch, as 600 edited documents would swamp the
        // output.
        if (!same(*fast, reference)) {
            ADD_FAILURE() << "seed " << seed << ":\n" << text;
            expect_same(*fast, reference);
        }
    }
    // The bar is much lower than for undamaged documents: more than 60 of 600.
    EXPECT_GT(fast_reads, 60);
}

// A small document in the writer's own form.
const std::string kBase =
    "schema_version: 1\n"
    "korvane_document: diagram\n"
    "meta:\n"
    "  id: doc\n"
    "  title: \"A: title\"\n"
    "elements:\n"
    "  - {id: a, type: container, name: A}\n"
    "  - id: b\n"
    "    type: database\n"
    "    name: 'B''s store'\n"
    "    tags: [x, \"y z\"]\n"
    "    properties: {owner: team, tier: gold}\n"
    "    style: {tech: C++}\n"
    "relationships:\n"
    "  - {id: r1, type: flow, source: a, target: b, label: calls}\n"
    "  - {id: r2, type: flow, source: a, target: ghost}\n"
    "view:\n"
    "  id: main\n"
    "  type: C4Container\n"
    "  element_ids: [a, b]\n"
    "  relationship_ids: [r1]\n"
    "  layout:\n"
    "    nodes:\n"
    "      a: {x: 1.5, y: -2.0, w: 120.0, h: 60.0, z_order: 1}\n"
    "      b:\n"
    "        x: 10.0\n"
    "        y: 20.0\n"
    "        locked: true\n"
    "    edges:\n"
    "      r1:\n"
    "        waypoints:\n"
    "          - [1.0, 2.0]\n"
    "          - [3.0, 4.0]\n"
    "        locked: true";

// The name serves both as the test name and as the key looked up in kFast, so it must be unique
// and spelled the same in both places.
struct EditCase {
    const char* name;
    std::string text;
};

// googletest finds this function by its name and argument type. It prints the short name where the
// whole document would otherwise appear.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Changes only the first match, so the searched text must be long enough to hit the right place.
// If it is absent, a marker text comes back instead of the unchanged input, since an edit that did
// nothing would still pass the comparison. In nested calls the outer one then searches the marker,
// so the text reported may be the outer one's.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return "missing: " + from;
    return text.replace(at, from.size(), to);
}

class HandEditedCanonicalYaml : public ::testing::TestWithParam<EditCase> {};

TEST_P(HandEditedCanonicalYaml, ReadsAsTheFullReader) {
    const std::string& text = GetParam().text;
    // Catches the marker that replaced returns when kBase no longer contains the searched text.
    ASSERT_EQ(text.rfind("missing: ", 0), std::string::npos) << text;
    const CanonicalReadResult reference = read_canonical_yaml_reference(text);
    // This must hold whichever path reads the text.
    expect_same(read_canonical_yaml(text), reference);
    const auto fast = read_canonical_yaml_fast(text);
    if (fast) expect_same(*fast, reference);
    // Everyday edits keep the fast path.
    static const std::set<std::string> kFast = {
        "base",           "comments",        "hash_in_plain",         "blank_lines",      "reordered_keys",
        "reordered_top",  "block_instead_of_flow", "flow_instead_of_block", "unindented_sequence",
        "deeper_indent",  "quoted_keys",     "unknown_fields",        "unknown_layout_fields",
        "trailing_spaces", "extra_spaces",   "wide_flow_spacing",     "empty_collections",
        "sequence_view",  "unknown_view_type", "view_with_trivia", "no_view",
        "long_value"};
    // The check works both ways. A case listed above must be read fast, and one that is not listed
    // must be declined, so a new case, or a wider subset, needs a matching change to the list.
    EXPECT_EQ(fast.has_value(), kFast.count(GetParam().name) > 0);
}

// Some cases are declined although the full reader can handle them, such as yes as a boolean, the
// hexadecimal 0x10, a null title or a views list. Repeated keys and element ids are left to the
// full reader as well. Keys of 1100 characters leave the fast path, as YAML allows a simple key
// 1024 at most, while a value of 3000 stays on it.
INSTANTIATE_TEST_SUITE_P(
    Variants, HandEditedCanonicalYaml,
    ::testing::Values(
        EditCase{"base", kBase},
        EditCase{"comments", replaced(replaced(replaced(kBase, "meta:\n", "# head\nmeta:   # the meta\n"),
                                               "  id: main\n", "  id: main  # view id\n    # indented note\n"),
                                      "name: A}", "name: A}  # flow")},
        EditCase{"hash_in_plain", replaced(kBase, "label: calls", "label: a#b")},
        EditCase{"blank_lines", replaced(replaced(kBase, "elements:\n", "\n\nelements:\n\n"), "view:\n",
                                         "   \nview:\n")},
        EditCase{"reordered_keys", replaced(kBase, "  - {id: a, type: container, name: A}",
                                            "  - {name: A, type: container, id: a}")},
        EditCase{"reordered_top", replaced(replaced(kBase, "schema_version: 1\nkorvane_document: diagram\n",
                                                    "korvane_document: diagram\n"),
                                           "view:\n", "schema_version: 1\nview:\n")},
        EditCase{"block_instead_of_flow",
                 replaced(kBase, "  - {id: a, type: container, name: A}", "  - id: a\n    type: container\n    name: A")},
        EditCase{"flow_instead_of_block", replaced(kBase, "      b:\n        x: 10.0\n        y: 20.0\n        locked: true\n",
                                                   "      b: {x: 10.0, y: 20.0, locked: true}\n")},
        EditCase{"unindented_sequence", replaced(replaced(kBase, "  - {id: r1", "- {id: r1"), "  - {id: r2", "- {id: r2")},
        EditCase{"deeper_indent", replaced(kBase, "meta:\n  id: doc\n  title: \"A: title\"\n",
                                           "meta:\n      id: doc\n      title: \"A: title\"\n")},
        EditCase{"quoted_keys", replaced(kBase, "  id: main\n", "  \"id\": main\n  'name': \"V\\u00e9\"\n")},
        EditCase{"unknown_fields", replaced(replaced(kBase, "meta:\n", "extra: 1\nmeta:\n  colour: red\n"),
                                            "name: A}", "name: A, weight: 3}")},
        EditCase{"unknown_layout_fields", replaced(kBase, "z_order: 1}", "z_order: 1, depth: 2}")},
        EditCase{"duplicate_property", replaced(kBase, "{owner: team, tier: gold}", "{owner: team, owner: x}")},
        EditCase{"trailing_spaces", replaced(kBase, "name: A}\n", "name: A}   \n")},
        EditCase{"extra_spaces", replaced(kBase, "  id: main\n", "  id:    main\n")},
        EditCase{"wide_flow_spacing", replaced(kBase, "[a, b]", "[ a ,b ]")},
        EditCase{"empty_collections", replaced(kBase, "[x, \"y z\"]\n    properties: {owner: team, tier: gold}",
                                                "[]\n    properties: {}")},
        EditCase{"duplicate_element", replaced(kBase, "{id: a, type: container", "{id: b, type: container")},
        EditCase{"no_view", kBase.substr(0, kBase.find("view:\n"))},
        EditCase{"views_array", replaced(kBase, "view:\n", "views: []\nview:\n")},
        EditCase{"no_marker", replaced(kBase, "korvane_document: diagram\n", "")},
        EditCase{"view_is_scalar", kBase.substr(0, kBase.find("view:\n")) + "view: none"},
        EditCase{"sequence_view", replaced(kBase, "type: C4Container", "type: SequenceDiagram")},
        EditCase{"unknown_view_type", replaced(kBase, "type: C4Container", "type: Weird")},
        EditCase{"view_with_trivia",
                 kBase + "\n  trivia:\n    - {target: element, owner: a, slot: after, kind: comment, text: hi}"},
        EditCase{"bad_number", replaced(kBase, "x: 1.5", "x: abc")},
        EditCase{"hex_number", replaced(kBase, "z_order: 1}", "z_order: 0x10}")},
        EditCase{"yes_bool", replaced(kBase, "locked: true\n    edges", "locked: yes\n    edges")},
        EditCase{"null_value", replaced(kBase, "  title: \"A: title\"\n", "  title:\n")},
        EditCase{"tilde_value", replaced(kBase, "  title: \"A: title\"\n", "  title: ~\n")},
        EditCase{"anchor", replaced(kBase, "{owner: team, tier: gold}", "&p {owner: team, tier: gold}")},
        EditCase{"crlf", replaced(kBase, "meta:\n", "meta:\r\n")},
        EditCase{"tab_indent", replaced(kBase, "  id: doc\n", "\tid: doc\n")},
        EditCase{"block_scalar", replaced(kBase, "  title: \"A: title\"\n", "  title: |\n    A: title\n")},
        EditCase{"folded_plain", replaced(kBase, "  id: doc\n", "  id: doc\n    continued\n")},
        EditCase{"document_marker", "---\n" + kBase},
        EditCase{"not_a_map", std::string("- a\n- b")},
        EditCase{"empty", std::string()},
        EditCase{"long_flow_key", replaced(kBase, "{owner: team", "{" + std::string(1100, 'k') + ": team")},
        EditCase{"long_block_key", replaced(kBase, "  id: doc\n", "  id: doc\n  " + std::string(1100, 'k') + ": v\n")},
        EditCase{"long_value", replaced(kBase, "  id: doc\n", "  id: " + std::string(3000, 'v') + "\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is a C string, so a case cannot contain a zero byte.
struct FallbackCase {
    const char* name;
    const char* text;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class FastYamlFallback : public ::testing::TestWithParam<FallbackCase> {};

// Declining is required here both for valid YAML outside the subset, such as anchors, and for
// broken text, such as an unclosed bracket.
TEST_P(FastYamlFallback, OutsideTheSubset) { EXPECT_FALSE(parse_fast_yaml(GetParam().text).has_value()) << GetParam().text; }

// Nulls are declined because FastYamlNode is a scalar, a sequence or a map and has no kind for
// them. Keys are compared after unquoting, so a and 'a' count as duplicates. The literal in the
// bom case is split because the a would otherwise be read as another digit of the hex escape. In
// deep_nesting the brackets are spread over three adjoining literals that form one text.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FastYamlFallback,
    ::testing::Values(FallbackCase{"empty", ""}, FallbackCase{"comment_only", "# nothing\n"},
                      FallbackCase{"anchor", "a: &x 1\nb: *x"}, FallbackCase{"alias", "a: *x"},
                      FallbackCase{"tag", "a: !!str 1"}, FallbackCase{"local_tag", "a: !t x"},
                      FallbackCase{"documents", "a: 1\n---\nb: 2"}, FallbackCase{"document_end", "a: 1\n..."},
                      FallbackCase{"directive", "%YAML 1.2\n---\na: 1"}, FallbackCase{"literal", "a: |\n  x"},
                      FallbackCase{"folded", "a: >-\n  x"}, FallbackCase{"tab", "a:\tb"},
                      FallbackCase{"tab_in_quotes", "a: \"x\ty\""}, FallbackCase{"crlf", "a: 1\r\nb: 2"},
                      FallbackCase{"bom", "\xEF\xBB\xBF" "a: 1"}, FallbackCase{"invalid_utf8", "a: \xFF"},
                      FallbackCase{"overlong", "a: \xC0\xAF"}, FallbackCase{"line_separator", "a: x\xE2\x80\xA8y"},
                      FallbackCase{"null_value", "a:\nb: 1"}, FallbackCase{"null_word", "a: null"},
                      FallbackCase{"tilde", "a: ~"}, FallbackCase{"null_in_flow", "a: [x, ~]"},
                      FallbackCase{"null_key", "~: 1"}, FallbackCase{"duplicate_key", "a: 1\na: 2"},
                      FallbackCase{"duplicate_flow_key", "a: {x: 1, x: 2}"},
                      FallbackCase{"duplicate_quoted_key", "a: 1\n'a': 2"},
                      FallbackCase{"flow_over_lines", "a: [1,\n  2]"}, FallbackCase{"plain_continued", "a: b\n  c"},
                      FallbackCase{"quoted_over_lines", "a: \"b\n  c\""}, FallbackCase{"complex_key", "? a\n: b"},
                      FallbackCase{"scalar_root", "just text"}, FallbackCase{"indented_root", "  a: 1"},
                      FallbackCase{"bad_indent", "a:\n    b: 1\n  c: 2"}, FallbackCase{"item_deeper", "a:\n- 1\n  - 2"},
                      FallbackCase{"colon_in_value", "a: b: c"}, FallbackCase{"dash_value", "a: - b"},
                      FallbackCase{"empty_item", "a:\n-\n- b"}, FallbackCase{"trailing_comma", "a: [1, 2, ]"},
                      FallbackCase{"question_in_flow", "a: [a?b]"}, FallbackCase{"flow_pair", "a: [x: 1]"},
                      FallbackCase{"comment_after_quote", "a: \"x\"# c"}, FallbackCase{"bad_escape", "a: \"\\q\""},
                      FallbackCase{"surrogate_escape", "a: \"\\ud800\""}, FallbackCase{"line_escape", "a: \"\\L\""},
                      FallbackCase{"unclosed_flow", "a: [1, 2"}, FallbackCase{"junk_after_flow", "a: [1] x"},
                      FallbackCase{"deep_nesting", "a: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                                   "[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                                                   "]]]]]]]]]]]]]]]]]]]]]]]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks decoded values directly, without the full reader as a yardstick. The list under l starts
// at the same column as its key, and its last item is a map that begins on the line of the dash.
TEST(FastYamlParser, DecodesScalarsAndStructure) {
    const auto tree = parse_fast_yaml(
        "s: 'it''s'\n"
        "d: \"a\\\"b\\\\c\\n\\t\\x41\\u00e9\\U0001F600\"\n"
        "p: plain  text  # note\n"
        "f: {k: v, 'q': \"w\"}\n"
        "l:\n- 1\n- [2, 3]\n- k: v\n  j: w\n");
    ASSERT_TRUE(tree.has_value());
    const FastYamlNode& root = tree->root();
    ASSERT_TRUE(root.is_map());
    EXPECT_EQ(tree->find(root, "s")->text, "it's");
    EXPECT_EQ(tree->find(root, "d")->text, "a\"b\\c\n\tA\xC3\xA9\xF0\x9F\x98\x80");
    // The two inner spaces stay, while those before the comment are cut along with it.
    EXPECT_EQ(tree->find(root, "p")->text, "plain  text");
    const FastYamlNode* flow = tree->find(root, "f");
    // find returns a pointer, which is tested before it is used to look further down.
    ASSERT_TRUE(flow && flow->is_map());
    EXPECT_EQ(tree->find(*flow, "q")->text, "w");
    const FastYamlNode* list = tree->find(root, "l");
    ASSERT_TRUE(list && list->is_sequence());
    // Stop on a wrong count, because the lines below index up to the third item.
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_TRUE(tree->node(list->items[1]).is_sequence());
    const FastYamlNode& item = tree->node(list->items[2]);
    ASSERT_TRUE(item.is_map());
    EXPECT_EQ(tree->find(item, "j")->text, "w");
}

}  // namespace
}  // namespace model
