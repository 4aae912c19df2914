/*
 * Checks what the export of a view adds to graph nodes beyond their names: pictures and icons,
 * container shapes, sprites and the anchors of notes. The tests fill a small document through
 * helpers that register an entry both in the document and in its view "v". A build then resolves
 * the view and converts the result into a graph, which is searched by import name. Changes to the
 * document must come before the build that is meant to show them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diagram/plantuml/container_shape.hpp"
#include "flow_fixtures.hpp"
#include "model/bridge/flow_export.hpp"

using app::model_bridge::FlowDiagramBuild;
using app::model_bridge::ImageSizeLookup;
using app::model_bridge::view_to_diagram;

namespace {

// A view of plain elements whose import names are their ids.
struct MediaView {
    model::CanonicalDocument document = flow_test::document_with_view();
    model::ResolvedView resolved;

    model::View& view() { return *document.find_mutable_view("v"); }
    // Returns the element stored in the document, not the local one it was made from, so callers
    // can go on setting properties. The tests here finish with the reference before they add the
    // next element.
    model::Element& add(const std::string& id, model::ElementKind kind = model::ElementKind::Generic) {
        model::Element e;
        e.id = id;
        e.name = id;
        e.kind = kind;
        e.properties["import_name"] = id;
        document.add_element(e);
        // The view keeps its own list of ids, so adding to the document alone would not place the
        // element in the view.
        view().element_ids.push_back(id);
        return *document.find_mutable_element(id);
    }
    // Membership is a Composition from the group to the child. The id is made of both names, so a
    // given pair can be added only once without a clash of ids.
    void member(const std::string& group, const std::string& child) {
        model::Relationship r;
        r.id = group + ">" + child;
        r.kind = model::RelationshipKind::Composition;
        r.source = group;
        r.target = child;
        document.add_relationship(r);
        view().relationship_ids.push_back(r.id);
    }
    // Appends in call order, which matters where a later directive replaces an earlier one.
    void directive(const std::string& text) {
        model::RawDirective d;
        d.text = text;
        d.dialect = diagram::text::Dialect::plantuml;
        view().raw_directives.push_back(d);
    }
    // Resolves the view again on each call, so a second build picks up edits made since the first.
    // The result is held in a member and stays alive after the call returns.
    FlowDiagramBuild build(const ImageSizeLookup& image_size = {},
                           const std::unordered_set<std::string>* collapsed = nullptr) {
        resolved = model::resolve_view(document, "v", {});
        return view_to_diagram(resolved, collapsed, image_size);
    }
};

TEST(MediaExport, NodesCarryTheirMedia) {
    MediaView f;
    f.add("pic").properties["media_src"] = "pics/a.png";
    model::Element& icon = f.add("ico");
    // The icon name carries a pack prefix. The expected source is only "user", the part after the
    // colon.
    icon.properties["mermaid_shape_data"] = R"({"icon":"lucide:user","form":"circle"})";
    f.add("plain");
    std::vector<std::string> asked;
    // Records each source it is asked about, so the test can check the queries as well as the
    // sizes.
    const ImageSizeLookup size = [&](const std::string& source) -> std::optional<glm::vec2> {
        asked.push_back(source);
        return glm::vec2(120.0f, 60.0f);
    };
    const FlowDiagramBuild build = f.build(size);

    const diagram::DiagramNode* pic = build.graph.find_node_by_name("pic");
    ASSERT_TRUE(pic != nullptr && pic->media.has_value());
    EXPECT_EQ(pic->media->source, "pics/a.png");
    EXPECT_FLOAT_EQ(pic->media->width, 120.0f);
    EXPECT_FLOAT_EQ(pic->media->height, 60.0f);
    const diagram::DiagramNode* ico = build.graph.find_node_by_name("ico");
    ASSERT_TRUE(ico != nullptr && ico->media.has_value());
    EXPECT_EQ(ico->media->source, "user");
    EXPECT_EQ(ico->media->is_icon, 1);
    EXPECT_EQ(ico->media->form, diagram::IconForm::Circle);
    EXPECT_FALSE(build.graph.find_node_by_name("plain")->media.has_value());
    // The picture is looked up exactly once, and neither the icon nor the plain node causes a
    // query.
    EXPECT_EQ(asked, std::vector<std::string>{"pics/a.png"});

    // A lookup that knows no size keeps the default box.
    const FlowDiagramBuild unknown = f.build([](const std::string&) { return std::optional<glm::vec2>(); });
    // When the lookup returns no size, the picture stays on the node with a width of 48 instead of
    // losing its media.
    EXPECT_FLOAT_EQ(unknown.graph.find_node_by_name("pic")->media->width, 48.0f);
}

// The same label is exported under three subtypes, and only "activity" turns the tag into media.
// The label text is kept in all three; show_label 0 marks it as not to be shown beside the icon.
TEST(MediaExport, LabelTagsAreMediaOnlyInActivityViews) {
    for (const char* subtype : {"activity", "component", ""}) {
        MediaView f;
        f.view().properties["puml_subtype"] = subtype;
        // Only the display name changes. The import name is still "tagged", which is why the
        // lookup below finds the node.
        f.add("tagged").name = "<&person>";
        const FlowDiagramBuild build = f.build();
        const diagram::DiagramNode* node = build.graph.find_node_by_name("tagged");
        ASSERT_NE(node, nullptr);
        const bool activity = std::string(subtype) == "activity";
        ASSERT_EQ(node->media.has_value(), activity) << subtype;
        EXPECT_EQ(node->label, "<&person>");
        if (activity) {
            EXPECT_EQ(node->media->source, "person");
            EXPECT_EQ(node->media->show_label, 0);
        }
    }
}

// A container kind with the node shape it should give, or no shape when the kind must not produce
// a node.
struct ContainerCase {
    const char* kind;
    std::optional<model::NodeShape> shape;  // empty: no node
};

TEST(MediaExport, EmptyContainersBecomeNodesOfTheirKind) {
    using S = model::NodeShape;
    // Kinds match by exact spelling: "Database" with a capital and "database " with a trailing
    // blank count as unknown, as does the empty string. "together" is listed to show that it gives
    // no node either.
    const ContainerCase cases[] = {
        {"package", S::Rect},      {"node", S::Rect},        {"database", S::Cylinder},
        {"cloud", S::RoundedRect}, {"folder", S::Rect},      {"frame", S::Rect},
        {"rectangle", S::Rect},    {"component", S::Rect},   {"storage", S::Stadium},
        {"queue", S::Parallelogram}, {"hexagon", S::Hexagon}, {"stack", S::Rect},
        {"together", std::nullopt}, {"", std::nullopt},      {"Database", std::nullopt},
        {"actor", std::nullopt},   {"database ", std::nullopt},
    };
    for (const ContainerCase& c : cases) {
        // The shape table is checked directly first, then through a whole export, so a failure
        // shows which of the two is at fault.
        EXPECT_EQ(diagram::plantuml::container_kind_shape(c.kind), c.shape) << '"' << c.kind << '"';

        MediaView f;
        model::Element& box = f.add("box");
        box.properties["component_container_kind"] = c.kind;
        box.properties["stereotype"] = "infra";
        // Set on purpose, to show that a container takes no picture even when a media source is
        // stored.
        box.properties["media_src"] = "not/for/containers.png";
        const FlowDiagramBuild build = f.build();
        const diagram::DiagramNode* node = build.graph.find_node_by_name("box");
        // An element with an unknown container kind does not fall back to an ordinary node; the
        // graph has no node of that name.
        ASSERT_EQ(node != nullptr, c.shape.has_value()) << '"' << c.kind << '"';
        if (node == nullptr) continue;
        EXPECT_EQ(node->shape, *c.shape) << c.kind;
        EXPECT_EQ(node->is_container(), 1);
        ASSERT_NE(node->element_info(), nullptr);
        EXPECT_EQ(node->element_info()->element_kind, c.kind);
        EXPECT_EQ(node->element_info()->stereotype, "infra");
        EXPECT_FALSE(node->media.has_value());
    }
}

// One member is enough to change the outcome. The same "database" kind that gives a node when
// empty becomes a subgraph here, and no node of that name may exist beside it.
TEST(MediaExport, ContainerWithMembersIsASubgraphNotANode) {
    MediaView f;
    f.add("box").properties["component_container_kind"] = "database";
    f.add("inside");
    f.member("box", "inside");
    const FlowDiagramBuild build = f.build();
    EXPECT_EQ(build.graph.find_node_by_name("box"), nullptr);
    EXPECT_NE(build.graph.find_subgraph_by_name("box"), nullptr);
}

// The header reads width x height / grey levels, followed by rows with one digit per pixel. The
// names "$a" and "a" stand for the same sprite.
const char* const kSpriteA1 = "sprite $a [2x1/16] {\n0F\n}";
const char* const kSpriteB = "sprite $b [1x2/4] {\n3\n1\n}";
const char* const kSpriteA2 = "sprite a [1x1/8] {\n7\n}";

TEST(MediaExport, SpritesComeFromTheRawDirectives) {
    MediaView f;
    f.directive(kSpriteA1);
    f.directive("skinparam backgroundColor #ffffff");
    f.directive(kSpriteB);
    // A width of 0 makes this definition unusable. It is skipped without stopping the ones that
    // follow.
    f.directive("sprite $broken [0x1/16] {\n0\n}");
    f.directive(kSpriteA2);
    const FlowDiagramBuild build = f.build();
    const std::vector<diagram::parser::plantuml::SpriteDefinition>& sprites = build.graph.sprites;
    // Five directives leave two sprites: the skinparam is none, the broken one is dropped and the
    // two definitions of a count once. The replaced sprite also moves to the place of its later
    // definition, so b comes first.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].name, "b");
    EXPECT_EQ(sprites[0].pixels, (std::vector<std::uint8_t>{3, 1}));
    // The later definition of a replaces the first one.
    EXPECT_EQ(sprites[1].name, "a");
    EXPECT_EQ(sprites[1].width, 1);
    EXPECT_EQ(sprites[1].gray_levels, 8);
    EXPECT_EQ(sprites[1].pixels, (std::vector<std::uint8_t>{7}));

    MediaView none;
    EXPECT_TRUE(none.build().graph.sprites.empty());
}

// Four notes cover an unknown first anchor, an anchor hidden in a collapsed group, a note naming
// itself, and a note without anchors. Only the first and third can be attached.
TEST(MediaExport, NotesResolveToTheirAnchorNodes) {
    MediaView f;
    f.add("a");
    f.add("g").properties["is_group"] = "true";
    f.add("hidden");
    f.member("g", "hidden");
    model::Element& on_a = f.add("n1", model::ElementKind::Note);
    // Anchors are tried in order. "missing" matches no node, so the note moves on to "a".
    on_a.properties["note_anchors"] = R"(["missing","a"])";
    model::Element& on_hidden = f.add("n2", model::ElementKind::Note);
    on_hidden.properties["note_anchors"] = R"(["hidden"])";
    model::Element& on_itself = f.add("n3", model::ElementKind::Note);
    on_itself.properties["note_anchors"] = R"(["n3","g"])";
    f.add("n4", model::ElementKind::Note);

    const std::unordered_set<std::string> collapsed = {"g"};
    const FlowDiagramBuild build = f.build({}, &collapsed);
    // Dereferences the result directly, so use it only for names that must be in the graph.
    const auto id = [&](const char* name) { return build.graph.find_node_by_name(name)->id; };
    const std::vector<diagram::NoteAnchorLink> links = build.graph.attach_notes();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].note, id("n1"));
    EXPECT_EQ(links[0].anchor, id("a"));
    // A note cannot hang on itself; the next anchor, the collapsed group, takes it.
    EXPECT_EQ(links[1].note, id("n3"));
    EXPECT_EQ(links[1].anchor, id("g"));
    // The note on a member hidden by the collapsed group keeps its anchor names.
    EXPECT_EQ(build.graph.find_node_by_name("n2")->first_note_anchor(), "hidden");
}

}  // namespace
