// The C4-PlantUML reading: the frame, the walk over the body lines and the
// passes that finish the model.

#include "diagram/c4/c4_plantuml_reader.hpp"

#include <algorithm>
#include <array>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using structure::C4ElementKind;

parser::ParseError syntax_error(std::int32_t line, std::string message) {
    parser::ParseError error;
    error.line = line;
    error.column = 0;
    error.message = std::move(message);
    error.severity = parser::Severity::Error;
    error.end_line = line;
    error.kind = parser::ParseErrorKind::Syntax;
    return error;
}

struct FrameLine {
    std::size_t begin = std::string_view::npos;  // npos: not found
    std::size_t end = 0;                         // the line's end, before its LF
    std::int32_t number = 0;
};

// The first line at or after `from` that, trimmed, begins with the marker
// followed by nothing, a blank or "(": markers inside a title or a comment
// do not count.
FrameLine find_frame_line(std::string_view text, std::size_t from, std::int32_t from_line, std::string_view marker) {
    std::int32_t number = from_line;
    std::size_t begin = from;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view trimmed = util::trim_ascii(text.substr(begin, end - begin));
        if (trimmed.starts_with(marker)) {
            const std::string_view rest = trimmed.substr(marker.size());
            if (rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '(') {
                return {begin, end, number};
            }
        }
        // For a last line without LF this moves past the size, which ends the loop.
        begin = end + 1;
        ++number;
    }
    return {};
}

using Reader = bool (*)(std::string_view, C4ParseContext&);

// A reader returns true to claim the line, which ends the search, and false to let the next row
// try.
struct ReaderRow {
    Reader read;
    bool macro;  // text after a macro call's closing parenthesis is checked
};

// The order decides who gets a line that several readers would accept, and the arrow reader comes
// last. The array size must match the rows: with too few, the rest would hold null readers that
// read_statement would call.
constexpr std::array<ReaderRow, 17> kReaders{{
    {read_c4_note, false},
    {read_c4_comment, false},
    {read_c4_kept_directive, false},
    {read_c4_closing_brace, false},
    {read_c4_title, false},
    {read_c4_boundary, false},
    {read_c4_element, true},
    {read_c4_relationship, true},
    {read_c4_index_procedure, true},
    {read_c4_style_update, true},
    {read_c4_layout_relation, true},
    {read_c4_tag, true},
    {read_c4_property, true},
    {read_c4_show_hide, true},
    {read_c4_legend_layout, true},
    {read_c4_direction, true},
    {read_c4_arrow_relationship, false},
}};

void read_statement(std::string_view trimmed, C4ParseContext& context) {
    for (const ReaderRow& row : kReaders) {
        if (!row.read(trimmed, context)) continue;
        // A claimed line without a parenthesis is no macro call, so there is nothing to check
        // behind it.
        if (row.macro && trimmed.find('(') != std::string_view::npos) {
            if (const auto junk = c4::macro_call_junk_offset(trimmed, true)) {
                // Trimmed is a view into raw, so the pointer difference is the indentation. With 4
                // blanks and junk at offset 10 the column is 4 + 10 + 1 = 15, counted from 1.
                const auto column = static_cast<std::int32_t>(trimmed.data() - context.raw.data() + *junk + 1);
                add_partially_read_warning(context.result.errors, context.covered, context.line, column, context.raw);
            }
        }
        return;
    }
    context.warn_unrecognised(context.line, context.raw);
}

void walk_body(C4ParseContext& context) {
    std::string_view raw;
    while (true) {
        // Taken before reading because read_next_line advances the counter. A reader may pull in
        // further lines, so the next statement need not start at line + 1.
        const std::int32_t line = context.next_line;
        if (!context.read_next_line(raw)) break;
        context.line = line;
        context.raw = raw;
        const std::string_view trimmed = util::trim_ascii(raw);
        if (trimmed.empty()) continue;
        read_statement(trimmed, context);
    }
}

// Implicit interfaces read as actors once the text names a use case or an
// actor.
void settle_interface_kinds(c4::C4DiagramModel& model) {
    // Needs the complete element list, as the deciding use case may come after the interfaces;
    // hence it runs after the walk.
    const bool use_case_text = std::any_of(model.elements.begin(), model.elements.end(), [](const c4::C4Element& e) {
        return e.kind == C4ElementKind::UseCase || e.kind == C4ElementKind::Actor;
    });
    if (!use_case_text) return;
    for (c4::C4Element& element : model.elements) {
        if (element.kind == C4ElementKind::Interface) element.kind = C4ElementKind::Actor;
    }
}

void report_unread_steps(C4ParseContext& context) {
    // Whatever is still listed after the walk gets a warning. Both lists are then cleared together
    // so neither refers to steps the other has lost.
    for (const C4ParseContext::LineRef& ref : context.step_lines) context.warn_unrecognised(ref.line, ref.raw);
    context.step_lines.clear();
    context.pending_steps.clear();
}

// A boundary block still open at the end: PlantUML refuses the text.
void report_unclosed_boundaries(C4ParseContext& context) {
    // Goes from the innermost open block outwards.
    for (auto open = context.open_boundaries.rbegin(); open != context.open_boundaries.rend(); ++open) {
        if (open->alias.empty()) continue;  // the nameless opener has its warning
        context.result.errors.push_back(syntax_error(open->line, "Unclosed boundary: " + open->alias));
    }
}

}  // namespace

// The context writes straight into the caller's result and keeps views of the text, so both must
// outlive it. Property tables start with the default header row.
C4ParseContext::C4ParseContext(C4PlantUmlParseResult& result, std::string_view text, LineClaims claims)
    : result(result), claims(claims), text(text), property_header(c4::default_property_header()) {}

// Creates the PlantUML part on first use, so readers can write to it without testing whether it
// exists.
c4::C4PlantUmlExtras& C4ParseContext::extras() {
    if (!result.model.plantuml) result.model.plantuml.emplace();
    return *result.model.plantuml;
}

// Returns the nearest open boundary that has an alias. Nameless blocks are skipped, so their
// content belongs to the named boundary around them, or to none at the top level.
std::string C4ParseContext::enclosing() const {
    for (auto open = open_boundaries.rbegin(); open != open_boundaries.rend(); ++open) {
        if (!open->alias.empty()) return open->alias;
    }
    return {};
}

// Records which lines a statement covers and where it belongs. The parent is whatever boundary is
// open at the time of the call, so calling before or after a boundary is pushed or popped changes
// the result.
void C4ParseContext::add_placement(std::string key, bool closing) {
    if (line <= 0) return;
    std::vector<text::StatementSpan>& statements = result.statements;
    // The first placement for a line wins. Comparing with the last span is enough because spans
    // are added in ascending line order.
    if (!statements.empty() && statements.back().last_line >= line) return;
    text::StatementSpan span;
    span.first_line = line;
    span.last_line = std::max(line, next_line - 1);
    // The key has to be copied here before the next line moves it away.
    span.read_key = key;
    span.key = std::move(key);
    span.parent_key = text::escape_leading_marker(enclosing());
    span.closes_block = closing;
    statements.push_back(std::move(span));
}

bool C4ParseContext::read_next_line(std::string_view& line_text) {
    if (offset >= body.size()) return false;
    std::size_t end = body.find('\n', offset);
    if (end == std::string_view::npos) end = body.size();
    line_text = body.substr(offset, end - offset);
    // Steps over the LF, so a body ending in LF gives no extra empty line and next_line stops at
    // the number of the line after the body.
    offset = end < body.size() ? end + 1 : end;
    ++next_line;
    return true;
}

void C4ParseContext::warn_unrecognised(std::int32_t at, std::string_view statement) {
    result.errors.push_back(make_unrecognised_statement_warning(at, 1, statement));
}

void C4ParseContext::warn_partially_read(std::int32_t column) {
    add_partially_read_warning(result.errors, covered, line, column, raw);
}

// Reads the text between the first @startuml and the @enduml after it. Blank text gives an empty
// result without an error, other text without @startuml a syntax error. Without @enduml the body
// runs to the end of the text and no epilogue is recorded.
C4PlantUmlParseResult parse_c4_plantuml(std::string_view text, std::span<const std::int32_t> claims) {
    C4PlantUmlParseResult result;
    const FrameLine start = find_frame_line(text, 0, 1, "@startuml");
    if (start.begin == std::string_view::npos) {
        if (!util::trim_ascii(text).empty()) result.errors.push_back(syntax_error(0, "missing @startuml"));
        return result;
    }

    C4ParseContext context(result, text, LineClaims(claims));
    // The limit matters when @startuml is the last line and has no LF: end + 1 would lie past the
    // text and substr would throw.
    const std::size_t body_begin = std::min(start.end + 1, text.size());
    const FrameLine end = find_frame_line(text, body_begin, start.number + 1, "@enduml");
    const std::size_t body_end = end.begin == std::string_view::npos ? text.size() : end.begin;
    context.body = text.substr(body_begin, body_end - body_begin);
    context.first_body_line = start.number + 1;
    context.next_line = context.first_body_line;

    text::StatementSpan prologue;
    prologue.first_line = prologue.last_line = start.number;
    prologue.key = prologue.read_key = "@prologue";
    result.statements.push_back(std::move(prologue));

    walk_body(context);

    if (end.begin != std::string_view::npos) {
        text::StatementSpan epilogue;
        epilogue.first_line = epilogue.last_line = context.next_line;
        epilogue.key = epilogue.read_key = "@epilogue";
        epilogue.closes_block = true;
        result.statements.push_back(std::move(epilogue));
    }

    // The passes from here on judge the text as a whole and need the finished walk: what is
    // unclosed or unused is known only now.
    check_c4_include_placement(context);
    settle_interface_kinds(result.model);
    report_unused_c4_properties(context);
    report_c4_landscape_checks(context);
    report_unread_steps(context);
    report_unclosed_boundaries(context);
    // Called for its side effect: the model then has a PlantUML part even if no statement asked
    // for one.
    context.extras();
    result.model.notation = c4::C4Notation::PlantUml;
    result.model.dynamic = detect_diagram_type(text) == DiagramType::PlantumlC4Dynamic;
    // Run here for the errors it adds to the result.
    preprocess_lines(text, result.errors);
    return result;
}

bool c4_reading_ok(const C4PlantUmlParseResult& reading) noexcept { return reading.ok(); }

}  // namespace diagram::parser::plantuml
