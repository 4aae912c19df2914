/*
 * Turns the header part of a C4 model into PlantUML statements, each with a key and its text.
 * Stored header lines go first, followed by tag styles, the relationship style update and the
 * layout and visibility macros in a fixed order. The small helpers map an enum to macro text and
 * use empty text for a setting that was never made, which add_setting then drops.
 */
#include "diagram/c4/c4_plantuml_header.hpp"

#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement_keys.hpp"

#include <string>

namespace diagram::c4 {

namespace {

constexpr C4Notation kPlantUml = C4Notation::PlantUml;

// Builds one call such as AddRelTag(...). The name is the only positional argument and must come
// first; the scope decides both the macro and the name of the technology argument.
std::string tag_style_text(const C4TagStyle& tag) {
    std::string text(tag_macro_name(tag.scope));
    text += '(';
    text += format_c4_argument(tag.name, kPlantUml);
    append_element_style_arguments(text, tag.style, kPlantUml);
    append_relationship_style_arguments(text, tag.rel_style, kPlantUml);
    append_named_argument(text, tag_technology_argument(tag.scope), tag.techn, kPlantUml);
    append_named_argument(text, "sprite", tag.sprite, kPlantUml);
    text += ')';
    return text;
}

// A name ("d1") gives its "@directive:" key; a stored key ("@setting:include")
// stands as it is; an unnamed line has no key.
std::string header_entry_key(const C4HeaderEntry& entry) {
    if (entry.key.empty() || entry.key.starts_with('@')) return entry.key;
    return text::directive_key(entry.key);
}

std::string_view visibility_macro(C4Visibility mode, std::string_view show, std::string_view hide) noexcept {
    switch (mode) {
        case C4Visibility::show: return show;
        case C4Visibility::hide: return hide;
        default: return {};
    }
}

std::string_view page_layout_macro(C4PageLayout layout) noexcept {
    switch (layout) {
        case C4PageLayout::top_down: return "LAYOUT_TOP_DOWN()";
        case C4PageLayout::left_right: return "LAYOUT_LEFT_RIGHT()";
        case C4PageLayout::landscape: return "LAYOUT_LANDSCAPE()";
        default: return {};
    }
}

void add_setting(std::vector<text::Statement>& out, std::string_view name, std::string_view macro) {
    // Empty text is how the macro lookups report an unset mode, so callers can pass their result
    // on without testing it.
    if (macro.empty()) return;
    out.emplace_back(c4_statement_kind::header_line, text::setting_key(name), std::string(macro));
}

}  // namespace

std::string_view tag_macro_name(C4TagScope scope) noexcept {
    switch (scope) {
        case C4TagScope::person: return "AddPersonTag";
        case C4TagScope::system: return "AddSystemTag";
        case C4TagScope::container: return "AddContainerTag";
        case C4TagScope::component: return "AddComponentTag";
        case C4TagScope::rel: return "AddRelTag";
        case C4TagScope::boundary: return "AddBoundaryTag";
        case C4TagScope::element_style: return "UpdateElementStyle";
        case C4TagScope::boundary_style: return "UpdateBoundaryStyle";
        // Any scope without its own case is written as a general element tag.
        default: return "AddElementTag";
    }
}

// The argument name has to fit the macro chosen by tag_macro_name for the same scope, so a new
// scope needs a look at both functions.
std::string_view tag_technology_argument(C4TagScope scope) noexcept {
    switch (scope) {
        case C4TagScope::person:
        case C4TagScope::system:
        case C4TagScope::boundary:
        case C4TagScope::boundary_style: return "type";
        default: return "techn";
    }
}

std::vector<text::Statement> c4_plantuml_header_statements(const C4DiagramModel& model) {
    std::vector<text::Statement> out;
    // Kept lines precede the generated calls, so an include among them stands before the macros
    // that rely on its definitions.
    for (const C4HeaderEntry& entry : model.header_entries) {
        // The entry stores its dialect as a plain number; lines kept from another dialect are left
        // out.
        if (entry.kind != static_cast<std::uint8_t>(text::Dialect::plantuml)) continue;
        out.push_back(text::make_multiline_statement(c4_statement_kind::header_line, header_entry_key(entry),
                                                     entry.text));
    }
    // Stored lines are returned even when the model has no PlantUML extras; everything below needs
    // them.
    if (!model.plantuml) return out;
    const C4PlantUmlExtras& extras = *model.plantuml;

    for (const C4TagStyle& tag : extras.tag_styles)
        out.emplace_back(c4_statement_kind::header_line, text::setting_key("tag:" + tag.name), tag_style_text(tag));

    if (!extras.rel_style_update.empty()) {
        // The macro takes only the two colours; both are always written.
        std::string text = "UpdateRelStyle($textColor=";
        text += format_c4_argument(extras.rel_style_update.text_color, kPlantUml);
        text += ", $lineColor=";
        text += format_c4_argument(extras.rel_style_update.line_color, kPlantUml);
        text += ')';
        out.emplace_back(c4_statement_kind::header_line, text::setting_key("UpdateRelStyle"), std::move(text));
    }

    add_setting(out, "layout", page_layout_macro(extras.page_layout));
    // The legend and sketch layouts are flags apart from the page layout, so LAYOUT_LEFT_RIGHT()
    // and LAYOUT_WITH_LEGEND() can both be written.
    if (extras.layout_with_legend) add_setting(out, "layout_legend", "LAYOUT_WITH_LEGEND()");
    if (extras.layout_as_sketch) add_setting(out, "layout_sketch", "LAYOUT_AS_SKETCH()");
    add_setting(out, "portrait",
                visibility_macro(extras.portrait_mode, "SHOW_PERSON_PORTRAIT()", "HIDE_PERSON_PORTRAIT()"));
    add_setting(out, "legend", visibility_macro(extras.legend_mode, "SHOW_LEGEND()", "HIDE_LEGEND()"));
    add_setting(out, "stereotype", visibility_macro(extras.stereotype_mode, "SHOW_STEREOTYPE()", "HIDE_STEREOTYPE()"));
    return out;
}

}  // namespace diagram::c4
