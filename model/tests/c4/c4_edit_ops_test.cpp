/*
 * Checks how a before and an after record of a C4 relationship or element become registry
 * operations. Field differences are gathered into one typed edit, a rename is a separate operation
 * ahead of it, and equal records give an empty list. The after record is also an output: success
 * brings it into the stored form, while a refusal throws and leaves it exactly as it was passed.
 * Messages are compared word for word, so changing their text breaks these tests.
 */
#include <gtest/gtest.h>

#include "c4_test_support.hpp"
#include "model/c4/c4_edit_ops.hpp"

namespace model {
namespace {

using c4test::error_of;
using c4test::make_element;
using c4test::make_relationship;
using structure::C4ElementKind;

// General refusals for changes that no typed edit can carry. Unknown kinds, bad tags, colours and
// parent aliases have more specific messages.
constexpr const char* kRelRefused = "The C4 UI edit contains unsupported relationship or endpoint changes";
constexpr const char* kElementRefused = "The C4 UI edit contains unsupported field or identity changes";

// The returned reference points into ops, so callers keep the list in a local variable. The size
// check does not stop the test; with an empty list at(0) throws, and std::get throws if the
// operation is of another type.
const command::RelationshipStructureEdit& structure_edit(const std::vector<command::RegistryOperation>& ops) {
    EXPECT_EQ(ops.size(), 1u);
    return std::get<command::RelationshipStructureEdit>(ops.at(0));
}

class C4RelationshipEdit : public ::testing::Test {
protected:
    // Arrow, technology and the two-way flag are filled in so that the tests can observe their
    // removal or change.
    const Relationship before = make_relationship(
        "r1", {{"c4_rel_kind", "back"}, {"c4_rel_arrow", "<-"}, {"element_is_bidirectional", "true"},
               {"c4_rel_tech", "HTTP"}, {"edge_color", "#111"}});
};

TEST_F(C4RelationshipEdit, NoChangeAndLabelOnly) {
    Relationship after = before;
    EXPECT_TRUE(c4_relationship_edit_ops(before, after).empty());
    after.label = "calls";
    auto ops = c4_relationship_edit_ops(before, after);
    const auto& edit = structure_edit(ops);
    EXPECT_EQ(edit.relationship_id, "r1");
    EXPECT_EQ(edit.label, std::optional<std::string>("calls"));
    // An unset member means the edit does not touch that part, so a new label alone must not carry
    // a C4 patch.
    EXPECT_FALSE(edit.c4_relation);
    EXPECT_FALSE(edit.class_relation);
}

TEST_F(C4RelationshipEdit, PropertyChangesBecomePatchMembers) {
    Relationship after = before;
    after.properties["edge_text_color"] = "#222";
    after.properties.erase("c4_rel_tech");
    after.properties.erase("element_is_bidirectional");
    after.properties["c4_rel_direction"] = "down";  // the stale arrow stays in the panel's record
    auto ops = c4_relationship_edit_ops(before, after);
    const auto& edit = structure_edit(ops);
    ASSERT_TRUE(edit.c4_relation);
    const C4RelationshipPatch& patch = *edit.c4_relation;
    // Removal has to be said explicitly, since an unset patch member means no change: the erased
    // technology becomes empty text and the erased flag becomes false.
    EXPECT_EQ(patch.technology, std::optional<std::string>(""));
    EXPECT_EQ(patch.bidirectional, std::optional<bool>(false));
    EXPECT_EQ(patch.direction, std::optional(structure::C4LayoutDirection::Down));
    // The kind is equal in both records and stays out of the patch. Within the style the same
    // holds for edge_color, as only the text colour was added.
    EXPECT_FALSE(patch.kind);
    ASSERT_TRUE(patch.style);
    EXPECT_FALSE(patch.style->edge_color);
    EXPECT_EQ(patch.style->edge_text_color, std::optional<std::string>("#222"));
    // The direction now says where the link points, so a successful call also erases the old "<-"
    // from the after record.
    EXPECT_FALSE(has_property(after.properties, "c4_rel_arrow"));
}

TEST_F(C4RelationshipEdit, RefusalsLeaveAfterUnchanged) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one alters
        // the copy it is given.
        void (*edit)(Relationship&);
        const char* message;
    };
    // Kind names must match in case, so "Back" is unknown. In "flag word" the direction up is
    // valid, but the flag text "yes" is not, and one bad part refuses the whole edit. An arrow
    // change needs a direction change with it, and adding an empty description is refused instead
    // of being passed over.
    const Case cases[] = {
        {"kind removed", [](Relationship& r) { r.properties.erase("c4_rel_kind"); }, "Unknown C4 relationship kind"},
        {"kind case", [](Relationship& r) { r.properties["c4_rel_kind"] = "Back"; }, "Unknown C4 relationship kind"},
        {"direction", [](Relationship& r) { r.properties["c4_rel_direction"] = "sideways"; },
         "Unknown C4 relationship direction"},
        {"flag word",
         [](Relationship& r) {
             r.properties["element_is_bidirectional"] = "yes";
             r.properties["c4_rel_direction"] = "up";
         },
         kRelRefused},
        {"arrow only", [](Relationship& r) { r.properties["c4_rel_arrow"] = "->"; }, kRelRefused},
        {"source", [](Relationship& r) { r.source = "z"; }, kRelRefused},
        {"type", [](Relationship& r) { r.kind = RelationshipKind::Dependency; }, kRelRefused},
        {"direction text", [](Relationship& r) { r.direction = "LR"; }, kRelRefused},
        {"other property", [](Relationship& r) { r.properties["note"] = "x"; }, kRelRefused},
        {"empty entry", [](Relationship& r) { r.properties["c4_rel_description"] = ""; }, kRelRefused},
        {"tags not json", [](Relationship& r) { r.properties["tags"] = "a+b"; }, "Unsupported C4 tag metadata"},
        {"bad colour", [](Relationship& r) { r.properties["edge_color"] = "red"; },
         "C4 colors require #RGB, #RRGGBB or #RRGGBBAA; empty resets the override"},
    };
    for (const Case& c : cases) {
        Relationship after = before;
        c.edit(after);
        // Copied after the edit and before the call, to prove that a refusal does not leave the
        // record half converted.
        const Relationship edited = after;
        EXPECT_EQ(error_of([&] { c4_relationship_edit_ops(before, after); }), c.message) << c.name;
        EXPECT_EQ(after, edited) << c.name;
    }
}

class C4ElementEdit : public ::testing::Test {
protected:
    // The shared registry supplies the possible parents. Zone is found by its import name "zone",
    // the two boundaries named Twin make an alias ambiguous, and Clerk is a match of the wrong
    // kind.
    void SetUp() override {
        shared.add_element(make_element("b1", ElementKind::Boundary, "Zone", {{"import_name", "zone"}}));
        shared.add_element(make_element("p1", ElementKind::Person, "Clerk"));
        shared.add_element(make_element("b2", ElementKind::Boundary, "Twin"));
        shared.add_element(make_element("b3", ElementKind::Boundary, "Twin"));
    }
    CanonicalDocument shared;
    const Element system = make_element("s1", ElementKind::System, "Billing",
                                        {{"c4_element_kind", "System"}, {"c4_border_thickness", "2"}});
    const Element boundary = make_element("bx", ElementKind::Boundary, "Edge", {{"boundary_tech", "k8s"}});
};

TEST_F(C4ElementEdit, RenameAndKindChangeInOrder) {
    Element after = system;
    EXPECT_TRUE(c4_element_edit_ops(shared, system, after).empty());

    after.name = "Invoicing";
    // Only the property is changed here. The call brings after.kind into line with it, as the last
    // check shows.
    after.properties["c4_element_kind"] = "Person";
    auto ops = c4_element_edit_ops(shared, system, after);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(std::get<command::ElementRename>(ops[0]), (command::ElementRename{"s1", "Invoicing"}));
    const auto& edit = std::get<command::C4ElementEdit>(ops[1]);
    EXPECT_EQ(edit.element_id, "s1");
    EXPECT_EQ(edit.changes.kind, std::optional(C4ElementKind::Person));
    EXPECT_EQ(after.kind, ElementKind::Person);
}

TEST_F(C4ElementEdit, BorderWidthTakesTheStoredForm) {
    Element after = system;
    // The value is the same but the text is not, which is enough for an edit. On success the after
    // record gets the stored spelling "2".
    after.properties["c4_border_thickness"] = "2.0";
    auto ops = c4_element_edit_ops(shared, system, after);
    ASSERT_EQ(ops.size(), 1u);
    const auto& changes = std::get<command::C4ElementEdit>(ops[0]).changes;
    // The thickness is an optional inside an optional: the outer one says that it changed, the
    // inner one holds the new value.
    ASSERT_TRUE(changes.style && changes.style->border_thickness && *changes.style->border_thickness);
    EXPECT_EQ(**changes.style->border_thickness, 2.0);
    EXPECT_EQ(find_property(after.properties, "c4_border_thickness"), "2");
}

TEST_F(C4ElementEdit, TechnologySources) {
    // A boundary keeps its technology in the boundary_tech property, and a container in the
    // technology field. Both arrive in the same member of the edit.
    Element after = boundary;
    after.properties["boundary_tech"] = "nomad";
    auto ops = c4_element_edit_ops(shared, boundary, after);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(std::get<command::C4ElementEdit>(ops[0]).changes.technology, std::optional<std::string>("nomad"));

    Element container = make_element("c", ElementKind::Container, "C");
    Element changed = container;
    changed.technology = "Rust";
    ops = c4_element_edit_ops(shared, container, changed);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(std::get<command::C4ElementEdit>(ops[0]).changes.technology, std::optional<std::string>("Rust"));
}

TEST_F(C4ElementEdit, ParentAliasResolvesToOneBoundary) {
    Element container = make_element("c", ElementKind::Container, "C", {{"boundary_alias", "old"}});
    Element after = container;
    // The alias is matched against the registry, and the edit then refers to the boundary by its
    // id b1, not by the alias.
    after.properties["boundary_alias"] = "zone";
    auto ops = c4_element_edit_ops(shared, container, after);
    ASSERT_EQ(ops.size(), 1u);
    const auto& parent = std::get<command::C4ElementEdit>(ops[0]).changes.parent_boundary;
    ASSERT_TRUE(parent && *parent);
    EXPECT_EQ(**parent, (command::RegistryReference{command::RegistryReferenceKind::Id, "b1"}));

    after = container;
    after.properties.erase("boundary_alias");
    ops = c4_element_edit_ops(shared, container, after);
    const auto& cleared = std::get<command::C4ElementEdit>(ops.at(0)).changes.parent_boundary;
    // Set on the outside and empty inside means that the parent is to be cleared, as opposed to an
    // unset outer value, which leaves it alone.
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(*cleared);
}

TEST_F(C4ElementEdit, InstanceOfIsTakenWithoutLookup) {
    Element container = make_element("c", ElementKind::Container, "C");
    Element after = container;
    // No element in the registry is called nowhere, yet the name is passed on, unlike an unknown
    // parent alias, which is refused.
    after.properties["c4_instance_of"] = "nowhere";
    auto ops = c4_element_edit_ops(shared, container, after);
    const auto& instance = std::get<command::C4ElementEdit>(ops.at(0)).changes.instance_of;
    ASSERT_TRUE(instance && *instance);
    EXPECT_EQ((*instance)->value, "nowhere");
}

TEST_F(C4ElementEdit, RefusalsLeaveAfterUnchanged) {
    struct Case {
        const char* name;
        bool on_boundary;
        void (*edit)(Element&);
        const char* message;
    };
    // In "third type" the property says Person and the type says Container, so neither follows the
    // other. An alias that matches only a person counts as ambiguous, while one without any match
    // is unavailable. The width "nan" is refused although common number parsers accept it.
    const Case cases[] = {
        {"kind removed", false, [](Element& e) { e.properties.erase("c4_element_kind"); }, "Unknown C4 element kind"},
        {"third type", false,
         [](Element& e) {
             e.properties["c4_element_kind"] = "Person";
             e.kind = ElementKind::Container;
         },
         "C4 kind and canonical type must agree"},
        {"use case", false, [](Element& e) { e.properties["c4_element_kind"] = "UseCase"; },
         "Use a supported C4 element kind for a non-boundary element"},
        {"boundary kind case", true, [](Element& e) { e.properties["boundary_kind"] = "enterprise"; },
         "Unknown C4 boundary kind"},
        {"alias of a person", false, [](Element& e) { e.properties["boundary_alias"] = "Clerk"; },
         "The C4 parent alias is ambiguous"},
        {"two boundaries", false, [](Element& e) { e.properties["boundary_alias"] = "Twin"; },
         "The C4 parent alias is ambiguous"},
        {"nobody", false, [](Element& e) { e.properties["boundary_alias"] = "ghost"; },
         "The C4 parent boundary is unavailable"},
        {"boundary alias on boundary", true, [](Element& e) { e.properties["boundary_alias"] = "zone"; },
         kElementRefused},
        {"id", false, [](Element& e) { e.id = "s9"; }, kElementRefused},
        {"type only", false, [](Element& e) { e.kind = ElementKind::Container; }, kElementRefused},
        {"icon", false, [](Element& e) { e.icon = "db"; }, kElementRefused},
        {"colour", false, [](Element& e) { e.colour = "#fff"; }, kElementRefused},
        {"element tags", false, [](Element& e) { e.tags.push_back("x"); }, kElementRefused},
        {"other property", false, [](Element& e) { e.properties["note_after"] = "x"; }, kElementRefused},
        // The panel's width text is only rewritten when the edit succeeds.
        {"width and icon", false,
         [](Element& e) {
             e.properties["c4_border_thickness"] = "2.50";
             e.icon = "x";
         },
         kElementRefused},
        {"kind and icon", false,
         [](Element& e) {
             // On its own this change would succeed and also set after.kind to Person. The icon
             // refuses the edit, so the type must still be System afterwards.
             e.properties["c4_element_kind"] = "Person";
             e.icon = "x";
         },
         kElementRefused},
        {"tags not json", false, [](Element& e) { e.properties["tags"] = "{"; }, "Unsupported C4 tag metadata"},
        {"width text", false, [](Element& e) { e.properties["c4_border_thickness"] = "nan"; },
         "C4 border width requires a number"},
    };
    for (const Case& c : cases) {
        const Element& before = c.on_boundary ? boundary : system;
        Element after = before;
        c.edit(after);
        // The comparison is with the edited record, not with the starting one: a refusal keeps the
        // user's input and undoes nothing.
        const Element edited = after;
        EXPECT_EQ(error_of([&] { c4_element_edit_ops(shared, before, after); }), c.message) << c.name;
        EXPECT_EQ(after, edited) << c.name;
    }
}

}  // namespace
}  // namespace model
