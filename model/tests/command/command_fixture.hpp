#pragma once

// A small document with two views, and the check that a command's apply and
// revert reach the same two texts every time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/canonical_document.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/canonical_command.hpp"

namespace model::command::testing {

inline NodeLayout stored_node(float x, float y) {
    NodeLayout node;
    node.x = x;
    node.y = y;
    node.w = 40;
    node.h = 20;
    node.has_position = true;
    node.has_size = true;
    node.origin = GeometryOrigin::Stored;
    return node;
}

inline EdgeLayout stored_edge(float x, float y) {
    EdgeLayout edge;
    edge.waypoints = {{x, y}, {x + 10, y}};
    edge.origin = GeometryOrigin::Stored;
    return edge;
}

// Elements a, b, c and a note n linked to r1; r1 a->b, r2 b->c. "main" lists
// all of them with layout, trivia and placements; "side" lists a, b and r1
// and keeps a layout entry for r2 without listing it.
inline CanonicalDocument small_document() {
    CanonicalDocument doc;
    doc.id = "doc";
    doc.title = "Small";
    doc.add_element({"a", ElementKind::Generic, "Alpha", "", {}, {}, "", "", ""});
    doc.add_element({"b", ElementKind::Generic, "Beta", "", {}, {}, "", "", ""});
    doc.add_element({"c", ElementKind::Generic, "Gamma", "", {}, {}, "", "", ""});
    Element note{"n", ElementKind::Note, "Note", "", {}, {}, "", "", ""};
    note.properties["note_link"] = "r1";
    doc.add_element(note);
    doc.add_relationship({"r1", RelationshipKind::Flow, "a", "b", "go", "", {}});
    doc.add_relationship({"r2", RelationshipKind::Flow, "b", "c", "", "", {}});

    View main;
    main.id = "main";
    main.name = "Main";
    main.element_ids = {"a", "b", "c", "n"};
    main.relationship_ids = {"r1", "r2"};
    main.layout.nodes["a"] = stored_node(0, 0);
    main.layout.nodes["b"] = stored_node(100, 0);
    main.layout.edges["r1"] = stored_edge(40, 10);
    main.layout.edges["r2"] = stored_edge(140, 10);
    main.properties["direction"] = "TB";
    main.trivia.push_back({{TriviaTarget::element, "b", ""}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""});
    main.trivia.push_back(
        {{TriviaTarget::element, "b", ""}, TriviaSlot::after, TriviaKind::comment, "%% beta", std::nullopt, ""});
    main.trivia.push_back(
        {{TriviaTarget::relation, "r2", ""}, TriviaSlot::before, TriviaKind::comment, "%% on r2", std::nullopt, ""});
    main.placements.push_back({{TriviaTarget::element, "a", ""}, {}, {ObjectKind::element, "b"}});
    main.placements.push_back({{TriviaTarget::relation, "r1", ""}, {}, {ObjectKind::relation, "r2"}});
    doc.add_view(main);

    View side;
    side.id = "side";
    side.name = "Side";
    side.element_ids = {"a", "b"};
    side.relationship_ids = {"r1"};
    side.layout.nodes["b"] = stored_node(5, 5);
    side.layout.edges["r2"] = stored_edge(1, 1);
    doc.add_view(side);
    return doc;
}

// The canonical text of every view in turn.
inline std::string yaml_of(const CanonicalDocument& document) {
    std::string text;
    if (document.views().empty()) {
        const CanonicalWriteResult written = write_canonical_yaml(document);
        EXPECT_TRUE(written.ok) << written.message;
        return written.text;
    }
    for (const View& view : document.views()) {
        CanonicalDocument one = document;
        one.replace_views(view, view.id);
        const CanonicalWriteResult written = write_canonical_yaml(one);
        EXPECT_TRUE(written.ok) << written.message;
        text += written.text + "\n---\n";
    }
    return text;
}

// apply, revert, apply: the texts before and after come back byte for byte,
// and the change is not empty. Returns the text after apply.
inline std::string expect_undoes_exactly(CanonicalDocument& document, ICanonicalCommand& command,
                                         bool changes = true) {
    const std::string before = yaml_of(document);
    const CanonicalDocument before_document = document;
    command.apply(document);
    const std::string after = yaml_of(document);
    if (changes) {
        EXPECT_NE(after, before) << command.label();
    }
    command.revert(document);
    EXPECT_EQ(yaml_of(document), before) << command.label();
    EXPECT_TRUE(document == before_document) << command.label();
    command.apply(document);
    EXPECT_EQ(yaml_of(document), after) << command.label();
    return after;
}

}  // namespace model::command::testing
