/*
 * Checks how a JSON list of diagram edits is turned into typed commands and how bad input is
 * refused. One entry point takes a parsed value and throws; the other takes text and returns
 * either the commands or an error message. The tests compare complete messages, which pins down
 * both the wording and which rule is the first to reject an input. Accepted values are also
 * checked for their normal form, such as widths without a unit and line styles with a capital.
 */
#include "model/command/diagram_edit_commands.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace model::command {
namespace {

using nlohmann::json;

// The smallest valid command, used to fill lists where only the number of commands matters.
json node(std::string id) { return json{{"op", "add_node"}, {"id", std::move(id)}, {"label", "N"}}; }

json list_of(std::size_t count) {
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(node("n" + std::to_string(i)));
    return list;
}

// The error text of a parse, or "ok".
std::string outcome(const json& value) {
    // Catches the common base class because errors come from two sources, the parser's own rules
    // and the JSON library. The text of either is returned unchanged.
    try {
        parse_diagram_edit_commands(value);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "ok";
}

TEST(DiagramEditCommands, ReadsTheActivityPreset) {
    const json preset = json::parse(R"([
        {"op": "add_node", "id": "begin", "role": "start", "label": ""},
        {"op": "add_node", "id": "action", "role": "action", "label": "Action"},
        {"op": "add_node", "id": "finish", "role": "stop", "label": ""},
        {"op": "add_edge", "id": "enter", "source": "begin", "target": "action"},
        {"op": "add_edge", "id": "leave", "source": "action", "target": "finish"}
    ])");
    const std::vector<DiagramEditCommand> commands = parse_diagram_edit_commands(preset);
    ASSERT_EQ(commands.size(), 5U);
    EXPECT_EQ(commands[0].op, DiagramEditOp::AddNode);
    EXPECT_EQ(commands[0].role, std::optional<std::string>("start"));
    // An empty label is a value that was given. The edge at the end of the list has no label at
    // all, and the two must stay distinct.
    EXPECT_EQ(commands[0].label, std::optional<std::string>(""));
    EXPECT_EQ(commands[4].op, DiagramEditOp::AddEdge);
    EXPECT_EQ(commands[4].source, std::optional<std::string>("action"));
    EXPECT_EQ(commands[4].target, std::optional<std::string>("finish"));
    EXPECT_FALSE(commands[4].label.has_value());
}

TEST(DiagramEditCommands, RefusesMalformedLists) {
    const std::string oversized_label(4097, 'x');
    const std::string big_label(4096, 'x');
    json heavy = json::array();
    // Both the count of 256 and each label of 4096 bytes are within their limits. The labels alone
    // make 256 * 4096 = 1048576 bytes, exactly 1 MiB, so the remaining text pushes the list over
    // it.
    for (int i = 0; i < 256; ++i) heavy.push_back(json{{"op", "add_node"}, {"id", "n" + std::to_string(i)}, {"label", big_label}});
    json many_members = json::array();
    for (int i = 0; i < 1001; ++i) many_members.push_back("m" + std::to_string(i));
    json nested = json::array({json::array()});
    // Wraps the list 20 more times, to 22 levels. The outer list has a single entry, so it passes
    // the count, and the depth is what gets it refused.
    for (int i = 0; i < 20; ++i) nested = json::array({nested});

    struct Case {
        const char* what;
        json value;
        std::string message;
    };
    // One message covers a wrong count, a value that is not a list, too much text and too deep
    // nesting.
    const std::string bounds = "A diagram edit requires 1 to 256 bounded commands";
    const std::string string_bounds = "A command string is empty, oversized or contains NUL";
    const std::string move_needs = "move_elements requires members and an explicit parent (null for the top level)";
    // Messages that begin with "[json.exception" are the library's own. JSON objects keep their
    // keys sorted, so beta is reported before zeta although it is written later. The label with a
    // NUL is built with an explicit length, since a plain literal would end at that byte. A move
    // without a parent is refused because a missing parent is not the same as null, which means
    // the top level.
    const std::vector<Case> cases = {
        {"empty list", json::array(), bounds},
        {"257 commands", list_of(257), bounds},
        {"not a list", node("a"), bounds},
        {"compact text over 1 MiB", heavy, bounds},
        {"deeply nested", nested, bounds},
        {"op in other case", json::array({{{"op", "Add_Node"}, {"id", "a"}, {"label", "A"}}}), "Unknown semantic diagram command"},
        {"no label", json::array({{{"op", "add_node"}, {"id", "a"}}}), "add_node requires a label"},
        {"empty id", json::array({{{"op", "add_node"}, {"id", ""}, {"label", "A"}}}), string_bounds},
        {"shape of 4097 bytes", json::array({{{"op", "add_node"}, {"id", "a"}, {"label", "A"}, {"shape", oversized_label}}}), string_bounds},
        {"label of 4097 bytes", json::array({{{"op", "add_node"}, {"id", "a"}, {"label", oversized_label}}}), string_bounds},
        {"label with NUL", json::array({{{"op", "add_node"}, {"id", "a"}, {"label", std::string("a\0b", 3)}}}), string_bounds},
        {"field of another op", json::array({{{"op", "add_node"}, {"id", "a"}, {"label", "A"}, {"source", "b"}}}), "Unsupported field: source"},
        {"first unknown key in order", json::array({{{"op", "delete_node"}, {"id", "a"}, {"zeta", 1}, {"beta", 1}}}), "Unsupported field: beta"},
        {"command not an object", json::array({json::array({1})}), "[json.exception.type_error.304] cannot use at() with array"},
        {"no op", json::array({{{"id", "a"}}}), "[json.exception.out_of_range.403] key 'op' not found"},
        {"no id", json::array({{{"op", "delete_edge"}}}), "[json.exception.out_of_range.403] key 'id' not found"},
        {"number as label", json::array({{{"op", "add_node"}, {"id", "a"}, {"label", 3}}}), "[json.exception.type_error.302] type must be string, but is number"},
        {"move without parent", json::array({{{"op", "move_elements"}, {"members", {"a"}}}}), move_needs},
        {"move without members", json::array({{{"op", "move_elements"}, {"members", json::array()}, {"parent", nullptr}}}), move_needs},
        {"1001 members", json::array({{{"op", "move_elements"}, {"members", many_members}, {"parent", "g"}}}), "members must be a bounded array of element IDs"},
        {"members not a list", json::array({{{"op", "move_elements"}, {"members", "a"}, {"parent", "g"}}}), "members must be a bounded array of element IDs"},
        {"repeated member", json::array({{{"op", "move_elements"}, {"members", {"a", "a"}}, {"parent", "g"}}}), "members contains a duplicate element ID"},
        {"number among members", json::array({{{"op", "move_elements"}, {"members", {"a", 2}}, {"parent", "g"}}}), "[json.exception.type_error.302] type must be string, but is number"},
        {"mode in other case", json::array({{{"op", "delete_group"}, {"id", "g"}, {"mode", "Cascade"}}}), "Unknown group deletion mode"},
        {"no mode", json::array({{{"op", "delete_group"}, {"id", "g"}}}), "delete_group requires mode ungroup or cascade"},
        {"edge without target", json::array({{{"op", "add_edge"}, {"id", "e"}, {"source", "a"}}}), "add_edge requires source and target"},
        {"direction missing", json::array({{{"op", "set_direction"}}}), "set_direction requires a direction value"},
        {"group without label", json::array({{{"op", "add_group"}, {"id", "g"}}}), "add_group requires a label"},
        {"style a string", json::array({{{"op", "update_node"}, {"id", "a"}, {"style", "red"}}}), "A command must be a JSON object"},
        {"style key outside the five", json::array({{{"op", "update_node"}, {"id", "a"}, {"style", {{"color", "red"}}}}}), "Unsupported field: color"},
        {"line style on a node", json::array({{{"op", "update_node"}, {"id", "a"}, {"style", {{"lineStyle", nullptr}}}}}), "Unsupported style property for this target: lineStyle"},
        {"number as fill", json::array({{{"op", "update_node"}, {"id", "a"}, {"style", {{"fill", 3}}}}}), "[json.exception.type_error.302] type must be string, but is number"},
        {"bad width", json::array({{{"op", "update_node"}, {"id", "a"}, {"style", {{"strokeWidth", 0}}}}}), "strokeWidth must be greater than 0 and at most 100 pixels (e.g. 1.5 or 1.5px)"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.value), c.message) << c.what;
    // Together with the refused list of 257 this fixes the upper limit at exactly 256.
    EXPECT_EQ(outcome(list_of(256)), "ok");
}

TEST(DiagramEditCommands, ReadsOptionalFieldsAndStyles) {
    const json list = json::parse(R"([
        {"op": "set_direction", "direction": "LR"},
        {"op": "move_elements", "members": ["b", "a"], "parent": null},
        {"op": "add_group", "id": "g", "label": "G", "parent": "outer", "members": ["a"]},
        {"op": "update_edge", "id": "e", "style": {"lineStyle": "dashed", "strokeWidth": 2, "text": null}},
        {"op": "update_node", "id": "n", "style": {"strokeWidth": "1.5px", "fill": "#fff"}},
        {"op": "update_node", "id": "m", "style": {"strokeWidth": 1.5}}
    ])");
    const std::vector<DiagramEditCommand> commands = parse_diagram_edit_commands(list);
    ASSERT_EQ(commands.size(), 6U);
    // Setting the direction concerns the whole diagram, so this command needs no id and the field
    // stays empty.
    EXPECT_TRUE(commands[0].id.empty());
    EXPECT_EQ(commands[0].direction, std::optional<std::string>("LR"));
    // A null parent is stored as an empty string, so it can be told apart from a parent that was
    // not given.
    EXPECT_EQ(commands[1].parent, std::optional<std::string>(""));
    // Members keep the order in which they were written; they are not sorted.
    EXPECT_EQ(commands[1].members, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(commands[2].parent, std::optional<std::string>("outer"));
    // "dashed" gains its capital and the number 2 becomes the text "2". The null is kept as an
    // entry without a value, which differs from a property that is not mentioned.
    const DiagramEditStyle edge_style{{"lineStyle", "Dashed"}, {"strokeWidth", "2"}, {"text", std::nullopt}};
    EXPECT_EQ(commands[3].style, edge_style);
    // The unit is cut off, so "1.5px" here and the plain number 1.5 in the last command end up as
    // the same text.
    const DiagramEditStyle node_style{{"fill", "#fff"}, {"strokeWidth", "1.5"}};
    EXPECT_EQ(commands[4].style, node_style);
    EXPECT_EQ(commands[5].style.at("strokeWidth"), std::optional<std::string>("1.5"));
}

TEST(DiagramEditCommands, TextReadingReportsEveryFailure) {
    struct Case {
        const char* text;
        std::string error;
    };
    // Covers a good list, a rule broken inside valid JSON, text that stops too early, a byte that
    // is not valid UTF-8, and an empty list. Errors from parsing the text share one message, while
    // later ones keep their own.
    const Case cases[] = {
        {"[{\"op\": \"delete_node\", \"id\": \"a\"}]", ""},
        {"[{\"op\": \"delete_node\", \"id\": 7}]", "[json.exception.type_error.302] type must be string, but is number"},
        {"[{\"op\": ", "The diagram edit is not valid JSON"},
        {"\"\xff\"", "The diagram edit is not valid JSON"},
        {"[]", "A diagram edit requires 1 to 256 bounded commands"},
    };
    for (const Case& c : cases) {
        const DiagramEditReading reading = read_diagram_edit_commands(c.text);
        EXPECT_EQ(reading.error, c.error) << c.text;
        // A reading holds either commands or an error, never both and never neither.
        EXPECT_EQ(reading.commands.empty(), !c.error.empty()) << c.text;
    }
}

}  // namespace
}  // namespace model::command
