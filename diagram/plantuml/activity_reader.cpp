// The activity document reader: the statement loop, the goto resolution and
// the choice between the new syntax and the legacy reader.

#include "diagram/plantuml/activity_reader.hpp"

#include <algorithm>
#include <unordered_map>

#include "diagram/plantuml/activity_grammar.hpp"
#include "diagram/plantuml/activity_merges.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/simple_defines.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace activity_grammar {

// Adds one Goto edge for every goto whose label exists and a note for the others. It has to run
// after the last statement, because a label may stand below its goto. The map's keys are views
// into the label records, so labels must not change while it is in use.
void ParseContext::resolve_gotos() {
    // Labels by name, in statement order; each goto looks up only its own name.
    std::unordered_map<std::string_view, std::vector<const JumpRecord*>> by_name;
    for (const JumpRecord& label : labels) by_name[label.name].push_back(&label);
    for (const JumpRecord& g : gotos) {
        const JumpRecord* target = nullptr;
        model::LineStyle style = model::LineStyle::Solid;
        const auto it = by_name.find(g.name);
        if (it != by_name.end()) {
            const std::vector<const JumpRecord*>& named = it->second;
            // A goto that is itself a lone jump skips the search and gets the invisible edge
            // below.
            if (!lone_jumps.contains(g.node)) {
                // The last label at or before the goto that is no lone jump.
                const auto end = std::upper_bound(named.begin(), named.end(), g.sequence,
                                                  [](std::uint32_t seq, const JumpRecord* r) { return seq < r->sequence; });
                // With labels at 3, 8 and 12 and a goto at 10, the search starts before 12 and
                // takes 8, or 3 if 8 is a lone jump.
                for (auto r = end; r != named.begin();) {
                    --r;
                    if (!lone_jumps.contains((*r)->node)) {
                        target = *r;
                        break;
                    }
                }
            }
            // No usable label stands at or before the goto, so it is tied to the first label of
            // that name, possibly one further down. The edge is in the graph but not drawn.
            if (target == nullptr) {
                target = named.front();
                style = model::LineStyle::Invisible;
            }
        }
        if (target == nullptr) {
            diagnostics().push_back(
                make_note_diagnostic(g.line, g.column, "goto: no label '" + g.name + "'; the arrow ends here"));
            continue;
        }
        diagram::DiagramEdge edge;
        edge.from = g.node;
        edge.to = target->node;
        edge.arrow_start = model::Arrowhead::None;
        edge.arrow_end = model::Arrowhead::Filled;
        edge.line_style = style;
        edge.ensure_activity_info().branch = EdgeBranch::Goto;
        graph().add_edge(std::move(edge));
    }
}

// Reads statements until the text or the diagram ends, then does what needs the whole document:
// gotos, the closing placement, frame diagnostics and the ordering of statement lines. The result
// is moved out, so a context can be run once.
diagram::parser::ParseResult ParseContext::run() {
    BodySpec spec;
    spec.leave_closer = true;
    spec.has_entry_tail_name = true;
    spec.allows_colored_connector = true;
    BodyState state;
    state.has_tail_name = true;
    bool ended_at_enduml = false;
    for (;;) {
        const Token t = read_statement_start();
        if (t.kind == TokenKind::end_of_text) break;
        if (t.kind == TokenKind::end_uml) {
            placement_stack.clear();
            add_closing_placement(t.line, "@epilogue");
            ended_at_enduml = true;
            break;
        }
        if (t.kind == TokenKind::line_end) continue;
        if (t.kind == TokenKind::comment) {
            // A comment may hold a directive; it is recorded as a comment only when it does not.
            if (!parse_diagram_directive(t.text)) record_comment(t);
            continue;
        }
        current_line = t.line;
        dispatch_statement(spec, state, t);
        // Nothing after "@enduml" is read, even when a statement met it.
        if (enduml_seen) break;
    }
    resolve_gotos();
    // Covers an "@enduml" that a statement ran into, where the loop stopped without placing the
    // epilogue. The flag keeps it from being placed twice.
    if (!ended_at_enduml && enduml_line > 0) add_closing_placement(enduml_line, "@epilogue");
    append_frame_diagnostics(diagnostics(), scanner, document_started, enduml_seen, !graph().nodes.empty());
    // Arrow statements have no span of their own: their lines belong to the edge they styled.
    std::vector<int>& repeated = result.statement_keys.repeated_lines;
    repeated.insert(repeated.end(), arrow_style_lines.begin(), arrow_style_lines.end());
    // Removing duplicates works on neighbours only, so the lines are sorted first.
    std::sort(repeated.begin(), repeated.end());
    repeated.erase(std::unique(repeated.begin(), repeated.end()), repeated.end());
    // A stable sort keeps spans that begin on the same line in the order they were read.
    std::stable_sort(result.statement_keys.spans.begin(), result.statement_keys.spans.end(),
                     [](const auto& a, const auto& b) { return a.first_line < b.first_line; });
    return std::move(result);
}

}  // namespace activity_grammar

namespace {

std::string_view line_of_text(std::string_view text, int n) {
    std::size_t at = 0;
    for (int line = 1; line < n; ++line) {
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos) return {};
        at = lf + 1;
    }
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    return text.substr(at, end - at);
}

// The legacy reading when it reads; otherwise the new-syntax one, which
// names the line that asked for the legacy reader.
bool take_legacy_reading(ActivityParseResult& legacy, int legacy_line) {
    if (has_error_diagnostic(legacy.result.diagnostics)) return false;
    // Put at the front so that the choice of syntax is reported before anything the legacy reader
    // found.
    legacy.result.diagnostics.insert(
        legacy.result.diagnostics.begin(),
        make_note_diagnostic(legacy_line, 1,
                             "line " + util::decimal_text(legacy_line) +
                                 " is written in the legacy activity syntax; the document is read in that syntax"));
    return true;
}

}  // namespace

ActivityParseResult parse_legacy_activity(std::string_view text) {
    LegacyActivityReading reading = read_legacy_activity(text);
    ActivityParseResult out;
    out.result = std::move(reading.result);
    out.directive_lines = std::move(reading.directive_lines);
    out.text = std::move(reading.statements);
    return out;
}

// Tries the new syntax first and hands over to the legacy reader only when the context met a
// legacy statement. If that reading has errors, the new-syntax result stands and gains a warning
// with the offending line.
ActivityParseResult parse_activity(std::string_view text) {
    std::optional<ConditionalBlocksResult> resolved = resolve_conditional_blocks(text);
    // A view into the resolved text when there is one, so that object must outlive both the
    // context and the warning below.
    const std::string_view to_parse = resolved ? std::string_view(resolved->text) : text;
    ActivityParseResult out;
    int legacy_line = 0;
    {
        activity_grammar::ParseContext context(to_parse);
        out.result = context.run();
        // Raised to at least 1, because zero means that no legacy statement was met.
        legacy_line = context.legacy_syntax ? std::max(context.legacy_line, 1) : 0;
        out.directive_lines = std::move(context.directive_lines);
        out.arrow_style_lines = std::move(context.arrow_style_lines);
    }
    if (legacy_line > 0) {
        // The legacy reader gets the original text, not the one with its conditional blocks
        // resolved.
        ActivityParseResult legacy = parse_legacy_activity(text);
        if (take_legacy_reading(legacy, legacy_line)) return legacy;
        ParseError e = make_unrecognised_warning(
            legacy_line, 1, "a legacy activity statement does not read in a new-syntax document",
            line_of_text(to_parse, legacy_line));
        out.result.diagnostics.push_back(std::move(e));
    }
    if (resolved) {
        // Lines kept from the conditional blocks are appended and then sorted in among the others
        // by line number.
        for (diagram::text::TriviaLine& line : resolved->kept_lines) out.result.trivia_lines.push_back(std::move(line));
        std::stable_sort(out.result.trivia_lines.begin(), out.result.trivia_lines.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
    }
    // Done after run has resolved the gotos, so that their edges count among those arriving at a
    // merge.
    diagram::plantuml::simplify_activity_merges(out.result.graph);
    preprocess_lines(text, out.result.diagnostics);
    return out;
}

}  // namespace diagram::parser::plantuml
