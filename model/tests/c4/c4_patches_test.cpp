/*
 * Exercises the two functions that apply a partial change to a C4 relationship or element. A test
 * builds a base object, fills optional patch fields, and compares either the returned copy or the
 * exact error text. A field left unset means no change, while a set but empty value still counts
 * as a change. Both functions take the base as const and hand back a new object, so a refused
 * patch leaves the caller's object as it was. Several tables combine settings to pin which
 * complaint is raised first.
 */
#include <gtest/gtest.h>

#include "c4_test_support.hpp"
#include "model/c4/c4_patches.hpp"

namespace model {
namespace {

using c4test::error_of;
using c4test::make_element;
using c4test::make_relationship;
using structure::C4ElementKind;

constexpr const char* kBounded = "C4 metadata requires bounded UTF-8 text";
constexpr const char* kUnsupportedKind = "Use a supported C4 element kind for a non-boundary element";

// The stored arrow survives a patch that touches just the technology, but setting the
// bidirectional flag removes it, even when the flag is set to false. The label is separate from
// the C4 description: patching the description to "calls" fills c4_rel_description and leaves the
// label alone.
TEST(C4RelationshipPatch, ArrowIsDroppedOnlyForKindDirectionOrFlag) {
    const Relationship base = make_relationship(
        "r", {{"c4_rel_tech", "HTTP"}, {"c4_rel_arrow", "->"}, {"element_is_bidirectional", "true"}});
    C4RelationshipPatch tech;
    // An empty string is a set value, so it removes c4_rel_tech instead of storing empty text.
    tech.technology = "";
    Relationship out = apply_c4_relationship_patch(base, tech);
    EXPECT_FALSE(has_property(out.properties, "c4_rel_tech"));
    EXPECT_EQ(find_property(out.properties, "c4_rel_arrow"), "->");

    C4RelationshipPatch flag;
    flag.bidirectional = false;
    out = apply_c4_relationship_patch(base, flag);
    EXPECT_FALSE(has_property(out.properties, "element_is_bidirectional"));
    EXPECT_FALSE(has_property(out.properties, "c4_rel_arrow"));

    C4RelationshipPatch all;
    all.kind = structure::C4RelationDirection::BackNeighbor;
    all.direction = structure::C4LayoutDirection::Left;
    all.description = "calls";
    all.tags = std::vector<std::string>{};
    out = apply_c4_relationship_patch(base, all);
    EXPECT_EQ(find_property(out.properties, "c4_rel_kind"), "back_neighbor");
    EXPECT_EQ(find_property(out.properties, "c4_rel_direction"), "left");
    EXPECT_EQ(find_property(out.properties, "c4_rel_description"), "calls");
    EXPECT_EQ(out.label, base.label);
    EXPECT_EQ(out.source, base.source);
}

TEST(C4RelationshipPatch, Refusals) {
    const Relationship base = make_relationship("r", {{"tags", R"(["x"])"}});
    struct Case {
        C4RelationshipPatch patch;
        const char* message;
    };
    // Builds a patch inside a table row, so that a row names just the fields it sets.
    auto with = [](auto set) {
        C4RelationshipPatch p;
        set(p);
        return p;
    };
    // The text rows cover length and encoding: 4097 bytes is one over the technology limit, C0 80
    // is an overlong form of NUL, and ED A0 80 encodes a surrogate, which UTF-8 forbids. The
    // embedded NUL needs the explicit length 2, because a plain literal conversion would stop
    // after "a". In the row with kind 4, valid tags and technology go along with the bad kind, and
    // the kind is still what gets reported.
    const Case cases[] = {
        {{}, "A C4 relationship patch requires changes"},
        {with([](auto& p) { p.technology = std::string(4097, 't'); }), kBounded},
        {with([](auto& p) { p.description = std::string("\xC0\x80"); }), kBounded},
        {with([](auto& p) { p.technology = std::string("a\0", 2); }), kBounded},
        {with([](auto& p) { p.description = std::string("\xED\xA0\x80"); }), kBounded},
        {with([](auto& p) {
             p.tags = std::vector<std::string>{"y"};
             p.technology = "T";
             p.kind = static_cast<structure::C4RelationDirection>(4);
         }),
         "Unsupported C4 relationship kind"},
        {with([](auto& p) { p.direction = static_cast<structure::C4LayoutDirection>(5); }),
         "Unsupported C4 relationship direction"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { apply_c4_relationship_patch(base, c.patch); }), c.message);
    }
    EXPECT_EQ(find_property(base.properties, "tags"), R"(["x"])");

    // Both limits are inclusive and differ by field: 4096 for technology, 65536 for description.
    C4RelationshipPatch bounds;
    bounds.technology = std::string(4096, 't');
    bounds.description = std::string(65536, 'd');
    EXPECT_NO_THROW(apply_c4_relationship_patch(base, bounds));
}

TEST(C4ElementPatch, ValidationOrderInBothModes) {
    const Element person = make_element("p", ElementKind::Person, "P");
    auto with = [](auto set) {
        C4ElementPatch p;
        set(p);
        return p;
    };
    struct Case {
        C4ElementPatch patch;
        // Passed as the third argument. When true, the patch must name a kind, must not carry a
        // description, and its kind must match the element's existing type. When false, a kind may
        // change that type.
        bool definition;
        const char* message;
    };
    // An empty tag list is still a set field, so that row gets past "requires changes" and fails
    // on the absent kind. Actor is a real enumerator yet is refused with the same message as the
    // out-of-range value 40.
    const Case cases[] = {
        {with([](auto& p) {
             p.kind = C4ElementKind::Person;
             p.boundary_kind = structure::C4BoundaryKind::System;
         }),
         true, "Choose a C4 element kind or a boundary kind"},
        {{}, true, "A C4 element patch requires changes"},
        {{}, false, "A C4 element patch requires changes"},
        {with([](auto& p) { p.tags = std::vector<std::string>{}; }), true, "A C4 definition requires an explicit kind"},
        {with([](auto& p) {
             p.kind = C4ElementKind::Person;
             p.description = "d";
         }),
         true, "Use the creation operation description outside c4Definition"},
        {with([](auto& p) { p.technology = std::string(4097, 't'); }), false, kBounded},
        {with([](auto& p) { p.description = std::string(65537, 'd'); }), false, kBounded},
        {with([](auto& p) { p.kind = C4ElementKind::Actor; }), false, kUnsupportedKind},
        {with([](auto& p) { p.kind = static_cast<C4ElementKind>(40); }), false, kUnsupportedKind},
        {with([](auto& p) { p.kind = C4ElementKind::Container; }), true,
         "C4 kind and canonical element type must agree"},
        {with([](auto& p) { p.boundary_kind = structure::C4BoundaryKind::System; }), false,
         "Use a supported C4 boundary kind for a Boundary element"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { apply_c4_element_patch(person, c.patch, c.definition); }), c.message);
    }
}

TEST(C4ElementPatch, KindAndBoundaryKindTargets) {
    C4ElementPatch kind;
    kind.kind = C4ElementKind::Container;
    Element out = apply_c4_element_patch(make_element("p", ElementKind::Person, "P"), kind, false);
    EXPECT_EQ(out.kind, ElementKind::Container);
    EXPECT_EQ(find_property(out.properties, "c4_element_kind"), "Container");

    // SystemDb has no element kind of its own and lands on Database, so the element kind alone
    // cannot tell which C4 kind was asked for.
    kind.kind = C4ElementKind::SystemDb;
    out = apply_c4_element_patch(make_element("g", ElementKind::Generic, "G"), kind, false);
    EXPECT_EQ(out.kind, ElementKind::Database);

    const Element boundary = make_element("b", ElementKind::Boundary, "B");
    EXPECT_EQ(error_of([&] { apply_c4_element_patch(boundary, kind, false); }), kUnsupportedKind);

    C4ElementPatch bkind;
    bkind.boundary_kind = structure::C4BoundaryKind::DeploymentNode;
    // On a Boundary the technology goes to the boundary_tech property, and the technology field
    // stays empty. Ordinary elements do the opposite, as the next test shows.
    bkind.technology = "k8s";
    out = apply_c4_element_patch(boundary, bkind, true);  // a boundary kind is an explicit kind
    EXPECT_EQ(find_property(out.properties, "boundary_kind"), "DeploymentNode");
    EXPECT_EQ(find_property(out.properties, "boundary_tech"), "k8s");
    EXPECT_EQ(out.technology, "");
    bkind.boundary_kind = static_cast<structure::C4BoundaryKind>(6);
    EXPECT_EQ(error_of([&] { apply_c4_element_patch(boundary, bkind, false); }),
              "Use a supported C4 boundary kind for a Boundary element");
}

TEST(C4ElementPatch, TextsAndReferencesOnOrdinaryElements) {
    const Element container = make_element("c", ElementKind::Container, "C", {{"boundary_tech", "keep"}});
    C4ElementPatch patch;
    patch.technology = "Go";
    patch.description = "Serves the API";
    Element out = apply_c4_element_patch(container, patch, false);
    EXPECT_EQ(out.technology, "Go");
    EXPECT_EQ(out.description, "Serves the API");
    EXPECT_EQ(find_property(out.properties, "boundary_tech"), "keep");

    C4ElementPatch only_parent;
    // The field is an optional inside an optional: set outside and empty inside means "remove the
    // parent". Plain assignment of nullopt would clear the outer level and leave an empty patch,
    // which is refused. This container has no parent, so the result equals the input.
    only_parent.parent_boundary.emplace(std::nullopt);
    EXPECT_EQ(apply_c4_element_patch(container, only_parent, false), container);
}

TEST(C4ElementPatch, FailureAfterEarlierStepsLeavesInputUnchanged) {
    const Element person = make_element("p", ElementKind::Person, "P", {{"fill", "#000"}});
    C4ElementPatch patch;
    patch.tags = std::vector<std::string>{"t"};
    // The nested style must exist before its fill is assigned, since using -> on an empty optional
    // is undefined.
    patch.style = C4ElementStylePatch{};
    patch.style->fill = "#fff";
    patch.kind = C4ElementKind::UseCase;
    EXPECT_EQ(error_of([&] { apply_c4_element_patch(person, patch, false); }), kUnsupportedKind);
    EXPECT_EQ(find_property(person.properties, "fill"), "#000");
    EXPECT_FALSE(has_property(person.properties, "tags"));
}

}  // namespace
}  // namespace model
