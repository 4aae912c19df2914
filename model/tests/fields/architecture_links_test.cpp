/*
 * Checks how architectural links are read from relationships, collected for one element and
 * validated across a document. A link is an ordinary relationship whose "architecture_link"
 * property names a link kind, and that kind must agree with the relationship's own kind. The tests
 * build relationships and elements with small helpers, then compare returned values or error
 * messages. Reading and collecting report bad data by throwing, while validation returns the
 * message as a string.
 */
#include "model/fields/architecture_links.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

namespace model {
namespace {

// A null link_kind leaves the property out, whereas "" stores an empty one; the tests need both
// forms. The kind argument is not checked against link_kind, so mismatched links can be built on
// purpose.
Relationship link(std::string id, std::string source, std::string target, RelationshipKind kind,
                  const char* link_kind, std::string label = {}) {
    Relationship r{std::move(id), kind, std::move(source), std::move(target), std::move(label), "", {}};
    if (link_kind) r.properties.emplace("architecture_link", link_kind);
    return r;
}

// Properties such as "is_group" or "activity_role" are passed in to make an element that may not
// be the end of a link.
Element element(std::string id, ElementKind kind = ElementKind::System, PropertyMap properties = {}) {
    Element e;
    e.id = std::move(id);
    e.kind = kind;
    e.properties = std::move(properties);
    return e;
}

// Turns a thrown std::runtime_error into its message so that it can be compared with EXPECT_EQ. An
// empty result means that nothing was thrown; an exception of another type passes through and
// fails the test.
std::string error_of(const auto& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(ArchitectureLinks, KindNamesAndRequiredRelationshipKinds) {
    // Reads and writes both require Access, so the relationship kind alone cannot tell which link
    // kind is meant; the property has to.
    const std::vector<std::tuple<ArchitectureLinkKind, const char*, RelationshipKind>> rows = {
        {ArchitectureLinkKind::Uses, "uses", RelationshipKind::Dependency},
        {ArchitectureLinkKind::Realizes, "realizes", RelationshipKind::Realization},
        {ArchitectureLinkKind::Reads, "reads", RelationshipKind::Access},
        {ArchitectureLinkKind::Writes, "writes", RelationshipKind::Access},
    };
    for (const auto& [kind, name, relationship_kind] : rows) {
        EXPECT_EQ(architecture_link_kind_name(kind), name);
        EXPECT_EQ(parse_architecture_link_kind(name), kind);
        EXPECT_EQ(architecture_link_relationship_kind(kind), relationship_kind);
    }
    // Values outside the four kinds, on either side of the range, must throw instead of yielding
    // some default name or relationship kind.
    const auto bad = static_cast<ArchitectureLinkKind>(4);
    EXPECT_EQ(error_of([&] { architecture_link_kind_name(bad); }), "Unknown architectural link kind");
    EXPECT_EQ(error_of([&] { architecture_link_relationship_kind(static_cast<ArchitectureLinkKind>(-1)); }),
              "Unknown architectural link kind");
    // Parsing is exact: letter case matters and surrounding spaces are not trimmed. The empty
    // string is an error here, although an empty property on a relationship means "no link".
    for (const char* text : {"", "Uses", " uses", "uses "}) {
        EXPECT_EQ(error_of([&] { parse_architecture_link_kind(text); }), "Unknown architectural link kind") << text;
    }
}

TEST(ArchitectureLinks, ReadingOneRelationship) {
    EXPECT_EQ(architecture_link_of(link("r", "a", "b", RelationshipKind::Dependency, "uses")),
              ArchitectureLinkKind::Uses);
    EXPECT_EQ(architecture_link_of(link("r", "a", "b", RelationshipKind::Access, "writes")),
              ArchitectureLinkKind::Writes);
    // An empty property is treated like an absent one, so the Flow kind, which fits no link kind,
    // raises no mismatch.
    EXPECT_EQ(architecture_link_of(link("r", "a", "b", RelationshipKind::Flow, "")), std::nullopt);
    EXPECT_EQ(architecture_link_of(link("r", "a", "b", RelationshipKind::Flow, nullptr)), std::nullopt);
    // "uses" is a known name but needs Dependency, so the mismatch message appears; "Reads" below
    // fails earlier, at the name itself, even though its Access kind would suit "reads".
    EXPECT_EQ(error_of([] { architecture_link_of(link("r", "a", "b", RelationshipKind::Association, "uses")); }),
              "Architectural link type disagrees with its kind");
    EXPECT_EQ(error_of([] { architecture_link_of(link("r", "a", "b", RelationshipKind::Access, "Reads")); }),
              "Unknown architectural link kind");
}

TEST(ArchitectureLinks, SemanticObjects) {
    EXPECT_TRUE(is_semantic_object(element("a")));
    // An empty activity role counts as none, so the element stays a semantic object; a filled one
    // such as "start" rules it out.
    EXPECT_TRUE(is_semantic_object(element("a", ElementKind::System, {{"activity_role", ""}})));
    EXPECT_FALSE(is_semantic_object(element("a", ElementKind::System, {{"activity_role", "start"}})));
    EXPECT_FALSE(is_semantic_object(element("a", ElementKind::Note)));
    EXPECT_FALSE(is_semantic_object(element("a", ElementKind::Boundary)));
    EXPECT_FALSE(is_semantic_object(element("a", ElementKind::System, {{"is_group", "true"}})));
}

// The last argument picks the direction: false gives links whose source is the element, true those
// whose target it is. No elements are added to the document, so collecting does not depend on the
// ends being present.
TEST(ArchitectureLinks, CollectsLeavingOrArrivingLinks) {
    CanonicalDocument doc;
    doc.add_relationship(link("out", "a", "b", RelationshipKind::Dependency, "uses", "calls"));
    doc.add_relationship(link("plain", "a", "b", RelationshipKind::Flow, nullptr));
    doc.add_relationship(link("in", "c", "a", RelationshipKind::Access, "reads"));
    // A link from an element to itself both leaves and arrives, so it must turn up in both
    // results.
    doc.add_relationship(link("self", "a", "a", RelationshipKind::Realization, "realizes"));
    const auto ids = [](const std::vector<ArchitectureLink>& links) {
        std::vector<std::string> out;
        for (const ArchitectureLink& l : links) out.push_back(l.relationship_id);
        return out;
    };
    const std::vector<ArchitectureLink> leaving = collect_architecture_links(doc, "a", false);
    EXPECT_EQ(ids(leaving), (std::vector<std::string>{"out", "self"}));
    // The collected link carries the ends, the parsed kind and the label, not just the
    // relationship id.
    EXPECT_EQ(leaving[0], (ArchitectureLink{"out", "a", "b", ArchitectureLinkKind::Uses, "calls"}));
    EXPECT_EQ(ids(collect_architecture_links(doc, "a", true)), (std::vector<std::string>{"in", "self"}));

    // One inconsistent link makes the whole collection throw; it is not skipped in favour of the
    // good links "out" and "self".
    doc.add_relationship(link("bad", "a", "z", RelationshipKind::Flow, "uses"));
    EXPECT_EQ(error_of([&] { collect_architecture_links(doc, "a", false); }),
              "Architectural link type disagrees with its kind");
}

// Each case gives a list of relationships and the message expected for it, where an empty string
// means that the document is valid.
TEST(ArchitectureLinks, ValidationReportsTheFirstProblem) {
    struct Case {
        const char* name;
        std::vector<Relationship> relationships;
        std::string expected;
    };
    const std::string endpoints = "An architectural link requires two distinct shared semantic objects";
    // Two links are duplicates when source, target and kind all match, whatever their ids. In the
    // first case reads a to b, writes a to b and reads b to a therefore coexist, and the plain
    // Flow is ignored. The two missing-target cases hold the same links in opposite order, so that
    // a valid neighbour on either side cannot hide the bad end.
    const std::vector<Case> cases = {
        {"valid pair of kinds and directions",
         {link("1", "a", "b", RelationshipKind::Access, "reads"), link("2", "a", "b", RelationshipKind::Access, "writes"),
          link("3", "b", "a", RelationshipKind::Access, "reads"), link("4", "a", "b", RelationshipKind::Flow, nullptr)},
         ""},
        {"duplicate", {link("1", "a", "b", RelationshipKind::Dependency, "uses"),
                       link("2", "a", "b", RelationshipKind::Dependency, "uses")},
         "Duplicate architectural link"},
        {"missing target after a valid link",
         {link("1", "a", "b", RelationshipKind::Dependency, "uses"),
          link("2", "a", "ghost", RelationshipKind::Dependency, "uses")},
         endpoints},
        {"missing target before a valid link",
         {link("2", "a", "ghost", RelationshipKind::Dependency, "uses"),
          link("1", "a", "b", RelationshipKind::Dependency, "uses")},
         endpoints},
        {"same element", {link("1", "a", "a", RelationshipKind::Dependency, "uses")}, endpoints},
        {"note end", {link("1", "a", "note", RelationshipKind::Dependency, "uses")}, endpoints},
        {"group end", {link("1", "group", "a", RelationshipKind::Dependency, "uses")}, endpoints},
        {"activity end", {link("1", "a", "step", RelationshipKind::Dependency, "uses")}, endpoints},
        {"boundary end", {link("1", "edge", "a", RelationshipKind::Dependency, "uses")}, endpoints},
        {"unknown kind", {link("1", "a", "b", RelationshipKind::Dependency, "calls")}, "Unknown architectural link kind"},
        {"kind mismatch", {link("1", "a", "b", RelationshipKind::Flow, "uses")},
         "Architectural link type disagrees with its kind"},
    };
    // The document is rebuilt for each case with the same six elements: "a" and "b" are valid
    // ends, the other four exist but are not semantic objects. "ghost" is deliberately never
    // added.
    for (const Case& c : cases) {
        CanonicalDocument doc;
        doc.add_element(element("a"));
        doc.add_element(element("b"));
        doc.add_element(element("note", ElementKind::Note));
        doc.add_element(element("edge", ElementKind::Boundary));
        doc.add_element(element("group", ElementKind::Generic, {{"is_group", "true"}}));
        doc.add_element(element("step", ElementKind::Generic, {{"activity_role", "action"}}));
        doc.set_relationships(c.relationships);
        EXPECT_EQ(validate_architecture_links(doc), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace model
