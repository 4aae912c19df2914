/*
 * Checks how relation arrows are read, written and measured in the Mermaid and PlantUML notations.
 * Token tests parse arrow text and flatten the result into one line with describe, so a table row
 * is just a token and a phrase. The other tests go the opposite way, from a relation kind to its
 * canonical text, head glyphs and marker position, and read the Mermaid text back to show where a
 * kind is lost. The kind's numeric value ties these parts together: it indexes both the name list
 * here and the kind table under test. Small hand-built models cover lollipop interfaces and
 * relations that end at a namespace.
 */
#include "diagram/classdiag/class_arrows.hpp"

#include "diagram/classdiag/class_queries.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

// Indexed by the numeric value of ClassRelationKind, so the order must follow the enum. There are
// 11 names for values 0 to 10; a value beyond that must not be used as an index here.
const char* const kKindNames[] = {"Inheritance", "Composition", "Aggregation", "Association",
                                  "Link",        "Extension",   "CrossLink",   "Square",
                                  "Plus",        "Lollipop",    "ArrowTriangle"};

// Turns a parsed arrow into text that can be compared in one check. The kind comes first and the
// remaining parts are added in a fixed order when they are set, so expected strings must keep that
// order. For "<--*" the parts are Composition, target_first and other_end Association, giving
// "Composition target-first other=Association".
std::string describe(const ParsedArrow& a) {
    std::string out = kKindNames[static_cast<int>(a.kind)];
    if (a.target_first) out += " target-first";
    if (a.both_ends) out += " both";
    // Link in other_end means that the second end has no head of its own, so it is left out of the
    // text.
    if (a.other_end != ClassRelationKind::Link) out += std::string(" other=") + kKindNames[static_cast<int>(a.other_end)];
    if (a.lollipop) out += " lollipop";
    if (a.dotted) out += " dotted";
    return out;
}

// Reads Mermaid tokens, including ones with two different heads or no known spelling. With mixed
// heads one becomes the kind and the other goes to other_end: "<|--*" is an Inheritance with a
// Composition at the far end.
TEST(ClassArrows, MermaidTokens) {
    struct Case {
        const char* token;
        const char* arrow;
    };
    // Target-first depends on which end owns the marker. A triangle stands at the target, so
    // "<|--" is target-first, while a diamond stands at the source, so "*--" is not and "--*" is.
    // Text without a full match, such as "-->o", "x" or an empty token, falls back to a plain
    // Link.
    const Case cases[] = {
        {"<|--", "Inheritance target-first"},
        {"--|>", "Inheritance"},
        {"<|--|>", "Inheritance both"},
        {"..|>", "Inheritance dotted"},
        {"|>--", "Inheritance target-first"},
        {"*--", "Composition"},
        {"--*", "Composition target-first"},
        {"*-->", "Composition other=Association"},
        {"<--*", "Composition target-first other=Association"},
        {"o--o", "Aggregation both"},
        {"*--o", "Composition other=Aggregation"},
        {"<|--*", "Inheritance target-first other=Composition"},
        {"*--|>", "Inheritance other=Composition"},
        {"o--|>", "Inheritance other=Aggregation"},
        {"o--<|", "Inheritance other=Aggregation"},
        {"()--", "Association target-first lollipop"},
        {"--()", "Association lollipop"},
        {"()--()", "Lollipop both"},
        {"-->", "Association"},
        {"..", "Link dotted"},
        {"--", "Link"},
        {"-->o", "Link"},
        {"x--", "CrossLink"},
        {"-->>", "ArrowTriangle"},
        {"", "Link"},
        {"x", "Link"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(read_mermaid_arrow(c.token)), c.arrow) << c.token;
}

// New interface ids start with "()" and take the first free number from 2 when the plain id is in
// use. With "()Shape" present, the two calls give "()Shape#2" and "()Shape#3".
TEST(ClassArrows, LollipopInterfaceIds) {
    ClassDiagramModel model;
    // Maps a class id to its index in model.classes. It is filled by hand to agree with the class
    // added next; the function under test relies on it to see that "()Shape" is taken.
    std::unordered_map<std::string, std::size_t> positions{{"()Shape", 0}};
    model.classes.emplace_back("()Shape");
    EXPECT_EQ(add_lollipop_interface(model, positions, "Shape"), "()Shape#2");
    EXPECT_EQ(add_lollipop_interface(model, positions, "Shape"), "()Shape#3");
    ASSERT_EQ(model.classes.size(), 3u);
    // The seeded class has index 0 and "#2" has index 1, so "#3" must be recorded at 2. The call
    // therefore has to extend the map together with the class list.
    EXPECT_EQ(positions.at("()Shape#3"), 2u);
    // The label keeps the bare name: neither the "()" prefix nor the number, which exist to make
    // the id unique, is shown.
    EXPECT_EQ(model.classes[2].label, "Shape");
    EXPECT_EQ(model.classes[2].figure, ClassFigure::Lollipop);
    EXPECT_EQ(model.classes[2].declared_visibility, structure::MemberVisibility::None);
}

// Each kind's canonical arrows in both notations, and what the Mermaid
// spelling reads back as.
TEST(ClassArrows, KindTableBothWays) {
    using K = ClassRelationKind;
    // The last column differs from the first where the canonical Mermaid arrow is shared with a
    // simpler kind. Extension is written "<|--" and comes back as Inheritance; CrossLink is
    // written "--" and comes back as Link. Code that must keep the exact kind cannot rely on this
    // round trip.
    struct Case {
        K kind;
        const char* mermaid;
        const char* mermaid_both;
        const char* plantuml;
        const char* plantuml_both;
        K mermaid_reads_as;
    };
    const Case cases[] = {
        {K::Inheritance, "<|--", "<|--|>", "<|--", "<|--|>", K::Inheritance},
        {K::Composition, "*--", "*--*", "*--", "*--*", K::Composition},
        {K::Aggregation, "o--", "o--o", "o--", "o--o", K::Aggregation},
        {K::Association, "-->", "<-->", "-->", "<-->", K::Association},
        {K::Link, "--", "--", "--", "--", K::Link},
        {K::Extension, "<|--", "<|--", "^--", "^--", K::Inheritance},
        {K::CrossLink, "--", "--", "x--", "x--", K::Link},
        {K::Square, "--", "--", "#--", "#--", K::Link},
        {K::Plus, "--", "--", "+--", "+--", K::Link},
        {K::Lollipop, "--", "()--()", "0--", "0--0", K::Link},
        {K::ArrowTriangle, "-->", "<-->", "-->>", "<<-->>", K::Association},
    };
    // A kind added to the table without a row here fails at once. The assert also stops the test
    // before the loop indexes a table that is too short.
    ASSERT_EQ(relation_kind_table().size(), std::size(cases));
    for (const Case& c : cases) {
        const std::string name = kKindNames[static_cast<int>(c.kind)];
        // Rows must stand in enum order, because a kind's value is used directly as its row index.
        EXPECT_EQ(relation_kind_table()[static_cast<std::size_t>(c.kind)].kind, c.kind) << name;
        EXPECT_EQ(mermaid_arrow(c.kind), c.mermaid) << name;
        EXPECT_EQ(mermaid_arrow_both_ends(c.kind), c.mermaid_both) << name;
        EXPECT_EQ(plantuml_arrow(c.kind), c.plantuml) << name;
        EXPECT_EQ(plantuml_arrow_both_ends(c.kind), c.plantuml_both) << name;
        // Writes the arrow and reads it back, so the expected value is what the text can still
        // express, not always the kind that was written.
        EXPECT_EQ(read_mermaid_arrow(mermaid_arrow(c.kind)).kind, c.mermaid_reads_as) << name;
        EXPECT_EQ(target_first_of(c.kind), relation_kind_table()[static_cast<std::size_t>(c.kind)].target_first) << name;
        // Link is the one kind in the table without an end marker.
        EXPECT_EQ(end_marker_of(c.kind).has_value(), c.kind != K::Link) << name;
    }
    // One past ArrowTriangle, which has value 10. A value outside the enum must give the plain
    // link answers: "--" as text, no marker and an empty glyph, rather than a read past the table.
    const auto outside = static_cast<K>(11);
    EXPECT_EQ(mermaid_arrow(outside), "--");
    EXPECT_EQ(plantuml_arrow_both_ends(outside), "--");
    EXPECT_FALSE(end_marker_of(outside).has_value());
    EXPECT_EQ(head_glyph_of(outside, true), "");
    EXPECT_FALSE(marker_at_source(outside));
}

// Every spelling names exactly one row, and that row is the kind it reads as.
TEST(ClassArrows, SpellingsNameTheirRow) {
    // Counts the spellings visited, so that an entry dropped from the table is noticed even though
    // the remaining ones still look up correctly.
    std::size_t spellings = 0;
    for (const RelationKindInfo& row : relation_kind_table())
        for (const ArrowSpelling& s : row.spellings) {
            // An empty text ends a row's list. Filled entries must therefore come first; one
            // placed after a gap would not be reached here.
            if (s.text.empty()) break;
            ++spellings;
            // Looking up by text alone also proves uniqueness: if two rows shared a spelling, the
            // lookup could return just one of them and the kind check for the other would fail.
            const RelationKindInfo* found = find_arrow_spelling(s.text);
            ASSERT_NE(found, nullptr) << s.text;
            EXPECT_EQ(found->kind, row.kind) << s.text;
            EXPECT_EQ(lookup_arrow_spelling(s.text).kind, row.kind) << s.text;
        }
    // This total has to change along with the table whenever a spelling is added or removed.
    EXPECT_EQ(spellings, 42u);
    EXPECT_EQ(find_arrow_spelling("-->o"), nullptr);
}

// Covers the text of single heads, the mirroring of whole arrows, and the side on which a
// relation's marker ends up.
TEST(ClassArrows, GlyphsAndOrientation) {
    using K = ClassRelationKind;
    // The flag picks the side of the line: false gives the left-hand form "<<", true the
    // right-hand form such as "|>".
    EXPECT_EQ(head_glyph_of(K::ArrowTriangle, false), "<<");
    EXPECT_EQ(head_glyph_of(K::Inheritance, true), "|>");
    // Unlike the PlantUML column of the kind table, this variant gives Extension a triangle and
    // CrossLink no head, which agrees with the Mermaid column.
    EXPECT_EQ(head_glyph_for(K::Extension, false), "<|");
    EXPECT_EQ(head_glyph_for(K::Lollipop, true), "()");
    EXPECT_EQ(head_glyph_for(K::CrossLink, true), "");
    EXPECT_EQ(head_glyph_for(K::Link, false), "");

    ClassRelation r;
    r.mirrored = true;
    // Mirroring swaps the ends and also turns the heads round. Reversing the characters of "<|--"
    // would give "--|<", whereas the expected text is "--|>".
    for (auto [arrow, mirrored] : {std::pair{"<|--", "--|>"}, {"*--", "--*"}, {"()--", "--()"}, {"-->>", "<<--"}})
        EXPECT_EQ(orient_arrow_text(arrow, r), mirrored) << arrow;
    r.mirrored = false;
    EXPECT_EQ(orient_arrow_text("<|--", r), "<|--");

    // Where the kind's own marker stands once the ends are written.
    struct Case {
        K kind;
        bool mirrored;
        bool both;
        bool target_first;
        bool at_second;
    };
    // For Inheritance the canonical arrow is "<|--", so the marker is first and mirroring moves it
    // to second. With both ends set the text is "<|--|>": target_first becomes false and the
    // kind's own marker counts as the second one. Mirroring alone leaves canonical_target_first
    // unchanged, since that describes the text before it is oriented.
    const Case cases[] = {
        {K::Inheritance, false, false, true, false},  {K::Inheritance, true, false, true, true},
        {K::Inheritance, false, true, false, true},   {K::Composition, false, false, false, false},
        {K::Composition, true, false, false, true},   {K::Association, false, false, false, true},
    };
    for (const Case& c : cases) {
        ClassRelation relation;
        relation.kind = c.kind;
        relation.mirrored = c.mirrored;
        relation.bidirectional = c.both;
        EXPECT_EQ(canonical_target_first(relation), c.target_first) << kKindNames[static_cast<int>(c.kind)];
        EXPECT_EQ(marker_at_second(relation), c.at_second) << kKindNames[static_cast<int>(c.kind)] << c.mirrored;
    }
}

// "Pkg" is both a class id and a namespace id, while "Other" is a namespace alone, so the same
// relation can be pointed at either case and then at an unknown name.
TEST(ClassArrows, RelationsNamingNamespaces) {
    ClassDiagramModel model;
    model.classes.emplace_back("A");
    model.classes.emplace_back("Pkg");
    ClassNamespace& ns = model.namespaces.emplace_back();
    ns.id = "Pkg";
    ClassNamespace& other = model.namespaces.emplace_back();
    other.id = "Other";
    ClassRelation r;
    r.from = "A";
    r.to = "Other";
    EXPECT_TRUE(relation_names_namespace(model, r));
    r.to = "Pkg";  // a class id never counts as a namespace
    EXPECT_FALSE(relation_names_namespace(model, r));
    r.to = "Nowhere";
    EXPECT_FALSE(relation_names_namespace(model, r));
}

// A hit needs both a matching id and the Lollipop figure; a plain class or a missing id gives
// null. The map stores pointers to the two locals, so the result is compared by address.
TEST(ClassArrows, FindsLollipopInterfaces) {
    ClassInfo node("()Shape");
    node.figure = ClassFigure::Lollipop;
    ClassInfo plain("Shape");
    const std::unordered_map<std::string, const ClassInfo*> classes{{"()Shape", &node}, {"Shape", &plain}};
    EXPECT_EQ(find_lollipop_interface(classes, "()Shape"), &node);
    EXPECT_EQ(find_lollipop_interface(classes, "Shape"), nullptr);
    EXPECT_EQ(find_lollipop_interface(classes, "missing"), nullptr);
}

// The line part may have different lengths: "->", "-->" and "<|---" are read like their usual
// forms, and dots set the dotted flag.
TEST(ClassArrows, PlantumlTokens) {
    struct Case {
        const char* token;
        const char* arrow;
    };
    // "()--" and "0--" look alike but differ: the first is an Association with the lollipop flag,
    // the second has the kind Lollipop. With circles at both ends, "()--()" and "0--0" give the
    // same result.
    const Case cases[] = {
        {"<|--", "Inheritance target-first"},
        {"--|>", "Inheritance"},
        {"<|---", "Inheritance target-first"},
        {"..|>", "Inheritance dotted"},
        {"<|--|>", "Inheritance both"},
        {"*--", "Composition"},
        {"--*", "Composition target-first"},
        {"*-->", "Composition other=Association"},
        {"<--*", "Composition target-first other=Association"},
        {"o--", "Aggregation"},
        {"o..", "Aggregation dotted"},
        {"-->", "Association"},
        {"->", "Association"},
        {"<-", "Association target-first"},
        {".>", "Association dotted"},
        {"..>", "Association dotted"},
        {"<-->", "Association both"},
        {"()--", "Association target-first lollipop"},
        {"--()", "Association lollipop"},
        {"--", "Link"},
        {"..", "Link dotted"},
        {"^--", "Extension target-first"},
        {"x--", "CrossLink"},
        {"--x", "CrossLink target-first"},
        {"#--", "Square"},
        {"+--", "Plus"},
        {"-->>", "ArrowTriangle"},
        {"<<--", "ArrowTriangle target-first"},
        // A ">>" head added to another kind's spelling.
        {"*-->>", "Composition other=ArrowTriangle"},
        {"<<--o", "Aggregation target-first other=ArrowTriangle"},
        {"<|-->>", "Inheritance target-first other=ArrowTriangle"},
        // Circles at the ends.
        {"0--", "Lollipop"},
        {"--0", "Lollipop target-first"},
        {"0--0", "Lollipop both"},
        {"0-->", "Association other=Lollipop"},
        {"()--()", "Lollipop both"},
        // Crow's feet keep the line's kind.
        {"}|--||", "Link"},
        {"}o..o{", "Link dotted"},
        {"", "Link"},
        {"x", "Link"},
        {"A", "Link"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(read_plantuml_arrow(c.token)), c.arrow) << c.token;
}

// Crow's feet are kept apart from the kind, as one byte for each side with a flag that says
// whether it is set. In "}|--o{" the left side is one or more and the right side zero or more. An
// ordinary head such as ">" sets neither flag.
TEST(ClassArrows, PlantumlCrowFeet) {
    const ParsedArrow a = read_plantuml_arrow("}|--o{");
    EXPECT_TRUE(a.has_left_head);
    EXPECT_EQ(a.left_head, static_cast<std::uint8_t>(CrowFoot::OneOrMore));
    EXPECT_TRUE(a.has_right_head);
    EXPECT_EQ(a.right_head, static_cast<std::uint8_t>(CrowFoot::ZeroOrMore));
    const ParsedArrow b = read_plantuml_arrow("-->");
    EXPECT_FALSE(b.has_left_head);
    EXPECT_FALSE(b.has_right_head);
}

// Measures the arrow that starts at a position and gives 0 if none starts there.
TEST(ClassArrows, RelationArrowLengthAt) {
    struct Case {
        const char* text;
        int pos;
        ArrowNotation notation;
        std::size_t length;
    };
    using N = ArrowNotation;
    // A trailing "o" counts as a head when a space follows, so "--o b" has length 3, but in
    // "--obj" it begins a name and the length is 2. A negative position, one at the end of the
    // text and an unknown notation all give 0.
    const Case cases[] = {
        {"a --o b", 2, N::mermaid, 3},
        {"a --obj", 2, N::mermaid, 2},
        {"a <|-- b", 2, N::mermaid, 4},
        {"a *..* b", 2, N::mermaid, 4},
        {"a - b", 2, N::mermaid, 0},
        {"a <|-- b", 2, N::plantuml, 4},
        {"a --> b", 2, N::plantuml, 3},
        {"a }|..|{ b", 2, N::plantuml, 6},
        {"a b", 2, N::plantuml, 0},
        {"-->", -1, N::plantuml, 0},
        {"-->", 3, N::mermaid, 0},
        {"-->", 0, static_cast<N>(2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relation_arrow_length_at(c.text, c.pos, c.notation), c.length)
            << c.text << " at " << c.pos << " notation " << int(c.notation);
}

TEST(ClassArrows, OtherEndHeadForPlantuml) {
    using K = ClassRelationKind;
    struct Case {
        K kind;
        K other;
        bool mirrored;
        bool both;
        const char* written;
    };
    // The second head goes to the end opposite the kind's own marker. Composition starts as "*--"
    // and Association adds ">" to give "*-->"; mirrored, the text is "--*" and the head goes in
    // front as "<--*". With both ends set, the kind's marker already fills the far end, so the
    // other head is not written.
    const Case cases[] = {
        {K::Composition, K::Association, false, false, "*-->"},
        {K::Composition, K::Association, true, false, "<--*"},
        {K::Aggregation, K::ArrowTriangle, false, false, "o-->>"},
        {K::Association, K::Lollipop, false, false, "0-->"},
        {K::Composition, K::Link, false, false, "*--"},
        {K::Composition, K::Association, false, true, "*--*"},
        // "o--*" reads back as something else: the arrow stays as it was.
        {K::Composition, K::Aggregation, false, false, "*--"},
    };
    for (const Case& c : cases) {
        ClassRelation r;
        r.kind = c.kind;
        r.co_head = c.other;
        r.mirrored = c.mirrored;
        r.bidirectional = c.both;
        // The steps must run in this order: pick the canonical text, orient it, then add the head.
        // The last step works on text that already matches the relation's mirrored flag.
        const std::string_view canonical = c.both ? plantuml_arrow_both_ends(c.kind) : plantuml_arrow(c.kind);
        const std::string arrow = orient_arrow_text(canonical, r);
        EXPECT_EQ(add_other_end_head(arrow, r), c.written) << kKindNames[static_cast<int>(c.kind)] << c.mirrored;
    }
}

}  // namespace
}  // namespace diagram::classdiag
