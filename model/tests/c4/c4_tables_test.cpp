/*
 * Checks the C4 name tables, text rules and edit rules by feeding them literal inputs and
 * comparing exact results. Enum names are tested in both directions, including codes past the last
 * enumerator. The deployed-container checks return an empty string for acceptance and a message
 * ending in the instance id for refusal, while the reference edits change an element in place and
 * refuse by throwing. The ReferenceFields fixture gives those edits a small document in which to
 * look up parents.
 */
#include <gtest/gtest.h>

#include <string>

#include "c4_test_support.hpp"
#include "model/c4/c4_patch_types.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/command/registry_types.hpp"
#include "model/fields/resolved_view.hpp"

namespace model {
namespace {

using c4test::error_of;
using c4test::make_element;
using structure::C4ElementKind;

TEST(C4Names, EveryValueRoundTrips) {
    for (int v = 0; v < structure::kC4ElementKindCount; ++v) {
        auto kind = static_cast<C4ElementKind>(v);
        EXPECT_EQ(parse_c4_element_kind(c4_element_kind_name(kind)), kind) << v;
    }
    // The literal bounds in this loop and the next two equal the codes expected to have no name at
    // the end of the test: 6, 4 and 5. A new enumerator needs both places changed, or the loop
    // would silently leave it out.
    for (int v = 0; v < 6; ++v) {
        auto kind = static_cast<structure::C4BoundaryKind>(v);
        EXPECT_EQ(parse_c4_boundary_kind(c4_boundary_kind_name(kind)), kind) << v;
    }
    for (int v = 0; v < 4; ++v) {
        auto d = static_cast<structure::C4RelationDirection>(v);
        EXPECT_EQ(parse_c4_relation_direction(c4_relation_direction_name(d)), d) << v;
    }
    for (int v = 0; v < 5; ++v) {
        auto d = static_cast<structure::C4LayoutDirection>(v);
        EXPECT_EQ(parse_c4_layout_direction(c4_layout_direction_name(d)), d) << v;
    }
    EXPECT_EQ(c4_element_kind_name(C4ElementKind::Actor), "Actor");
    // A code outside the enum gives an empty name, and the element parser refuses the empty name,
    // so a bad code cannot come back as a real kind.
    EXPECT_EQ(c4_element_kind_name(static_cast<C4ElementKind>(29)), "");
    EXPECT_EQ(c4_element_kind_name(static_cast<C4ElementKind>(255)), "");
    EXPECT_EQ(c4_boundary_kind_name(static_cast<structure::C4BoundaryKind>(6)), "");
    EXPECT_EQ(c4_relation_direction_name(static_cast<structure::C4RelationDirection>(4)), "");
    EXPECT_EQ(c4_layout_direction_name(static_cast<structure::C4LayoutDirection>(5)), "");
}

// Matching is on exact text: a lower-case letter, a trailing space, a plural and the empty string
// are refused. The _or_default variants replace the refusal with a value of their own family:
// System, Enterprise, Forward or None.
TEST(C4Names, ParsingIsExactWithFamilyDefaults) {
    for (const char* text : {"system", "System ", "Systems", ""}) {
        EXPECT_FALSE(parse_c4_element_kind(text)) << text;
        EXPECT_EQ(parse_c4_element_kind_or_default(text), C4ElementKind::System) << text;
    }
    EXPECT_FALSE(parse_c4_element_kind("DeploymentNode"));
    EXPECT_EQ(parse_c4_boundary_kind("DeploymentNodeExt"), structure::C4BoundaryKind::DeploymentNodeExt);
    EXPECT_EQ(parse_c4_boundary_kind("ContainerBoundary"), structure::C4BoundaryKind::ContainerBoundary);
    EXPECT_EQ(parse_c4_boundary_kind_or_default("enterprise"), structure::C4BoundaryKind::Enterprise);
    EXPECT_EQ(parse_c4_relation_kind("back_neighbor"), structure::C4RelationDirection::BackNeighbor);
    EXPECT_FALSE(parse_c4_relation_kind("Back"));
    EXPECT_FALSE(parse_c4_relation_direction("backs"));
    EXPECT_EQ(parse_c4_relation_direction_or_default(""), structure::C4RelationDirection::Forward);
    EXPECT_EQ(parse_c4_layout_direction("up"), structure::C4LayoutDirection::Up);
    EXPECT_FALSE(parse_c4_layout_direction("Up"));
    EXPECT_EQ(parse_c4_layout_direction_or_default("upward"), structure::C4LayoutDirection::None);
}

TEST(C4Names, KindListsPerLevel) {
    auto codes = [](std::uint8_t level) {
        std::vector<int> out;
        for (C4ElementKind k : c4_element_kinds_for_view_type(static_cast<structure::C4ViewKind>(level))) {
            out.push_back(static_cast<int>(k));
        }
        return out;
    };
    // Appends first to last, both inclusive, to the list it is given. range(20, 24, range(0, 13))
    // therefore holds 0 to 13 and then 20 to 24, 19 codes in all.
    auto range = [](int first, int last, std::vector<int> out = {}) {
        for (int v = first; v <= last; ++v) out.push_back(v);
        return out;
    };
    EXPECT_EQ(codes(0), range(0, 7));
    EXPECT_EQ(codes(1), range(0, 13));
    EXPECT_EQ(codes(2), range(0, 19));
    EXPECT_EQ(codes(3), range(0, 19));
    // Level 4 leaves out codes 14 to 19, which levels 2 and 3 have, and adds 20 to 24.
    EXPECT_EQ(codes(4), range(20, 24, range(0, 13)));
    EXPECT_EQ(codes(7), range(0, 7));

    // A caller may change the list it gets: after the clear, a new call still returns the eight
    // kinds with codes 0 to 7.
    auto list = c4_element_kinds_for_view_type(structure::C4ViewKind::C4Context);
    list.clear();
    EXPECT_EQ(c4_element_kinds_for_view_type(structure::C4ViewKind::C4Context).size(), 8u);
}

// The limit counts bytes, not characters: 2048 two-byte characters fill 4096 bytes exactly and
// pass, while 2049 take 4098 and fail. The text must also be well-formed UTF-8, whatever the other
// two arguments say.
TEST(TextValue, BoundsEncodingAndVisibility) {
    struct Case {
        std::string text;
        std::size_t limit;
        // When set, at least one character must not be white space, so " a " passes and " " fails.
        // When clear, even "" passes.
        bool visible;
        bool valid;
    };
    // The malformed rows break UTF-8 in different ways: C0 80 is an overlong form, ED A0 80
    // encodes a surrogate, F4 90 80 80 lies above U+10FFFF, 80 is a lone continuation byte, and C3
    // at the end lacks its second byte. The last row states its length of 3 because a string built
    // from the pointer alone would stop at the NUL and hold just "a".
    const Case cases[] = {
        {std::string(4096, 'a'), 4096, false, true},
        {std::string(4097, 'a'), 4096, false, false},
        {[] { std::string s; for (int i = 0; i < 2048; ++i) s += "\xC3\xA9"; return s; }(), 4096, true, true},
        {[] { std::string s; for (int i = 0; i < 2049; ++i) s += "\xC3\xA9"; return s; }(), 4096, true, false},
        {"", 10, false, true},
        {"", 10, true, false},
        {" ", 10, true, false},
        {"\t", 10, true, false},
        {"\xE3\x80\x80", 10, true, false},  // U+3000
        {"\xEF\xBB\xBF", 10, true, false},  // U+FEFF
        {" a ", 10, true, true},
        {"\xE2\x80\x8B", 10, true, true},  // U+200B is not white space
        {"   ", 10, false, true},
        {std::string("\xC0\x80"), 10, false, false},
        {std::string("\xED\xA0\x80"), 10, false, false},
        {std::string("\xF4\x90\x80\x80"), 10, false, false},
        {std::string("\x80"), 10, false, false},
        {std::string("a\xC3"), 10, false, false},
        {std::string("a\0b", 3), 10, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_text_value(c.text, c.limit, c.visible), c.valid)
            << c.text.size() << " bytes, visible " << c.visible;
    }
}

// A key has 1 to 128 characters, and a hyphen or underscore may come first. Space, dot, slash and
// a non-ASCII letter are refused.
TEST(TextValue, DraftKeys) {
    for (const char* key : {"a", "A-1", "_x", "-"}) EXPECT_TRUE(is_valid_draft_key(key)) << key;
    EXPECT_TRUE(is_valid_draft_key(std::string(128, 'k')));
    for (const char* key : {"", "a b", "a.b", "a/b", "\xC3\xA9"}) EXPECT_FALSE(is_valid_draft_key(key)) << key;
    EXPECT_FALSE(is_valid_draft_key(std::string(129, 'k')));
}

// Each instance has the base kind Container and points at "d", so the rows turn on the
// definition's base kind and the two C4 kind strings. A ContainerDbInstance accepts ContainerDb or
// ContainerDbExt but not plain Container, and a ContainerInstance cannot serve as a definition.
TEST(DeployedContainer, DefinitionCompatibility) {
    struct Case {
        const char* instance_kind;   // "c4_element_kind" of the instance
        ElementKind definition_type;
        const char* definition_kind;
        bool compatible;
    };
    // An empty C4 kind on both sides passes, but an unknown name such as "NoSuchKind" is refused
    // and not treated as empty.
    const Case cases[] = {
        {"ContainerDbInstance", ElementKind::Container, "ContainerDb", true},
        {"ContainerDbInstance", ElementKind::Container, "ContainerDbExt", true},
        {"ContainerDbInstance", ElementKind::Container, "Container", false},
        {"ContainerExt", ElementKind::Container, "Container", true},
        {"", ElementKind::Container, "", true},
        {"ContainerQueueInstance", ElementKind::Container, "ContainerQueue", true},
        {"ContainerInstance", ElementKind::Container, "ContainerInstance", false},
        {"ContainerInstance", ElementKind::System, "Container", false},
        {"Component", ElementKind::Container, "Container", false},
        {"ContainerInstance", ElementKind::Container, "Component", false},
        {"NoSuchKind", ElementKind::Container, "Container", false},
    };
    for (const Case& c : cases) {
        Element instance = make_element("i", ElementKind::Container, "I",
                                        {{"c4_element_kind", c.instance_kind}, {"c4_instance_of", "d"}});
        Element definition = make_element("d", c.definition_type, "D", {{"c4_element_kind", c.definition_kind}});
        std::string expected =
            c.compatible ? "" : "A deployed container requires a separate compatible Container definition: i";
        EXPECT_EQ(check_deployed_container(instance, &definition), expected)
            << c.instance_kind << " / " << c.definition_kind;
    }
}

TEST(DeployedContainer, InstanceSideRules) {
    Element self = make_element("i", ElementKind::Container, "I", {{"c4_instance_of", "i"}});
    EXPECT_EQ(check_deployed_container(self, &self),
              "A deployed container requires a separate compatible Container definition: i");
    // A null definition is reported as unavailable even for this self-reference, so the null test
    // comes before the comparison with the definition.
    EXPECT_EQ(check_deployed_container(self, nullptr), "The deployed container definition is unavailable: i");

    Element chained = make_element("d", ElementKind::Container, "D", {{"c4_instance_of", "x"}});
    EXPECT_EQ(check_deployed_container(self, &chained),
              "A deployed container requires a separate compatible Container definition: i");

    // An empty c4_instance_of means the element is no instance, so neither its System kind nor the
    // null definition matters.
    Element not_instance = make_element("n", ElementKind::System, "N", {{"c4_instance_of", ""}});
    EXPECT_EQ(check_deployed_container(not_instance, nullptr), "");

    Element system_instance = make_element("s", ElementKind::System, "S", {{"c4_instance_of", "d2"}});
    Element definition = make_element("d2", ElementKind::Container, "D2");
    EXPECT_EQ(check_deployed_container(system_instance, &definition),
              "A deployed container requires a separate compatible Container definition: s");
}

// The definition lives only in the shared document, so "ok" passes only when the scope leads
// there. The scope holds a pointer, so shared must outlive its use.
TEST(DeployedContainer, WholeDocumentReportsTheFirstFailure) {
    CanonicalDocument shared;
    shared.add_element(make_element("def", ElementKind::Container, "Def", {{"c4_element_kind", "ContainerDb"}}));
    ResolveScope scope;
    scope.registry = &shared;

    CanonicalDocument document;
    document.add_element(make_element("ok", ElementKind::Container, "Ok",
                                      {{"c4_element_kind", "ContainerDbInstance"}, {"c4_instance_of", "def"}}));
    document.add_element(make_element("skip", ElementKind::Container, "Skip", {{"c4_instance_of", ""}}));
    EXPECT_EQ(check_deployed_containers(document, scope), "");
    // bad1 has no C4 kind and does not match the ContainerDb definition; bad2 names an id found
    // nowhere. Both fail, and bad1 is reported because it comes first in the document.
    document.add_element(make_element("bad1", ElementKind::Container, "Bad1", {{"c4_instance_of", "def"}}));
    document.add_element(make_element("bad2", ElementKind::Container, "Bad2", {{"c4_instance_of", "gone"}}));
    EXPECT_EQ(check_deployed_containers(document, scope),
              "A deployed container requires a separate compatible Container definition: bad1");
    EXPECT_EQ(check_deployed_containers(document, ResolveScope{}),
              "The deployed container definition is unavailable: ok");
}

class ReferenceFields : public ::testing::Test {
protected:
    void SetUp() override {
        // b1 has an import_name that differs from its name and b2 has none, which shows both
        // sources of an alias: "outer" from the property, "Inner" from the name.
        document.add_element(make_element("b1", ElementKind::Boundary, "Outer", {{"import_name", "outer"}}));
        document.add_element(make_element("b2", ElementKind::Boundary, "Inner"));
        document.add_element(make_element("c1", ElementKind::Container, "Api"));
    }
    static command::RegistryReference id(std::string text) {
        return {command::RegistryReferenceKind::Id, std::move(text)};
    }
    // Keys resolve to "b2"; ids pass through.
    C4ReferenceResolver resolver = [](const command::RegistryReference& r) {
        return r.kind == command::RegistryReferenceKind::Key ? std::string("b2") : r.value;
    };
    CanonicalDocument document;
};

TEST_F(ReferenceFields, ParentAliasKeyFollowsTheElementKind) {
    C4ElementPatch patch;
    patch.parent_boundary.emplace(id("b1"));
    Element container = make_element("x", ElementKind::Container, "X");
    apply_c4_reference_fields(container, patch, document, resolver);
    EXPECT_EQ(find_property(container.properties, "boundary_alias"), "outer");
    EXPECT_FALSE(has_property(container.properties, "parent_alias"));

    patch.parent_boundary.emplace(command::RegistryReference{command::RegistryReferenceKind::Key, "inner-key"});
    Element boundary = make_element("y", ElementKind::Boundary, "Y", {{"boundary_alias", "keep"}});
    apply_c4_reference_fields(boundary, patch, document, resolver);
    EXPECT_EQ(find_property(boundary.properties, "parent_alias"), "Inner");

    // The field is an optional within an optional: emplace(std::nullopt) leaves the outer one
    // filled and the inner one empty, which removes the stored alias. Assigning std::nullopt would
    // empty the outer one instead.
    patch.parent_boundary.emplace(std::nullopt);
    apply_c4_reference_fields(boundary, patch, document, resolver);
    EXPECT_FALSE(has_property(boundary.properties, "parent_alias"));
    EXPECT_EQ(find_property(boundary.properties, "boundary_alias"), "keep");
}

TEST_F(ReferenceFields, InstanceOfIsWrittenWithoutLookup) {
    C4ElementPatch patch;
    // No element has the id "missing", yet it is stored as given; whether a definition exists is
    // tested by the deployed-container checks.
    patch.instance_of.emplace(id("missing"));
    Element element = make_element("x", ElementKind::Container, "X");
    apply_c4_reference_fields(element, patch, document, resolver);
    EXPECT_EQ(find_property(element.properties, "c4_instance_of"), "missing");
    patch.instance_of.emplace(std::nullopt);
    apply_c4_reference_fields(element, patch, document, resolver);
    EXPECT_FALSE(has_property(element.properties, "c4_instance_of"));
}

TEST_F(ReferenceFields, Refusals) {
    struct Case {
        command::RegistryReference parent;
        const char* message;
    };
    // The first two rows yield an id that is no Boundary: c1 is a Container and "nobody" does not
    // exist. The other three are refused for the reference itself: "my key" would resolve to b2,
    // and kind code 2 with "b1" would pass through the resolver to a real Boundary, yet both fail.
    const Case cases[] = {
        {id("c1"), "The C4 parent must be a Boundary element"},
        {id("nobody"), "The C4 parent must be a Boundary element"},
        {{command::RegistryReferenceKind::Key, "my key"}, "C4 placement requires an explicit existing ID or draft key"},
        {id("   "), "C4 placement requires an explicit existing ID or draft key"},
        {{static_cast<command::RegistryReferenceKind>(2), "b1"},
         "C4 placement requires an explicit existing ID or draft key"},
    };
    for (const Case& c : cases) {
        C4ElementPatch patch;
        patch.instance_of.emplace(id("def"));
        patch.parent_boundary.emplace(c.parent);
        Element element = make_element("x", ElementKind::Container, "X");
        EXPECT_EQ(error_of([&] { apply_c4_reference_fields(element, patch, document, resolver); }), c.message)
            << c.parent.value;
        // The instance-of step ran first and stays applied.
        EXPECT_EQ(find_property(element.properties, "c4_instance_of"), "def");
    }
}

// A class relation falls back to Link for unknown codes and names alike. A cardinality falls back
// to exactly_one for a code but gives no value for an unknown name.
TEST(RegistryVocabulary, NamesAndFallbacks) {
    EXPECT_EQ(class_relation_kind_name(ClassRelationKind::ArrowTriangle), "ArrowTriangle");
    EXPECT_EQ(class_relation_kind_name(static_cast<ClassRelationKind>(11)), "Link");
    EXPECT_EQ(parse_class_relation_kind("Composition"), ClassRelationKind::Composition);
    EXPECT_EQ(parse_class_relation_kind("composition"), ClassRelationKind::Link);
    EXPECT_EQ(parse_class_relation_kind(""), ClassRelationKind::Link);
    EXPECT_EQ(cardinality_name(Cardinality::Many), "many");
    EXPECT_EQ(cardinality_name(static_cast<Cardinality>(5)), "exactly_one");
    EXPECT_EQ(parse_cardinality("zero_or_more"), Cardinality::ZeroOrMore);
    EXPECT_FALSE(parse_cardinality("Many"));
    EXPECT_FALSE(parse_cardinality("exactly one"));
}

// index() is the alternative's position in the variant, so inserting or reordering alternatives
// shifts these numbers. A new one at the end changes only the size, now 11.
TEST(RegistryVocabulary, OperationAlternativesKeepTheirIndex) {
    command::RegistryOperation rename = command::ElementRename{"e", "n"};
    command::RegistryOperation structure = command::RelationshipStructureEdit{};
    command::RegistryOperation c4 = command::C4ElementEdit{};
    EXPECT_EQ(rename.index(), 1u);
    EXPECT_EQ(structure.index(), 5u);
    EXPECT_EQ(c4.index(), 6u);
    EXPECT_EQ(std::variant_size_v<command::RegistryOperation>, 11u);
}

}  // namespace
}  // namespace model
