#pragma once

// The in-memory form of one class diagram, shared by the class readers and
// writers, the class graph and the bridge into the canonical model. Every
// record owns its data; nothing points into source text.

#include "diagram/classdiag/class_member.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/plantuml/link_style.hpp"
#include "diagram/plantuml/stereotype_spot.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "model/drawing_names.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

// PlantUML header, footer, caption and legend of a diagram.
struct DiagramChrome {
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    LegendPosition legend_placement;

    friend bool operator==(const DiagramChrome&, const DiagramChrome&) = default;
};

}  // namespace diagram

namespace diagram::classdiag {

enum class ClassFigure : std::uint8_t { None = 0, Circle = 1, Diamond = 2, Lollipop = 3, AssociationDiamond = 4 };

enum class ClassRelationKind : std::uint8_t {
    Inheritance = 0,
    Composition = 1,
    Aggregation = 2,
    Association = 3,
    Link = 4,
    Extension = 5,
    CrossLink = 6,
    Square = 7,
    Plus = 8,
    Lollipop = 9,
    ArrowTriangle = 10,
};


struct ClassInfo {
    std::string id;
    std::string label;
    std::string stereotype;
    ClassFigure figure = ClassFigure::None;
    std::vector<structure::ClassMember> members;
    std::string generic_type;
    std::string element_label;
    std::vector<std::string> css_classes;
    std::string link_url;
    std::string link_tooltip;
    std::string link_target;
    std::string callback_name;
    std::string callback_args;
    std::optional<StyleDefinition> style;
    std::vector<std::string> included_css_classes;
    std::optional<StyleDefinition> included_style;
    // Text from "#" after the class head, e.g. an inline colour spec.
    std::string raw_suffix;
    structure::MemberVisibility declared_visibility = structure::MemberVisibility::None;
    std::optional<StereotypeSpot> spot;
    std::string stereotype_name;
    std::vector<std::string> tags;

    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    ClassInfo() = default;
    explicit ClassInfo(std::string class_id);
    ClassInfo(const ClassInfo&);
    ClassInfo(ClassInfo&&) noexcept;
    ClassInfo& operator=(const ClassInfo&);
    ClassInfo& operator=(ClassInfo&&) noexcept;
    ~ClassInfo();

    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

struct ClassRelation {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    ClassRelation() = default;
    ClassRelation(const ClassRelation&);
    ClassRelation(ClassRelation&&) noexcept;
    ClassRelation& operator=(const ClassRelation&);
    ClassRelation& operator=(ClassRelation&&) noexcept;
    ~ClassRelation();

    std::string import_name;
    // The decorated end for Composition, Aggregation, CrossLink, Square, Plus
    // and Lollipop; the tail for the other kinds.
    std::string from;
    std::string to;
    ClassRelationKind kind = ClassRelationKind::Link;
    // Second head of an arrow with two different heads; Link for none.
    ClassRelationKind co_head = ClassRelationKind::Link;
    model::LineStyle line_style = model::LineStyle::Solid;
    std::string label;
    std::string multiplicity_from;
    std::string multiplicity_to;
    std::optional<std::uint8_t> crow_foot_from;
    std::optional<std::uint8_t> crow_foot_to;
    bool bidirectional = false;
    // Written against the kind's preferred orientation.
    bool mirrored = false;
    EdgeDirectionHint direction_hint = EdgeDirectionHint::None;
    std::int32_t min_length = 1;
    std::string role_from;
    std::string role_to;
    std::string qualifier_from;
    std::string qualifier_to;
    plantuml::LinkStyle link_style;
    std::string member_from;
    std::string member_to;
    // Names the relation's statement ("@relation:" + name) and graph edge.
    std::string statement_name;

    friend bool operator==(const ClassRelation&, const ClassRelation&) = default;
};

struct ClassNamespace {
    std::string label;
    std::string id;
    std::string parent_id;
    std::string keyword = "package";
    bool implicit = false;
    std::vector<std::string> class_ids;
    std::string stereotype;
    std::string fill;
    std::string alias;

    // The keyword when it is a deployment keyword, else empty.
    std::string_view deployment_keyword() const noexcept;

    friend bool operator==(const ClassNamespace&, const ClassNamespace&) = default;
};

struct ClassNote {
    std::string text;
    std::string target;
    std::vector<std::string> anchors;
    std::string id;
    NoteSide position = NoteSide::Floating;
    std::string link;
    std::string alias;
    std::string member;
    std::string fill;
    std::vector<std::string> named_first_anchors;

    friend bool operator==(const ClassNote&, const ClassNote&) = default;
};

struct ClassStyleDef {
    std::string name;
    StyleDefinition style;
    std::int32_t line = 0;
    bool included = false;

    friend bool operator==(const ClassStyleDef&, const ClassStyleDef&) = default;
};

// A PlantUML "together" group.
struct TogetherBlock {
    std::vector<std::string> class_ids;
    std::vector<std::string> package_ids;
    // Package the group stands in; empty at top level.
    std::string owner_id;
    // 1-based number of the enclosing group; 0 for none.
    std::uint64_t parent = 0;

    friend bool operator==(const TogetherBlock&, const TogetherBlock&) = default;
};

struct AssocClassBinding {
    std::string class_a;
    std::string class_b;
    std::string assoc_class;
    std::string link;

    friend bool operator==(const AssocClassBinding&, const AssocClassBinding&) = default;
};

struct ClassDiagramModel {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    ClassDiagramModel() = default;
    ClassDiagramModel(const ClassDiagramModel&);
    ClassDiagramModel(ClassDiagramModel&&) noexcept;
    ClassDiagramModel& operator=(const ClassDiagramModel&);
    ClassDiagramModel& operator=(ClassDiagramModel&&) noexcept;
    ~ClassDiagramModel();

    std::string front_matter;
    std::vector<parser::DirectiveRecord> config_entries;
    std::vector<ClassInfo> classes;
    std::vector<ClassRelation> relations;
    std::vector<ClassNamespace> namespaces;
    std::vector<ClassNote> notes;
    std::vector<ClassStyleDef> class_defs;
    Direction direction = Direction::top_bottom;
    std::string acc_title;
    std::string acc_descr;
    std::string title;
    std::string mainframe;
    DiagramChrome chrome;
    std::string separator;
    std::vector<TogetherBlock> togethers;
    std::vector<AssocClassBinding> assoc_bindings;
};

// `label` when not empty, else `id`.
std::string_view display_name_of(const ClassInfo& info) noexcept;

// First namespace with exactly this id; nullptr when none.
const ClassNamespace* find_namespace(const ClassDiagramModel& model, std::string_view id) noexcept;

// Figures: PlantUML keywords ("circle", "diamond", "<>") and canonical names
// ("circle", "diamond", "lollipop", "association_diamond").
ClassFigure parse_plantuml_figure_keyword(std::string_view word) noexcept;
std::string_view figure_plantuml_keyword(ClassFigure figure) noexcept;
std::string_view figure_name(ClassFigure figure) noexcept;
ClassFigure parse_figure_name(std::string_view word) noexcept;
bool is_circle_figure(ClassFigure figure) noexcept;
bool is_diamond_figure(ClassFigure figure) noexcept;
// The same names; none for an unknown text.
inline std::string_view class_figure_name(ClassFigure figure) noexcept { return figure_name(figure); }
std::optional<ClassFigure> parse_class_figure(std::string_view text) noexcept;

// Note node names: "__note_" followed by at least one byte.
inline constexpr std::string_view kNoteNodePrefix = "__note_";
std::string note_node_id(std::string_view name);
bool is_note_node_id(std::string_view text) noexcept;
std::string note_name_of_node(std::string_view text);

// Identity of notes[index]: read from the note and the notes before it.
std::string note_key(const ClassNote& note, std::size_t index, std::span<const ClassNote> notes);
// The same, given how many earlier notes share the note's target, side and
// member, and how many earlier notes stand on links.
std::string note_key_from_counts(const ClassNote& note, std::size_t index, std::size_t same_anchor_before,
                                 std::size_t links_before);

// Package keywords, in table order; "package" and "namespace" first, then
// the deployment keywords.
std::span<const std::string_view> package_keywords() noexcept;
bool is_package_keyword(std::string_view word) noexcept;
// First entry equal to the word, ASCII case ignored; empty when none.
std::string_view match_package_keyword(std::string_view word) noexcept;
bool is_deployment_keyword(std::string_view word) noexcept;
// As above among the deployment keywords, "component" excepted.
std::string_view match_deployment_keyword(std::string_view word) noexcept;

inline constexpr std::string_view kPackageGroupPrefix = "__pkg__";
// "__pkg__" + id.
std::string package_group_name(const ClassNamespace& package);
// Display label, after "<<stereotype>> " when there is one.
std::string package_title(const ClassNamespace& package);

}  // namespace diagram::classdiag
