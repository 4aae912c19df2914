/*
 * Checks the canvas keyboard shortcuts by feeding single key presses to the handler and reading
 * what changed in the app. The Keys fixture opens a two-node document in a scratch folder, gives
 * the canvas focus and plays one frame per key. The tests cover which modifiers a shortcut
 * accepts, who owns a key when a text field has focus, what a read-only document still allows, and
 * how Escape, undo and redo act after real drags. Several tests first make an edit or a selection,
 * so that a key that wrongly acts has something to act on.
 */
#include "app/views/canvas_keyboard.hpp"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/editor/editor_sync.hpp"
#include "app/editor/source_editor.hpp"
#include "app/edits/history_navigation.hpp"
#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

namespace Key = ui2::input::Key;

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";
constexpr std::uint16_t kG = 10, kS = 22, kZ = 29, kY = 28, kDigit2 = 31, kDelete = 76, kBackspace = 42;
constexpr std::uint16_t kReturn = 40, kEscape = 41, kW = 26, kA = 4, kL = 15, kP = 19;

// A folder of its own for what Ctrl+S writes.
std::string scratch_path(const char* name) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

struct Keys : testing::CanvasGestures {
    // The folder is created while the base's argument is evaluated, so it exists before the
    // document opens, but the document file itself is not written there.
    Keys() : CanvasGestures(kTwoNodes, scratch_path("flow.mmd")) { app.canvas_has_focus = true; }
    // This deletes the folder that active_path points into, so a test has to leave active_path
    // inside the scratch folder. The next Keys creates the folder again.
    ~Keys() { std::filesystem::remove_all(std::filesystem::path(app.active_path).parent_path()); }

    // One frame in which the key goes down with the modifiers held.
    void key(std::uint16_t code, std::initializer_list<std::uint16_t> held = {}) {
        input.begin_frame();
        // The modifiers go down before the key, because a shortcut is judged by what is held at
        // the moment of the press.
        for (const std::uint16_t modifier : held) input.set_key(modifier, true);
        input.set_key(code, true);
        handle_canvas_keyboard(app, ui, input, ui_input);
        // Everything is let go again, so that the next call sees a new press and no leftover
        // modifier.
        input.set_key(code, false);
        for (const std::uint16_t modifier : held) input.set_key(modifier, false);
    }
    std::string status() const { return app.document_ui.status_text->get(); }
};

TEST(ShortcutPressed, RequiresAndExcludesTheModifiersHeldAtThePress) {
    // One bit for each modifier, with left and right keys counting alike. Ctrl and Shift together
    // are 3: with Ctrl required (1) and Shift and Alt excluded (6), 3 & 6 is 2, so the shortcut is
    // refused. With 3 required and 4 excluded it is accepted.
    constexpr std::uint8_t ctrl = 1, shift = 2, alt = 4, all = 7;
    const struct {
        std::initializer_list<std::uint16_t> held;
        std::uint8_t required, excluded;
        bool pressed;
    } cases[] = {
        {{}, 0, all, true},                       // plain S
        {{Key::LeftCtrl}, 0, all, false},         // Ctrl+S is no plain S
        {{Key::LeftShift}, 0, all, false},
        {{Key::RightAlt}, 0, all, false},
        {{Key::LeftCtrl}, ctrl, shift | alt, true},  // save
        {{Key::RightCtrl, Key::LeftShift}, ctrl, shift | alt, false},
        {{Key::RightCtrl, Key::LeftShift}, ctrl | shift, alt, true},  // save as
        {{Key::LeftCtrl, Key::LeftAlt}, ctrl, alt, false},
        {{Key::LeftCtrl, Key::LeftShift}, ctrl, alt, true},  // Shift neither required nor excluded
    };
    for (const auto& c : cases) {
        ui2::input::Input input;
        input.begin_frame();
        for (const std::uint16_t key : c.held) input.set_key(key, true);
        input.set_key(kS, true);
        EXPECT_EQ(shortcut_pressed(input, kS, c.required, c.excluded), c.pressed)
            << int(c.required) << "/" << int(c.excluded) << " with " << c.held.size() << " held";
    }
}

TEST(CanvasKeyboard, PlainGAndSToggleGridAndSnapOnlyWithoutModifiers) {
    const struct {
        const char* name;
        std::uint16_t key;
        std::initializer_list<std::uint16_t> held;
        bool grid, snap;
    } cases[] = {
        {"G", kG, {}, true, false},
        {"S", kS, {}, false, true},
        {"Ctrl+G", kG, {Key::LeftCtrl}, false, false},
        {"Ctrl+S", kS, {Key::LeftCtrl}, false, false},
        {"Shift+S", kS, {Key::LeftShift}, false, false},
        {"Alt+G", kG, {Key::LeftAlt}, false, false},
    };
    for (const auto& c : cases) {
        Keys k;
        // A copy taken before the key, so the checks look at whether a setting flipped and do not
        // depend on its default.
        const CanvasSettings before = k.app.settings.canvas;
        k.key(c.key, c.held);
        EXPECT_EQ(k.app.settings.canvas.grid_visible != before.grid_visible, c.grid) << c.name;
        EXPECT_EQ(k.app.settings.canvas.snap_enabled != before.snap_enabled, c.snap) << c.name;
        // The file appears only when Ctrl+S saves. The cases after it can expect no file because
        // each Keys removes its folder when it goes.
        EXPECT_EQ(std::filesystem::exists(k.app.active_path), std::string_view(c.name) == "Ctrl+S") << c.name;
    }
}

TEST(CanvasKeyboard, KeysTypedIntoATextFieldStayThere) {
    Keys k;
    k.app.settings.canvas.snap_enabled = false;
    // The drag leaves a step in the history, so a Ctrl+Z that reached the canvas would visibly
    // move B back.
    k.drag(k.centre("B"), k.centre("B") + glm::vec2{80.0f, 0.0f});
    const float moved = k.box("B").x;
    // With A selected, a Delete or Backspace that reached the canvas would remove it and change
    // the node count.
    k.app.canvas.selection.select_node("A");
    k.focus_text_field();
    const CanvasSettings before = k.app.settings.canvas;
    const std::size_t nodes = k.flowchart().graph.nodes.size();
    for (const std::uint16_t code : {kG, kS, kDelete, kBackspace}) k.key(code);
    k.key(kZ, {Key::LeftCtrl});
    EXPECT_EQ(k.box("B").x, moved) << "Ctrl+Z is the field's";
    EXPECT_EQ(k.app.settings.canvas, before);
    EXPECT_EQ(k.flowchart().graph.nodes.size(), nodes) << "nothing deleted";
    EXPECT_TRUE(k.app.canvas.selection.contains("A"));
}

TEST(CanvasKeyboard, DeleteRemovesTheSelectionWithCanvasFocusOnly) {
    // The same key and selection run with and without canvas focus; B must be gone exactly when
    // the canvas has it.
    for (const bool focus : {false, true}) {
        Keys k;
        k.app.canvas_has_focus = focus;
        k.app.canvas.selection.select_node("B");
        k.key(kDelete);
        EXPECT_EQ(k.flowchart().graph.find_node_by_name("B") == nullptr, focus) << focus;
    }
}

TEST(CanvasKeyboard, EscapeCancelsTheDragAndKeepsTheSelectionThenClearsIt) {
    Keys k;
    const glm::vec4 start = k.box("B");
    // The press also selects B, which is why B is still selected after the first Escape.
    k.press(k.centre("B"));
    k.move(k.centre("B") + glm::vec2{60.0f, 30.0f});
    ASSERT_TRUE(k.app.canvas.node_drag.active);
    ASSERT_NE(k.box("B").x, start.x);
    k.key(kEscape);
    EXPECT_FALSE(k.app.canvas.node_drag.active);
    EXPECT_EQ(k.app.canvas.selection.nodes, (std::unordered_set<std::string>{"B"}));
    // Noted after the cancel and before the button comes up, so a commit made by the release would
    // show as a different step.
    const std::int32_t step = k.app.history.current();
    // The button is still down after Escape, so the release steps run here with no active drag to
    // finish.
    k.release(k.centre("B"));
    EXPECT_EQ(k.app.history.current(), step) << "the cancelled drag commits nothing";
    const FlowchartState& state = k.flowchart();
    EXPECT_EQ(state.overrides.position(state.graph.find_node_by_name("B")->id), (glm::vec2{start.x, start.y}));
    // With no drag left to cancel, the same key now clears the selection.
    k.key(kEscape);
    EXPECT_TRUE(k.app.canvas.selection.nodes.empty());
}

TEST(CanvasKeyboard, UndoAndRedoStepTheHistoryAndSayWhatTheyDid) {
    Keys k;
    // Without grid snapping the drag moves B by the full 80 units that the redo checks expect.
    k.app.settings.canvas.snap_enabled = false;
    const glm::vec4 start = k.box("B");
    k.drag(k.centre("B"), k.centre("B") + glm::vec2{80.0f, 0.0f});
    ASSERT_NE(k.box("B").x, start.x);
    k.key(kZ, {Key::LeftCtrl});
    EXPECT_EQ(k.box("B").x, start.x);
    EXPECT_EQ(k.status(), "Undo");
    k.key(kZ, {Key::LeftCtrl, Key::LeftShift});
    EXPECT_NEAR(k.box("B").x, start.x + 80.0f, 0.01f);
    EXPECT_EQ(k.status(), "Redo");
    // Undone once more so that Ctrl+Y, the other redo shortcut, has a step to redo.
    k.key(kZ, {Key::LeftCtrl});
    k.key(kY, {Key::LeftCtrl});
    EXPECT_NEAR(k.box("B").x, start.x + 80.0f, 0.01f);
}

// In a read-only location the view commands work, the edit commands do not.
TEST(CanvasKeyboard, ReadOnlyDocumentsTakeNoEditsAndNoUndo) {
    Keys k;
    k.app.settings.canvas.snap_enabled = false;
    // The edit is made while the document is still writable; without it, Ctrl+Z would have nothing
    // to undo and the check would prove nothing.
    k.drag(k.centre("B"), k.centre("B") + glm::vec2{80.0f, 0.0f});
    const float moved = k.box("B").x;
    // Naming the open file here is what makes the document read-only from now on.
    k.app.read_only_area.file = k.app.active_path;
    k.app.canvas.selection.select_node("A");

    k.key(kZ, {Key::LeftCtrl});
    EXPECT_EQ(k.box("B").x, moved) << "no undo";
    k.key(kReturn);
    EXPECT_FALSE(k.app.modals.canvas_edits.any()) << "no inline edit";
    k.key(kDelete);
    EXPECT_NE(k.flowchart().graph.find_node_by_name("A"), nullptr) << "no delete";
    // Starts away from 1 so that the reset by Ctrl+2 can be seen.
    k.app.view.zoom = 0.7f;
    k.key(kDigit2, {Key::LeftCtrl});
    EXPECT_EQ(k.app.view.zoom, 1.0f) << "zoom still works";
    k.key(kEscape);
    EXPECT_TRUE(k.app.canvas.selection.nodes.empty()) << "Escape still works";
}

TEST(CanvasKeyboard, ReturnAsksForTheInlineEditOfTheSelection) {
    Keys k;
    k.app.canvas.selection.select_node("A");
    k.key(kReturn);
    // The request holds the node's name in the source, A, and not its label, Alpha.
    EXPECT_EQ(k.app.modals.canvas_edits.node_text, "A");
}

TEST(CanvasKeyboard, CtrlWKeepsADocumentWithUnsavedChanges) {
    Keys k;
    k.app.editor_document.unsaved = true;
    // Copied before the key, since closing would change active_path itself.
    const std::string path = k.app.active_path;
    k.key(kW, {Key::LeftCtrl});
    EXPECT_EQ(k.app.active_path, path);
    EXPECT_EQ(k.status(), "Unsaved changes: save with Ctrl+S before closing");
}

TEST(CanvasKeyboard, CtrlASelectsEveryNodeAndDropsTheEdge) {
    Keys k;
    k.app.canvas.selection.select_edge("e1");
    // Read after the edge is selected, so a higher value later can only come from Ctrl+A.
    const std::uint64_t revision = k.app.canvas.selection.revision;
    k.key(kA, {Key::LeftCtrl});
    EXPECT_EQ(k.app.canvas.selection.nodes, (std::unordered_set<std::string>{"A", "B"}));
    EXPECT_FALSE(k.app.canvas.selection.edge);
    EXPECT_GT(k.app.canvas.selection.revision, revision);
}

TEST(CanvasKeyboard, CtrlShiftPPrintsTheLayoutReportAndCtrlShiftLKeepsItLive) {
    Keys k;
    ::testing::internal::CaptureStderr();
    // The report goes to the standard error stream, which is captured around this one key press.
    k.key(kP, {Key::LeftCtrl, Key::LeftShift});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("=== Layout Debug Report ==="), std::string::npos);
    EXPECT_FALSE(k.app.layout_debug_report) << "not kept outside live mode";
    // The first press turns live mode on and keeps a report in the app; the second turns it off
    // and drops the report with it.
    k.key(kL, {Key::LeftCtrl, Key::LeftShift});
    EXPECT_TRUE(k.app.layout_debug_live);
    EXPECT_TRUE(k.app.layout_debug_report);
    k.key(kL, {Key::LeftCtrl, Key::LeftShift});
    EXPECT_FALSE(k.app.layout_debug_live);
    EXPECT_FALSE(k.app.layout_debug_report);
}

// The source editor is a text field too, but unlike other fields it lets this shortcut through.
// Holding Shift as well makes it a different combination, which asks for nothing.
TEST(CanvasKeyboard, CtrlAltLAsksForAReformatFromTheCanvasOrTheSourceEditor) {
    const struct {
        const char* name;
        int focus;  // 0 the canvas, 1 the source editor, 2 another text field
        std::initializer_list<std::uint16_t> held;
        bool asks;
    } cases[] = {
        {"canvas", 0, {Key::LeftCtrl, Key::LeftAlt}, true},
        {"canvas, Shift held too", 0, {Key::LeftCtrl, Key::LeftAlt, Key::LeftShift}, false},
        {"source editor", 1, {Key::LeftCtrl, Key::LeftAlt}, true},
        {"another text field", 2, {Key::LeftCtrl, Key::LeftAlt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Keys k;
        // The panel is built first because it provides the editor element that the callbacks, the
        // text and the focus below need.
        const EditorPanelIds panel = build_editor_panel(k.ui, k.app, 0);
        setup_editor_callbacks(k.ui, k.app, panel);
        load_editor_text(k.app, k.ui, kTwoNodes);
        if (c.focus == 1) k.ui_input.focus(k.ui, k.app.editor.element);
        if (c.focus == 2) k.focus_text_field();
        k.key(kL, c.held);
        // The key leaves a pending path as its request, and that is what is checked, not a
        // reformatted text.
        EXPECT_EQ(k.app.pending_reformat_path.has_value(), c.asks);
    }
}

TEST(SuggestedSaveFileName, TakesTheLastComponent) {
    // An empty path gets the default name, but a path ending in a slash has an empty last
    // component and yields an empty name, not the default.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"", "untitled.mmd"}, {"/work/d.mmd", "d.mmd"}, {"d.puml", "d.puml"}, {"/work/dir/", ""}};
    for (const auto& c : cases) EXPECT_EQ(suggested_save_file_name(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace app
