/*
 * Checks the conversions between single diagram parts and property maps: classes, packages,
 * relations, bindings and entity relationship values, and finally the graphs built from whole
 * models. Most writing tests compare the complete map, so an unexpected key fails just as a
 * missing one does. Many default values are left out when writing, and readers are expected to
 * supply them again or to fall back when a text is unreadable. The tests with the fixture share a
 * builder that turns model parts into elements; the others call free functions directly.
 */
#include "model/bridge/class_properties.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/bridge/er_relationship.hpp"

namespace {

namespace cd = diagram::classdiag;
using app::model_bridge::ClassImportContext;
using app::model_bridge::TogetherIndex;

class ClassPropertiesTest : public ::testing::Test {
protected:
    model::ImportContext context{"Diagram", {}, 0};
    std::mt19937 random{3};
    // Built from the two members above. Members are initialised in the order of their declaration,
    // so this one has to stay last.
    model::ImportBuilder builder{context, random};
};

// Fills the fields with values that differ from their defaults, so that ClassBecomesElementAndBack
// notices one that is lost on the way. A new field of ClassInfo should be set here and added to
// the expected map there.
cd::ClassInfo full_class() {
    cd::ClassInfo info{"Order"};
    info.label = "Customer order";
    info.stereotype = "entity";
    info.figure = cd::ClassFigure::Lollipop;
    structure::ClassMemberRaw raw;
    raw.text = "clear()";
    raw.is_method = true;
    raw.id = "m1";
    info.members.emplace_back(raw);
    info.generic_type = "T";
    info.element_label = "el";
    info.css_classes = {"hot", "cold"};
    info.link_url = "https://x";
    info.link_tooltip = "tip";
    info.link_target = "_blank";
    info.callback_name = "cb";
    info.callback_args = "1";
    diagram::StyleDefinition style;
    style.fill = "#ff0000";
    info.style = style;
    info.included_css_classes = {"inc"};
    // Present but empty. It is stored as "{}", which lets the reader tell it from a class without
    // an included style.
    info.included_style = diagram::StyleDefinition{};
    info.raw_suffix = "#line:red";
    info.declared_visibility = structure::MemberVisibility::Protected;
    // The second value is empty, so only class_spot_letter is written and no color key appears in
    // the expected map.
    info.spot = diagram::StereotypeSpot{"E", ""};
    info.stereotype_name = "entity";
    info.tags = {"a", "b"};
    return info;
}

// The label is not among the properties because it becomes the element's name, while the class id
// "Order" is kept as import_name. Both are needed to read the class back.
TEST_F(ClassPropertiesTest, ClassBecomesElementAndBack) {
    const cd::ClassInfo info = full_class();
    const model::Element element = app::model_bridge::element_from_class_info(builder, info);
    EXPECT_EQ(element.kind, model::ElementKind::Generic);
    EXPECT_EQ(element.name, "Customer order");
    EXPECT_EQ(element.id, "customer-order") << "id from the display name";
    const model::PropertyMap expected = {
        {"import_name", "Order"},
        {"stereotype", "entity"},
        {"class_figure", "lollipop"},
        {"members", R"j([{"id":"m1","is_method":true,"kind":"raw","text":"clear()"}])j"},
        {"element_label", "el"},
        {"element_css_classes", R"(["hot","cold"])"},
        {"element_style_props", R"({"fill":"#ff0000"})"},
        {"included_css_classes", R"(["inc"])"},
        {"included_style_props", "{}"},
        {"element_link_url", "https://x"},
        {"element_link_target", "_blank"},
        {"element_callback_name", "cb"},
        {"element_callback_args", "1"},
        {"class_raw_suffix", "#line:red"},
        {"class_generic_type", "T"},
        {"class_decl_visibility", "Protected"},
        {"class_spot_letter", "E"},
        {"class_stereotype_name", "entity"},
        {"tags", R"(["a","b"])"},
        {"element_link_tooltip", "tip"},
    };
    EXPECT_EQ(element.properties, expected);
    // Whole-object equality covers the reading side: a property that is written but not read makes
    // the two differ.
    EXPECT_EQ(app::model_bridge::class_info_from_element(element, "Order"), info);
}

// The name equals the id here, so the reader leaves the label empty and does not copy "Plain" into
// it. Otherwise a class without a label would gain one in each round trip.
TEST_F(ClassPropertiesTest, DefaultClassWritesOnlyItsImportName) {
    const model::Element element = app::model_bridge::element_from_class_info(builder, cd::ClassInfo{"Plain"});
    EXPECT_EQ(element.name, "Plain");
    EXPECT_EQ(element.properties, (model::PropertyMap{{"import_name", "Plain"}}));
    const cd::ClassInfo back = app::model_bridge::class_info_from_element(element, "Plain");
    EXPECT_EQ(back, cd::ClassInfo{"Plain"});
    EXPECT_TRUE(back.label.empty());
}

// A tooltip or a target alone says nothing useful, so both are dropped when there is neither a
// link nor a callback. A callback is enough to keep the tooltip but not the target, which is
// written in the full_class() case, where a URL is set.
TEST_F(ClassPropertiesTest, LinkDetailsNeedALinkOrCallback) {
    cd::ClassInfo info{"C"};
    info.link_target = "_top";
    info.link_tooltip = "lost";
    const model::Element element = app::model_bridge::element_from_class_info(builder, info);
    EXPECT_EQ(element.properties, (model::PropertyMap{{"import_name", "C"}}));

    info.callback_name = "go";
    const model::Element with_callback = app::model_bridge::element_from_class_info(builder, info);
    EXPECT_EQ(model::find_property(with_callback.properties, "element_link_tooltip"), "lost");
    EXPECT_FALSE(model::has_property(with_callback.properties, "element_link_target"));
}

// Each property is judged on its own. A spot color without a letter gives no spot, "Circle" is no
// known figure, and a JSON object is refused where a list of classes is expected, as is a list
// where a style object is expected.
TEST(ClassInfoFromElement, UnreadableValuesFallBack) {
    model::Element element;
    element.name = "C";
    element.properties = {{"class_decl_visibility", "None"}, {"class_spot_color", "#fff"},
                          {"class_figure", "Circle"},      {"tags", "not json"},
                          {"element_css_classes", R"({"a":"b"})"}, {"element_style_props", "[1]"}};
    cd::ClassInfo info = app::model_bridge::class_info_from_element(element, "C");
    EXPECT_EQ(info.declared_visibility, structure::MemberVisibility::None);
    EXPECT_FALSE(info.spot);
    EXPECT_EQ(info.figure, cd::ClassFigure::None);
    EXPECT_TRUE(info.tags.empty());
    EXPECT_TRUE(info.css_classes.empty());
    EXPECT_FALSE(info.style);

    // Visibility names are matched exactly, so the lower-case "private" reads as None. In a list
    // of strings a wrong item is skipped and reading goes on, which is why "y" survives behind the
    // 3; parse_assoc_bindings stops in such a case.
    element.properties = {{"class_decl_visibility", "private"}, {"tags", R"(["x",3,"y"])"}};
    info = app::model_bridge::class_info_from_element(element, "C");
    EXPECT_EQ(info.declared_visibility, structure::MemberVisibility::None);
    EXPECT_EQ(info.tags, (std::vector<std::string>{"x", "y"}));
}

// Each invalid byte is replaced by U+FFFD, which is EF BF BD in UTF-8. The text changes, but the
// tag and the member are still there after reading back.
TEST_F(ClassPropertiesTest, InvalidUtf8InAClassDoesNotThrow) {
    cd::ClassInfo info{"C"};
    info.tags = {"\xFF"};
    info.css_classes = {"\xC3"};
    structure::ClassMemberStructured member;
    member.name = "bad\xFE";
    info.members.emplace_back(member);
    diagram::StyleDefinition style;
    style.fill = "\xFF";
    info.style = style;
    model::Element element;
    ASSERT_NO_THROW(element = app::model_bridge::element_from_class_info(builder, info));
    const cd::ClassInfo back = app::model_bridge::class_info_from_element(element, "C");
    EXPECT_EQ(back.tags, (std::vector<std::string>{"\xEF\xBF\xBD"}));
    ASSERT_EQ(back.members.size(), 1u);
    EXPECT_EQ(std::get<structure::ClassMemberStructured>(back.members[0]).name, "bad\xEF\xBF\xBD");
}

// A row gives the state before the rename to "Invoice" and the import name expected after it.
struct RenameCase {
    const char* import_name;  // nullptr: absent
    const char* name;
    const char* expected;
};

// The part before the old name is kept only if it ends in a separator. "shop.Order" splits into
// "shop." and "Order" and becomes "shop.Invoice", whereas "Back" and "back_" are parts of a longer
// name and are dropped. An empty old name would match the end of any text, so "shop.X" is replaced
// as a whole.
TEST(RenameKeepingImportName, KeepsOnlyARealQualifier) {
    const std::vector<RenameCase> cases = {
        {"shop.Order", "Order", "shop.Invoice"},
        {"a::b::Order", "Order", "a::b::Invoice"},
        {"Order", "Order", "Invoice"},
        {"Orders", "Order", "Invoice"},
        {nullptr, "Order", "Invoice"},
        {"BackOrder", "Order", "Invoice"},
        {"back_Order", "Order", "Invoice"},
        {"shop.X", "", "Invoice"},
        {"", "", "Invoice"},
    };
    for (const RenameCase& c : cases) {
        model::Element element;
        element.name = c.name;
        // A null entry leaves the key out altogether, which is a different case from the empty
        // text in the last row. Both end with the new name stored.
        if (c.import_name != nullptr) element.properties["import_name"] = c.import_name;
        model::rename_element_keeping_import_name(element, "Invoice");
        EXPECT_EQ(element.name, "Invoice");
        EXPECT_EQ(model::find_property(element.properties, "import_name"), c.expected)
            << (c.import_name ? c.import_name : "(none)") << " / " << c.name;
    }
}

// Blocks are numbered from 1 in list order. B is in blocks 1 and 2 and keeps 1, the package P gets
// 2, and Z is listed nowhere and writes nothing. The owner Q collects 2 and 3, so an empty block
// still counts.
TEST(StoreClassTogether, WritesTheBlockNumberOnlyForListedNames) {
    const TogetherIndex index = app::model_bridge::build_together_index(
        {{{"A", "B"}, {}, "", 0}, {{"B"}, {"P"}, "Q", 1}, {{}, {}, "Q", 0}});
    model::PropertyMap properties;
    app::model_bridge::store_class_together(properties, index.block_of_name, "Z");
    EXPECT_TRUE(properties.empty());
    app::model_bridge::store_class_together(properties, index.block_of_name, "B");
    EXPECT_EQ(model::find_property(properties, "class_together"), "1");
    // The same map is used again, so this also shows that a stored number is overwritten.
    app::model_bridge::store_class_together(properties, index.block_of_name, "P");
    EXPECT_EQ(model::find_property(properties, "class_together"), "2");
    EXPECT_EQ(index.blocks_of_owner.at("Q"), (std::vector<std::uint64_t>{2, 3}));
}

// The line style is written even when it is solid. Fields such as the length, the roles and the
// multiplicities are left out at their defaults.
TEST(RelationProperties, PlainAssociationWritesKindAndLineStyle) {
    cd::ClassRelation relation;
    relation.kind = cd::ClassRelationKind::Association;
    EXPECT_EQ(app::model_bridge::relation_properties(relation),
              (model::PropertyMap{{"relation_type", "Association"}, {"edge_line_style", "Solid"}}));
}

// Sets each optional part to a value that must be written, so a key that is renamed or forgotten
// breaks the comparison. Stored documents depend on these exact keys.
TEST(RelationProperties, EveryFieldHasItsKey) {
    cd::ClassRelation r;
    r.import_name = "r1";
    r.kind = cd::ClassRelationKind::Composition;
    r.co_head = cd::ClassRelationKind::Lollipop;
    r.line_style = model::LineStyle::Dotted;
    r.multiplicity_from = "1";
    r.multiplicity_to = "*";
    r.crow_foot_from = 3;
    // Not a number with a word of its own, so it is written as "exactly_one", while the 3 above
    // becomes "one_or_more". In the other direction an unknown word leaves the field unset.
    r.crow_foot_to = 9;
    r.bidirectional = true;
    r.mirrored = true;
    r.direction_hint = diagram::EdgeDirectionHint::Left;
    r.min_length = -2;
    r.role_from = "rf";
    r.role_to = "rt";
    r.qualifier_from = "qf";
    r.qualifier_to = "qt";
    r.link_style.color = "red";
    r.link_style.bold = true;
    // 1.5 has an exact float representation, so the expected text does not depend on rounding.
    r.link_style.thickness = 1.5f;
    r.link_style.third_text = "s1";
    r.member_from = "mf";
    r.member_to = "mt";
    const model::PropertyMap expected = {
        {"relation_type", "Composition"}, {"class_rel_co_head", "Lollipop"},
        {"multiplicity_from", "1"},       {"multiplicity_to", "*"},
        {"element_is_bidirectional", "true"}, {"class_rel_mirrored", "true"},
        {"edge_direction_hint", "left"},  {"edge_min_length", "-2"},
        {"class_role_from", "rf"},        {"class_role_to", "rt"},
        {"class_qualifier_from", "qf"},   {"class_qualifier_to", "qt"},
        {"edge_line_style", "Dotted"},    {"edge_color", "red"},
        {"edge_bold", "true"},            {"edge_width", "1.5"},
        {"stereotypes", R"(["s1"])"},     {"class_member_from", "mf"},
        {"class_member_to", "mt"},        {"crow_foot_from", "one_or_more"},
        {"crow_foot_to", "exactly_one"},  {"import_name", "r1"},
    };
    EXPECT_EQ(app::model_bridge::relation_properties(r), expected);
}

// A length of 1 is the default and leaves no key, and reading supplies 1 again. Zero and negative
// lengths are real values and have to be written.
TEST(RelationProperties, MinimumLengthAndLineStyleEdges) {
    const std::vector<std::pair<std::int32_t, const char*>> lengths = {{1, nullptr}, {0, "0"}, {-2, "-2"}, {7, "7"}};
    for (const auto& [length, text] : lengths) {
        cd::ClassRelation relation;
        relation.min_length = length;
        const model::PropertyMap p = app::model_bridge::relation_properties(relation);
        if (text == nullptr) {
            EXPECT_FALSE(model::has_property(p, "edge_min_length"));
        } else {
            EXPECT_EQ(model::find_property(p, "edge_min_length"), text);
        }
    }
    cd::ClassRelation odd;
    // Values outside the enums must not break the writing. They are treated differently: the line
    // style keeps its key with an empty text, while the kind falls back to "Link".
    odd.line_style = static_cast<model::LineStyle>(9);
    odd.kind = static_cast<cd::ClassRelationKind>(40);
    const model::PropertyMap p = app::model_bridge::relation_properties(odd);
    // Presence is checked separately because the value expected next is an empty string.
    EXPECT_TRUE(model::has_property(p, "edge_line_style"));
    EXPECT_EQ(model::find_property(p, "edge_line_style"), "");
    EXPECT_EQ(model::find_property(p, "relation_type"), "Link");
}

// A package can be tied to blocks in two ways. Block 1 lists "shapes" as content, which gives
// class_together "1"; blocks 2 and 4 name it as their owner, which gives class_together_blocks
// "[2,4]". Block 3 belongs to "geo" and must not appear.
TEST_F(ClassPropertiesTest, PackageBecomesGroupElement) {
    const TogetherIndex index = app::model_bridge::build_together_index(
        {{{}, {"shapes"}, "", 0}, {{"A"}, {}, "shapes", 0}, {{"B"}, {}, "geo", 0}, {{"C"}, {}, "shapes", 0}});
    // Hides the fixture's naming context of the same name. Packages added through it land in the
    // fixture's builder, where the test reads them.
    ClassImportContext context{builder, index, {}};
    cd::ClassNamespace shapes;
    shapes.label = "Shapes";
    shapes.id = "shapes";
    // An empty keyword is still written. Left out, it could not be told from the default
    // "package", which the second package gets.
    shapes.keyword = "";
    shapes.implicit = true;
    shapes.alias = "S";
    shapes.fill = "#eee";
    context.add_package(shapes);
    cd::ClassNamespace other;
    other.label = "";
    other.id = "other";
    context.add_package(other);

    const auto& elements = builder.document().elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].name, "Shapes");
    EXPECT_EQ(elements[0].properties,
              (model::PropertyMap{{"import_name", "shapes"}, {"class_package_keyword", ""},
                                  {"class_package_alias", "S"}, {"fill", "#eee"},
                                  {"class_package_implicit", "true"}, {"is_group", "true"},
                                  {"class_together", "1"}, {"class_together_blocks", "[2,4]"}}));
    EXPECT_EQ(elements[1].id, "other") << "id from the key when the name is empty";
    EXPECT_EQ(elements[1].properties,
              (model::PropertyMap{{"import_name", "other"}, {"class_package_keyword", "package"},
                                  {"is_group", "true"}}));
    // The map leads from the package id in the model to the element id in the document, which
    // relations and containment need to find their ends.
    EXPECT_EQ(context.package_ids.at("shapes"), elements[0].id);
    EXPECT_EQ(context.package_ids.at("other"), "other");
}

// An empty list gives an empty text and not "[]". The keys are in alphabetical order, so
// assoc_class comes first although it is the third field of a binding, and the output is stable
// for comparison.
TEST(AssocBindingsJson, WritesSortedCompactObjects) {
    EXPECT_EQ(app::model_bridge::assoc_bindings_json({}), "");
    EXPECT_EQ(app::model_bridge::assoc_bindings_json({{"A", "B", "C", "L"}}),
              R"([{"assoc_class":"C","class_a":"A","class_b":"B","link":"L"}])");
    std::string text;
    // C3 A9 is a valid two-byte character and passes through unchanged, while the lone FF is
    // replaced.
    ASSERT_NO_THROW(text = app::model_bridge::assoc_bindings_json({{"\xFF", "B", "\xC3\xA9", ".."}}));
    EXPECT_EQ(text, "[{\"assoc_class\":\"\xC3\xA9\",\"class_a\":\"\xEF\xBF\xBD\",\"class_b\":\"B\",\"link\":\"..\"}]");
}

// Names are compared with their case. Reading has no error result: "composition" and the empty
// text both become Link, just like a relation that is stored without a type.
TEST(ClassRelationKindText, ReadsExactNames) {
    EXPECT_EQ(app::model_bridge::class_relation_kind_text(cd::ClassRelationKind::ArrowTriangle), "ArrowTriangle");
    EXPECT_EQ(app::model_bridge::parse_class_relation_kind_text("Composition"), cd::ClassRelationKind::Composition);
    EXPECT_EQ(app::model_bridge::parse_class_relation_kind_text("composition"), cd::ClassRelationKind::Link);
    EXPECT_EQ(app::model_bridge::parse_class_relation_kind_text(""), cd::ClassRelationKind::Link);
}

model::Element element(std::string id, std::string name, model::PropertyMap properties = {}) {
    model::Element e;
    e.id = std::move(id);
    e.name = std::move(name);
    e.properties = std::move(properties);
    return e;
}

model::View view(std::string id, model::ViewType type, std::vector<std::string> element_ids) {
    model::View v;
    v.id = std::move(id);
    v.type = type;
    v.element_ids = std::move(element_ids);
    return v;
}

// In a class diagram view each element is in scope, and a package goes by its alias, "pk" and not
// "Pkg". In a mixed view only the class block around the given element counts: a lies in it and
// sees itself, while b has no region and gets an empty map. Other view types and unknown views
// give an empty map too.
TEST(ClassNamesInScope, FollowsTheViewOrItsClassBlock) {
    model::CanonicalDocument document;
    // The region matters only for the mixed view, where it matches the class block by id. The
    // plain class view lists this element together with b, which has no region.
    document.add_element(element("a", "A", {{"region_id", "block_class"}}));
    document.add_element(element("b", "B"));
    document.add_element(element("p", "Pkg", {{"is_group", "true"}, {"class_package_alias", "pk"}}));
    document.add_view(view("class", model::ViewType::ClassDiagram, {"a", "b", "p"}));
    model::View mixed = view("mixed", model::ViewType::Mixed, {"a", "b"});
    mixed.regions = {{"block_state", model::ViewType::StateDiagram}, {"block_class", model::ViewType::ClassDiagram}};
    document.add_view(mixed);
    document.add_view(view("state", model::ViewType::StateDiagram, {"a", "b"}));

    using Names = std::unordered_map<std::string, std::string>;
    EXPECT_EQ(app::model_bridge::class_names_in_scope(document, "class", "a"),
              (Names{{"a", "A"}, {"b", "B"}, {"p", "pk"}}));
    EXPECT_EQ(app::model_bridge::class_names_in_scope(document, "mixed", "a"), (Names{{"a", "A"}}));
    EXPECT_TRUE(app::model_bridge::class_names_in_scope(document, "mixed", "b").empty());
    EXPECT_TRUE(app::model_bridge::class_names_in_scope(document, "state", "a").empty());
    EXPECT_TRUE(app::model_bridge::class_names_in_scope(document, "missing", "a").empty());
}

// The name is the word written back for the parsed value. It differs from the text when the text
// was not recognised.
struct ErCase {
    const char* text;
    model::Cardinality cardinality;
    std::uint8_t regular;
    const char* name;
};

// "md_parent" has the same cardinality as a plain one, and only the regular flag of 0 lets it be
// written back under its own name. Unknown words, other spellings such as "Many" and an empty text
// all become a regular "exactly_one".
TEST(ErConversions, CardinalityWords) {
    const std::vector<ErCase> cases = {
        {"md_parent", model::Cardinality::ExactlyOne, 0, "md_parent"},
        {"MD_PARENT", model::Cardinality::ExactlyOne, 1, "exactly_one"},
        {"", model::Cardinality::ExactlyOne, 1, "exactly_one"},
        {"zero_or_one", model::Cardinality::ZeroOrOne, 1, "zero_or_one"},
        {"zero_or_more", model::Cardinality::ZeroOrMore, 1, "zero_or_more"},
        {"one_or_more", model::Cardinality::OneOrMore, 1, "one_or_more"},
        {"many", model::Cardinality::Many, 1, "many"},
        {"Many", model::Cardinality::ExactlyOne, 1, "exactly_one"},
    };
    for (const ErCase& c : cases) {
        const app::model_bridge::ErCardinality value = app::model_bridge::parse_er_cardinality(c.text);
        EXPECT_EQ(value, (app::model_bridge::ErCardinality{c.cardinality, c.regular})) << c.text;
        EXPECT_EQ(app::model_bridge::er_cardinality_name(value), c.name) << c.text;
    }
    // A value outside the enum takes the same fallback as an unknown word.
    EXPECT_EQ(app::model_bridge::er_cardinality_name({static_cast<model::Cardinality>(9), 1}), "exactly_one");
}

// Only Solid and Dashed have words here. "Dotted" is read as Solid, and Thick is written as an
// empty text, although class relations store and read both of those styles.
TEST(ErConversions, LineStyleWords) {
    using model::LineStyle;
    EXPECT_EQ(app::model_bridge::parse_er_line_style("Solid"), LineStyle::Solid);
    EXPECT_EQ(app::model_bridge::parse_er_line_style("Dashed"), LineStyle::Dashed);
    EXPECT_EQ(app::model_bridge::parse_er_line_style("dashed"), LineStyle::Solid);
    EXPECT_EQ(app::model_bridge::parse_er_line_style("Dotted"), LineStyle::Solid);
    EXPECT_EQ(app::model_bridge::er_line_style_name(LineStyle::Solid), "Solid");
    EXPECT_EQ(app::model_bridge::er_line_style_name(LineStyle::Dashed), "Dashed");
    EXPECT_EQ(app::model_bridge::er_line_style_name(LineStyle::Thick), "");
}

TEST(ErConversions, GraphEdgesCarryTheirSourceFoot) {
    diagram::erdiag::ErDiagramModel model;
    model.entities.resize(2);
    model.entities[0].name = "CUSTOMER";
    model.entities[1].name = "ORDER";
    model.relationships.resize(2);
    // Both relationships join the same entities in the same direction, so the cardinality set
    // below is the only thing that can make their markers differ.
    for (auto& r : model.relationships) {
        r.first = "CUSTOMER";
        r.second = "ORDER";
    }
    // Zero is a real cardinality and not a sign for "unset": this edge gets a marker, while the
    // second relationship, whose field is left alone, gets none.
    model.relationships[0].first_cardinality = 0;
    const diagram::DiagramGraph graph = app::model_bridge::er_diagram_graph(model);
    ASSERT_EQ(graph.nodes.size(), 2u);
    ASSERT_EQ(graph.edges.size(), 2u);
    EXPECT_GT(graph.edges[0].source_marker_length, 0.0f);  // a crow's foot at CUSTOMER
    EXPECT_FLOAT_EQ(graph.edges[1].source_marker_length, 0.0f);  // no cardinality there
}

TEST(ClassGraphMarkers, UnresolvedRelationKeepsLaterEdgesOnTheirOwnRelations) {
    // A relation to a missing class makes no edge; the edges after it still
    // take the markers of the relations they draw.
    using K = cd::ClassRelationKind;
    cd::ClassDiagramModel model;
    for (const char* id : {"Order", "Line", "Item"}) model.classes.emplace_back(id);
    const auto relation = [](const char* from, const char* to, K kind) {
        cd::ClassRelation r;
        r.from = from;
        r.to = to;
        r.kind = kind;
        return r;
    };
    model.relations = {relation("Order", "Line", K::Inheritance), relation("Order", "Missing", K::Composition),
                       relation("Line", "Item", K::Aggregation), relation("Item", "Order", K::Association),
                       relation("Missing", "Item", K::Composition), relation("Order", "Item", K::Composition)};
    // Maps an edge id to the index of its relation in model.relations. The index counts relations
    // that made no edge, so it can be larger than the edge's own position.
    cd::RelationByEdge relation_by_edge;
    const diagram::DiagramGraph graph = app::model_bridge::build_class_graph(model, &relation_by_edge);
    ASSERT_EQ(graph.edges.size(), 4u);
    struct Case {
        std::size_t relation;
        float marker;
    };
    // Relations 1 and 4 name the missing class, so the four edges draw relations 0, 2, 3 and 5.
    // Looking markers up by edge position would give edge 2 the Aggregation of relation 2 and a
    // length of 12, where the Association of relation 3 needs 0.
    const Case cases[] = {{0, 0.0f}, {2, 12.0f}, {3, 0.0f}, {5, 12.0f}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const diagram::DiagramEdge& edge = graph.edges[k];
        EXPECT_EQ(relation_by_edge.at(edge.id), cases[k].relation) << k;
        EXPECT_FLOAT_EQ(edge.source_marker_length, cases[k].marker) << k;
        // Confirms that the edge really starts at the class its mapped relation starts from, so a
        // wrong map entry cannot pass just because two markers have the same length.
        EXPECT_EQ(graph.find_node(edge.from)->name, model.relations[cases[k].relation].from) << k;
    }
    // Without a map to fill, the markers are the same.
    const diagram::DiagramGraph again = app::model_bridge::build_class_graph(model);
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_FLOAT_EQ(again.edges[k].source_marker_length, cases[k].marker) << k;
}

}  // namespace
