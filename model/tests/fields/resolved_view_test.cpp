/*
 * Checks how the ids listed in a view are turned into elements and relationships taken from a
 * document, a shared registry and aliased dependency models. The fixture rebuilds those sources
 * for each test, and the scope refers to them by address, so a later change to them is seen by the
 * next lookup. Single lookups are tested first, then whole views, then the question whether a
 * resolved view shows one of the document's own elements. Results point into the sources, which
 * therefore have to outlive them.
 */
#include "model/fields/resolved_view.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

Element element(std::string id, std::string name = {}, PropertyMap properties = {}) {
    Element e;
    e.id = std::move(id);
    e.name = std::move(name);
    e.properties = std::move(properties);
    return e;
}

Relationship link(std::string id, std::string source, std::string target) {
    return Relationship{std::move(id), RelationshipKind::Flow, std::move(source), std::move(target), "", "", {}};
}

// A document, a shared registry and two dependency models:
//   local:     a, both, inst (instance of reg-def)
//   registry:  both, shared, reg-def, relationship r-shared
//   deps:      "lib" holds x and an element with slug "nice"; "other" holds x
class ResolveViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.add_element(element("a", "Local A"));
        doc.add_element(element("both", "Local Both"));
        doc.add_element(element("inst", "", {{"c4_instance_of", "reg-def"}}));
        registry.add_element(element("both", "Shared Both"));
        registry.add_element(element("shared", "Shared"));
        registry.add_element(element("reg-def"));
        registry.add_relationship(link("r-shared", "a", "shared"));
        ScopeDependency lib{"lib", {}};
        lib.document.add_element(element("x", "Lib X"));
        lib.document.add_element(element("internal-id", "Nice", {{"slug", "nice"}}));
        lib.document.add_element(element("a/b", "Nested"));
        lib.document.add_relationship(link("r-dep", "a", "x"));
        ScopeDependency other{"other", {}};
        other.document.add_element(element("x", "Other X"));
        dependencies = {std::move(lib), std::move(other)};
        // Only addresses are stored, so these must be the fixture members and not the locals `lib`
        // and `other`, which end with SetUp.
        scope = {&registry, &dependencies};
    }

    // Stores a view under the fixed id "v" and finds it again by id, because the local has been
    // moved from. The reference is to the document's own record, which lets a test compare
    // addresses with it.
    const View& add_view(std::vector<std::string> elements, std::vector<std::string> relationships = {}) {
        View view;
        view.id = "v";
        view.type = ViewType::C4Container;
        view.element_ids = std::move(elements);
        view.relationship_ids = std::move(relationships);
        view.properties.emplace("direction", "LR");
        doc.add_view(std::move(view));
        return *doc.find_view("v");
    }

    CanonicalDocument doc;
    CanonicalDocument registry;
    std::vector<ScopeDependency> dependencies;
    ResolveScope scope;
};

TEST_F(ResolveViewTest, ElementLookupOrder) {
    struct Case {
        const char* id;
        ElementOrigin origin;
        const char* name;
        const char* alias;
    };
    // "both" exists in the document and in the registry, and the document wins. "lib/a/b" is split
    // at its first slash into alias "lib" and id "a/b". "lib/nice" is found through the slug
    // property, as that element's id is "internal-id". A bare "x" stays unresolved although two
    // dependencies hold it, since they are reached only through an alias.
    const Case cases[] = {
        {"both", ElementOrigin::Local, "Local Both", ""},
        {"shared", ElementOrigin::Shared, "Shared", ""},
        {"lib/x", ElementOrigin::Dependency, "Lib X", "lib"},
        {"other/x", ElementOrigin::Dependency, "Other X", "other"},
        {"lib/nice", ElementOrigin::Dependency, "Nice", "lib"},
        {"lib/a/b", ElementOrigin::Dependency, "Nested", "lib"},
        {"nope/x", ElementOrigin::Unresolved, "", ""},
        {"x", ElementOrigin::Unresolved, "", ""},
        {"lib/missing", ElementOrigin::Unresolved, "", ""},
        {"/x", ElementOrigin::Unresolved, "", ""},
    };
    for (const Case& c : cases) {
        const ResolvedElement r = resolve_element(doc, c.id, scope);
        EXPECT_EQ(r.origin, c.origin) << c.id;
        // A null element is read as an empty name; the origin check tells such a miss from an
        // element that has no name.
        EXPECT_EQ(r.element ? r.element->name : "", c.name) << c.id;
        EXPECT_EQ(r.alias, c.alias) << c.id;
    }
    EXPECT_TRUE(is_resolvable_in_scope(scope, "both"));
    // The scope check leaves the document out, and only the document holds "a".
    EXPECT_FALSE(is_resolvable_in_scope(scope, "a"));
    EXPECT_EQ(resolve_element(doc, "shared", ResolveScope{}).origin, ElementOrigin::Unresolved);
}

TEST_F(ResolveViewTest, EmptyAliasMatchesAnUnnamedDependency) {
    ScopeDependency unnamed{"", {}};
    unnamed.document.add_element(element("x", "Unnamed X"));
    // The scope holds the address of this vector, so the new entry counts without rebuilding the
    // scope.
    dependencies.push_back(std::move(unnamed));
    const ResolvedElement r = resolve_in_scope(scope, "/x");
    ASSERT_NE(r.element, nullptr);
    EXPECT_EQ(r.element->name, "Unnamed X");
    EXPECT_EQ(r.origin, ElementOrigin::Dependency);
}

// A missing view is not an error: the requested id is kept and the type falls back to Generic. The
// `properties` and `layout` pointers are null, so code reading them directly must check first,
// while property() copes with the null map.
TEST_F(ResolveViewTest, MissingViewGivesAnEmptyResult) {
    const ResolvedView rv = resolve_view(doc, "none", scope);
    EXPECT_EQ(rv.view_id, "none");
    EXPECT_EQ(rv.view_type, ViewType::Generic);
    EXPECT_TRUE(rv.elements.empty());
    EXPECT_EQ(rv.properties, nullptr);
    EXPECT_EQ(rv.layout, nullptr);
    EXPECT_EQ(rv.property("direction"), "");
}

TEST_F(ResolveViewTest, ResolvesElementsAndKeepsRelationshipsBetweenListedEnds) {
    doc.add_relationship(link("r-local", "a", "lib/x"));
    doc.add_relationship(link("r-to-unresolved", "a", "ghost"));
    doc.add_relationship(link("r-unlisted-end", "a", "both"));
    // "r-to-unresolved" is dropped although its end "ghost" is listed, because that end resolves
    // to nothing. "r-unlisted-end" is dropped because "both" is not in the list. "a" is listed
    // twice and is expected twice in the result.
    const View& view = add_view({"a", "lib/x", "ghost", "shared", "a", "inst"},
                                {"r-local", "r-to-unresolved", "r-unlisted-end", "r-shared", "r-dep", "missing"});
    const ResolvedView rv = resolve_view(doc, "v", scope);
    EXPECT_EQ(rv.view_type, ViewType::C4Container);
    EXPECT_EQ(rv.properties, &view.properties);
    EXPECT_EQ(rv.property("direction"), "LR");

    std::vector<std::string> names;
    for (const Element* e : rv.elements) names.push_back(e->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Local A", "Lib X", "Shared", "Local A", ""}));
    EXPECT_EQ(rv.unresolved_element_ids, (std::vector<std::string>{"ghost"}));
    EXPECT_EQ(rv.element_aliases.size(), 1u);
    // Aliases are keyed by the element's own id "x", not by the listed "lib/x".
    EXPECT_EQ(rv.element_aliases.at("x"), "lib");

    std::vector<std::string> relationships;
    for (const Relationship* r : rv.relationships) relationships.push_back(r->id);
    // "r-local" ends at the listed id "lib/x"; the dependency's own "r-dep" is never searched.
    EXPECT_EQ(relationships, (std::vector<std::string>{"r-local", "r-shared"}));

    ASSERT_EQ(rv.instance_targets.size(), 1u);
    EXPECT_EQ(rv.instance_targets.at("inst"), registry.find_element("reg-def"));
}

TEST_F(ResolveViewTest, ShowsLocalElementCountsOnlyTheDocumentsOwnRecords) {
    add_view({"shared", "lib/x"});
    const std::vector<std::string> ids{"shared", "x"};
    EXPECT_FALSE(resolve_view(doc, "v", scope).shows_local_element(doc, ids));
    // The earlier result was a temporary, so the view is resolved again after this change. "both"
    // also exists in the registry, but the document's record is the one shown.
    doc.find_mutable_view("v")->element_ids.push_back("both");
    const ResolvedView rv = resolve_view(doc, "v", scope);
    EXPECT_TRUE(rv.shows_local_element(doc, std::vector<std::string>{"both"}));
    EXPECT_FALSE(rv.shows_local_element(doc, std::vector<std::string>{}));
}

TEST_F(ResolveViewTest, ShowsLocalElementThroughInstanceTargets) {
    doc.add_element(element("def"));
    doc.add_element(element("inst2", "", {{"c4_instance_of", "def"}}));
    add_view({"inst2"});
    // The view lists only "inst2"; "def" counts as shown because it is the target of that
    // instance.
    EXPECT_TRUE(resolve_view(doc, "v", scope).shows_local_element(doc, std::vector<std::string>{"def"}));
}

}  // namespace
}  // namespace model
