/*
 * Builds documents full of hard-to-quote text, long lines and odd layout keys, writes each with
 * write_canonical_yaml, and requires the bytes that a node-tree writer gives for the same
 * document. tree_writer is that reference: it builds a yaml-cpp tree, compacts it and emits it as
 * a whole. The documents other than the empty one are then read back, compared with the original
 * and written again, which holds reader and writer to each other. A change to the output format
 * has to reach both writers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/canonical_records.hpp"
#include "model/canonical_yaml.hpp"
#include "model/view_trivia.hpp"
#include "model/yaml_conventions.hpp"

namespace model {
namespace {

// The writer as a compacted node tree: the streaming writer must give the
// same bytes.
YAML::Node tree_id_list(const std::vector<std::string>& ids) {
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const std::string& id : ids) seq.push_back(id);
    return seq;
}

// Keys come out in the order they are assigned, because a yaml-cpp map keeps insertion order.
// Moving a statement here changes the expected bytes.
YAML::Node tree_view(const View& view) {
    YAML::Node map(YAML::NodeType::Map);
    map["id"] = view.id;
    map["type"] = view_type_name(view.type);
    if (!view.name.empty()) map["name"] = view.name;
    if (!view.description.empty()) map["description"] = view.description;
    // ViewContent has its keys merged into the view's own map, next to id and type. The element
    // and relationship id lists are written only in the other branch.
    if (const auto* content = std::get_if<ViewContent>(&view.content)) {
        const YAML::Node seq = sequence_to_yaml(*content);
        for (auto it = seq.begin(); it != seq.end(); ++it) map[it->first.Scalar()] = it->second;
    } else {
        if (!view.element_ids.empty()) map["element_ids"] = tree_id_list(view.element_ids);
        if (!view.relationship_ids.empty()) map["relationship_ids"] = tree_id_list(view.relationship_ids);
    }
    const YAML::Node layout = layout_to_yaml(view.layout, view.type == ViewType::Mixed);
    if (layout.size() > 0) map["layout"] = layout;
    if (!view.raw_directives.empty()) {
        for (const RawDirective& d : view.raw_directives) map["raw_directives"].push_back(raw_directive_to_yaml(d));
    }
    if (!view.properties.empty()) map["properties"] = write_property_map(view.properties);
    // The "regions" key comes into being at the first push_back, so a view without regions gets no
    // such key. The trivia and placements loops below work the same way.
    for (const ViewRegion& region : view.regions) {
        YAML::Node r(YAML::NodeType::Map);
        r["id"] = region.id;
        r["type"] = view_type_name(region.type);
        map["regions"].push_back(r);
    }
    for (const ViewTrivia& t : view.trivia) map["trivia"].push_back(trivia_to_yaml(t));
    for (const StatementPlacement& p : view.placements) map["placements"].push_back(placement_to_yaml(p));
    return map;
}

std::string tree_writer(const CanonicalDocument& document) {
    YAML::Node root(YAML::NodeType::Map);
    root["schema_version"] = document.schema_version;
    root["korvane_document"] = "diagram";
    YAML::Node meta(YAML::NodeType::Map);
    if (!document.id.empty()) meta["id"] = document.id;
    if (!document.title.empty()) meta["title"] = document.title;
    if (!document.created.empty()) meta["created"] = document.created;
    if (!document.modified.empty()) meta["modified"] = document.modified;
    if (meta.size() > 0) root["meta"] = meta;
    for (const Element& e : document.elements()) root["elements"].push_back(element_to_yaml(e));
    for (const Relationship& r : document.relationships()) root["relationships"].push_back(relationship_to_yaml(r));
    // Only the first view is written, so a test document with two views could not read back equal.
    if (!document.views().empty()) root["view"] = tree_view(document.views().front());
    // Nodes are handles, so styling it->second changes root itself, and it has to happen before
    // the emitter reads the tree. The third argument is the key's length plus 2, for example 6 for
    // "meta" and 15 for "relationships".
    for (auto it = root.begin(); it != root.end(); ++it) {
        compact_flow_style(it->second, 2, static_cast<int>(it->first.Scalar().size()) + 2, false);
    }
    YAML::Emitter emitter;
    emitter << root;
    return emitter.c_str();
}

// Strings the emitter has to quote, escape or keep plain.
const std::vector<std::string> kAwkward = {
    "",           " lead",     "trail ",    "a: b",       "a:b",          "#hash",      "a #b",
    "- dash",     "'single'",  "\"double\"", "it's",      "yes",          "no",         "Yes",
    "NO",         "on",        "off",       "true",       "False",        "null",       "Null",
    "~",          "1",         "-1.5",      "1e3",        "0x1F",         ".inf",       "007",
    "multi\nline", "trailing\n", "cr\rhere", "tab\there", "\xC3\xBC" "ber caf\xC3\xA9", "\xE2\x86\x92 arrow",
    "bad \xFF\xFE", "cut \xE2\x82", "{brace}", "[bracket]", "&anchor", "*alias", "!tag",
    "%percent",   "@at",       "`tick",     "|",          ">",            "?",          "a, b",
    std::string(97, 'w'),      "ctrl \x01", "back\\slash",
};

CanonicalDocument awkward_document(ViewType type) {
    CanonicalDocument doc;
    doc.id = "awkward";
    doc.title = "Title: \"quoted\"\nsecond line";
    doc.created = "2024-01-01T00:00:00Z";
    View view;
    view.id = "main";
    view.type = type;
    view.name = "yes";
    view.description = " leading";
    // Every string becomes an element name and, from the second on, a relationship label. The
    // remainders spread it over ids, descriptions, tags, properties and technology, so each of
    // these optional fields is filled in some records and empty in others. The number keeps the
    // ids distinct.
    for (std::size_t i = 0; i < kAwkward.size(); ++i) {
        const std::string& s = kAwkward[i];
        const std::string n = std::to_string(i);
        Element e;
        e.id = "e" + n + (i % 3 == 0 ? s : std::string());
        e.kind = i % 2 ? ElementKind::Container : ElementKind::Database;
        e.name = s;
        if (i % 2) e.description = s + " / " + s;
        if (i % 4 == 1) e.tags = {s, "plain", s};
        if (i % 5 == 2) e.properties = {{s.empty() ? "k" : s, s}, {"z" + n, "1"}};
        if (i % 6 == 3) e.technology = s;
        if (i % 7 == 4) e.colour = "#" + n;
        view.element_ids.push_back(e.id);
        NodeLayout node;
        node.x = 1.5f * static_cast<float>(i);  // one decimal reads back exactly
        node.y = -3.0f;
        node.has_position = true;
        if (i % 2 == 0) {
            node.has_size = true;
            node.w = 40.0f;
            node.h = 20.0f;
        }
        node.locked = i % 3 == 0;
        // The values 0 to 3 leave no gap, as the ranks need in order to read back unchanged.
        node.z_order = static_cast<std::int32_t>(i % 4);
        node.origin = GeometryOrigin::Stored;
        view.layout.nodes[e.id] = node;
        if (i > 0) {
            Relationship r;
            r.id = "r" + n + s;
            // e joins the document only at the end of this pass, so back() is still the previous
            // element and the relationships form a chain. Adding e earlier would make it its own
            // source.
            r.source = doc.elements().back().id;
            r.target = e.id;
            r.label = s;
            if (i % 3 == 1) r.direction = "down";
            if (i % 4 == 2) r.properties = {{"note", s}};
            view.relationship_ids.push_back(r.id);
            EdgeLayout edge;
            edge.waypoints = {{0.5f, 1.0f}, {static_cast<float>(i), 2.0f}};
            edge.locked = i % 2 == 0;
            edge.origin = GeometryOrigin::Stored;
            view.layout.edges[r.id] = edge;
            doc.add_relationship(std::move(r));
        }
        doc.add_element(std::move(e));
    }
    // Layout keys a reader could take for something else.
    for (const char* id : {"yes", "n", "Null", "NaN", "on", "true", "a.b", "_x", "long-plain-id"}) {
        NodeLayout node;
        node.x = 2.0f;
        node.y = 3.0f;
        node.has_position = true;
        node.origin = GeometryOrigin::Stored;
        view.layout.nodes[id] = node;
    }
    view.properties = {{"yes", "no"}, {"multi", "a\nb"}, {"n", "12"}};
    view.regions.push_back({"reg: 1", ViewType::ClassDiagram});
    view.trivia.push_back({{TriviaTarget::element, "e1", ""}, TriviaSlot::after, TriviaKind::comment,
                           "%% note: \"x\"\n%% more", std::nullopt, ""});
    view.raw_directives.push_back({"d1", "skinparam x: yes", diagram::text::Dialect::plantuml});
    view.placements.push_back({{TriviaTarget::relation, "r1", ""}, {}, {ObjectKind::element, "e2"}});
    doc.add_view(std::move(view));
    return doc;
}

CanonicalDocument sequence_document() {
    CanonicalDocument doc;
    View view;
    view.id = "seq";
    view.type = ViewType::SequenceDiagram;
    ViewContent content;
    for (const std::string& s : {std::string("Alice"), std::string("no"), std::string("a: b\nc")}) {
        SequenceParticipant p;
        // The size is read before push_back, which gives p0, p1 and p2; the message below runs
        // between the first two.
        p.id = "p" + std::to_string(content.participants.size());
        p.name = s;
        content.participants.push_back(p);
    }
    SequenceMessage m;
    m.from = "p0";
    m.to = "p1";
    m.label = "\"hi\", yes";
    content.messages.push_back(m);
    // This has to come back as text and not as a YAML null, just as the participant called "no"
    // must not become a boolean.
    content.title = "null";
    view.content = content;
    view.layout.version = 2;
    doc.add_view(std::move(view));
    return doc;
}

// The documents built here differ only in layout version, so a difference in their output comes
// from the version.
CanonicalDocument small_document(int version) {
    CanonicalDocument doc;
    doc.schema_version = 3;
    View view;
    view.id = "only";
    view.element_ids = {"a"};
    view.layout.version = version;
    NodeLayout node;
    node.x = 1.0f;
    node.y = 2.0f;
    node.w = 3.0f;
    node.h = 4.0f;
    node.has_position = node.has_size = node.locked = node.lock_seeded = true;
    node.z_order = 1;  // ranks are written, so keep them dense
    node.origin = GeometryOrigin::Stored;
    view.layout.nodes["a"] = node;
    node.z_order = 0;
    view.layout.nodes["a-node-id-long-enough-that-its-flow-map-would-pass-the-width-limit-of-a-line"] = node;
    EdgeLayout edge;
    edge.waypoints = {{1.0f, 2.0f}, {-3.5f, 0.0f}};
    edge.locked = true;
    edge.origin = GeometryOrigin::Stored;
    view.layout.edges["e.1"] = edge;
    edge.locked = false;
    view.layout.edges["e_2"] = edge;
    // The braces fill the fields of Element in declaration order, so a field inserted in the
    // middle of that type would shift the values after it.
    doc.add_element({"a", ElementKind::Container, "A", "", {"t"}, {{"k", "v"}}, "", "", "Go"});
    doc.add_view(std::move(view));
    return doc;
}

// Records whose widths sweep across the one-line limit of flow style.
CanonicalDocument width_sweep_document() {
    CanonicalDocument doc;
    View view;
    view.id = "sweep";
    // The fields are cut to different lengths, so they cross the limit at different widths: at 30
    // the name has 30 characters, the label 20 and the first tag none; at 100 they have 100, 90
    // and 70. Starting below 30 would make width - 30 negative, which substr would take as a huge
    // count and so keep the whole text.
    for (int width = 30; width <= 100; ++width) {
        const std::string n = std::to_string(width);
        const std::string text(static_cast<std::size_t>(width), 'w');
        Element e{"e" + n, ElementKind::Container, text, "", {}, {}, "", "", ""};
        Element tagged{"t" + n, ElementKind::Component, "T", "", {text.substr(0, width - 30), "x"}, {}, "", "", ""};
        tagged.properties = {{"k", text.substr(0, width - 25)}};
        tagged.technology = text.substr(0, width - 20);
        doc.add_element(std::move(e));
        doc.add_element(std::move(tagged));
        doc.add_relationship({"r" + n, RelationshipKind::Dependency, "e" + n, "t" + n, text.substr(0, width - 10),
                              "", {{"p", text.substr(0, width - 15)}}});
        view.element_ids.push_back("e" + n);
        NodeLayout node;
        node.has_position = node.has_size = true;
        node.w = node.h = 1.0f;
        node.origin = GeometryOrigin::Stored;
        // The padding grows from 0 to 60 and then stays, so widths 90 to 100 write the same key
        // and the layout ends up with 61 nodes.
        view.layout.nodes["node" + std::string(static_cast<std::size_t>(std::min(width - 30, 60)), 'd')] = node;
    }
    view.properties = {{"k", std::string(84, 'v')}};
    doc.add_view(std::move(view));
    return doc;
}

struct WriterCase {
    const char* name;
    CanonicalDocument document;
    // False for the empty document, which is compared by its bytes alone.
    bool reads_back;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriterCase. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class StreamingWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(StreamingWriter, GivesTheTreeWritersBytesAndReadsBack) {
    const CanonicalDocument& doc = GetParam().document;
    const CanonicalWriteResult written = write_canonical_yaml(doc);
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_EQ(written.text, tree_writer(doc));
    if (!GetParam().reads_back) return;
    const CanonicalReadResult back = read_canonical_yaml(written.text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.document, doc);
    // Writing the document that was read must give the same text again, so repeated saves leave a
    // file unchanged.
    EXPECT_EQ(write_canonical_yaml(back.document).text, written.text);
}

// The lambda supplies the last part of each test name. GoogleTest needs these to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, StreamingWriter,
                         ::testing::Values(WriterCase{"awkward", awkward_document(ViewType::C4Container), true},
                                           WriterCase{"mixed", awkward_document(ViewType::Mixed), true},
                                           WriterCase{"sequence", sequence_document(), true},
                                           WriterCase{"versioned", small_document(2), true},
                                           WriterCase{"plain", small_document(1), true},
                                           WriterCase{"width_sweep", width_sweep_document(), true},
                                           WriterCase{"empty", CanonicalDocument{}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace model
