/*
 * Checks the Mermaid class writer from three sides: the exact text for small models, the notes it
 * leaves about content Mermaid cannot hold, and texts that must come back unchanged after reading
 * and writing. Models are built by hand or read from source, turned into a document by the writer,
 * and then rendered with the profile of the dialect. Comments travel beside the model as trivia,
 * and the same trivia goes to both the writer and the renderer. Expected texts match to the byte,
 * so a change of indent or blank lines shows up in many cases.
 */
#include "diagram/classdiag/class_writer.hpp"

#include "diagram/classdiag/class_reader.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

using text::Statement;

// Reads the source and writes it again with its comments. The comment lines and statement spans
// found by the reader let place_trivia tie each comment to a statement, which is how comments
// return to their places.
std::string rewrite(std::string_view source) {
    const ClassDiagramReading reading = read_mermaid_class_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.comment_lines;
    // This is a pointer into reading, which must therefore stay alive until place_trivia has run.
    kept.spans = &reading.statements;
    const text::Trivia trivia = text::place_trivia(kept);
    return text::render_document_text(write_mermaid_class_text(reading.model, trivia),
                                      text::dialect_profile(text::Dialect::mermaid), trivia)
        .text;
}

using K = ClassRelationKind;

// The reference points into the vector, so finish using it before adding another class, which may
// move the elements.
ClassInfo& add_class(ClassDiagramModel& model, std::string id) { return model.classes.emplace_back(std::move(id)); }

// The same limit holds here: set all extra fields of a relation before adding the next one.
ClassRelation& add_relation(ClassDiagramModel& model, std::string from, K kind, std::string to) {
    ClassRelation& r = model.relations.emplace_back();
    r.from = std::move(from);
    r.to = std::move(to);
    r.kind = kind;
    return r;
}

// Public visibility is what puts the + before the name in the expected texts.
structure::ClassMember field(std::string name, std::string id) {
    structure::ClassMemberStructured m;
    m.visibility = structure::MemberVisibility::Public;
    m.name = std::move(name);
    m.id = std::move(id);
    return m;
}

// The written text without trivia.
std::string written(const ClassDiagramModel& model) {
    const text::Trivia none;
    return text::render_document_text(write_mermaid_class_text(model, none),
                                      text::dialect_profile(text::Dialect::mermaid), none)
        .text;
}

// The body lines of the written text, after the keyword line.
std::string body_of(const ClassDiagramModel& model) {
    const std::string text = written(model);
    // If there were no line break, find would give npos, and npos + 1 wraps to 0, so the whole
    // text would come back.
    return text.substr(text.find('\n') + 1);
}

// Puts one note on each line in the order the writer left them, so the comparisons test order as
// well as wording.
std::string losses_of(const text::TextDocument& document) {
    std::string out;
    for (const text::WriteNote& n : document.notes) out += n.subject + ": " + n.message + "\n";
    return out;
}

struct StatementCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Fills an empty model. As a plain function pointer it accepts only lambdas without captures.
    void (*build)(ClassDiagramModel&);
    const char* body;
};

class MermaidClassStatements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(MermaidClassStatements, BodyText) {
    ClassDiagramModel model;
    GetParam().build(model);
    EXPECT_EQ(body_of(model), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, MermaidClassStatements,
    ::testing::Values(
        StatementCase{"ClassBlock",
                      [](ClassDiagramModel& m) {
                          ClassInfo& c = add_class(m, "Animal");
                          c.generic_type = "T";
                          // The inner quotes are written as #quot; because a bare quote would end
                          // the quoted label.
                          c.element_label = "Pet \"one\"";
                          c.stereotype = "interface";
                          c.members = {field("name", "m1"), field("age", "m2")};
                      },
                      "    class Animal~T~[\"Pet #quot;one#quot;\"] {\n        <<interface>>\n        +name\n"
                      "        +age\n    }\n"},
        StatementCase{"AnnotationCannotEndEarly",
                      [](ClassDiagramModel& m) { add_class(m, "A").stereotype = "a>b\nc"; },
                      "    class A {\n        <<a#62;b c>>\n    }\n"},
        StatementCase{"DividerOnlyStillOpensBlock",
                      [](ClassDiagramModel& m) {
                          // The divider itself is not written, but the class still counts as
                          // having a body, so an empty block appears.
                          add_class(m, "A").members = {structure::ClassMemberDivider{"--", "m1"}};
                      },
                      "    class A {\n    }\n"},
        StatementCase{"OddIdsInBackticks",
                      [](ClassDiagramModel& m) {
                          // Names with a blank or a leading @ go in backticks, both in the class
                          // line and in the relation. The class @odd has no content of its own, so
                          // the relation alone introduces it.
                          add_class(m, "my class").stereotype = "x";
                          add_class(m, "@odd");
                          add_relation(m, "my class", K::Association, "@odd");
                      },
                      "    class `my class` {\n        <<x>>\n    }\n    `my class` --> `@odd`\n"},
        StatementCase{"BacktickInNameIsDropped",
                      [](ClassDiagramModel& m) { add_class(m, "a`b c").raw_suffix = "#f00"; },
                      "    class `ab c` #f00\n"},
        StatementCase{"Arrows",
                      [](ClassDiagramModel& m) {
                          // The co-head adds a head at the far end, which gives *--> here.
                          add_relation(m, "Car", K::Composition, "Engine").co_head = K::Association;
                          ClassRelation& dog = add_relation(m, "Dog", K::Inheritance, "Animal");
                          dog.mirrored = true;
                          dog.line_style = model::LineStyle::Dashed;
                          ClassRelation& both = add_relation(m, "A", K::Aggregation, "B");
                          // A bidirectional relation repeats its own head at both ends, so the
                          // co-head set below has no effect. Dotted and dashed lines are both
                          // written with dots.
                          both.bidirectional = true;
                          both.line_style = model::LineStyle::Dotted;
                          both.co_head = K::Composition;
                          add_relation(m, "Whole", K::Composition, "Part").mirrored = true;
                          // A lollipop is kept beside a real arrow head but dropped beside a bare
                          // end, so this line has () and the next one does not.
                          add_relation(m, "C", K::Association, "D").co_head = K::Lollipop;
                          add_relation(m, "E", K::Link, "F").co_head = K::Lollipop;
                          add_relation(m, "G", K::Lollipop, "H").co_head = K::Association;
                          add_relation(m, "I", K::Extension, "J");
                          // Mermaid has no cross head, so only the plain line remains.
                          add_relation(m, "K", K::CrossLink, "L");
                          // The triangle arrow is written with Mermaid's ordinary > head, here at
                          // both ends.
                          add_relation(m, "M", K::ArrowTriangle, "N").bidirectional = true;
                      },
                      "    Car *--> Engine\n    Dog ..|> Animal\n    A o..o B\n    Part --* Whole\n    C ()--> D\n"
                      "    E -- F\n    G -- H\n    J <|-- I\n    K -- L\n    M <--> N\n"},
        StatementCase{"EndsLabelsAndLollipops",
                      [](ClassDiagramModel& m) {
                          ClassRelation& legs = add_relation(m, "Animal", K::Composition, "Leg");
                          legs.multiplicity_from = "1";
                          // Quotes inside a multiplicity are dropped rather than coded, so this
                          // becomes many x.
                          legs.multiplicity_to = "many \"x\"";
                          // The colon becomes #58; and the semicolon #59;. The # is coded as well,
                          // so the literal #59; turns into #35;59#59; and is not read back as a
                          // semicolon.
                          legs.label = "a: b; #59; <c>";
                          // The written name comes from the label Shape, and the brackets of the
                          // id show up only as the lollipop end.
                          ClassInfo& shape = add_class(m, "()Shape");
                          shape.label = "Shape";
                          shape.figure = ClassFigure::Lollipop;
                          // The () goes on whichever side the lollipop is, giving --() here and
                          // ()-- in the next relation. The Circle line is also written ahead of
                          // the Animal line, although that relation was added first.
                          add_relation(m, "Circle", K::Link, "()Shape");
                          add_relation(m, "()Shape", K::Link, "Square");
                      },
                      "    Circle --() Shape\n    Animal \"1\" *-- \"many x\" Leg : a#58; b#59; #35;59#59; <c>\n"
                      "    Shape ()-- Square\n"},
        StatementCase{"Namespaces",
                      [](ClassDiagramModel& m) {
                          // Two namespaces share the label Core, so the ids are written to keep
                          // them apart.
                          ClassNamespace& a = m.namespaces.emplace_back();
                          a.label = "Core";
                          a.id = "app.Core";
                          a.class_ids = {"A"};
                          ClassNamespace& b = m.namespaces.emplace_back();
                          b.label = "Core";
                          b.id = "lib.Core";
                          b.class_ids = {"B"};
                          ClassNamespace& c = m.namespaces.emplace_back();
                          c.label = "Solo";
                          c.id = "Solo";
                          c.class_ids = {"C"};
                          add_class(m, "A");
                          add_class(m, "B");
                          add_class(m, "C");
                          // Solo is a namespace, not a class, so this relation is missing from the
                          // expected text.
                          add_relation(m, "A", K::Association, "Solo");
                      },
                      "    namespace app.Core {\n        class A\n    }\n    namespace lib.Core {\n        class B\n    }\n"
                      "    namespace Solo {\n        class C\n    }\n"}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.name); });

TEST(MermaidClassWriter, NotesStylesAndClicks) {
    ClassDiagramModel m;
    ClassInfo& shape = add_class(m, "Shape");
    shape.css_classes = {"highlight", "wide"};
    shape.link_url = "docs.html";
    shape.link_tooltip = "tip";
    // The link takes precedence: a class with both a link and a callback gets only the href form.
    shape.callback_name = "ignored";
    shape.style = StyleDefinition{};
    shape.style->stroke = "#0000ff";
    shape.style->font_size = "14px";
    ClassInfo& odd = add_class(m, "a b");
    odd.callback_name = "cb";
    odd.link_tooltip = "why";
    // An empty style that is present still gives a style line, which ends in a blank after the
    // name.
    odd.style = StyleDefinition{};
    // The cssClass statement puts the id between quotes, so an id that holds a quote cannot be
    // written there. The statement is left out and a loss is noted instead.
    add_class(m, "Q\"x").css_classes = {"hot"};
    add_class(m, "plain").callback_name = "go";
    // Short colours are written out in full, so #f00 comes back as #ff0000. Of the three
    // definitions only this one gives a classDef line: kept has its last field set to true, and
    // empty has no declarations.
    m.class_defs.push_back({"hot", parse_style_declarations("fill:#f00,font-size:12px"), 0, false});
    m.class_defs.push_back({"kept", parse_style_declarations("fill:#0f0"), 0, true});
    m.class_defs.push_back({"empty", {}, 0, false});
    auto note = [&m](std::string text, std::string target, std::string alias) {
        ClassNote& n = m.notes.emplace_back();
        n.text = std::move(text);
        n.target = std::move(target);
        n.alias = std::move(alias);
    };
    note("Hello", "Shape", "");
    note("", "a b", "");
    // The target is the alias of another note. Mermaid attaches notes to classes, so this one is
    // written as a free note and a loss is recorded.
    note("on the note", "first", "");
    note("aliased", "", "first");

    const text::TextDocument document = write_mermaid_class_text(m, {});
    // Lists the statements of one document part as key and text, so each part can be compared
    // separately.
    auto texts = [&document](text::DocumentPart part) {
        std::string out;
        for (const Statement& s : text::statements_of_part(document.parts, part)) out += s.key + " | " + s.text + "\n";
        return out;
    };
    // The literals are split after \x1f because the escape would otherwise take the f of floating
    // as another hex digit.
    EXPECT_EQ(texts(text::document_part::notes),
              "__note_of_Shape\x1f" "floating | note for Shape \"Hello\"\n"
              "__note_of_a b\x1f" "floating | note for `a b` \"\"\n"
              "__note_of_first\x1f" "floating | note \"on the note\"\n"
              "__note_alias_first | note \"aliased\"\n");
    // A class with two CSS classes gets one statement for each pair, keyed by both names, so every
    // pair can be found on its own.
    EXPECT_EQ(texts(text::document_part::styles),
              "@cssClass:highlight/Shape | cssClass \"Shape\" highlight\n"
              "@cssClass:wide/Shape | cssClass \"Shape\" wide\n"
              "@classDef:hot | classDef hot fill:#ff0000,font-size:12px\n"
              "@style:Shape | style Shape stroke:#0000ff,font-size:14px\n"
              "@style:a b | style `a b` \n");
    EXPECT_EQ(texts(text::document_part::interactions),
              "@click:Shape | click Shape href \"docs.html\" \"tip\"\n"
              "@click:a b | click `a b` call cb() \"why\"\n"
              "@click:plain | click plain call go()\n");
    EXPECT_EQ(losses_of(document),
              "__note_of_first\x1f" "floating: " + std::string(kNoteOnNoteLossMessage) + "\n" +
                  "@cssClass:hot/Q\"x: " + std::string(kCssClassIdLossMessage) + "\n");
    // The model has nothing for these parts, so any statement in them would be a stray one.
    for (text::DocumentPart part : {text::document_part::settings, text::document_part::decorations,
                                    text::document_part::closing})
        EXPECT_TRUE(text::statements_of_part(document.parts, part).empty());
    EXPECT_TRUE(text::statements_of_part(document.parts, text::document_part::title).empty());
}

TEST(MermaidClassWriter, WriteLosses) {
    ClassDiagramModel m;
    m.togethers.resize(2);
    ClassNamespace& node = m.namespaces.emplace_back();
    node.label = node.id = "Box";
    // This deployment keyword is lost in Mermaid, while the keyword namespace on the next package
    // is not reported because it loses nothing.
    node.keyword = "node";
    ClassNamespace& package = m.namespaces.emplace_back();
    package.label = package.id = "Pkg";
    package.keyword = "namespace";
    // Two dividers in one class give a single loss.
    add_class(m, "A").members = {structure::ClassMemberDivider{"--", "m1"}, field("x", "m2"),
                                 structure::ClassMemberDivider{"==", "m3"}};
    add_class(m, "B");
    add_relation(m, "A", K::Association, "Pkg");                        // 0
    add_relation(m, "A", K::Lollipop, "B");                              // 1
    add_relation(m, "A", K::Link, "B").co_head = K::Lollipop;            // 2
    add_relation(m, "A", K::Association, "B").co_head = K::Lollipop;     // 3: no loss
    // The label also ends in a blank, but only the lost head is reported, so one relation gives
    // one note at most in this list.
    ClassRelation& cross = add_relation(m, "A", K::CrossLink, "B");      // 4
    cross.label = "x ";
    add_relation(m, "A", K::Association, "B").co_head = K::Plus;         // 5
    add_relation(m, "A", K::ArrowTriangle, "B");                         // 6
    // A label made only of blanks loses them and is reported, unlike the empty label in the next
    // line.
    add_relation(m, "A", K::Link, "B").label = "  ";                     // 7
    add_relation(m, "A", K::Link, "B").label = "";                       // 8: no loss
    ClassRelation& named = add_relation(m, "A", K::Square, "B");
    // The name replaces the position in the key, so this tenth relation is reported as R1 and not
    // as 9.
    named.statement_name = "R1";
    // With a lollipop at both ends neither end is bare, so no loss is expected for this relation.
    ClassRelation& both = add_relation(m, "A", K::Lollipop, "B");        // 10: tested from the x end on
    both.bidirectional = true;

    std::vector<text::WriteNote> losses;
    // Called directly, so the list holds only what this check finds, without the notes added while
    // writing.
    add_mermaid_write_losses(m, losses);
    std::string out;
    for (const text::WriteNote& n : losses) out += n.subject + ": " + n.message + "\n";
    EXPECT_EQ(out,
              "together1: a `together` block is dropped in Mermaid\n"
              "together2: a `together` block is dropped in Mermaid\n"
              "Box: a package's deployment keyword is dropped in Mermaid\n"
              "A: a body divider is dropped in Mermaid\n"
              "@relation:0: a relation naming a namespace is dropped in Mermaid\n"
              "@relation:1: a lollipop end beside a bare end is an interface in Mermaid\n"
              "@relation:2: a lollipop end beside a bare end is an interface in Mermaid\n"
              "@relation:4: an `x`, `#` or `+` end is dropped in Mermaid\n"
              "@relation:5: an `x`, `#` or `+` end is dropped in Mermaid\n"
              "@relation:6: a `>>` head is written as Mermaid's `>` head\n"
              "@relation:7: the blanks around a relation label are dropped in Mermaid\n"
              "@relation:R1: an `x`, `#` or `+` end is dropped in Mermaid\n");
    EXPECT_EQ(body_of(m).find("--> Pkg"), std::string::npos) << "a relation to a namespace is not written";
}

TEST(MermaidClassWriter, NamesThatLoseTextAreNoted) {
    ClassDiagramModel m;
    add_class(m, "a`b");
    add_class(m, "plain");
    add_class(m, "List~T~");
    // This suffix is kept as written. The one on Odd holds a brace, which would open a class body,
    // so the whole suffix is dropped and the line ends after the name.
    add_class(m, "Coloured").raw_suffix = "#red;line:blue";
    add_class(m, "Odd").raw_suffix = "#x {";
    const text::TextDocument document = write_mermaid_class_text(m, {});
    // The tilde is reported because Mermaid uses it to mark a generic type, as in Animal~T~.
    EXPECT_EQ(losses_of(document), "a`b: " + std::string(kClassNameTextLossMessage) + "\n" + "List~T~: " +
                                       std::string(kTildeInClassIdLossMessage) + "\n" + "Odd: " +
                                       std::string(kClassSuffixLossMessage) + "\n");
    EXPECT_NE(written(m).find("class Coloured #red;line:blue\n"), std::string::npos);
    EXPECT_NE(written(m).find("class Odd\n"), std::string::npos);
}

// Above the keyword line an unclosed directive would swallow the diagram.
TEST(MermaidClassWriter, UnclosedDirectivesAreDropped) {
    // Both directives stand after the relation in the source, and the second one never closes.
    const std::string source = "classDiagram\n    A --> B\n%%{wrap}%%\n%%{init: {\n";
    const ClassDiagramReading reading = read_mermaid_class_diagram(source);
    // Stops the test before config_entries[1] is used below.
    ASSERT_EQ(reading.model.config_entries.size(), 2u);
    const text::TextDocument document = write_mermaid_class_text(reading.model, {});
    const std::string text = text::render_document_text(document, text::dialect_profile(text::Dialect::mermaid), {}).text;
    // The closed directive moves above the keyword line and the open one disappears.
    EXPECT_EQ(text, "%%{wrap}%%\nclassDiagram\n    A --> B\n");
    EXPECT_EQ(losses_of(document), text::directive_key(reading.model.config_entries[1].id) + ": " +
                                       std::string(text::kUnclosedDirectiveLossMessage) + "\n");
    // Reading the output again proves that the relation is still seen as part of the diagram.
    EXPECT_EQ(read_mermaid_class_diagram(text).model.relations.size(), 1u);
}

TEST(MermaidClassWriter, ClassDispatch) {
    ClassDiagramModel m;
    add_class(m, "A").members = {field("x", "m1")};
    const std::optional<text::TextDocument> plantuml = write_class_text(m, {}, text::Dialect::plantuml);
    // The result is optional, so the test must stop here when it is empty, before it is
    // dereferenced.
    ASSERT_TRUE(plantuml.has_value());
    EXPECT_EQ(text::render_document_text(*plantuml, text::dialect_profile(text::Dialect::plantuml), {}).text,
              "@startuml\n'!korx_diagram class\nclass A {\n    +x\n}\n@enduml\n");
    const std::optional<text::TextDocument> mermaid = write_class_text(m, {}, text::Dialect::mermaid);
    ASSERT_TRUE(mermaid.has_value());
    // Going through the dispatcher has to give the same text as calling the Mermaid writer
    // directly.
    EXPECT_EQ(text::render_document_text(*mermaid, text::dialect_profile(text::Dialect::mermaid), {}).text,
              written(m));
}

struct RoundTripCase {
    // Used as the test's name, under the same limits as in StatementCase.
    const char* name;
    const char* text;
};

class MermaidClassRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Canonical text comes back byte for byte, comments and order included.
TEST_P(MermaidClassRoundTrip, CanonicalTextIsKept) { EXPECT_EQ(rewrite(GetParam().text), GetParam().text); }

// Each text must already be in the form the writer produces, or it cannot come back unchanged.
// That means four blanks for each level, a blank line between parts such as notes, styles and
// clicks, six-digit colours, backticks only around names that need them, and #58; for a colon in a
// label. When adding a case, write it in this form, since valid Mermaid in another layout would
// fail even if nothing was lost.
INSTANTIATE_TEST_SUITE_P(
    Texts, MermaidClassRoundTrip,
    ::testing::Values(
        RoundTripCase{"Relations", "classDiagram\n    Animal <|-- Duck\n    Car *--> Engine\n    Dog ..|> Animal\n"},
        RoundTripCase{"ClassBlock",
                      "classDiagram\n    class Animal~T~[\"Pet\"] {\n        <<interface>>\n        +String name\n"
                      "        +move(int distance)$ bool\n    }\n"},
        RoundTripCase{"MemberComments",
                      "classDiagram\n    %% the ducks\n    class Duck {\n        %% its beak\n        +beak\n"
                      "        +swim()\n    }\n    Duck --> Pond : swims in\n"},
        RoundTripCase{"NotesAndStyles",
                      "classDiagram\n    class Shape\n\n    note for Shape \"Hello\"\n    note \"free\"\n\n"
                      "    cssClass \"Shape\" highlight\n    classDef hot fill:#ff0000,font-size:12px\n    style Shape stroke:#0000ff\n\n"
                      "    click Shape href \"docs.html\" \"tip\" _blank\n"},
        RoundTripCase{"Namespace", "classDiagram\n    namespace Shapes {\n        class Square\n        class Circle\n"
                                   "    }\n    Square --> Circle\n"},
        RoundTripCase{"Multiplicities", "classDiagram\n    Animal \"1\" *-- \"many\" Leg : has\n"},
        RoundTripCase{"Lollipops", "classDiagram\n    Shape ()-- Circle\n    Square --() Form\n"},
        RoundTripCase{"Direction", "classDiagram\n    direction LR\n\n    A --> B\n"},
        RoundTripCase{"CommentsInBlocks",
                      "classDiagram\n    namespace Zoo {\n        %% the first animal\n        class Lion {\n"
                      "            +roar()\n            %% more to come\n        }\n    }\n    %% trailing\n"},
        RoundTripCase{"Accessibility", "classDiagram\n    accTitle: Animals\n    accDescr: How they relate\n\n"
                                       "    A <|--|> B\n    C ..> D\n    E o-- F\n"},
        RoundTripCase{"NameEndingInADot", "classDiagram\n    A --> `b.`\n"},
        RoundTripCase{"GenericOfABacktickedName", "classDiagram\n    class `2nd`~K, V~ {\n        +x\n    }\n"},
        RoundTripCase{"LabelCodes", "classDiagram\n    A --> B : a#58; b#59; c\n"},
        RoundTripCase{"OddNames", "classDiagram\n    class `my class`[\"Mine\"]\n    `my class` --> `2nd`\n\n"
                                  "    note for `my class` \"it #quot;is#quot; odd\"\n\n"
                                  "    click `my class` call show(1, 2) \"tip\"\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diagram::classdiag
