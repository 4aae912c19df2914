/*
 * Runs batches of diagram edit commands against small flowchart and activity documents and checks
 * that a batch works as a whole or not at all. JSON text is parsed into commands,
 * apply_diagram_edit works out the result, and the outcome holds either an error alone or the
 * edited document, its before and after text and one command that can apply and revert the step.
 * Commands name new things by references that later commands in the batch may use, while the id
 * generator supplies the model ids. Refusals are gathered mainly in one table; successful edits
 * follow by topic.
 */
#include "app/rebuild/edit_batch.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "model/canonical_yaml.hpp"
#include "model/id_allocator.hpp"

namespace app {
namespace {

using model::command::DiagramEditCommand;
using model::command::DiagramEditOp;
using Commands = std::vector<DiagramEditCommand>;

model::Element element(std::string id, std::string name) {
    model::Element made;
    made.id = std::move(id);
    made.name = std::move(name);
    return made;
}

model::Relationship link(std::string id, model::RelationshipKind kind, std::string source, std::string target) {
    return model::Relationship{std::move(id), kind, std::move(source), std::move(target), "", "", {}};
}

model::Element group(std::string id) {
    // Membership is not stored here: a group holds an element through a Composition relationship
    // from the group to it.
    model::Element made = element(id, "Group " + id);
    model::mark_as_group(made);
    return made;
}

// View "v": nodes a and b (b written as "beta"), a in group g, edge ab;
// "hidden" is in the document only.
model::CanonicalDocument flowchart() {
    model::CanonicalDocument document;
    document.id = "doc";
    document.title = "Doc";
    document.add_element(element("a", "A"));
    model::Element b = element("b", "B");
    model::insert_or_assign_property(b.properties, "import_name", "beta");
    document.add_element(b);
    document.add_element(element("hidden", "Hidden"));
    document.add_element(group("g"));
    document.add_relationship(link("ab", model::RelationshipKind::Flow, "a", "b"));
    // This link is what puts a in group g. It sits among the relationships just like the edge ab,
    // so a command that edits edges has to tell the two apart and refuse this one.
    document.add_relationship(link("ga", model::RelationshipKind::Composition, "g", "a"));
    model::View view;
    view.id = "v";
    view.name = "Flow";
    model::insert_or_assign_property(view.properties, "direction", "TB");
    // Commands reach only what the view lists, so "hidden" counts as unknown to them even though
    // the document has it.
    view.element_ids = {"a", "b", "g"};
    view.relationship_ids = {"ab", "ga"};
    document.add_view(std::move(view));
    return document;
}

// The same nodes in an activity view, with a condition "cond".
model::CanonicalDocument activity() {
    // Starts from the flowchart document and narrows the view: g, its membership link and "hidden"
    // stay in the document but are out of view.
    model::CanonicalDocument document = flowchart();
    model::Element cond = element("cond", "ready?");
    model::insert_or_assign_property(cond.properties, "activity_role", "if-cond");
    model::insert_or_assign_property(cond.properties, "node_shape", "Hexagon");
    document.add_element(cond);
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "puml_subtype", "activity");
    view.element_ids = {"a", "b", "cond"};
    view.relationship_ids = {"ab"};
    return document;
}

// Groups g0 ⊃ g1 ⊃ … ⊃ g<count-1>, all in view "v".
model::CanonicalDocument nested_groups(int count) {
    // A count of n gives the ids g0 to g<n-1>, and the innermost group lies inside n - 1 others:
    // with 33 that is g32 inside 32 groups. The group g of the base document stays apart from the
    // chain.
    model::CanonicalDocument document = flowchart();
    model::View& view = document.mutable_views().front();
    for (int i = 0; i < count; ++i) {
        const std::string id = "g" + std::to_string(i);
        document.add_element(group(id));
        view.element_ids.push_back(id);
        // The outermost group has no parent to link to.
        if (i == 0) continue;
        const std::string parent = "g" + std::to_string(i - 1);
        document.add_relationship(link(parent + "-" + id, model::RelationshipKind::Composition, parent, id));
        view.relationship_ids.push_back(parent + "-" + id);
    }
    return document;
}

Commands parse(const char* json) {
    model::command::DiagramEditReading reading = model::command::read_diagram_edit_commands(json);
    // The text goes through the real reader. An error is reported here with the JSON that caused
    // it, so a mistyped case is not mistaken for a refusal by the batch.
    EXPECT_EQ(reading.error, "") << json;
    return std::move(reading.commands);
}

model::IdGenerator generator_for(const model::CanonicalDocument& document) {
    return model::make_id_generator(document, nullptr);
}

model::IdGenerator fixed_ids(std::vector<std::string> ids) {
    // The counter is shared by pointer, so copies of the function go on counting together. After
    // the last id the list starts again, which lets a single id be handed out twice in one batch.
    auto next = std::make_shared<std::size_t>(0);
    return [ids = std::move(ids), next](std::string_view) { return ids.at((*next)++ % ids.size()); };
}

DiagramEditOutcome run(const model::CanonicalDocument& document, const Commands& commands,
                       DiagramEditFormat format = DiagramEditFormat::KorvaneYaml) {
    // Takes the document's first view, so the document needs at least one; front on an empty list
    // is undefined.
    return apply_diagram_edit(document, document.views().front().id, format, commands, generator_for(document));
}

std::string yaml_of(const model::CanonicalDocument& document) {
    model::CanonicalWriteResult written = model::write_canonical_yaml(document);
    EXPECT_TRUE(written.ok) << written.message;
    return written.text;
}

// Finds the first element whose id is unknown to the earlier document. The result refers into the
// later document, which has to stay alive while it is used.
const model::Element& only_new_element(const model::CanonicalDocument& before, const model::CanonicalDocument& after) {
    for (const model::Element& candidate : after.elements()) {
        if (before.find_element(candidate.id) == nullptr) return candidate;
    }
    // A static fallback, so the returned reference stays valid after the failure is recorded.
    static const model::Element none;
    ADD_FAILURE() << "no new element";
    return none;
}

// Gives a missing key a text of its own, which keeps it apart from a key stored with an empty
// value.
std::string property(const model::PropertyMap& properties, std::string_view key) {
    return model::has_property(properties, key) ? std::string(model::find_property(properties, key)) : "<absent>";
}

TEST(DiagramEditBatch, EveryFailureLeavesTheDocumentAloneAndReportsItsMessage) {
    // Deep33 and Within32 build the same chain of 33 groups but aim at different checks: one
    // renames the outermost group, the other moves a node into the innermost.
    enum class Fixture { Flowchart, Activity, Cycle, Deep33, Within32, Within31, Crowded };
    struct Case {
        const char* what;
        Fixture fixture;
        const char* json;
        // Changes the parsed commands before the run. It sets up forms that the JSON of the case
        // does not carry, such as a label that is taken away or a list of 257 commands.
        std::function<void(Commands&)> tweak;
        std::string error;
        DiagramEditFormat format = DiagramEditFormat::KorvaneYaml;
        // When empty, the case runs with the real generator for its document. A fixed one repeats
        // an id, returns an empty one, or makes the new id known in advance.
        model::IdGenerator ids = nullptr;
    };
    const std::string entry = "A flowchart view and between 1 and 256 operations are required";
    const std::string fields = "The command contains fields that it cannot apply";
    const std::string unique = "New command references must be unique identifiers";
    const std::string duplicate_id = "Host generated a duplicate model ID";
    // The answer to a move that got past the reference, duplicate and depth checks. Moving into
    // g31 ends with this text, which shows that 31 surrounding groups are still accepted by the
    // depth check.
    const std::string planner = "Moving elements into or out of groups is not supported yet";
    const char* rename_a = R"([{"op":"update_node","id":"a","label":"A2"}])";
    // Limits are tried from beyond: 257 commands against 256, 1001 members, a label of 4097
    // characters, a reference of 129. Some rows fix which check speaks first: a delete carrying
    // the shape Bar gets the shape message, not the one about unusable fields. In the row with a
    // member twice, n is created with the model id fresh-n, so both names lead to one element. The
    // move of g5 into g20 fails because g5 already encloses g20.
    const std::vector<Case> cases = {
        {"257 commands", Fixture::Flowchart, rename_a, [](Commands& c) { c.resize(257, c.front()); }, entry},
        {"no commands", Fixture::Flowchart, rename_a, [](Commands& c) { c.clear(); }, entry},
        {"unchanged", Fixture::Flowchart, R"([{"op":"update_node","id":"a","label":"A"}])", {},
         "The command batch does not change the diagram"},
        {"lower-case direction", Fixture::Flowchart, R"([{"op":"set_direction","direction":"lr"}])", {},
         "Direction must be TB, LR, BT or RL"},
        {"direction with an id", Fixture::Flowchart, R"([{"op":"set_direction","direction":"LR"}])",
         [](Commands& c) { c[0].id = "v"; }, fields},
        {"edge field on a node", Fixture::Flowchart, rename_a, [](Commands& c) { c[0].source = "b"; }, fields},
        {"unadvertised shape first", Fixture::Flowchart, R"([{"op":"delete_node","id":"a"}])",
         [](Commands& c) { c[0].shape = "Bar"; },
         "Shape Bar cannot be preserved in mermaid_flowchart; choose a shape advertised for this format or use "
         "korvane_yaml",
         DiagramEditFormat::MermaidFlowchart},
        {"unknown shape", Fixture::Flowchart, R"([{"op":"update_node","id":"a","shape":"Blob"}])", {},
         "Shape Blob cannot be preserved in korvane_yaml; choose a shape advertised for this format or use "
         "korvane_yaml"},
        {"new node without label", Fixture::Flowchart, R"([{"op":"add_node","id":"n","label":"N"}])",
         [](Commands& c) { c[0].label.reset(); }, "A new node needs a label"},
        {"oversized label", Fixture::Flowchart, rename_a, [](Commands& c) { c[0].label = std::string(4097, 'x'); },
         "A command string exceeds its limit or contains NUL"},
        {"NUL in a parent", Fixture::Flowchart, R"([{"op":"move_elements","members":["a"],"parent":null}])",
         [](Commands& c) { c[0].parent = std::string("g\0", 2); }, "A command string exceeds its limit or contains NUL"},
        {"1001 members", Fixture::Flowchart, R"([{"op":"move_elements","members":["a"],"parent":null}])",
         [](Commands& c) { c[0].members.resize(1001, "a"); }, "Too many group members"},
        {"matching at creation", Fixture::Activity, R"([{"op":"add_node","id":"n","label":"N","matching":"a"}])", {},
         "Set matching targets with update_node after creating both nodes"},
        {"update of a group", Fixture::Flowchart, R"([{"op":"update_node","id":"g","label":"G2"}])", {},
         "Use update_group to edit a group"},
        {"matching outside activity", Fixture::Flowchart, R"([{"op":"update_node","id":"a","matching":"b"}])", {},
         "Matching targets require an activity view"},
        {"matching on an action", Fixture::Activity, R"([{"op":"update_node","id":"a","matching":"b"}])", {},
         "Only a condition or fork has a matching target"},
        {"delete of a group as a node", Fixture::Flowchart, R"([{"op":"delete_node","id":"g"}])", {},
         "Deleting a group requires a structured group operation"},
        {"edge without target", Fixture::Flowchart, R"([{"op":"add_edge","id":"e","source":"a","target":"b"}])",
         [](Commands& c) { c[0].target.reset(); }, "An edge needs source and target IDs"},
        {"group without label", Fixture::Flowchart, R"([{"op":"add_group","id":"h","label":"H"}])",
         [](Commands& c) { c[0].label.reset(); }, "A new group needs a label"},
        {"move without parent", Fixture::Flowchart, R"([{"op":"move_elements","members":["a"],"parent":null}])",
         [](Commands& c) { c[0].parent.reset(); }, "A move needs members and an explicit parent"},
        {"delete group without mode", Fixture::Flowchart, R"([{"op":"delete_group","id":"g","mode":"ungroup"}])",
         [](Commands& c) { c[0].mode.reset(); }, "Deleting a group requires mode ungroup or cascade"},
        {"delete group with another mode", Fixture::Flowchart,
         R"([{"op":"delete_group","id":"g","mode":"ungroup"}])", [](Commands& c) { c[0].mode = "flatten"; },
         "Deleting a group requires mode ungroup or cascade"},
        {"group command on an activity view", Fixture::Activity, R"([{"op":"update_group","id":"nope"}])",
         [](Commands& c) { c[0].direction = "TB"; }, "Group commands currently require a flowchart view"},
        {"node as a group", Fixture::Flowchart, R"([{"op":"update_group","id":"a","label":"X"}])", {},
         "The target is not a containment group"},
        {"out-of-view element", Fixture::Flowchart, R"([{"op":"update_node","id":"hidden","label":"H"}])", {},
         "Unknown or out-of-view model ID: hidden"},
        {"edge end out of view", Fixture::Flowchart,
         R"([{"op":"add_edge","id":"e","source":"a","target":"hidden"}])", {},
         "Unknown or out-of-view model ID: hidden"},
        {"membership link as an edge", Fixture::Flowchart, R"([{"op":"delete_edge","id":"ga"}])", {},
         "Group membership requires a structured group operation"},
        {"reference of 129 characters", Fixture::Flowchart, R"([{"op":"add_node","id":"n","label":"N"}])",
         [](Commands& c) { c[0].id = std::string(129, 'r'); }, unique},
        {"reference with a dot", Fixture::Flowchart, R"([{"op":"add_node","id":"n.1","label":"N"}])", {}, unique},
        {"reference with a space", Fixture::Flowchart, R"([{"op":"add_node","id":"n 1","label":"N"}])", {}, unique},
        {"reference naming an element", Fixture::Flowchart, R"([{"op":"add_node","id":"hidden","label":"N"}])", {},
         unique},
        {"reference used twice", Fixture::Flowchart,
         R"([{"op":"add_node","id":"n","label":"N"},{"op":"add_group","id":"n","label":"G"}])", {}, unique},
        {"reference an existing node is written as", Fixture::Flowchart,
         R"([{"op":"add_node","id":"beta","label":"N"}])", {}, "A node with that reference already exists"},
        {"generator repeats an existing id", Fixture::Flowchart, R"([{"op":"add_node","id":"n","label":"N"}])", {},
         duplicate_id, DiagramEditFormat::KorvaneYaml, fixed_ids({"a"})},
        {"generator returns nothing", Fixture::Flowchart, R"([{"op":"add_node","id":"n","label":"N"}])", {},
         duplicate_id, DiagramEditFormat::KorvaneYaml, fixed_ids({""})},
        {"generator returns one id twice", Fixture::Flowchart,
         R"([{"op":"add_node","id":"n","label":"N"},{"op":"add_node","id":"m","label":"M"}])", {}, duplicate_id,
         DiagramEditFormat::KorvaneYaml, fixed_ids({"fresh"})},
        {"role on a flowchart", Fixture::Flowchart, R"([{"op":"add_node","id":"n","label":"","role":"fork"}])", {},
         "Activity roles require an activity view"},
        {"fork with a label", Fixture::Activity, R"([{"op":"add_node","id":"f","label":"F","role":"fork"}])", {},
         "Structural Activity node f requires an empty label"},
        {"stop with another caption", Fixture::Activity, R"([{"op":"add_node","id":"s","label":"x","role":"stop"}])",
         {}, "Activity node s has a fixed native caption. Set label to an empty string or stop"},
        {"condition with another shape", Fixture::Activity,
         R"([{"op":"add_node","id":"c","label":"?","role":"if-cond","shape":"Diamond"}])", {},
         "This activity role has a fixed native shape"},
        {"container role", Fixture::Activity, R"([{"op":"add_node","id":"p","label":"P","role":"partition"}])", {},
         "That activity role requires a container or a separate structured operation"},
        {"role in capitals", Fixture::Activity, R"([{"op":"add_node","id":"p","label":"","role":"Fork"}])", {},
         "Unknown activity role"},
        {"branch on a flowchart", Fixture::Flowchart, R"([{"op":"update_edge","id":"ab","branch":"yes"}])", {},
         "Unknown or unsupported activity branch role"},
        {"unknown branch", Fixture::Activity, R"([{"op":"update_edge","id":"ab","branch":"sideways"}])", {},
         "Unknown or unsupported activity branch role"},
        {"bad colour", Fixture::Flowchart, R"([{"op":"update_node","id":"a","style":{"fill":"red"}}])",
         [](Commands& c) { c[0].style["fill"] = "nope"; }, "Invalid authored color for fill"},
        {"bad width", Fixture::Flowchart, R"([{"op":"update_node","id":"a","style":{"strokeWidth":"2"}}])",
         [](Commands& c) { c[0].style["strokeWidth"] = "0px"; },
         "strokeWidth must be greater than 0 and at most 100 pixels (e.g. 1.5 or 1.5px)"},
        {"line style on a node", Fixture::Flowchart, R"([{"op":"update_node","id":"a","style":{"fill":"red"}}])",
         [](Commands& c) { c[0].style = {{"lineStyle", "Solid"}}; }, "Unsupported style property: lineStyle"},
        {"fill on an edge", Fixture::Flowchart, R"([{"op":"update_edge","id":"ab","style":{"text":"red"}}])",
         [](Commands& c) { c[0].style = {{"fill", "red"}}; }, "Unsupported style property: fill"},
        {"group in itself", Fixture::Within31, R"([{"op":"move_elements","members":["g5"],"parent":"g20"}])", {},
         "A group cannot contain itself or its ancestor"},
        {"member twice", Fixture::Flowchart,
         R"([{"op":"add_node","id":"n","label":"N"},{"op":"move_elements","members":["n","fresh-n"],"parent":null}])",
         {}, "Duplicate group member", DiagramEditFormat::KorvaneYaml, fixed_ids({"fresh-n"})},
        {"target inside 32 groups", Fixture::Within32, R"([{"op":"move_elements","members":["b"],"parent":"g32"}])",
         {}, "The target group hierarchy is invalid"},
        {"target inside 31 groups", Fixture::Within31, R"([{"op":"move_elements","members":["b"],"parent":"g31"}])",
         {}, planner},
        {"group created with members", Fixture::Flowchart,
         R"([{"op":"add_group","id":"h","label":"H","members":["b"]}])", {}, planner},
        {"membership cycle", Fixture::Cycle, R"([{"op":"update_group","id":"g","label":"G2"}])", {},
         "Group membership contains a cycle"},
        {"33 nested groups", Fixture::Deep33, R"([{"op":"update_group","id":"g0","label":"Top"}])", {},
         "Group nesting exceeds the diagram depth limit"},
        {"new print notice", Fixture::Flowchart,
         R"([{"op":"add_edge","id":"e","source":"a","target":"b","style":{"lineStyle":"Invisible"}}])", {},
         "the line or arrowheads of an edge are written as the nearest Mermaid arrow",
         DiagramEditFormat::MermaidFlowchart},
        {"over 1000 elements", Fixture::Crowded, R"([{"op":"add_node","id":"n","label":"N"}])", {},
         "Diagram review exceeds the node or edge limit"},
    };
    for (const Case& c : cases) {
        model::CanonicalDocument document;
        switch (c.fixture) {
            case Fixture::Flowchart: document = flowchart(); break;
            case Fixture::Activity: document = activity(); break;
            case Fixture::Cycle: {
                document = flowchart();
                // With the link ga in place already, g holds a and now a holds g. The node is
                // marked as a group too, so both ends of the loop are groups.
                document.add_relationship(link("ag", model::RelationshipKind::Composition, "a", "g"));
                model::mark_as_group(*document.find_mutable_element("a"));
                document.mutable_views().front().relationship_ids.push_back("ag");
                break;
            }
            case Fixture::Deep33: document = nested_groups(33); break;
            case Fixture::Within32: document = nested_groups(33); break;
            case Fixture::Within31: document = nested_groups(32); break;
            case Fixture::Crowded: {
                document = flowchart();
                // The base document has four elements, so 996 are added, none of them to the view.
                // The one new node then makes 1001.
                for (int i = 0; document.elements().size() < 1000; ++i) {
                    document.add_element(element("x" + std::to_string(i), "X"));
                }
                break;
            }
        }
        Commands commands = parse(c.json);
        if (c.tweak) c.tweak(commands);
        // A full copy, since a half-applied batch could leave its trace anywhere in the document.
        const model::CanonicalDocument untouched = document;
        const model::IdGenerator ids = c.ids ? c.ids : generator_for(document);
        const DiagramEditOutcome outcome = apply_diagram_edit(document, "v", c.format, commands, ids);
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_TRUE(document == untouched) << c.what;
        // A refused batch hands back nothing that could be used by mistake: a default document, no
        // command and empty texts.
        EXPECT_TRUE(outcome.document == model::CanonicalDocument{}) << c.what;
        EXPECT_EQ(outcome.command, nullptr) << c.what;
        EXPECT_EQ(outcome.before, "") << c.what;
        EXPECT_EQ(outcome.after, "") << c.what;
    }
}

TEST(DiagramEditBatch, RefusesDocumentsWithoutOneFlowchartView) {
    const std::string entry = "A flowchart view and between 1 and 256 operations are required";
    // The command is the same in each call, so the refusal is caused by the document, the view id
    // or the generator.
    const Commands rename = parse(R"([{"op":"update_node","id":"a","label":"A2"}])");
    model::CanonicalDocument two_views = flowchart();
    // A copy of the first view under another id. The view v is still there, so it is the number of
    // views that is refused.
    model::View second = two_views.views().front();
    second.id = "w";
    two_views.add_view(second);
    model::CanonicalDocument class_view = flowchart();
    // Only the type differs here; the contents are still those of a flowchart.
    class_view.mutable_views().front().type = model::ViewType::ClassDiagram;
    const model::CanonicalDocument plain = flowchart();

    EXPECT_EQ(apply_diagram_edit(two_views, "v", DiagramEditFormat::KorvaneYaml, rename, generator_for(two_views)).error,
              entry);
    EXPECT_EQ(apply_diagram_edit(class_view, "v", DiagramEditFormat::KorvaneYaml, rename, generator_for(class_view)).error,
              entry);
    // The document has one usable view, but its id is v.
    EXPECT_EQ(apply_diagram_edit(plain, "other", DiagramEditFormat::KorvaneYaml, rename, generator_for(plain)).error,
              entry);
    // A missing generator is refused with the same general message, even though a rename creates
    // no ids.
    EXPECT_EQ(apply_diagram_edit(plain, "v", DiagramEditFormat::KorvaneYaml, rename, nullptr).error, entry);
}

TEST(DiagramEditBatch, ResolvesReferencesMadeEarlierInTheBatchAndReplaysAsOneStep) {
    const model::CanonicalDocument document = flowchart();
    // The order matters: the edge can use n because the node was added before it, and the update
    // finds e for the same reason.
    const DiagramEditOutcome outcome = run(document, parse(R"([
        {"op":"add_node","id":"n","label":"New"},
        {"op":"add_edge","id":"e","source":"n","target":"b","label":"goes"},
        {"op":"update_edge","id":"e","label":"went"},
        {"op":"set_direction","direction":"LR"}
    ])"));
    ASSERT_EQ(outcome.error, "");
    const model::Element& added = only_new_element(document, outcome.document);
    EXPECT_EQ(added.name, "New");
    EXPECT_EQ(property(added.properties, "import_name"), "n");
    const model::Relationship* edge = nullptr;
    for (const model::Relationship& candidate : outcome.document.relationships()) {
        // The edge is found by its source because its model id comes from the generator; e is the
        // name used inside the batch.
        if (candidate.source == added.id) edge = &candidate;
    }
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->target, "b");
    EXPECT_EQ(edge->label, "went");
    const model::View& view = outcome.document.views().front();
    EXPECT_EQ(property(view.properties, "direction"), "LR");
    // Being in the document is not enough; the view has to list the new node and edge as well, or
    // they would be out of view.
    EXPECT_NE(std::find(view.element_ids.begin(), view.element_ids.end(), added.id), view.element_ids.end());
    EXPECT_NE(std::find(view.relationship_ids.begin(), view.relationship_ids.end(), edge->id),
              view.relationship_ids.end());

    EXPECT_EQ(outcome.before, yaml_of(document));
    EXPECT_EQ(outcome.after, yaml_of(outcome.document));
    ASSERT_NE(outcome.command, nullptr);
    EXPECT_EQ(outcome.command->label(), "Edit diagram");
    // The command is tried on a fresh copy. Apply has to reach the after text and revert the
    // before text, so the four edits undo as one step.
    model::CanonicalDocument replayed = document;
    outcome.command->apply(replayed);
    EXPECT_EQ(yaml_of(replayed), outcome.after);
    outcome.command->revert(replayed);
    EXPECT_EQ(yaml_of(replayed), outcome.before);
}

TEST(DiagramEditBatch, ActivityRolesTakeTheirNativeForm) {
    struct Case {
        const char* json;
        std::string name;
        std::string shape;
        std::string role;
        // The text "true" for fork and merge, which are written without a label; the other roles
        // tried here do not store the key.
        std::string structural;
    };
    // Empty labels are filled in where the role has a fixed caption: stop gives stop and end-flow
    // gives end. Naming a shape is accepted when it equals the role's own, as Hexagon does for
    // if-cond. The role action is not stored, since a node without a role is a plain action.
    const Case cases[] = {
        {R"([{"op":"add_node","id":"f","label":"","role":"fork"}])", "", "Bar", "fork", "true"},
        {R"([{"op":"add_node","id":"s","label":"","role":"stop"}])", "stop", "DoubleCircle", "stop", "<absent>"},
        {R"([{"op":"add_node","id":"s","label":"stop","role":"stop"}])", "stop", "DoubleCircle", "stop", "<absent>"},
        {R"([{"op":"add_node","id":"e","label":"","role":"end-flow"}])", "end", "DoubleCircle", "end-flow", "<absent>"},
        {R"([{"op":"add_node","id":"c","label":"ok?","role":"if-cond","shape":"Hexagon"}])", "ok?", "Hexagon",
         "if-cond", "<absent>"},
        {R"([{"op":"add_node","id":"m","label":"","role":"merge"}])", "", "Diamond", "merge", "true"},
        {R"([{"op":"add_node","id":"x","label":"Do","role":"action"}])", "Do", "RoundedRect", "<absent>", "<absent>"},
    };
    // Each case starts from this same document, so there is exactly one new node to find.
    const model::CanonicalDocument document = activity();
    for (const Case& c : cases) {
        const DiagramEditOutcome outcome = run(document, parse(c.json));
        ASSERT_EQ(outcome.error, "") << c.json;
        const model::Element& node = only_new_element(document, outcome.document);
        EXPECT_EQ(node.name, c.name) << c.json;
        EXPECT_EQ(property(node.properties, "node_shape"), c.shape) << c.json;
        EXPECT_EQ(property(node.properties, "activity_role"), c.role) << c.json;
        EXPECT_EQ(property(node.properties, "is_structural"), c.structural) << c.json;
    }

    // An action role takes a condition back to a plain node.
    const DiagramEditOutcome plain = run(document, parse(R"([{"op":"update_node","id":"cond","role":"action"}])"));
    ASSERT_EQ(plain.error, "");
    const model::Element& cond = *plain.document.find_element("cond");
    // Going back to a plain action drops the role and replaces the Hexagon with the shape of an
    // action.
    EXPECT_EQ(property(cond.properties, "activity_role"), "<absent>");
    EXPECT_EQ(property(cond.properties, "node_shape"), "RoundedRect");
}

TEST(DiagramEditBatch, MatchingTargetNamesTheClosingNodeAsWritten) {
    const model::CanonicalDocument document = activity();
    // The target may be given as a batch reference or as a model id. What is stored is the name
    // the target is written under: done keeps its reference, while b is stored as beta, its
    // import_name.
    const DiagramEditOutcome outcome = run(document, parse(R"([
        {"op":"add_node","id":"done","label":"","role":"merge"},
        {"op":"update_node","id":"cond","matching":"done"},
        {"op":"update_node","id":"a","label":"A2"},
        {"op":"add_node","id":"split1","label":"","role":"fork"},
        {"op":"update_node","id":"split1","matching":"b"}
    ])"));
    ASSERT_EQ(outcome.error, "");
    // A condition stores its closing node under merge_id, a fork under join_id.
    EXPECT_EQ(property(outcome.document.find_element("cond")->properties, "merge_id"), "done");
    // Found by the reference kept in import_name, as its model id was generated.
    const auto split = std::find_if(outcome.document.elements().begin(), outcome.document.elements().end(),
                                    [](const model::Element& e) { return property(e.properties, "import_name") == "split1"; });
    ASSERT_NE(split, outcome.document.elements().end());
    EXPECT_EQ(property(split->properties, "join_id"), "beta");
}

TEST(DiagramEditBatch, BranchRolesHideAndRestoreTheEdge) {
    const model::CanonicalDocument document = activity();
    // Unlinked is a branch role that also changes the look: arrow and line are hidden, while the
    // edge itself stays in the document.
    const DiagramEditOutcome unlinked = run(document, parse(R"([{"op":"update_edge","id":"ab","branch":"unlinked"}])"));
    ASSERT_EQ(unlinked.error, "");
    const model::Relationship& hidden = *unlinked.document.find_relationship("ab");
    EXPECT_EQ(property(hidden.properties, "activity_branch"), "unlinked");
    EXPECT_EQ(property(hidden.properties, "edge_arrow_type"), "None");
    EXPECT_EQ(property(hidden.properties, "edge_line_style"), "Invisible");

    struct Case {
        const char* branch;
        std::string stored;
    };
    // Both cases start from the hidden edge. Leaving unlinked restores the look; normal also
    // removes the stored role, while yes replaces it.
    for (const Case& c : {Case{"normal", "<absent>"}, Case{"yes", "yes"}}) {
        // The raw string ends right after the opening quote of the branch value; the text added
        // behind it closes the quote, the object and the list.
        const std::string json = std::string(R"([{"op":"update_edge","id":"ab","branch":")") + c.branch + "\"}]";
        const DiagramEditOutcome restored = run(unlinked.document, parse(json.c_str()));
        ASSERT_EQ(restored.error, "") << c.branch;
        const model::Relationship& edge = *restored.document.find_relationship("ab");
        EXPECT_EQ(property(edge.properties, "activity_branch"), c.stored) << c.branch;
        // Filled and Solid are a flow's own look, so nothing is stored.
        EXPECT_EQ(property(edge.properties, "edge_arrow_type"), "<absent>") << c.branch;
        EXPECT_EQ(property(edge.properties, "edge_line_style"), "<absent>") << c.branch;
    }

    // The branch is changed after the line style in the same batch. Only an edge coming from
    // unlinked gets its look reset, so Dashed has to survive.
    const DiagramEditOutcome dashed = run(document, parse(R"([
        {"op":"update_edge","id":"ab","style":{"lineStyle":"dashed"}},
        {"op":"update_edge","id":"ab","branch":"no"}
    ])"));
    ASSERT_EQ(dashed.error, "");
    EXPECT_EQ(property(dashed.document.find_relationship("ab")->properties, "edge_line_style"), "Dashed")
        << "a branch that was not unlinked leaves the look alone";
}

TEST(DiagramEditBatch, StylesAreNormalisedAndMirroredIntoTheStyleRecord) {
    model::CanonicalDocument document = flowchart();
    // Gives the null in the batch something to remove; without it the absent fill below would
    // prove nothing.
    model::insert_or_assign_property(document.find_mutable_element("a")->properties, "fill", "#ffffff");
    // Four forms of value: 1.5px loses its unit, null removes the property, the number 3 becomes
    // text and DOTTED takes its usual spelling.
    const DiagramEditOutcome outcome = run(document, parse(R"([
        {"op":"update_node","id":"a","style":{"strokeWidth":"1.5px","fill":null,"text":"red"}},
        {"op":"update_edge","id":"ab","style":{"strokeWidth":3,"stroke":"#00ff00","lineStyle":"DOTTED"}}
    ])"));
    ASSERT_EQ(outcome.error, "");
    const model::PropertyMap& node = outcome.document.find_element("a")->properties;
    EXPECT_EQ(property(node, "stroke_width"), "1.5");
    EXPECT_EQ(property(node, "fill"), "<absent>");
    EXPECT_EQ(property(node, "text_color"), "red");
    // The style record keeps the width as it was entered, with its unit, while the separate
    // property holds the bare number.
    const std::string record = property(node, "element_style_props");
    EXPECT_NE(record.find("1.5px"), std::string::npos) << record;
    EXPECT_EQ(record.find("fill"), std::string::npos) << record;
    const model::PropertyMap& edge = outcome.document.find_relationship("ab")->properties;
    // Edges use other keys than nodes: strokeWidth becomes edge_width here but stroke_width on a
    // node.
    EXPECT_EQ(property(edge, "edge_width"), "3");
    EXPECT_EQ(property(edge, "edge_color"), "#00ff00");
    EXPECT_EQ(property(edge, "edge_line_style"), "Dotted");
}

TEST(DiagramEditBatch, GroupDeletionUngroupsOrCascades) {
    // g holds a and the subgroup s, which holds b.
    model::CanonicalDocument document = flowchart();
    document.add_element(group("s"));
    document.add_relationship(link("gs", model::RelationshipKind::Composition, "g", "s"));
    document.add_relationship(link("sb", model::RelationshipKind::Composition, "s", "b"));
    model::View& view = document.mutable_views().front();
    view.element_ids.push_back("s");
    view.relationship_ids.insert(view.relationship_ids.end(), {"gs", "sb"});

    const DiagramEditOutcome cascade = run(document, parse(R"([{"op":"delete_group","id":"g","mode":"cascade"}])"));
    ASSERT_EQ(cascade.error, "");
    // b goes too although it is only an indirect member, reached through s.
    for (const char* gone : {"g", "s", "a", "b"}) EXPECT_EQ(cascade.document.find_element(gone), nullptr) << gone;
    // The cast to a reference throws if the command is of another type. One child means that the
    // four elements go in a single delete command, not one each.
    const auto& children = dynamic_cast<const model::command::CompositeCanonicalCommand&>(*cascade.command).children();
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(children.front()->type_name(), "delete_elements");

    // Ungrouping removes just the group s; its member b stays.
    const DiagramEditOutcome ungroup = run(document, parse(R"([{"op":"delete_group","id":"s","mode":"ungroup"}])"));
    ASSERT_EQ(ungroup.error, "");
    EXPECT_EQ(ungroup.document.find_element("s"), nullptr);
    EXPECT_NE(ungroup.document.find_element("b"), nullptr);

    // Groups take a label and a style like nodes do. k is created without members, as creating a
    // group together with members is refused.
    const DiagramEditOutcome renamed = run(document, parse(R"([
        {"op":"update_group","id":"s","label":"Inner","style":{"fill":"blue"}},
        {"op":"add_group","id":"k","label":"Kept","style":{"stroke":"black"}}
    ])"));
    ASSERT_EQ(renamed.error, "");
    EXPECT_EQ(renamed.document.find_element("s")->name, "Inner");
    const model::Element& kept = only_new_element(document, renamed.document);
    EXPECT_TRUE(model::is_group_element(kept));
    EXPECT_EQ(property(kept.properties, "import_name"), "k");
    EXPECT_EQ(property(kept.properties, "stroke"), "black");
}

TEST(DiagramEditBatch, WritesTheResultInTheChosenFormat) {
    const model::CanonicalDocument document = flowchart();
    const Commands commands = parse(R"([{"op":"add_node","id":"n","label":"Fresh node"}])");
    const DiagramEditOutcome mermaid = run(document, commands, DiagramEditFormat::MermaidFlowchart);
    ASSERT_EQ(mermaid.error, "");
    // The before text is YAML even though Mermaid was chosen; only the after text follows the
    // format.
    EXPECT_EQ(mermaid.before, yaml_of(document));
    // The Mermaid text must open with its flowchart keyword; rfind with position 0 matches nowhere
    // else.
    EXPECT_EQ(mermaid.after.rfind("flowchart", 0), 0U) << mermaid.after;
    EXPECT_NE(mermaid.after.find("Fresh node"), std::string::npos) << mermaid.after;

    // A notice the document's own print already carries does not fail the batch.
    model::CanonicalDocument hidden_edge = flowchart();
    // An invisible line causes the same notice that refuses a batch in the failure table. Here the
    // document has it before the batch runs, so adding a node brings no new notice.
    model::insert_or_assign_property(hidden_edge.find_mutable_relationship("ab")->properties, "edge_line_style",
                                     "Invisible");
    const DiagramEditOutcome known = run(hidden_edge, commands, DiagramEditFormat::MermaidFlowchart);
    EXPECT_EQ(known.error, "");
    EXPECT_NE(known.after.find("Fresh node"), std::string::npos) << known.after;

    const DiagramEditOutcome yaml = run(document, commands, DiagramEditFormat::KorvaneYaml);
    ASSERT_EQ(yaml.error, "");
    EXPECT_EQ(yaml.after, yaml_of(yaml.document));
}

TEST(DiagramEditBatch, FormatsAdvertiseTheShapesTheyKeep) {
    // Of the 57 shapes the other formats advertise, Mermaid leaves out the three named below: 57 -
    // 3 = 54.
    const std::vector<std::string> mermaid = advertised_shapes(DiagramEditFormat::MermaidFlowchart);
    EXPECT_EQ(mermaid.size(), 54U);
    for (const char* lost : {"Bar", "Note", "Connector"}) {
        EXPECT_EQ(std::find(mermaid.begin(), mermaid.end(), lost), mermaid.end()) << lost;
    }
    EXPECT_EQ(mermaid.front(), "Rect");
    for (DiagramEditFormat format : {DiagramEditFormat::PlantumlActivity, DiagramEditFormat::KorvaneYaml}) {
        EXPECT_EQ(advertised_shapes(format).size(), 57U);
    }
    EXPECT_EQ(diagram_format_name(DiagramEditFormat::MermaidFlowchart), "mermaid_flowchart");
    EXPECT_EQ(diagram_format_name(DiagramEditFormat::PlantumlActivity), "plantuml_activity");
    // A number without a format name gives an empty text instead of failing.
    EXPECT_EQ(diagram_format_name(static_cast<DiagramEditFormat>(3)), "");
}

}  // namespace
}  // namespace app
