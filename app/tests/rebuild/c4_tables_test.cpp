/*
 * Tests the small steps that turn a view and its model into the lookup tables of a C4 state:
 * diagram kind and label format, parents and children, edges by relationship, subgraph ids and
 * element keys. States and views are put together by hand, with no text loaded and no layout run,
 * so odd input such as circling parents or indexes out of range can be given directly. The table
 * steps write into the state they are passed and replace what it held, so several tests plant old
 * entries first and check that they are gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pipeline/status_line.hpp"
#include "app/rebuild/c4_rebuild.hpp"

namespace app::detail {
namespace {

using diagram::DiagramType;
using model::ViewType;

// The C4 kind follows the view type; the notation of the view (its
// "puml_subtype") decides whether labels are read as markup.
TEST(C4ViewKind, KindAndLabelFormatByViewType) {
    struct Case {
        ViewType type;
        const char* subtype;
        C4Kind kind;
        diagram::LabelTextFormat format;
    };
    const Case cases[] = {
        {ViewType::C4Context, "", C4Kind::context, diagram::LabelTextFormat::Plain},
        {ViewType::C4Container, "", C4Kind::container, diagram::LabelTextFormat::Plain},
        {ViewType::C4Component, "", C4Kind::component, diagram::LabelTextFormat::Plain},
        {ViewType::C4Dynamic, "", C4Kind::dynamic, diagram::LabelTextFormat::Plain},
        {ViewType::C4Deployment, "", C4Kind::deployment, diagram::LabelTextFormat::Plain},
        {ViewType::C4Deployment, "plantuml", C4Kind::deployment, diagram::LabelTextFormat::Creole},
        {ViewType::C4Context, "plantuml", C4Kind::context, diagram::LabelTextFormat::Creole},
        {ViewType::ClassDiagram, "", C4Kind::context, diagram::LabelTextFormat::Plain},
        {ViewType::Generic, "", C4Kind::context, diagram::LabelTextFormat::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        model::PropertyMap properties;
        // Set only for rows that name a subtype, so the other rows test a view that lacks the
        // property altogether.
        if (*c.subtype != '\0') properties["puml_subtype"] = c.subtype;
        model::ResolvedView view;
        view.view_type = c.type;
        // The view only points at the properties, so they are declared before it and outlive it.
        view.properties = &properties;
        EXPECT_EQ(c4_kind_of_view(view), c.kind);
        EXPECT_EQ(c4_label_format(diagram_kind_of_block(view)), c.format);
    }
    EXPECT_EQ(c4_layout_kind(C4Kind::context), DiagramType::C4Context);
    EXPECT_EQ(c4_layout_kind(C4Kind::deployment), DiagramType::C4Deployment);
    // 9 is none of the kinds in the table above; an unknown kind is laid out as a context diagram.
    EXPECT_EQ(c4_layout_kind(static_cast<C4Kind>(9)), DiagramType::C4Context);
}

// The label repeats the alias, as these tests look only at aliases and parents.
diagram::c4::C4Element element(std::string alias, std::string parent) {
    diagram::c4::C4Element e;
    e.alias = std::move(alias);
    e.label = e.alias;
    e.parent = std::move(parent);
    return e;
}

diagram::c4::C4Boundary boundary(std::string alias, std::string parent) {
    diagram::c4::C4Boundary b;
    b.alias = std::move(alias);
    b.label = b.alias;
    b.parent = std::move(parent);
    return b;
}

using Aliases = std::vector<std::string>;

// Children are listed in model order under their parent, the top level
// under the empty alias; tables built before are replaced, not added to.
TEST(C4ParentTables, ChildrenInModelOrder) {
    C4State state;
    // A new state has no model, so one has to be created before its lists can be filled.
    state.model.emplace();
    state.model->boundaries = {boundary("bank", ""), boundary("core", "bank"), boundary("edge", ""),
                               boundary("vault", "core")};
    // The members of "core" are split up by "web", which belongs to "bank". The expected list is
    // still "api" then "db", in the order of the model.
    state.model->elements = {element("user", ""), element("api", "core"), element("web", "bank"),
                             element("db", "core"), element("partner", "")};
    // Left over from an earlier build, as it were: "stale" is no boundary of this model and "x" no
    // element, so both must disappear.
    state.flowchart.layout.c4_boundary_elements["stale"] = {"x"};
    state.flowchart.layout.c4_element_parent["x"] = "stale";
    fill_c4_parent_tables(state);

    EXPECT_EQ(state.flowchart.layout.c4_boundary_children.at(""), (Aliases{"bank", "edge"}));
    EXPECT_EQ(state.flowchart.layout.c4_boundary_children.at("bank"), (Aliases{"core"}));
    EXPECT_EQ(state.flowchart.layout.c4_boundary_children.at("core"), (Aliases{"vault"}));
    // A boundary without inner boundaries gets no entry at all, not an empty list. Readers have to
    // look it up with find or count, since at() would throw.
    EXPECT_EQ(state.flowchart.layout.c4_boundary_children.count("vault"), 0u);
    EXPECT_EQ(state.flowchart.layout.c4_boundary_elements.at(""), (Aliases{"user", "partner"}));
    EXPECT_EQ(state.flowchart.layout.c4_boundary_elements.at("core"), (Aliases{"api", "db"}));
    EXPECT_EQ(state.flowchart.layout.c4_boundary_elements.at("bank"), (Aliases{"web"}));
    EXPECT_EQ(state.flowchart.layout.c4_boundary_elements.count("stale"), 0u);
    EXPECT_EQ(state.flowchart.layout.c4_element_parent.count("x"), 0u);
    // The parent tables do have an entry for top-level items, holding the empty alias.
    EXPECT_EQ(state.flowchart.layout.c4_boundary_parent.at("bank"), "");
    EXPECT_EQ(state.flowchart.layout.c4_boundary_parent.at("vault"), "core");
    EXPECT_EQ(state.flowchart.layout.c4_element_parent.at("user"), "");
    EXPECT_EQ(state.flowchart.layout.c4_element_parent.at("db"), "core");
    EXPECT_EQ(state.flowchart.layout.c4_element_parent.size(), 5u);

    // A parent that names no boundary, or boundaries whose parents circle,
    // are drawn at the top level.
    C4State odd;
    odd.model.emplace();
    // "a" and "b" name each other, so neither counts as a parent. "inner" names "a" and therefore
    // moves to the top level with them, although it is not part of the circle itself.
    odd.model->boundaries = {boundary("a", "b"), boundary("b", "a"), boundary("inner", "a")};
    // "x" loses its parent because "a" is on the circle, while "y" keeps "inner", which only hangs
    // off it. "lost" names a boundary that does not exist and goes to the top level.
    odd.model->elements = {element("lost", "__invalid__"), element("x", "a"), element("y", "inner")};
    fill_c4_parent_tables(odd);
    EXPECT_EQ(odd.flowchart.layout.c4_boundary_children.at(""), (Aliases{"a", "b", "inner"}));
    EXPECT_EQ(odd.flowchart.layout.c4_boundary_parent.at("inner"), "");
    EXPECT_EQ(odd.flowchart.layout.c4_boundary_elements.at(""), (Aliases{"lost", "x"}));
    EXPECT_EQ(odd.flowchart.layout.c4_element_parent.at("y"), "inner");
    // The unknown name must not become a key either, or the table would list a boundary that is
    // never drawn.
    EXPECT_EQ(odd.flowchart.layout.c4_boundary_elements.count("__invalid__"), 0u);

    C4State without_model;
    // Without a model there is nothing to fill in, but the old entries still have to be cleared.
    without_model.flowchart.layout.c4_boundary_elements[""] = {"old"};
    fill_c4_parent_tables(without_model);
    EXPECT_TRUE(without_model.flowchart.layout.c4_boundary_elements.empty());
}

// One slot per relationship; a relationship without an edge keeps 0, an
// index the model does not have is dropped.
TEST(C4ParentTables, EdgeOfEveryRelationship) {
    C4State state;
    state.model.emplace();
    state.model->relationships.resize(4);
    // Pairs of edge id and relationship index. With four relationships the valid indexes are 0 to
    // 3, so edge 7 goes to slot 0 and edge 9 to slot 2, while indexes 4 and 17 are dropped. Slots
    // 1 and 3 have no edge and stay 0.
    state.relationship_of_edge = {{7, 0}, {9, 2}, {11, 4}, {12, 17}};
    // Longer than the model and filled with another value, so the result is right only if the
    // table is both cut to four slots and reset to 0.
    state.flowchart.layout.c4_edge_of_relationship = {5, 5, 5, 5, 5, 5};
    fill_edges_of_relationships(state);
    EXPECT_EQ(state.flowchart.layout.c4_edge_of_relationship, (std::vector<std::uint32_t>{7, 0, 9, 0}));
}

// Boundaries are found by subgraph name, so a subgraph without a name gets no entry, and a name
// left from before is removed. Here only "bank" with id 3 remains.
TEST(C4ParentTables, SubgraphIdsOfNamedSubgraphs) {
    C4State state;
    diagram::DiagramSubgraph named;
    named.id = 3;
    named.name = "bank";
    diagram::DiagramSubgraph unnamed;
    unnamed.id = 4;
    state.flowchart.graph.subgraphs = {named, unnamed};
    state.boundary_index["gone"] = 1;
    fill_subgraph_ids(state);
    ASSERT_EQ(state.boundary_index.size(), 1u);
    EXPECT_EQ(state.boundary_index.at("bank"), 3u);
}

// The first element with a key keeps it; elements without a key, and null
// entries, are left out.
TEST(ElementKeys, FirstElementWithAKeyWins) {
    model::Element first;
    first.id = "e1";
    first.name = "api";
    model::Element second;
    second.id = "e2";
    second.name = "api";
    model::Element renamed;
    renamed.id = "e3";
    renamed.name = "ignored";
    // This property goes before the name, so the element is filed under "web" and "ignored" never
    // becomes a key.
    renamed.properties["import_name"] = "web";
    model::Element nameless;
    nameless.id = "e4";
    model::ResolvedView view;
    // Five entries give two keys: "api" goes to e1 because it comes before e2, "web" goes to e3,
    // and the null entry and the nameless element give none. The view only points at these
    // elements, so they must outlive it.
    view.elements = {&first, nullptr, &second, &renamed, &nameless};
    const model_bridge::ImportNameMap keys = index_elements_by_key(view, element_import_name_or_name);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("api"), "e1");
    EXPECT_EQ(keys.at("web"), "e3");
}

}  // namespace
}  // namespace app::detail
