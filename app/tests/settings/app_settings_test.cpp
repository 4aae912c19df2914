/*
 * Checks the JSON form of the settings record: what settings_to_json writes, what
 * settings_from_json accepts, and that stored fields survive the way there and back. Reading has
 * two levels of strictness. Text that is not one JSON object with the integer version 16 gives no
 * record at all, while a bad or missing member inside such a document falls back to its default
 * and leaves its neighbours alone. Where a test compares whole records, an unintended change to
 * another field shows up as well.
 */
#include "app/settings/app_settings.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "app/settings/engine_table.hpp"
#include "util/json.hpp"

namespace app {
namespace {

using diagram::DiagramType;
using layout::LayoutEngineKind;
using nlohmann::json;

// Turns a diagram type into its index in engine_by_type and the other engine tables.
std::size_t kind(DiagramType type) { return static_cast<std::size_t>(type); }

// A record read from the text, failing the test when there is none.
AppSettings read(const std::string& text) {
    const std::optional<AppSettings> settings = settings_from_json(text);
    EXPECT_TRUE(settings) << text;
    // EXPECT does not stop the test, so after a failed read it goes on with a default record
    // instead of dereferencing an empty optional.
    return settings.value_or(AppSettings{});
}

// A version 16 document with one top-level member added.
std::string with(const std::string& member) { return R"({"version": 16, )" + member + "}"; }

// Pins the text byte for byte: an indent of two spaces, keys in alphabetical order as the JSON
// library sorts them, floats with a decimal point, and no newline at the end. Adding, renaming or
// removing a stored setting therefore means changing this literal.
TEST(SettingsFile, DefaultRecordWritesTheWholeDocumentAndReadsBack) {
    const std::string text = settings_to_json(AppSettings{});
    EXPECT_EQ(text, R"({
  "agent": {
    "model": "",
    "reasoning_effort": "",
    "show_turn_diagnostics": false
  },
  "analytics": {
    "enabled": true
  },
  "canvas": {
    "grid_cell_size": 20.0,
    "grid_subdivisions": 4,
    "grid_visible": true,
    "smart_guides_enabled": true,
    "snap_enabled": true
  },
  "label_placement": {
    "convergence_threshold_px": 0.5,
    "enabled": true,
    "max_iterations": 8,
    "padding_px": 4.0
  },
  "layout": {
    "elk_timeout_ms": 5000,
    "elk_url": "http://127.0.0.1:7777",
    "engine_by_type": {}
  },
  "markdown": {
    "expand_modal": {
      "has_position": false,
      "has_size": false,
      "position": [
        0.0,
        0.0
      ],
      "size": [
        0.0,
        0.0
      ]
    },
    "page_width": "full"
  },
  "onboarding": {
    "completed": false,
    "seen_version": 0,
    "skipped": false
  },
  "panel_sizes": {
    "chat_width": 0.0,
    "editor_width": 0.0,
    "nav_width": 0.0
  },
  "panels": {
    "sidebar_section": "explorer",
    "view_mode": 1
  },
  "project_setup_dismissed_roots": [],
  "use_own_key": false,
  "version": 16
})");
    // The full default text and a bare version must both end in the default record. The second
    // shows that a default comes from the record itself and need not be in the file.
    EXPECT_EQ(read(text), AppSettings{});
    EXPECT_EQ(read(R"({"version": 16})"), AppSettings{}) << "every member missing keeps its default";
}

TEST(SettingsFile, DefaultEnginesFollowEachKindsDefault) {
    const AppSettings settings;
    // A kind and its PlantUML counterpart can differ: Class gets dagre_self_route, PlantumlClass
    // gets graphviz.
    const std::pair<DiagramType, LayoutEngineKind> defaults[] = {
        {DiagramType::Unknown, LayoutEngineKind::dagre},
        {DiagramType::Flowchart, LayoutEngineKind::dagre_self_route},
        {DiagramType::Sequence, LayoutEngineKind::dagre},
        {DiagramType::Class, LayoutEngineKind::dagre_self_route},
        {DiagramType::Er, LayoutEngineKind::dagre_self_route},
        {DiagramType::C4Deployment, LayoutEngineKind::dagre_self_route},
        {DiagramType::PlantumlActivity, LayoutEngineKind::activity_tile},
        {DiagramType::PlantumlComponent, LayoutEngineKind::graphviz},
        {DiagramType::PlantumlClass, LayoutEngineKind::graphviz},
        {DiagramType::PlantumlC4Context, LayoutEngineKind::dagre_self_route},
        {DiagramType::PlantumlUnknown, LayoutEngineKind::dagre},
    };
    for (const auto& [type, engine] : defaults) {
        EXPECT_EQ(settings.layout.engine_by_type[kind(type)], engine) << diagram::diagram_type_id(type);
    }
    EngineTable filled{};
    fill_default_engine_by_type(filled);
    EXPECT_EQ(filled, settings.layout.engine_by_type);
    EXPECT_EQ(effective_engine_table(filled), filled) << "every default suits its kind";
}

// Each stored field is set away from its default and read back.
TEST(SettingsFile, EveryStoredFieldRoundTrips) {
    using Edit = std::function<void(AppSettings&)>;
    // Several values sit at edges where a reader could wrongly put the default back: view mode 0,
    // a negative subdivision count, a timeout of 1.
    const std::pair<const char*, Edit> edits[] = {
        {"sidebar_section", [](AppSettings& s) { s.panels.sidebar_section = SidebarSection::Project; }},
        {"view_mode", [](AppSettings& s) { s.panels.view_mode = ViewMode::Visual; }},
        {"view_mode 0", [](AppSettings& s) { s.panels.view_mode = ViewMode::Code; }},
        {"grid_visible", [](AppSettings& s) { s.canvas.grid_visible = false; }},
        {"snap_enabled", [](AppSettings& s) { s.canvas.snap_enabled = false; }},
        {"smart_guides_enabled", [](AppSettings& s) { s.canvas.smart_guides_enabled = false; }},
        {"grid_cell_size", [](AppSettings& s) { s.canvas.grid_cell_size = 0.1f; }},
        {"grid_subdivisions", [](AppSettings& s) { s.canvas.grid_subdivisions = -2; }},
        {"nav_width", [](AppSettings& s) { s.panel_sizes.nav_width = 310.5f; }},
        {"editor_width", [](AppSettings& s) { s.panel_sizes.editor_width = 640.0f; }},
        {"chat_width", [](AppSettings& s) { s.panel_sizes.chat_width = 1e-3f; }},
        {"engines", [](AppSettings& s) {
             // Only engines that differ from the default are written, so both slots need a
             // non-default engine to reach the file at all.
             s.layout.engine_by_type[kind(DiagramType::Flowchart)] = LayoutEngineKind::elk_radial;
             s.layout.engine_by_type[kind(DiagramType::PlantumlUnknown)] = LayoutEngineKind::grid_band;
         }},
        {"elk_url", [](AppSettings& s) { s.layout.elk_url = "https://elk.example.test:8443/base"; }},
        {"elk_timeout_ms", [](AppSettings& s) { s.layout.elk_timeout_ms = 1; }},
        {"analytics", [](AppSettings& s) { s.analytics.enabled = false; }},
        {"onboarding", [](AppSettings& s) {
             s.onboarding.completed = true;
             s.onboarding.skipped = true;
             s.onboarding.seen_version = 2;
         }},
        {"page_width", [](AppSettings& s) { s.markdown.page_width = MarkdownPageWidth::w1200; }},
        {"expand_modal", [](AppSettings& s) {
             s.markdown.expand_modal = {true, {640.0f, 480.5f}, true, {-12.0f, 30.25f}};
         }},
        {"pair without its flag", [](AppSettings& s) { s.markdown.expand_modal.size = {5.0f, 6.0f}; }},
        {"agent", [](AppSettings& s) {
             s.agent.model = "model-a";
             s.agent.reasoning_effort = "high";
             s.agent.show_turn_diagnostics = true;
         }},
        {"dismissed roots", [](AppSettings& s) {
             // The order is kept, not sorted, and both the non-ASCII path and the empty string
             // survive.
             s.project_setup_dismissed_roots = {"/b", "/a", "/d\xC3\xA9j\xC3\xA0", ""};
         }},
        {"use_own_key", [](AppSettings& s) { s.use_own_key = true; }},
        {"label_placement", [](AppSettings& s) {
             // An iteration count of 0 is kept as 0 and not taken for a missing value.
             s.label_placement = {false, 6.5f, 0, 0.125f};
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        AppSettings settings;
        edit(settings);
        // Guards the case itself: an edit that happened to set the default would pass the round
        // trip without testing anything.
        ASSERT_NE(settings, AppSettings{});
        EXPECT_EQ(read(settings_to_json(settings)), settings);
    }
}

// None of these fields leaves a trace: the text equals that of a default record, with version 16
// and not 3, so after reading they are back at their defaults.
TEST(SettingsFile, RunOnlyFieldsAreNeitherWrittenNorRead) {
    AppSettings settings;
    settings.version = 3;
    settings.layout.chosen_engine_by_type[kind(DiagramType::Flowchart)] = LayoutEngineKind::graphviz;
    settings.layout.layer_spacing = 99.0f;
    settings.layout.libavoid_drag_live_route = true;
    settings.layout.graphviz_drag_route_interval_ms = 7;
    const std::string text = settings_to_json(settings);
    EXPECT_EQ(text, settings_to_json(AppSettings{})) << "the version is always the current one";
    EXPECT_EQ(read(text), AppSettings{});
}

// The written table holds deviations only: graphviz for the flowchart kind appears, and setting
// the default dagre_self_route again makes the entry disappear.
TEST(SettingsFile, EnginesAreWrittenOnlyWhereTheyDifferFromTheDefault) {
    AppSettings settings;
    settings.layout.engine_by_type[kind(DiagramType::Flowchart)] = LayoutEngineKind::graphviz;
    EXPECT_EQ(json::parse(settings_to_json(settings))["layout"]["engine_by_type"],
              json::parse(R"({"flowchart": "graphviz"})"));
    settings.layout.engine_by_type[kind(DiagramType::Flowchart)] = LayoutEngineKind::dagre_self_route;
    EXPECT_EQ(json::parse(settings_to_json(settings))["layout"]["engine_by_type"], json::object());
    // The code 42 differs from gantt's default, so the slot is written, but there is no name for
    // it and the writer falls back to dagre.
    settings.layout.engine_by_type[kind(DiagramType::Gantt)] = static_cast<LayoutEngineKind>(42);
    EXPECT_EQ(json::parse(settings_to_json(settings))["layout"]["engine_by_type"],
              json::parse(R"({"gantt": "dagre"})"))
        << "a code past the table is written as dagre";
}

// The version is matched by JSON type as well as by value, so 16.0, true and the string 16 all
// fail. Trailing commas, comments and a second document after the first fail too, even where the
// version is right.
TEST(SettingsFile, TextThatIsNoCurrentSettingsDocumentReadsAsNothing) {
    const char* texts[] = {
        "",
        "   ",
        "[]",
        "16",
        R"({})",
        R"({"version": 15})",
        R"({"version": 17})",
        R"({"version": "16"})",
        R"({"version": 16.0})",
        R"({"version": true})",
        R"({"version": 16,})",
        R"({"version": 16} {"version": 16})",
        "{\"version\": 16} // comment",
        "/* c */ {\"version\": 16}",
        R"({"version": 16)",
    };
    for (const char* text : texts) EXPECT_FALSE(settings_from_json(text)) << text;
    EXPECT_TRUE(settings_from_json(" \n{\"version\": 16}\n\t")) << "whitespace around the value";
}

// A fraction is truncated before the view mode is checked: 0.9 becomes 0, which is Code, while 7
// and -1 lie outside and give the default. A timeout of 3000000000 exceeds the int32 maximum of
// 2147483647 and gives 5000. Booleans count as numbers, true being 1, but numbers do not count as
// booleans.
TEST(SettingsFile, ValuesOutsideTheirRangeOrOfAnotherTypeTakeTheDefault) {
    struct Case {
        const char* name;
        std::string text;
        // Tells whether the record is as the case expects. Many cases spell out the default value,
        // so changing a default in the record breaks them.
        std::function<bool(const AppSettings&)> holds;
    };
    // The texts get version 16 from with, so the document is accepted and just the member is in
    // question. A pair needs exactly two numbers: one, three or a string among them gives 0, 0 for
    // the whole pair, not a half-read one such as 640, 0.
    const Case cases[] = {
        {"view mode 7", with(R"("panels": {"view_mode": 7})"),
         [](const AppSettings& s) { return s.panels.view_mode == ViewMode::CodeVisual; }},
        {"view mode -1", with(R"("panels": {"view_mode": -1})"),
         [](const AppSettings& s) { return s.panels.view_mode == ViewMode::CodeVisual; }},
        {"view mode 2 stays", with(R"("panels": {"view_mode": 2})"),
         [](const AppSettings& s) { return s.panels.view_mode == ViewMode::Visual; }},
        {"view mode 0.9 truncates to 0", with(R"("panels": {"view_mode": 0.9})"),
         [](const AppSettings& s) { return s.panels.view_mode == ViewMode::Code; }},
        {"timeout 0", with(R"("layout": {"elk_timeout_ms": 0})"),
         [](const AppSettings& s) { return s.layout.elk_timeout_ms == 5000; }},
        {"timeout -5", with(R"("layout": {"elk_timeout_ms": -5})"),
         [](const AppSettings& s) { return s.layout.elk_timeout_ms == 5000; }},
        {"timeout 1 stays", with(R"("layout": {"elk_timeout_ms": 1})"),
         [](const AppSettings& s) { return s.layout.elk_timeout_ms == 1; }},
        {"timeout past int32", with(R"("layout": {"elk_timeout_ms": 3000000000})"),
         [](const AppSettings& s) { return s.layout.elk_timeout_ms == 5000; }},
        {"sidebar name of another case", with(R"("panels": {"sidebar_section": "Problems"})"),
         [](const AppSettings& s) { return s.panels.sidebar_section == SidebarSection::Explorer; }},
        {"sidebar name", with(R"("panels": {"sidebar_section": "problems"})"),
         [](const AppSettings& s) { return s.panels.sidebar_section == SidebarSection::Problems; }},
        {"page width unknown", with(R"("markdown": {"page_width": "A4"})"),
         [](const AppSettings& s) { return s.markdown.page_width == MarkdownPageWidth::full; }},
        {"page width", with(R"("markdown": {"page_width": "w960"})"),
         [](const AppSettings& s) { return s.markdown.page_width == MarkdownPageWidth::w960; }},
        {"integer read as float", with(R"("canvas": {"grid_cell_size": 20})"),
         [](const AppSettings& s) { return s.canvas.grid_cell_size == 20.0f; }},
        {"boolean read as number", with(R"("canvas": {"grid_subdivisions": true})"),
         [](const AppSettings& s) { return s.canvas.grid_subdivisions == 1; }},
        {"number read as boolean", with(R"("canvas": {"grid_visible": 0})"),
         [](const AppSettings& s) { return s.canvas.grid_visible; }},
        {"string read as boolean", with(R"("canvas": {"grid_visible": "yes"})"),
         [](const AppSettings& s) { return s.canvas.grid_visible; }},
        {"null float", with(R"("label_placement": {"padding_px": null})"),
         [](const AppSettings& s) { return s.label_placement.padding_px == 4.0f; }},
        {"float past float's range", with(R"("panel_sizes": {"nav_width": 1e300})"),
         [](const AppSettings& s) { return s.panel_sizes.nav_width == 0.0f; }},
        {"int past int32 as a float", with(R"("label_placement": {"max_iterations": -1e12})"),
         [](const AppSettings& s) { return s.label_placement.max_iterations == 8; }},
        {"agent member of another type", with(R"("agent": {"model": 5, "show_turn_diagnostics": "true"})"),
         [](const AppSettings& s) { return s.agent == AgentSettings{}; }},
        {"section of another type", with(R"("canvas": [true], "panels": "ai")"),
         [](const AppSettings& s) { return s.canvas == CanvasSettings{} && s.panels == PanelSettings{}; }},
        {"top-level boolean of another type", with(R"("use_own_key": 1)"),
         [](const AppSettings& s) { return !s.use_own_key; }},
        {"unknown keys at every level", with(R"("theme": "dark", "canvas": {"zoom": 3, "snap_enabled": false})"),
         [](const AppSettings& s) { return !s.canvas.snap_enabled && s.canvas.grid_visible; }},
        {"engines by name, case-sensitive",
         with(R"("layout": {"engine_by_type": {"flowchart": "elk-force", "notAKind": "graphviz",
                                               "classDiagram": "Graphviz", "gantt": 7}})"),
         [](const AppSettings& s) {
             // Only the flowchart entry counts. notAKind names no kind, Graphviz has the wrong
             // case and 7 is no string; comparing the full record shows that none of them moved
             // another slot.
             AppSettings want;
             want.layout.engine_by_type[kind(DiagramType::Flowchart)] = LayoutEngineKind::elk_force;
             return s == want;
         }},
        {"engine table of another type", with(R"("layout": {"engine_by_type": ["graphviz"]})"),
         [](const AppSettings& s) { return s == AppSettings{}; }},
        {"pair of two", with(R"("markdown": {"expand_modal": {"size": [640, 480]}})"),
         [](const AppSettings& s) { return s.markdown.expand_modal.size == std::pair(640.0f, 480.0f); }},
        {"pair of one", with(R"("markdown": {"expand_modal": {"size": [640]}})"),
         [](const AppSettings& s) { return s.markdown.expand_modal.size == std::pair(0.0f, 0.0f); }},
        {"pair of three", with(R"("markdown": {"expand_modal": {"position": [1, 2, 3]}})"),
         [](const AppSettings& s) { return s.markdown.expand_modal.position == std::pair(0.0f, 0.0f); }},
        {"pair holding a string", with(R"("markdown": {"expand_modal": {"size": [1, "2"]}})"),
         [](const AppSettings& s) { return s.markdown.expand_modal.size == std::pair(0.0f, 0.0f); }},
        {"modal of another type", with(R"("markdown": {"page_width": "a4", "expand_modal": [1, 2]})"),
         [](const AppSettings& s) {
             // An array in place of the modal object costs only the modal; page_width beside it is
             // still read.
             return s.markdown.page_width == MarkdownPageWidth::a4 && s.markdown.expand_modal == ExpandModalSettings{};
         }},
        {"dismissed roots of another type", with(R"("project_setup_dismissed_roots": "/a")"),
         [](const AppSettings& s) { return s.project_setup_dismissed_roots.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AppSettings> settings = settings_from_json(c.text);
        // A bad member must not make the reader reject the document. This has to stop the test on
        // failure, because the next line dereferences the optional.
        ASSERT_TRUE(settings) << c.text;
        EXPECT_TRUE(c.holds(*settings)) << c.text;
    }
}

TEST(SettingsFile, DismissedRootsKeepTheFirst256ShortStrings) {
    json roots = json::array();
    roots.push_back(std::string(5000, 'x'));  // skipped, the visit goes on
    // Not a string, so it is skipped as well and takes up none of the 256 places.
    roots.push_back(42);
    roots.push_back(std::string(4096, 'y'));  // the longest kept
    // More than fit: the string of 4096 characters takes the first place, which leaves 255 for /r0
    // to /r254, and /r255 to /r299 are dropped.
    for (int i = 0; i < 300; ++i) roots.push_back("/r" + std::to_string(i));
    // The nested braces make a JSON object and not an array, because each inner pair begins with a
    // string.
    json root = {{"version", 16}, {"project_setup_dismissed_roots", roots}};
    const AppSettings settings = read(root.dump());
    ASSERT_EQ(settings.project_setup_dismissed_roots.size(), kMaxDismissedRoots);
    EXPECT_EQ(settings.project_setup_dismissed_roots.front(), std::string(4096, 'y'));
    EXPECT_EQ(settings.project_setup_dismissed_roots[1], "/r0");
    EXPECT_EQ(settings.project_setup_dismissed_roots.back(), "/r254");
}

TEST(SettingsFile, WritesFloatsExactlyAndTextAsUtf8) {
    AppSettings settings;
    // 0.1f is not exactly 0.1. Widened to double it is 0.10000000149011612, and writing these
    // digits lets the reader narrow them to the same float again.
    settings.canvas.grid_cell_size = 0.1f;
    settings.agent.model = "mod\xC3\xA8le";
    // 0xFF occurs in no valid UTF-8 sequence. By default the JSON library throws when it writes
    // such a byte, so this also shows that one bad path does not stop the settings from being
    // written.
    settings.project_setup_dismissed_roots = {"/ok", "/bad\xFF"};
    const std::string text = settings_to_json(settings);
    EXPECT_NE(text.find(R"("grid_cell_size": 0.10000000149011612)"), std::string::npos) << text;
    EXPECT_NE(text.find("\"model\": \"mod\xC3\xA8le\""), std::string::npos) << "written as is, not escaped";
    EXPECT_NE(text.find("\"/bad\xEF\xBF\xBD\""), std::string::npos) << "a byte that is no UTF-8 becomes U+FFFD";
    EXPECT_NE(text.back(), '\n');
    // The replacement is lasting: the path read back holds the three bytes of U+FFFD where 0xFF
    // was, so it no longer equals the one that was set.
    EXPECT_EQ(read(text).project_setup_dismissed_roots[1], "/bad\xEF\xBF\xBD");
}

}  // namespace
}  // namespace app
