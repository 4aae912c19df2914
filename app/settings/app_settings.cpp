/*
 * Writes the application settings as JSON and reads them back. Text that does not parse, is not an
 * object or carries another version is refused as a whole; past that point, a missing or unusable
 * value just falls back to a default. settings_from_json starts from a fresh AppSettings, and the
 * section readers overwrite its fields through small typed readers that leave their target alone
 * when a value does not fit. The writer and the readers share no table of key names, so a key
 * renamed in one must be renamed in the other.
 */
#include "app/settings/app_settings.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/settings/engine_table.hpp"
#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"
#include "util/json.hpp"
#include "util/json_text.hpp"

namespace app {

namespace {

using nlohmann::json;

// Replaces a timeout of zero or less when the layout section is read.
constexpr std::int32_t kDefaultElkTimeoutMs = 5000;

// The member, or null when the object lacks it or is no object.
const json* member(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // The pointer leads into the object itself, so it is good only while that object lives
    // unchanged.
    return it == object.end() ? nullptr : &*it;
}

// A number as the library converts it: a boolean counts as 1 or 0.
std::optional<double> number_value(const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    return std::nullopt;
}

// Takes only true and false: the number 1 or the string "true" leaves the field as it was,
// although number_value accepts a boolean as a number.
void read_bool(const json& object, std::string_view key, bool& out) {
    const json* value = member(object, key);
    if (value != nullptr && value->is_boolean()) out = value->get<bool>();
}

// An empty string is a value like any other and replaces the default; only a missing member or one
// of another type keeps it.
void read_string(const json& object, std::string_view key, std::string& out) {
    const json* value = member(object, key);
    if (value != nullptr && value->is_string()) out = value->get<std::string>();
}

// Fractions are cut toward zero; a value no int32 holds keeps the default.
void read_int32(const json& object, std::string_view key, std::int32_t& out) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // This test must come first, because is_number_integer is true for unsigned values as well,
    // and a very large one read as int64 could turn negative. 3000000000 is above 2147483647, so
    // it changes nothing instead of wrapping round.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax)) out = static_cast<std::int32_t>(number);
        return;
    }
    // Negative integers end up here, which is why the lower limit is tested too: -3000000000 is
    // below -2147483648 and is ignored.
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= kMin && number <= kMax) out = static_cast<std::int32_t>(number);
        return;
    }
    // Fractions and booleans are left for this last part. Other types, such as strings, give no
    // number and keep the default.
    const std::optional<double> number = number_value(*value);
    if (!number || !std::isfinite(*number)) return;
    // The fraction is cut before the range is tested, so 2147483647.5 is taken as 2147483647, and
    // -0.5 becomes 0. A double holds both limits exactly, and the test is needed because casting a
    // value outside them is undefined.
    const double whole = std::trunc(*number);
    if (whole >= static_cast<double>(kMin) && whole <= static_cast<double>(kMax)) out = static_cast<std::int32_t>(whole);
}

// A value no float holds (null, infinite, too large) keeps the default.
std::optional<float> float_value(const json& value) {
    const std::optional<double> number = number_value(value);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // The range is tested on the double, because casting a value beyond the range of float is
    // undefined. The largest float is about 3.4e38, so 1e39 is refused.
    if (std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*number);
}

void read_float(const json& object, std::string_view key, float& out) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    if (const std::optional<float> number = float_value(*value)) out = *number;
}

json float_pair_json(const std::pair<float, float>& pair) {
    return json::array({static_cast<double>(pair.first), static_cast<double>(pair.second)});
}

// The braces clear the table first, so an entry that the fill does not set still has a defined
// value.
EngineTable default_engines() {
    EngineTable engines{};
    fill_default_engine_by_type(engines);
    return engines;
}

// Writes only the types whose engine differs from the default. With a single changed type the
// object has one member, and with none it is empty. A type left out here is not touched by
// read_engines, so it follows the defaults even if they change later.
json engines_json(const EngineTable& engines) {
    const EngineTable defaults = default_engines();
    json object = json::object();
    for (std::size_t index = 0; index < engines.size(); ++index) {
        if (engines[index] == defaults[index]) continue;
        // The table is indexed by the value of DiagramType, here and in read_engines, but the file
        // holds type ids and engine ids instead of numbers.
        const auto kind = static_cast<diagram::DiagramType>(index);
        object[std::string(diagram::diagram_type_id(kind))] = std::string(layout::engine_id(engines[index]));
    }
    return object;
}

// Walks the known types instead of the members in the file, so an unknown type id is ignored. An
// engine name that cannot be parsed leaves that type's engine as it was and does not affect the
// others.
void read_engines(const json& object, EngineTable& engines) {
    if (!object.is_object()) return;
    for (std::size_t index = 0; index < engines.size(); ++index) {
        const json* value = member(object, diagram::diagram_type_id(static_cast<diagram::DiagramType>(index)));
        if (value == nullptr || !value->is_string()) continue;
        if (const auto engine = layout::parse_engine_kind(value->get_ref<const std::string&>())) engines[index] = *engine;
    }
}

// Sections, in the order of the record.

void read_agent(const json& agent, AgentSettings& out) {
    read_bool(agent, "show_turn_diagnostics", out.show_turn_diagnostics);
    read_string(agent, "model", out.model);
    read_string(agent, "reasoning_effort", out.reasoning_effort);
}

// Assigns both fields in any case, unlike the typed readers: a section name that cannot be parsed
// gives Explorer and an unknown mode gives CodeVisual, whatever the fields held before.
void read_panels(const json& panels, PanelSettings& out) {
    std::string section;
    read_string(panels, "sidebar_section", section);
    out.sidebar_section = parse_sidebar_section(section).value_or(SidebarSection::Explorer);
    // Starting from CodeVisual makes a missing or unreadable mode come out as that one.
    std::int32_t mode = static_cast<std::int32_t>(ViewMode::CodeVisual);
    read_int32(panels, "view_mode", mode);
    // The number is tested before the cast, so an arbitrary value from the file does not end up in
    // the enum. CodeVisual needs no test of its own, since the fallback yields it.
    const bool known = mode == static_cast<std::int32_t>(ViewMode::Code) ||
                       mode == static_cast<std::int32_t>(ViewMode::Visual);
    out.view_mode = known ? static_cast<ViewMode>(mode) : ViewMode::CodeVisual;
}

void read_canvas(const json& canvas, CanvasSettings& out) {
    read_bool(canvas, "grid_visible", out.grid_visible);
    read_bool(canvas, "snap_enabled", out.snap_enabled);
    read_bool(canvas, "smart_guides_enabled", out.smart_guides_enabled);
    read_float(canvas, "grid_cell_size", out.grid_cell_size);
    read_int32(canvas, "grid_subdivisions", out.grid_subdivisions);
}

void read_panel_sizes(const json& sizes, PanelSizes& out) {
    read_float(sizes, "nav_width", out.nav_width);
    read_float(sizes, "chat_width", out.chat_width);
    read_float(sizes, "editor_width", out.editor_width);
}

void read_layout(const json& layout, LayoutSettings& out) {
    read_string(layout, "elk_url", out.elk_url);
    read_int32(layout, "elk_timeout_ms", out.elk_timeout_ms);
    // This runs whether or not the file has a timeout. A stored 0 or -20 becomes 5000, while 1 is
    // kept.
    if (out.elk_timeout_ms <= 0) out.elk_timeout_ms = kDefaultElkTimeoutMs;
    if (const json* engines = member(layout, "engine_by_type")) read_engines(*engines, out.engine_by_type);
}

void read_label_placement(const json& labels, LabelPlacementSettings& out) {
    read_bool(labels, "enabled", out.enabled);
    read_float(labels, "padding_px", out.padding_px);
    read_int32(labels, "max_iterations", out.max_iterations);
    read_float(labels, "convergence_threshold_px", out.convergence_threshold_px);
}

void read_onboarding(const json& onboarding, OnboardingSettings& out) {
    read_bool(onboarding, "completed", out.completed);
    read_bool(onboarding, "skipped", out.skipped);
    read_int32(onboarding, "seen_version", out.seen_version);
}

void read_markdown(const json& markdown, MarkdownSettings& out) {
    // The text starts as the name of the full width, so a missing page_width takes the same path
    // through the name lookup as a stored one.
    std::string width(markdown_page_width_name(MarkdownPageWidth::full));
    read_string(markdown, "page_width", width);
    out.page_width = markdown_page_width_from_name(width);
    const json* modal = member(markdown, "expand_modal");
    // The page width is already set by now, so leaving here costs only the modal's fields, which
    // keep their defaults.
    if (modal == nullptr || !modal->is_object()) return;
    read_bool(*modal, "has_size", out.expand_modal.has_size);
    read_bool(*modal, "has_position", out.expand_modal.has_position);
    read_float_pair(*modal, "size", out.expand_modal.size);
    read_float_pair(*modal, "position", out.expand_modal.position);
}

// Keeps the order of the file. Entries that are no strings or are too long do not count towards
// the limit, because it is tested against what is in out, so a usable root after them can still
// get in.
void read_dismissed_roots(const json& roots, std::vector<std::string>& out) {
    if (!roots.is_array()) return;
    for (const json& root : roots) {
        if (out.size() >= kMaxDismissedRoots) break;
        if (!root.is_string()) continue;
        const std::string& text = root.get_ref<const std::string&>();
        // The length is counted in bytes, not characters. A root that is too long is left out
        // instead of cut, since a shortened text would be a different root.
        if (text.size() <= kMaxDismissedRootBytes) out.push_back(text);
    }
}

// The section's object, or null: a section of another type reads as missing.
const json* section(const json& root, std::string_view key) {
    const json* value = member(root, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

// Wants an exact integer. A missing version, a string or a fraction such as 1.0 does not match,
// and settings_from_json then refuses the whole text.
bool is_current_version(const json& root) {
    const json* version = member(root, "version");
    if (version == nullptr) return false;
    // The parser stores a number without a minus sign as unsigned, so that form is tested first;
    // as in read_int32, the signed test would also be true for it.
    if (version->is_number_unsigned()) return version->get<std::uint64_t>() == kSettingsVersion;
    if (version->is_number_integer()) return version->get<std::int64_t>() == kSettingsVersion;
    return false;
}

}  // namespace

// Sets both halves or neither: [640, 480] is taken, while [640, "wide"] and [640] leave the pair
// as it was. Booleans count as numbers here, so [true, 5] gives 1 and 5.
void read_float_pair(const json& object, std::string_view key, std::pair<float, float>& pair) {
    const json* value = member(object, key);
    if (value == nullptr || !value->is_array() || value->size() != 2) return;
    const std::optional<float> first = float_value((*value)[0]);
    const std::optional<float> second = float_value((*value)[1]);
    if (first && second) pair = {*first, *second};
}

// Fields are written even when they hold their defaults; only the engine table leaves default
// entries out. The version has to be there, because settings_from_json gives nothing for text
// without it.
std::string settings_to_json(const AppSettings& settings) {
    json root = json::object();
    root["version"] = kSettingsVersion;
    root["project_setup_dismissed_roots"] = settings.project_setup_dismissed_roots;
    // The JSON library makes an object of a braced list only if each item is a pair that begins
    // with a string. One item of another shape would turn the whole section into an array.
    root["agent"] = {
        {"model", settings.agent.model},
        {"reasoning_effort", settings.agent.reasoning_effort},
        {"show_turn_diagnostics", settings.agent.show_turn_diagnostics},
    };
    // The sidebar section is stored by name but the view mode by its number, so changing the
    // values of ViewMode would change what saved files mean.
    root["panels"] = {
        {"sidebar_section", std::string(sidebar_section_name(settings.panels.sidebar_section))},
        {"view_mode", static_cast<std::int32_t>(settings.panels.view_mode)},
    };
    const CanvasSettings& canvas = settings.canvas;
    root["canvas"] = {
        {"grid_visible", canvas.grid_visible},
        {"snap_enabled", canvas.snap_enabled},
        {"smart_guides_enabled", canvas.smart_guides_enabled},
        {"grid_cell_size", static_cast<double>(canvas.grid_cell_size)},
        {"grid_subdivisions", canvas.grid_subdivisions},
    };
    root["panel_sizes"] = {
        {"nav_width", static_cast<double>(settings.panel_sizes.nav_width)},
        {"chat_width", static_cast<double>(settings.panel_sizes.chat_width)},
        {"editor_width", static_cast<double>(settings.panel_sizes.editor_width)},
    };
    root["layout"] = {
        {"engine_by_type", engines_json(settings.layout.engine_by_type)},
        {"elk_url", settings.layout.elk_url},
        {"elk_timeout_ms", settings.layout.elk_timeout_ms},
    };
    const LabelPlacementSettings& labels = settings.label_placement;
    root["label_placement"] = {
        {"enabled", labels.enabled},
        {"padding_px", static_cast<double>(labels.padding_px)},
        {"max_iterations", labels.max_iterations},
        {"convergence_threshold_px", static_cast<double>(labels.convergence_threshold_px)},
    };
    root["use_own_key"] = settings.use_own_key;
    // Both pairs of braces are needed: a single pair would make an array of two items, which
    // section would then treat as missing.
    root["analytics"] = {{"enabled", settings.analytics.enabled}};
    root["onboarding"] = {
        {"completed", settings.onboarding.completed},
        {"skipped", settings.onboarding.skipped},
        {"seen_version", settings.onboarding.seen_version},
    };
    const ExpandModalSettings& modal = settings.markdown.expand_modal;
    // The size and position are written whether or not their flags are set, and the flags go
    // beside them so that a reader can tell.
    root["markdown"] = {
        {"page_width", std::string(markdown_page_width_name(settings.markdown.page_width))},
        {"expand_modal",
         {
             {"has_size", modal.has_size},
             {"size", float_pair_json(modal.size)},
             {"has_position", modal.has_position},
             {"position", float_pair_json(modal.position)},
         }},
    };
    return util::dump_json_replacing(root, 2);
}

std::optional<AppSettings> settings_from_json(std::string_view text) {
    // The last argument turns parse exceptions off, so malformed or empty text gives a discarded
    // value, which the next line tests for.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !is_current_version(root)) return std::nullopt;
    AppSettings settings;
    // A section that is missing or is no object is skipped, and its fields keep the values that
    // AppSettings starts with. The sections do not depend on each other, so one bad section does
    // not spoil the rest.
    if (const json* agent = section(root, "agent")) read_agent(*agent, settings.agent);
    if (const json* panels = section(root, "panels")) read_panels(*panels, settings.panels);
    if (const json* canvas = section(root, "canvas")) read_canvas(*canvas, settings.canvas);
    if (const json* sizes = section(root, "panel_sizes")) read_panel_sizes(*sizes, settings.panel_sizes);
    if (const json* layout = section(root, "layout")) read_layout(*layout, settings.layout);
    if (const json* labels = section(root, "label_placement")) read_label_placement(*labels, settings.label_placement);
    read_bool(root, "use_own_key", settings.use_own_key);
    if (const json* analytics = section(root, "analytics")) read_bool(*analytics, "enabled", settings.analytics.enabled);
    if (const json* onboarding = section(root, "onboarding")) read_onboarding(*onboarding, settings.onboarding);
    if (const json* markdown = section(root, "markdown")) read_markdown(*markdown, settings.markdown);
    // The roots are an array, so they are fetched with member; section would return null for them.
    if (const json* roots = member(root, "project_setup_dismissed_roots")) {
        read_dismissed_roots(*roots, settings.project_setup_dismissed_roots);
    }
    return settings;
}

}  // namespace app
