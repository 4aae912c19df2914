// C4-PlantUML statements that build no figure: notes, comments, kept
// directive lines, the title, tag and style macros, the layout
// configuration, the show and hide switches and the page direction.

#include <algorithm>
#include <array>
#include <unordered_map>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/stream_key.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// Shared by the three style updates, for a name or relation that was already declared above the
// line.
constexpr std::string_view kNoEffectMessage = "no effect in C4-PlantUML, which styles kinds and tags";

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string positional(const std::vector<std::string>& values, std::size_t i) {
    return i < values.size() ? values[i] : std::string();
}

// Needed beside the value lookup to tell an argument that is present but empty from one that is
// absent.
bool has_named(std::span<const c4::MacroArgument> arguments, std::string_view name) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const c4::MacroArgument& argument) { return argument.name == name; });
}

// An absent argument leaves the field as it was, while a present one replaces it even with an
// empty value. That lets repeated updates change single fields.
void replace_if_named(std::span<const c4::MacroArgument> arguments, std::string_view name, std::string& field) {
    if (has_named(arguments, name)) field = std::string(c4::named_argument_value(arguments, name));
}

// The text starts with the word, ignoring ASCII case, and a blank follows.
bool starts_with_word_ci(std::string_view line, std::string_view word) {
    // The strict length comparison makes reading the character after the word valid. A line that
    // is just the word does not match.
    return line.size() > word.size() && iequals_ascii(line.substr(0, word.size()), word) &&
           is_blank(line[word.size()]);
}

// The offset into the body and the line counter describe the same place and have to move together,
// or later messages would name wrong lines.
void move_past(C4ParseContext& context, std::size_t offset, std::uint32_t lines) {
    context.offset = offset;
    context.next_line += static_cast<std::int32_t>(lines);
}

// A note's block up to "end note"; false, with its warning, when none comes.
bool read_note_block(C4ParseContext& context, std::string& note_text) {
    const BlockLines block = collect_block_lines(context.body.size(), context.body, context.offset, "note");
    // Without an end the offset has not moved, so the lines after the note's first one are read as
    // statements of their own.
    if (!block.found) {
        context.result.errors.push_back(report_unclosed_block(context.line, "note", context.raw));
        return false;
    }
    move_past(context, block.next, block.consumed);
    note_text = join_and_unescape_lines(block.lines);
    return true;
}

NoteSide note_position(std::string_view word) noexcept {
    if (word == "left") return NoteSide::Left;
    if (word == "right") return NoteSide::Right;
    if (word == "top") return NoteSide::Top;
    if (word == "bottom") return NoteSide::Bottom;
    // Any other word gives a floating note; the comparison is case-sensitive.
    return NoteSide::Floating;
}

// Stores the text twice, as a header entry with its key and in kept_directives. The key depends on
// the line: an ordinal for ordinary directives, the "include" setting key for an include that
// names a C4 view, and none, with no placement, for other includes.
void keep_directive(C4ParseContext& context, std::string text) {
    c4::C4HeaderEntry entry;
    entry.kind = static_cast<std::uint8_t>(text::Dialect::plantuml);
    if (!util::trim_ascii_left(text).starts_with("!include")) {
        // The entry keeps the directive's name, as the Mermaid reader's do.
        entry.key = text::directive_ordinal(context.result.kept_directives.size() + 1);
        context.add_placement(text::directive_key(entry.key));
    } else if (c4::c4_view_from_include_line(text)) {
        entry.key = c4::c4_setting_key("include");
        context.add_placement(entry.key);
    }
    const std::array<std::string, 1> one{text};
    // Noted while reading, because each Lay_ hint without a distance records whether the switch
    // was seen before it.
    if (c4::no_lay_rotate_in_lines(one)) context.no_lay_rotate_seen = true;
    entry.text = text;
    context.result.model.header_entries.push_back(std::move(entry));
    context.result.kept_directives.push_back(std::move(text));
}

// "!NEW_C4_STYLE=1" and the like.
bool is_c4_style_switch(std::string_view line) noexcept {
    if (!line.starts_with('!')) return false;
    for (std::string_view name : {"NEW_C4_STYLE", "ROUNDED_STYLE", "NO_LAY_ROTATE"}) {
        if (!line.substr(1).starts_with(name)) continue;
        // The name must be followed by "=", with blanks allowed between. "!NEW_C4_STYLE = 1"
        // matches, while "!NEW_C4_STYLE_X=1" leaves "_X=1" and does not.
        const std::string_view rest = util::trim_ascii_left(line.substr(1 + name.size()));
        if (rest.starts_with('=')) return true;
    }
    return false;
}

void read_style_fields(std::span<const c4::MacroArgument> arguments, c4::C4TagStyle& record) {
    c4::apply_element_style_arguments(arguments, record.style);
    // "techn" and "type" fill the same field; as "type" is read second, it wins when both are
    // given.
    replace_if_named(arguments, "techn", record.techn);
    replace_if_named(arguments, "type", record.techn);
    replace_if_named(arguments, "sprite", record.sprite);
}

void read_rel_style_fields(std::span<const c4::MacroArgument> arguments, c4::C4RelStyle& style) {
    replace_if_named(arguments, "lineStyle", style.line_style);
    replace_if_named(arguments, "lineColor", style.line_color);
    replace_if_named(arguments, "textColor", style.text_color);
    replace_if_named(arguments, "lineThickness", style.line_thickness);
}

// Looks only at elements and boundaries read so far, so the result depends on where the update
// stands in the text. Note aliases don't count.
bool names_figure(const C4ParseContext& context, const std::string& name) {
    return context.element_at.contains(name) || context.boundary_at.contains(name);
}

// The first two arguments must be positional. The direction counts: for a relation from a to b,
// the pair (b, a) does not match.
bool names_relationship(const C4ParseContext& context, std::span<const c4::MacroArgument> arguments) {
    if (arguments.size() < 2 || !arguments[0].name.empty() || !arguments[1].name.empty()) return false;
    const auto from = c4::read_element_reference(arguments[0].value, false);
    const auto to = c4::read_element_reference(arguments[1].value, false);
    if (!from || !to) return false;
    const auto& relationships = context.result.model.relationships;
    return std::any_of(relationships.begin(), relationships.end(), [&](const c4::C4Relationship& r) {
        return r.from == from->first && r.to == to->first;
    });
}

// Named values are set first and positional ones after them, so the positional value wins when
// both are given. Text that is no number, 0 and negative numbers leave the field as it was.
void read_layout_config(std::span<const c4::MacroArgument> arguments, c4::C4LayoutConfig& layout) {
    const std::vector<std::string> values = c4::positional_values(arguments);
    const auto set = [](std::string_view text, std::int32_t& field) {
        if (const auto n = util::parse_int(util::trim_ascii(text)); n && *n > 0) field = *n;
    };
    set(c4::named_argument_value(arguments, "c4ShapeInRow"), layout.shapes_in_row);
    set(c4::named_argument_value(arguments, "c4BoundaryInRow"), layout.boundaries_in_row);
    set(positional(values, 0), layout.shapes_in_row);
    set(positional(values, 1), layout.boundaries_in_row);
}

// Runs the general type detection over the whole text and translates the result; nullopt stands
// for a text that is none of the five C4 diagrams.
std::optional<c4::C4ViewType> view_of_diagram(std::string_view text) {
    switch (detect_diagram_type(text)) {
        case DiagramType::PlantumlC4Context: return c4::c4_view::context;
        case DiagramType::PlantumlC4Container: return c4::c4_view::container;
        case DiagramType::PlantumlC4Component: return c4::c4_view::component;
        case DiagramType::PlantumlC4Dynamic: return c4::c4_view::dynamic;
        case DiagramType::PlantumlC4Deployment: return c4::c4_view::deployment;
        default: return std::nullopt;
    }
}

}  // namespace

// Reads three forms: a quoted text with an alias, an alias followed by a block, and a position
// "of" a target with the text after a colon or in a block. False is returned before the context
// changes; once a block is started, the line counts as consumed.
bool read_c4_note(std::string_view line, C4ParseContext& context) {
    if (line.size() < 5 || !line.starts_with("note") || !is_blank(line[4])) return false;
    const std::string_view rest = util::trim_ascii_left(line.substr(5));
    if (rest.empty()) return false;
    c4::C4Note note;
    bool named = false;
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return false;
        const std::string_view after = util::trim_ascii_left(rest.substr(close + 1));
        if (!after.starts_with("as")) return false;
        // In "\"Hi\" as N" the closing quote is at 3, so two characters from position 1 give Hi.
        note.text = diagram::plantuml::unescape_line_text(rest.substr(1, close - 1));
        note.alias = std::string(util::trim_ascii(after.substr(2)));
        named = true;
    } else if (rest.size() > 2 && rest.starts_with("as") && is_blank(rest[2])) {
        note.alias = std::string(util::trim_ascii(rest.substr(3)));
        if (note.alias.empty()) return false;
        named = true;
        // An unclosed block has already been reported, so the line is consumed and no note is
        // added.
        if (!read_note_block(context, note.text)) return true;
    } else {
        // For "left of a : hi" the match is at 4: the text before it is "left" and the target part
        // "a : hi", which the colon splits into a and hi. Only the last word before "of" is taken
        // as the position.
        const std::size_t of = rest.find(" of ");
        if (of == std::string_view::npos) return false;
        const std::string_view before = util::trim_ascii(rest.substr(0, of));
        const std::size_t word_start = before.find_last_of(" \t");
        note.position = note_position(word_start == std::string_view::npos ? before : before.substr(word_start + 1));
        const std::string_view target = util::trim_ascii(rest.substr(of + 4));
        if (const std::size_t colon = target.find(':'); colon != std::string_view::npos) {
            note.target = std::string(util::trim_ascii(target.substr(0, colon)));
            note.text = diagram::plantuml::unescape_line_text(util::trim_ascii(target.substr(colon + 1)));
        } else {
            note.target = std::string(target);
            if (!read_note_block(context, note.text)) return true;
        }
    }
    if (named) {
        if (const auto element = context.element_at.find(note.alias); element != context.element_at.end()) {
            if (c4::is_plantuml_element_kind(context.result.model.elements[element->second].kind)) {
                context.result.errors.push_back(make_already_defined_error(context.line, 1, note.alias));
            }
        }
    }
    c4::C4PlantUmlExtras& extras = context.extras();
    // Both the key and the index entry use the count of notes before this one is stored, which is
    // its later position. For a repeated alias the map keeps the first note.
    context.add_placement(text::escape_leading_marker(c4::note_key(note, extras.notes.size())));
    if (!note.alias.empty()) context.note_at.try_emplace(note.alias, extras.notes.size());
    extras.notes.push_back(std::move(note));
    return true;
}

bool read_c4_comment(std::string_view line, C4ParseContext& context) {
    if (line.starts_with("/'")) {
        // Kept before further lines are read, since both the warning and the numbering of the
        // comment lines start from the opening line.
        const std::int32_t first = context.line;
        std::string collected;
        std::string_view rest = line.substr(2);
        std::size_t close = rest.find("'/");
        bool closed = close != std::string_view::npos;
        // Without a closing mark the position is npos, and substr then takes the whole rest of the
        // line.
        collected.append(rest.substr(0, close));
        std::string_view next;
        while (!closed && context.read_next_line(next)) {
            // The line breaks are put back so that split_trivia_lines can give each piece its own
            // line.
            collected += '\n';
            close = next.find("'/");
            closed = close != std::string_view::npos;
            collected.append(next.substr(0, close));
        }
        // The input ended inside the comment. The warning covers everything read up to the end,
        // and the collected text is still kept as comments below.
        if (!closed) {
            context.result.errors.push_back(
                make_swallowed_block_warning(first, context.next_line - 1, "unterminated block comment", context.raw));
        }
        for (text::TriviaLine& comment : text::split_trivia_lines(first, collected)) {
            comment.dialect = text::Dialect::plantuml;
            context.result.comments.push_back(std::move(comment));
        }
        return true;
    }
    if (!line.starts_with('\'')) return false;
    const std::string_view comment_text = text::strip_one_leading_blank(line.substr(1));
    // A diagram directive written as a comment is consumed here without being stored as a comment.
    if (parse_diagram_directive(comment_text).has_value()) return true;
    text::TriviaLine comment;
    comment.line = context.line;
    comment.text = std::string(comment_text);
    comment.dialect = text::Dialect::plantuml;
    context.result.comments.push_back(std::move(comment));
    return true;
}

// Collects the full text of a directive, with its block if it has one, and hands it to
// keep_directive. The last "!" branch must come after the recognised forms, because it reports
// whatever reaches it.
bool read_c4_kept_directive(std::string_view line, C4ParseContext& context) {
    std::string kept;
    if (starts_with_decoration_keyword(line)) {
        // A copy of the offset: the context moves on only once the block was found, so the
        // one-line form or another reader can still use the line.
        std::size_t position = context.offset;
        DecorationBlock block = read_decoration_block(line, context.body, position);
        if (block.found) {
            move_past(context, position, block.lines_consumed);
            // When no block is found, the line is kept alone if text follows the keyword; a
            // "legend" line is excluded from this and returns false.
            kept = std::move(block.text);
        } else if (const std::size_t word = first_word_end(line); word < line.size() &&
                   !util::trim_ascii(line.substr(word)).empty() && !iequals_ascii(line.substr(0, word), "legend")) {
            kept = std::string(line);  // "header some text" on its line
        } else {
            return false;
        }
    } else if (setting_statement_matches(line)) {
        std::size_t position = context.offset;
        BraceContinuation block = read_brace_continuation(line, context.body.size(), context.body, position);
        // Moves on even when no brace closes the block, because the lines were read into the kept
        // text and would otherwise be read again as statements.
        move_past(context, position, static_cast<std::uint32_t>(block.line_count));
        if (!block.closed) {
            // Keep what was read: the lines are still the user's.
            context.result.errors.push_back(make_swallowed_block_warning(
                context.line, context.next_line - 1, "no \"}\" closes the block of this setting", context.raw));
        }
        kept = std::string(line) + block.text;
    } else if (is_c4_style_switch(line)) {
        kept = std::string(line);
    } else if (line.starts_with('!')) {
        context.warn_unrecognised(context.line, context.raw);
        return true;
    } else {
        return false;
    }
    // Tested only after the context has passed the block, so a claimed line is consumed with all
    // its lines but not kept here as well.
    if (context.claims.is_claimed(context.line)) return true;
    keep_directive(context, std::move(kept));
    return true;
}

bool read_c4_title(std::string_view line, C4ParseContext& context) {
    if (!starts_with_word_ci(line, "title")) return false;
    // Position 6 is behind the five letters of the word and the blank after it. A later title
    // replaces an earlier one.
    context.result.model.title = diagram::plantuml::unescape_line_text(util::trim_ascii(line.substr(6)));
    context.add_placement("@title");
    return true;
}

// Each call appends one record, and a repeated name is not merged with an earlier one.
bool read_c4_tag(std::string_view line, C4ParseContext& context) {
    static constexpr std::pair<std::string_view, c4::C4TagScope> kTags[] = {
        {"AddPersonTag", c4::C4TagScope::person},       {"AddSystemTag", c4::C4TagScope::system},
        {"AddContainerTag", c4::C4TagScope::container}, {"AddComponentTag", c4::C4TagScope::component},
        {"AddElementTag", c4::C4TagScope::element},     {"AddRelTag", c4::C4TagScope::rel},
        {"AddBoundaryTag", c4::C4TagScope::boundary},
    };
    const auto* row = std::find_if(std::begin(kTags), std::end(kTags),
                                   [&](const auto& tag) { return c4::macro_name_matches(line, tag.first); });
    if (row == std::end(kTags)) return false;
    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    c4::C4TagStyle record;
    record.scope = row->second;
    // The tag's name is read from the first argument, and only if that one is positional;
    // otherwise it stays empty.
    if (!arguments.empty() && arguments.front().name.empty()) record.name = arguments.front().value;
    read_style_fields(arguments, record);
    if (record.scope == c4::C4TagScope::rel) read_rel_style_fields(arguments, record.rel_style);
    // The key is built from the name before the record is moved into the list.
    context.add_placement(c4::c4_setting_key("tag:" + record.name));
    context.extras().tag_styles.push_back(std::move(record));
    return true;
}

// An update of something already declared is reported as having no effect and not stored.
// Otherwise an element or boundary update is kept as a style for a tag of that name, which is why
// the position of the line relative to the declarations matters.
bool read_c4_style_update(std::string_view line, C4ParseContext& context) {
    const bool element = c4::macro_name_matches(line, "UpdateElementStyle");
    if (element || c4::macro_name_matches(line, "UpdateBoundaryStyle")) {
        const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
        c4::C4TagStyle record;
        record.name = positional(c4::positional_values(arguments), 0);
        if (names_figure(context, record.name)) {
            context.result.errors.push_back(make_unrecognised_warning(context.line, 1, kNoEffectMessage, context.raw));
            return true;
        }
        record.scope = element ? c4::C4TagScope::element_style : c4::C4TagScope::boundary_style;
        read_style_fields(arguments, record);
        context.add_placement(c4::c4_setting_key("tag:" + record.name));
        context.extras().tag_styles.push_back(std::move(record));
        return true;
    }
    if (c4::macro_name_matches(line, "UpdateRelStyle")) {
        const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
        if (names_relationship(context, arguments)) {
            context.result.errors.push_back(make_unrecognised_warning(context.line, 1, kNoEffectMessage, context.raw));
            return true;
        }
        context.add_placement(c4::c4_setting_key("UpdateRelStyle"));
        // There is a single record for the whole diagram, and each update changes only the fields
        // it gives.
        c4::C4RelStyle& style = context.extras().rel_style_update;
        const std::vector<std::string> values = c4::positional_values(arguments);
        // The first positional value is the text colour and the second the line colour: (red,
        // blue) gives red text on a blue line. Named arguments come afterwards and override them.
        if (!values.empty()) style.text_color = values[0];
        if (values.size() > 1) style.line_color = values[1];
        replace_if_named(arguments, "textColor", style.text_color);
        replace_if_named(arguments, "lineColor", style.line_color);
        return true;
    }
    if (c4::macro_name_matches(line, "UpdateLayoutConfig")) {
        context.add_placement(c4::c4_setting_key("UpdateLayoutConfig"));
        read_layout_config(c4::macro_arguments(line, true), context.result.model.layout);
        return true;
    }
    return false;
}

bool read_c4_show_hide(std::string_view line, C4ParseContext& context) {
    using Field = c4::C4Visibility c4::C4PlantUmlExtras::*;
    // One row for each switch: the exact line, the member to set, the value and the key. Show and
    // hide of one feature share member and key, so the later line decides the value.
    struct Row {
        std::string_view line;
        Field field;
        c4::C4Visibility value;
        std::string_view key;
    };
    static constexpr Row kRows[] = {
        {"SHOW_PERSON_PORTRAIT()", &c4::C4PlantUmlExtras::portrait_mode, c4::C4Visibility::show, "portrait"},
        {"HIDE_PERSON_PORTRAIT()", &c4::C4PlantUmlExtras::portrait_mode, c4::C4Visibility::hide, "portrait"},
        {"SHOW_LEGEND()", &c4::C4PlantUmlExtras::legend_mode, c4::C4Visibility::show, "legend"},
        {"HIDE_LEGEND()", &c4::C4PlantUmlExtras::legend_mode, c4::C4Visibility::hide, "legend"},
        {"SHOW_STEREOTYPE()", &c4::C4PlantUmlExtras::stereotype_mode, c4::C4Visibility::show, "stereotype"},
        {"HIDE_STEREOTYPE()", &c4::C4PlantUmlExtras::stereotype_mode, c4::C4Visibility::hide, "stereotype"},
    };
    for (const Row& row : kRows) {
        // The whole line is compared, brackets included, so a switch written with an argument is
        // not matched here.
        if (line != row.line) continue;
        context.extras().*row.field = row.value;
        context.add_placement(c4::c4_setting_key(row.key));
        return true;
    }
    return false;
}

// These two flags are switched on and have no opposite here. Each has its own key, apart from the
// "legend" key of SHOW_LEGEND() and HIDE_LEGEND().
bool read_c4_legend_layout(std::string_view line, C4ParseContext& context) {
    if (line == "LAYOUT_WITH_LEGEND()") {
        context.extras().layout_with_legend = true;
        context.add_placement(c4::c4_setting_key("layout_legend"));
        return true;
    }
    if (line == "LAYOUT_AS_SKETCH()") {
        context.extras().layout_as_sketch = true;
        context.add_placement(c4::c4_setting_key("layout_sketch"));
        return true;
    }
    return false;
}

// Sets the page layout, where the last line wins, and tracks the landscape state that relations
// and Lay_ hints record while they are read. The LAYOUT_ macros change that state; the two plain
// direction lines leave it as it is.
bool read_c4_direction(std::string_view line, C4ParseContext& context) {
    using c4::C4PageLayout;
    C4PageLayout layout = C4PageLayout::unset;
    if (line == "top to bottom direction") {
        layout = C4PageLayout::top_down;
    } else if (line == "left to right direction") {
        // After LAYOUT_LANDSCAPE() this line keeps the page in landscape, unless LAYOUT_TOP_DOWN()
        // or LAYOUT_LEFT_RIGHT() came between.
        layout = context.landscape ? C4PageLayout::landscape : C4PageLayout::left_right;
    } else if (line == "LAYOUT_TOP_DOWN()") {
        context.landscape = false;
        layout = C4PageLayout::top_down;
    } else if (line == "LAYOUT_LEFT_RIGHT()") {
        context.landscape = false;
        layout = C4PageLayout::left_right;
    } else if (line == "LAYOUT_LANDSCAPE()") {
        context.landscape = true;
        layout = C4PageLayout::landscape;
    } else {
        return false;
    }
    context.extras().page_layout = layout;
    context.add_placement(c4::c4_setting_key("layout"));
    return true;
}

// Works on the finished statement list. The include keeps its own statement only if its view
// agrees with the detected diagram type and it stands at the end of the head lines; otherwise its
// span is erased, while the header entry stays in the model.
void check_c4_include_placement(C4ParseContext& context) {
    std::vector<text::StatementSpan>& statements = context.result.statements;
    const std::string include_key = c4::c4_setting_key("include");
    const auto include = std::find_if(statements.begin(), statements.end(),
                                      [&](const text::StatementSpan& s) { return s.key == include_key; });
    if (include == statements.end()) return;

    const std::string_view line = util::trim_ascii(nth_line(context.text, include->first_line));
    const std::optional<c4::C4ViewType> view = c4::c4_view_from_include_line(line);
    const std::optional<c4::C4ViewType> diagram_view = view_of_diagram(context.text);
    const bool agrees = view && diagram_view && *view == *diagram_view;

    // Maps placement keys back to directive texts, using the same key function as keep_directive.
    // The views point into the header entries, which must not change while the map is in use.
    std::unordered_map<std::string, std::string_view> directive_texts;
    for (const c4::C4HeaderEntry& entry : context.result.model.header_entries) {
        if (!entry.key.empty()) directive_texts.try_emplace(text::directive_key(entry.key), entry.text);
    }
    const auto is_head = [&](const text::StatementSpan& s) {
        if (s.key == "@title" || s.key == "@prologue") return true;
        // Among the kept directives only those starting with "!" belong to the head; a skinparam
        // line, for example, does not.
        if (!s.key.starts_with("@directive:")) return false;
        const auto found = directive_texts.find(s.key);
        return found != directive_texts.end() && util::trim_ascii_left(found->second).starts_with('!');
    };
    const bool head_before = std::all_of(statements.begin(), include, is_head);
    const auto next = include + 1;
    // The include must be the last head line, though a title may follow. With a "!theme" directive
    // right behind it this is false and the span goes.
    const bool head_after = next == statements.end() || next->key == "@title" || !is_head(*next);
    if (agrees && head_before && head_after) return;
    // Erasing invalidates both iterators, so it is the last step.
    statements.erase(include);
}

// Compares what each relation or hint recorded at its line with the final page layout, so it has
// to run after the last statement. A directed relation read before LAYOUT_LANDSCAPE() recorded
// false; the final state is true, so it gets a warning. Had the macro come first, both would be
// true.
void report_c4_landscape_checks(C4ParseContext& context) {
    const c4::C4DiagramModel& model = context.result.model;
    const bool landscape = model.plantuml && model.plantuml->page_layout == c4::C4PageLayout::landscape;
    // Lay_ hints turn only in landscape without NO_LAY_ROTATE, searched here in all kept
    // directives and not just those above the hint.
    const bool rotated = landscape && !c4::no_lay_rotate_in_lines(context.result.kept_directives);
    for (const C4LandscapeCheck& check : context.landscape_checks) {
        const bool expected = check.lay_relation ? rotated : landscape;
        if (expected == check.value) continue;
        ParseError warning = make_unrewritable_warning(
            check.line, "LAYOUT_LANDSCAPE() turns this direction otherwise where the canonical text writes it");
        warning.end_line = check.line;
        context.result.errors.push_back(std::move(warning));
    }
}

}  // namespace diagram::parser::plantuml
