/*
 * Runs the diagram layer's readers, lexers and writers on an arbitrary text and collects broken
 * promises as Findings. A check reads the whole input and tests what has to hold for any bytes:
 * positions inside the text, references that resolve, UTF-8 out for UTF-8 in, scans that come to
 * an end, and written text that reads back. Helpers near the top hold the tests for diagnostics,
 * spans, kept lines and line maps that many checks share. The checks keep no state between calls,
 * and the table at the end pairs names with them so that a caller can run one by name.
 */
#pragma once

// The promises of the diagram layer's readers, checked on any input. Shared
// by the fuzz targets beside this file and the regression test that reads
// every fixture under tests/data/fuzz/<reader>/.

#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/classdiag/class_member_parser.hpp"
#include "diagram/drawio/drawio_cells.hpp"
#include "diagram/drawio/drawio_import.hpp"
#include "diagram/drawio/node_ids.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_writer.hpp"
#include "diagram/classdiag/member_html.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/markdown/html_fragment.hpp"
#include "diagram/markdown/label_markdown.hpp"
#include "diagram/markdown/link_targets.hpp"
#include "diagram/markdown/wiki_links.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/flow_lexer.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "diagram/mermaid/gantt_reader.hpp"
#include "diagram/parser/include_expansion.hpp"
#include "diagram/plantuml/activity_reader.hpp"
#include "diagram/plantuml/activity_writer.hpp"
#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/parser/mermaid_include.hpp"
#include "diagram/plantuml/component_reader.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/detection_rules.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/activity_styles.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/gantt_reader.hpp"
#include "diagram/gantt/gantt_text_writer.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/class_markers.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/state_arrow.hpp"
#include "diagram/plantuml/state_markers.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/plantuml/simple_defines.hpp"
#include "diagram/text/statement_keys.hpp"
#include <nlohmann/json.hpp>
#include "diagram/plantuml/titles.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/plantuml/sprites.hpp"
#include "diagram/sequence/mermaid_arrows.hpp"
#include "diagram/sequence/mermaid_boxes.hpp"
#include "diagram/sequence/mermaid_sequence_writer.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/sequence/plantuml_sequence_reader.hpp"
#include "diagram/sequence/sequence_completion.hpp"
#include "diagram/sequence/sequence_reader.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/statediag/plantuml_state_writer.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/style/creole.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/html_conversions.hpp"
#include "diagram/text/html_tokenizer.hpp"
#include "diagram/text/writer_core.hpp"
#include "fuzz/fuzz_support.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::fuzz {

using fuzz_support::Findings;
using fuzz_support::is_valid_utf8;
using fuzz_support::is_within;
using fuzz_support::line_count;
using fuzz_support::TextFacts;

// Callers wrap this in a lambda, so the string is built only if that lambda is invoked.
inline std::string at_line(std::string_view what, std::int32_t line) {
    return std::string(what) + " (line " + std::to_string(line) + ")";
}

// Diagnostics point at lines of the text, and their messages are UTF-8
// whenever the text is.
inline void check_diagnostics(Findings& f, const std::vector<parser::ParseError>& diagnostics, const TextFacts& text) {
    const std::int32_t lines = text.lines;
    const bool utf8 = text.utf8;
    for (const parser::ParseError& d : diagnostics) {
        f.expect(d.line <= lines, [&] { return at_line("diagnostic past the last line", d.line); });
        f.expect(d.column >= 0, [&] { return at_line("diagnostic with a negative column", d.line); });
        f.expect(d.end_line == 0 || (d.end_line >= d.line && d.end_line <= lines),
                 [&] { return at_line("diagnostic ends outside the text", d.end_line); });
        f.expect(!d.message.empty(), [&] { return at_line("diagnostic without a message", d.line); });
        // This "not UTF-8, or the result is valid" form recurs in the checks below: for input that
        // is not UTF-8 itself, nothing is asked of the output's encoding.
        f.expect(!utf8 || is_valid_utf8(d.message), [&] { return at_line("diagnostic message is not UTF-8", d.line); });
    }
}

inline void check_spans(Findings& f, const text::StatementKeyMap& keys, const TextFacts& text) {
    const std::int32_t lines = text.lines;
    // A span may be empty: a one-line block ends one line above its start.
    for (const text::StatementSpan& s : keys.spans) {
        // The -1 admits the empty span: first_line 4 with last_line 3 passes, with last_line 2 it
        // fails. Lines count from 1 here.
        f.expect(s.first_line >= 1 && s.first_line <= lines && s.last_line >= s.first_line - 1 && s.last_line <= lines,
                 [&] { return at_line("statement span outside the text: " + s.key, s.first_line); });
    }
    // Repeated lines count from 1 like the spans, and both ends of the range are tested.
    for (int line : keys.repeated_lines) f.expect(line >= 1 && line <= lines, [&] { return at_line("repeated line outside the text", line); });
}

// Works for any map whose entries have a line number as their first part. These keys count from 0,
// unlike spans and kept lines: a text of 5 lines allows 0 to 4. A map counted from 1 needs a loop
// of its own, as in the C4 checks.
template <class Map>
inline void check_line_map(Findings& f, const Map& map, const TextFacts& text, std::string_view what) {
    const std::int32_t lines = text.lines;
    for (const auto& entry : map) {
        f.expect(entry.first >= 0 && entry.first < lines, [&] { return at_line(std::string(what) + " outside the text", entry.first); });
    }
}

inline void check_trivia(Findings& f, const std::vector<text::TriviaLine>& trivia, const TextFacts& text) {
    const std::int32_t lines = text.lines;
    // Kept lines count from 1, so 0 is refused, unlike in check_line_map.
    for (const text::TriviaLine& t : trivia) f.expect(t.line >= 1 && t.line <= lines, [&] { return at_line("kept line outside the text", t.line); });
}

// What a reading of diagram statements says about the lines of its text.
template <class Reading, class ElementLines>
inline void check_statement_lines(Findings& f, const Reading& r, const ElementLines& element_lines,
                                  std::string_view element_what, const TextFacts& facts) {
    // The element map comes in as a separate argument because readings name it differently:
    // entity_lines in the ER reading, element_lines in the flowchart one. The other members must
    // have the same names in every Reading passed in.
    check_diagnostics(f, r.diagnostics, facts);
    check_spans(f, r.statement_keys, facts);
    check_line_map(f, element_lines, facts, element_what);
    check_line_map(f, r.relationship_lines, facts, "relationship line");
    check_trivia(f, r.trivia_lines, facts);
}

inline Findings check_flowchart_reader(std::string_view text) {
    Findings f;
    const parser::flowchart::FlowchartParseResult r = parser::flowchart::read_flowchart(text, 0, "");
    // The line count and the UTF-8 verdict are worked out once from the input and passed on to the
    // shared helpers.
    const TextFacts facts(text);
    check_statement_lines(f, r, r.element_lines, "element line", facts);
    const bool utf8 = facts.utf8;
    for (const DiagramEdge& e : r.graph.edges) {
        // Edges hold node ids rather than positions, so both ends have to be looked up in the
        // graph.
        f.expect(r.graph.find_node(e.from) && r.graph.find_node(e.to), "edge end is no node");
        f.expect(!utf8 || is_valid_utf8(e.label), "edge label is not UTF-8");
    }
    for (const DiagramNode& n : r.graph.nodes) f.expect(!utf8 || is_valid_utf8(n.label), [&] { return "node label is not UTF-8: " + n.name; });
    for (const DiagramSubgraph& s : r.graph.subgraphs) {
        for (std::uint32_t m : s.members) f.expect(r.graph.find_node(m) != nullptr, "subgraph member is no node");
        // A parent_id of 0 stands for a subgraph at the top level and needs no lookup.
        f.expect(s.parent_id == 0 || r.graph.find_subgraph(s.parent_id) != nullptr, "subgraph parent is no subgraph");
        f.expect(!utf8 || is_valid_utf8(s.label), "subgraph label is not UTF-8");
    }
    return f;
}

// Every token lies in the text (or a static table), tokens move forward,
// and the lexer reaches the end.
inline Findings check_flow_lexer(std::string_view text) {
    Findings f;
    const std::int32_t lines = line_count(text);
    // The cursor is the only state of the lexer that this loop follows; its position is the
    // measure of progress.
    parser::Cursor cursor = mermaid::make_flow_cursor(text);
    std::size_t last = cursor.pos;
    for (std::size_t steps = 0;; ++steps) {
        // Each token but the last must take at least one byte, so a text of n bytes gives at most
        // n tokens and the end token. Getting past n + 1 steps means the lexer is stuck, and the
        // bound keeps this loop finite.
        if (steps > text.size() + 1) {
            f.add("the lexer does not reach the end");
            break;
        }
        const mermaid::FlowToken token = mermaid::next_flow_token(cursor);
        f.expect(token.line >= 1 && token.line <= lines, [&] { return at_line("token line outside the text", token.line); });
        f.expect(token.column >= 1, [&] { return at_line("token column before the line", token.line); });
        f.expect(cursor.pos <= text.size(), "cursor past the end");
        // The end token takes no bytes, so the loop has to leave before the test that the cursor
        // moved.
        if (token.kind == mermaid::FlowTokenKind::EndOfInput) break;
        // Keywords, links and shape delimiters may point into the lexer's tables.
        if (token.kind == mermaid::FlowTokenKind::Identifier || token.kind == mermaid::FlowTokenKind::PipeText ||
            token.kind == mermaid::FlowTokenKind::Comment) {
            // Compares by address: the token's view must lie in the buffer of the input, not
            // merely hold equal characters.
            f.expect(is_within(token.text, text), [&] { return at_line("token text outside the text", token.line); });
        }
        f.expect(cursor.pos > last, [&] { return at_line("a token that does not move the cursor", token.line); });
        // Stops at the first finding, or a lexer that stands still would repeat the same one on
        // each step.
        if (!f.empty()) break;
        last = cursor.pos;
    }
    return f;
}

// Both modes of the state lexer reach the end, every token moves the
// cursor (a pushed-back token aside) and stays inside the text, and the text
// readers never step back.
inline Findings check_state_lexer(std::string_view text) {
    namespace lex = parser::statediag;
    Findings f;
    const std::int32_t lines = line_count(text);
    for (const lex::StateLexMode mode : {lex::StateLexMode::Mermaid, lex::StateLexMode::PlantUml}) {
        // A fresh cursor for each mode, so that block depth and position from the first run do not
        // leak into the second.
        lex::StateCursor cursor(text, mode);
        std::size_t last = cursor.position();
        for (std::size_t steps = 0;; ++steps) {
            // The same bound as in the flow lexer check: one byte per token at least, and one end
            // token.
            if (steps > text.size() + 1) {
                f.add("the state lexer does not reach the end");
                break;
            }
            const lex::Token token = lex::next_token(cursor);
            f.expect(token.line >= 1 && token.line <= lines, [&] { return at_line("token line outside the text", token.line); });
            f.expect(token.column >= 1, [&] { return at_line("token column before the line", token.line); });
            f.expect(cursor.position() <= text.size(), "cursor past the end");
            if (token.kind == lex::TokenKind::End) break;
            // A Newline token's text is exempt from the test, while its position is still held to
            // the rules above.
            if (token.kind != lex::TokenKind::Newline) {
                f.expect(is_within(token.text, text), [&] { return at_line("token text outside the text", token.line); });
            }
            f.expect(cursor.position() > last, [&] { return at_line("a token that does not move the cursor", token.line); });
            // next_token is not told about blocks by itself: the loop does a parser's part and
            // reports each brace to the cursor, so that lexing inside nested blocks is exercised
            // too.
            if (token.kind == lex::TokenKind::OpenBrace) cursor.enter_block();
            if (token.kind == lex::TokenKind::CloseBrace) cursor.leave_block();
            if (token.kind == lex::TokenKind::Colon) {
                // After a colon a parser would read free text with the label reader, so the loop
                // does the same. The label may be empty, which is why standing still is allowed
                // here.
                const std::size_t before = cursor.position();
                (void)lex::read_label_text(cursor);
                f.expect(cursor.position() >= before, "the label reader steps back");
            }
            if (!f.empty()) break;
            // Taken after the label has been read, so the next token has to move beyond the label
            // and not merely beyond the colon.
            last = cursor.position();
        }
    }
    return f;
}

inline Findings check_er_reader(std::string_view text) {
    Findings f;
    // Goes through the same shared line tests as the flowchart reader, with the entity map in the
    // place of the element map.
    const parser::erdiag::ErParseResult r = parser::erdiag::parse_er_diagram(text, 0, "", {});
    const TextFacts facts(text);
    check_statement_lines(f, r, r.entity_lines, "entity line", facts);
    if (facts.utf8) {
        for (const erdiag::ErRelationship& rel : r.relationships) f.expect(is_valid_utf8(rel.label), "relationship label is not UTF-8");
    }
    return f;
}

inline Findings check_gantt_reader(std::string_view text) {
    Findings f;
    // Spans, kept lines and diagnostics are tested one by one here, without a line map.
    const parser::gantt::GanttParseResult r = parser::gantt::parse_gantt(text);
    const TextFacts facts(text);
    check_diagnostics(f, r.diagnostics, facts);
    check_spans(f, r.statement_keys, facts);
    check_trivia(f, r.trivia_lines, facts);
    return f;
}

inline Findings check_front_matter(std::string_view text) {
    Findings f;
    const parser::FrontMatter fm = parser::read_front_matter(text);
    const std::int32_t lines = line_count(text);
    f.expect(fm.line_count >= 0 && fm.line_count <= lines, "front matter longer than the text");
    // Spans are collected from a line index of the raw text, apart from the reading in fm. They
    // must hold at least one line: the empty span that check_spans allows is refused here.
    for (const text::StatementSpan& s : text::collect_front_matter_spans(parser::LineIndex(text))) {
        f.expect(s.first_line >= 1 && s.first_line <= s.last_line && s.last_line <= lines,
                 [&] { return at_line("front matter span outside the text", s.first_line); });
    }
    // Normal YAML stays as it is when normalised again.
    f.expect(parser::normalize_front_matter(fm.body) == fm.body, "normalising twice changes the front matter");
    for (const parser::ParseError& d : fm.diagnostics) {
        // Stricter than check_diagnostics: the line must lie within the front matter block and
        // start from 1.
        f.expect(d.line >= 1 && d.line <= fm.line_count, [&] { return at_line("front matter diagnostic outside the block", d.line); });
    }
    // Every later line read as a directive: an init directive moves into the
    // front matter, any other one becomes the next record, never both.
    const parser::LineIndex index(text);
    // body and records play the state a document reader would carry from line to line;
    // absorb_directive changes them in place.
    std::string body = fm.body;
    std::vector<parser::DirectiveRecord> records;
    // Lines count from 1 and the walk begins one past the front matter's offset, so the block
    // itself is never read as directives.
    for (std::size_t n = static_cast<std::size_t>(fm.line_offset()) + 1; n <= index.line_count(); ++n) {
        const std::string_view line = util::trim_ascii(index.line(n));
        // Only a line that opens with "%%{" once trimmed is offered; the rest never reach
        // absorb_directive.
        if (line.substr(0, 3) != "%%{") continue;
        // The state before the call is kept because the result is judged by what changed: either
        // the body or the list of records, never both.
        const std::string before = body;
        const std::size_t kept = records.size();
        const std::string key = parser::absorb_directive(line, body, records);
        // The returned key tells where the directive went. "@header" means it was merged into the
        // body, anything else that it was stored.
        if (key == "@header") {
            f.expect(records.size() == kept, [&] { return at_line("a merged directive was also kept", static_cast<std::int32_t>(n)); });
            // A merge must leave the body in normal form, or the next merge would start from text
            // that normalising still changes.
            f.expect(parser::normalize_front_matter(body) == body,
                     [&] { return at_line("a merged directive left the front matter unnormalised", static_cast<std::int32_t>(n)); });
        } else {
            f.expect(records.size() == kept + 1 && body == before,
                     [&] { return at_line("a kept directive changed the front matter", static_cast<std::int32_t>(n)); });
            // The number in the key is the record's position counted from 1: the first stored
            // directive must give "@directive:d1".
            f.expect(key == "@directive:d" + std::to_string(kept + 1),
                     [&] { return at_line("a kept directive's key is not its record's", static_cast<std::int32_t>(n)); });
        }
    }
    return f;
}

// Per line: a directive only on an include line, its path a non-empty piece
// of the line; and the expander's scan finds exactly these lines. Lines are
// given as the expander gives them: without the LF, with a CR kept.
inline Findings check_include_line(std::string_view text) {
    Findings f;
    const parser::IncludeSyntax& table = parser::mermaid::include_handlers();
    const parser::LineIndex index(text);
    // any and found are gathered line by line and serve as the expected answers for the two
    // whole-text scans at the end.
    bool any = false;
    std::vector<std::int32_t> found;
    for (std::size_t n = 1; n <= index.line_count(); ++n) {
        std::string_view line = index.line_with_end(n);
        // Only the LF goes. A CR stays on the line, so the tests meet the same characters as the
        // expander would give them.
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        const auto at = static_cast<std::int32_t>(n);
        const bool include_line = parser::mermaid::is_include_line(line);
        const std::optional<parser::IncludeDirective> directive = parser::mermaid::parse_include_line(line);
        // The table's function and the direct call must agree, since the expander goes through the
        // table.
        f.expect(include_line == table.has_directive(line), [&] { return at_line("the table tests another line", at); });
        // Leading blanks are allowed, but the first characters after them must be the two percent
        // signs.
        f.expect(!include_line || util::trim_ascii_left(line).substr(0, 2) == "%%",
                 [&] { return at_line("an include line without its comment mark", at); });
        if (include_line) {
            any = true;
            found.push_back(at);
        }
        // An include line without a usable directive is allowed; the other way round is a finding.
        if (!directive) continue;
        f.expect(include_line, [&] { return at_line("a directive on a line that is no include line", at); });
        f.expect(!directive->target.empty(), [&] { return at_line("an empty include path", at); });
        // The target is a view and must point into this very line, so both its start and its end
        // are compared by address.
        f.expect(directive->target.data() >= line.data() &&
                     directive->target.data() + directive->target.size() <= line.data() + line.size(),
                 [&] { return at_line("an include path outside its line", at); });
        // The Mermaid include syntax has no include-once form, so the flag must stay false for any
        // line.
        f.expect(!directive->once, [&] { return at_line("a Mermaid include read as include-once", at); });
    }
    // The quick scan only says whether there is an include at all, yet it may neither miss one nor
    // report one too many.
    f.expect(parser::has_include_directive(index, table) == any, "the quick scan disagrees with the lines");
    f.expect(parser::include_directive_lines(index, table) == found, "the include line numbers disagree with the lines");
    return f;
}

inline Findings check_label_markdown(std::string_view text) {
    Findings f;
    const markdown::LabelMarkdown r = markdown::parse_label_markdown(text);
    // Kinds and styles are arrays parallel to the input bytes, so a size that differs would shift
    // or overrun every lookup by byte position.
    f.expect(r.byte_kinds.size() == text.size(), "one kind per input byte");
    f.expect(r.byte_styles.size() == text.size(), "one style per input byte");
    // Kinds run from 0 to 6; as the type is unsigned, the upper bound is enough.
    for (std::uint8_t kind : r.byte_kinds) f.expect(kind <= 6, "byte kind out of range");
    for (std::int16_t style : r.byte_styles) {
        // Masks out the strong and emphasis bits and demands that nothing is left, so both, either
        // or none may be set.
        f.expect((style & ~(markdown::kStrongStyle | markdown::kEmphasisStyle)) == 0, "byte style out of range");
    }
    // The input may be cut at any byte, so the rendered HTML must not split a multi-byte character
    // that was whole before.
    f.expect(!is_valid_utf8(text) || is_valid_utf8(r.html), "HTML of UTF-8 text is not UTF-8");
    return f;
}

// A URL value a browser would run as script once it drops the control
// characters and spaces it ignores.
inline bool is_script_url(std::string_view value) {
    // Bytes up to 0x20 are dropped wherever they stand, and A to Z become lower case, so "
    // Java\tScript:x" is compared as "javascript:x". Only a prefix counts: the same word further
    // inside the value is no match.
    std::string copy;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20) continue;
        copy.push_back(u >= 'A' && u <= 'Z' ? static_cast<char>(u - 'A' + 'a') : c);
    }
    return copy.rfind("javascript:", 0) == 0 || copy.rfind("vbscript:", 0) == 0;
}

// Sanitised HTML: tags balanced, no script-like element, event attribute or
// script URL.
inline void check_sanitised_html(Findings& f, std::string_view out) {
    // A stack of the elements still open. Start tags push their name, end tags must match the top,
    // and the stack has to be empty at the end.
    std::vector<std::string> open;
    const std::vector<html::Token> tokens = html::tokenize(out);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const html::Token& t = tokens[k];
        if (t.kind == html::TokenKind::start_tag) {
            for (std::string_view bad : {"script", "iframe", "style", "object", "embed", "noscript", "title"})
                f.expect(t.name != bad, "script-like element kept");
            for (const html::Attribute& a : html::parse_attributes(t.attributes)) {
                // Any attribute whose name begins with "on" counts as an event handler, whatever
                // follows; the length test lets a one-letter "o" pass.
                f.expect(!(a.name.size() > 1 && a.name.compare(0, 2, "on") == 0), "event attribute kept");
                // The attribute's name is not looked at, so a script URL is refused in any
                // attribute and not only in links.
                f.expect(!is_script_url(a.value), "script URL kept");
            }
            // Void elements such as br have no end tag, so pushing them would leave the stack
            // unbalanced.
            if (!html::is_void_element(t.name)) open.push_back(t.name);
        } else if (t.kind == html::TokenKind::end_tag) {
            f.expect(!open.empty() && open.back() == t.name, "end tag does not close the open element");
            // The top is removed even when the names differ, so the walk can go on. For
            // <b><i></b></i> both end tags are reported.
            if (!open.empty()) open.pop_back();
        } else if (t.kind == html::TokenKind::raw) {
            // Raw text is expected only as the content of a textarea, so its token must directly
            // follow that start tag.
            f.expect(k > 0 && tokens[k - 1].kind == html::TokenKind::start_tag && tokens[k - 1].name == "textarea",
                     "markup other than elements and text");
        } else if (t.kind == html::TokenKind::unlisted_ref) {
            // The tokenizer reports a '&' that begins no listed reference with its own token kind;
            // sanitised text should hold none, as a bare ampersand has to be written escaped.
            f.expect(false, "unescaped ampersand");
        }
    }
    f.expect(open.empty(), "element left unclosed");
}

inline Findings check_html_sanitiser(std::string_view text) {
    Findings f;
    // The first result is kept as the reference for the second pass and for the comparison with
    // sanitize_if_markup.
    const std::string once = html::sanitize_fragment(text);
    check_sanitised_html(f, once);
    f.expect(!is_valid_utf8(text) || is_valid_utf8(once), "sanitised HTML of UTF-8 text is not UTF-8");
    // A second pass may regroup elements (a heading inside a heading, an
    // element inside a table) but shows the same text and stays sanitised.
    const std::string twice = html::sanitize_fragment(once);
    check_sanitised_html(f, twice);
    // Compares only the visible text, since the element structure may differ between the passes.
    f.expect(html::to_plain_text(twice) == html::to_plain_text(once), "sanitising again changes the text");
    // The decision rests on '<' alone: a text with an ampersand but no '<' must come back byte for
    // byte, without being sanitised.
    f.expect(html::sanitize_if_markup(text) == (text.find('<') == std::string_view::npos ? std::string(text) : once),
             "text without markup is not returned unchanged");
    return f;
}

inline void check_rich_spans(Findings& f, const std::vector<RichSpan>& spans, bool utf8) {
    for (const RichSpan& s : spans) f.expect(!utf8 || is_valid_utf8(s.text), "span text of UTF-8 text is not UTF-8");
}

inline Findings check_creole(std::string_view text) {
    Findings f;
    const bool utf8 = is_valid_utf8(text);
    // The inline reader runs on the whole text, line breaks included; the block reader below is
    // the one that splits lines.
    check_rich_spans(f, parse_creole_inline(text, 14), utf8);
    const RichText blocks = parse_creole(text, 14);
    // There must be at least one block even for empty text, and no more blocks than lines, since
    // one block may cover several lines but a line never makes two.
    f.expect(!blocks.empty() && blocks.size() <= static_cast<std::size_t>(line_count(text)), "not one block per line");
    for (const RichBlock& b : blocks) {
        check_rich_spans(f, b.spans, utf8);
        // A table block holds its text in cells, each with spans of its own, so looking at b.spans
        // alone would miss them.
        for (const RichTableCell& c : b.cells) check_rich_spans(f, c.spans, utf8);
    }
    return f;
}

// Each value reader on the whole text, and on each line of it.
inline void check_css_value(Findings& f, std::string_view text) {
    // Both sides of the comparison are optionals, so a canonical colour that is refused on the
    // second reading fails as well as one that changes.
    if (const std::optional<std::string> color = normalize_color_text(text)) {
        f.expect(normalize_color_text(*color) == color, [&] { return "a canonical colour text changes when read again: " + *color; });
    }
    if (const auto dashes = parse_dash_array(text)) {
        // Infinity and NaN are ruled out because a reader may accept digits that overflow a float,
        // and such a length could not be drawn.
        for (float d : *dashes) f.expect(std::isfinite(d), "dash length is not finite");
    }
    // Values outside the range must be clamped or refused by the reader; both ends, 0 and 1, are
    // allowed.
    if (const auto opacity = parse_opacity(text)) f.expect(*opacity >= 0.0f && *opacity <= 1.0f, "opacity outside 0..1");
    if (const auto number = parse_css_number(text)) f.expect(std::isfinite(*number), "number is not finite");
    // Relies on Bold being the highest enumerator; a heavier weight added behind it would need
    // this bound moved. The next test leans on Italic in the same way.
    if (const auto weight = parse_font_weight(text)) f.expect(*weight <= ui2::text::FontWeight::Bold, "font weight out of range");
    if (const auto style = parse_font_style(text)) f.expect(*style <= ui2::text::FontSlant::Italic, "font style out of range");
    (void)parse_font_size_px(text);
    (void)parse_font_family(text);
}

inline Findings check_css_values(std::string_view text) {
    Findings f;
    check_css_value(f, text);
    std::size_t start = 0;
    while (start <= text.size() && f.empty()) {
        // find gives npos on the last line, and the minimum turns that into the text's size, so
        // the final line needs no special case.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // A line that is the whole text was already tested above: for "red" start is 0 and end is
        // 3, the size, so it is skipped.
        if (start != 0 || end != text.size()) check_css_value(f, text.substr(start, end - start));
        // On the last line this makes start one larger than the size, which ends the loop. Because
        // the condition is "<=", a text ending in a line feed gets one more, empty, line.
        start = end + 1;
    }
    return f;
}

// The relation and state arrow matchers at every position, and the arrow
// searches over each line: what they find lies inside the text, and a state
// arrow written from what was read reads back with the same direction.
inline void check_relation_and_state_arrows(Findings& f, std::string_view text) {
    namespace pp = parser::plantuml;
    // Tries each byte as a starting point, also in the middle of a character or an arrow, because
    // callers may ask at any offset. The loop stops at the first position with a finding.
    for (std::size_t pos = 0; pos < text.size() && f.empty(); ++pos) {
        const std::size_t rest = text.size() - pos;
        // Strict and loose matching may disagree on what is an arrow, but whatever either finds
        // has to fit into the rest of the text.
        for (const pp::ArrowMatchMode mode : {pp::ArrowMatchMode::loose, pp::ArrowMatchMode::strict}) {
            const pp::ArrowMatch m = pp::match_arrow(text, pos, mode);
            if (!m.found) continue;
            f.expect(m.length > 0 && m.length <= rest, "relation arrow longer than the text");
            // The arrow's text may be shorter than the matched length, never longer.
            f.expect(is_within(m.text, text) && m.text.size() <= m.length, "relation arrow text outside the match");
        }
        if (pp::has_arrow_at(text, pos)) f.expect(rest > 0, "an arrow past the end");
        // The length is 0 where no direction arrow stands, so the bound holds without a separate
        // found flag.
        f.expect(pp::direction_arrow_length(text, pos) <= rest, "direction arrow past the end");
        const pp::ArrowMiddle middle = pp::parse_arrow_middle(text, pos);
        // The middle may be empty, in which case its end equals the starting position.
        f.expect(middle.end >= pos && middle.end <= text.size(), "arrow middle outside the text");
        const pp::StateArrow a = pp::match_state_arrow(text, pos);
        // The rest of the body concerns state arrows only, so the tests for other arrow kinds have
        // to stand above this line.
        if (!a.found) continue;
        f.expect(a.length > 0 && a.length <= rest, "state arrow longer than the text");
        f.expect(is_within(a.style_before, text) && is_within(a.style_after, text), "state arrow style outside the text");
        f.expect(a.dash_count > 0, "state arrow without dashes");
        // Bracket texts with their own brackets or breaks are not written back.
        const std::string_view style = a.style_before.empty() ? a.style_after : a.style_before;
        // Brackets or line breaks inside the style would end the written bracket too early, so
        // such arrows are tested for bounds but not for the way back.
        if (style.find_first_of("[]\r\n") != std::string_view::npos) continue;
        // The writer takes a link length, not a dash count, so the count is converted first, with
        // the direction taken into account.
        const std::string written = plantuml::state_arrow_text(
            a.direction, pp::link_length_of_arrow(a.direction, a.dash_count), style, false, false);
        const pp::StateArrow back = pp::match_state_arrow(written, 0);
        // The whole written text must be one arrow, which the length proves. Only the direction is
        // compared, not the number of dashes.
        f.expect(back.found && back.length == written.size() && back.direction == a.direction,
                 [&] { return "state arrow written from a reading reads back otherwise: " + written; });
    }
    std::size_t start = 0;
    while (start <= text.size() && f.empty()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const pp::LinkArrowSpan span = pp::find_link_arrow(line);
        if (span.found) {
            // The indexes and the text describe the same piece twice, so cutting the line at the
            // indexes must reproduce the text.
            f.expect(span.start < span.end && span.end <= line.size() && span.text == line.substr(span.start, span.end - span.start),
                     "class relation arrow outside its line");
        }
        // The size is cast to int because these functions return int: in an unsigned comparison a
        // negative result would turn into a huge number and be reported.
        f.expect(pp::leading_name_end(line) < static_cast<int>(line.size()) + 1, "name end past the line");
        f.expect(pp::link_arrow_position(line) <= static_cast<int>(line.size()), "arrow position past the line");
        (void)pp::is_link_line(line);
        const int family = pp::classify_relation_arrow(line);
        // There are three families, numbered 0 to 2.
        f.expect(family >= 0 && family <= 2, "arrow family out of range");
        start = end + 1;
    }
}

// An arrow found anywhere lies inside the text; the arrow written from a
// summary reads back with the same ends and line.
inline Findings check_link_arrow(std::string_view text) {
    Findings f;
    for (std::size_t pos = 0; pos < text.size() && f.empty(); ++pos) {
        // The result is a set of views into the text plus a length, and each view is tested by
        // address below.
        const parser::plantuml::LinkArrow a = parser::plantuml::parse_link_arrow(text, pos);
        if (a.found) {
            // text.size() - pos is the room left; an arrow of length 0 would let a caller loop for
            // ever at the same place.
            f.expect(a.length > 0 && a.length <= text.size() - pos, "arrow longer than the text");
            for (std::string_view part : {a.left.text, a.right.text, a.circle, a.style, a.line_before, a.line_after}) {
                f.expect(is_within(part, text), "arrow part outside the text");
            }
        }
        // This length function takes an int position and is tested also where no arrow was found,
        // since it must stay in bounds there too.
        const std::size_t length = parser::plantuml::link_arrow_length_at(text, static_cast<int>(pos));
        f.expect(length <= text.size() - pos, "arrow length past the end");
    }
    check_relation_and_state_arrows(f, text);
    // From here on the text is taken as one arrow, whether it is one or not: the summary must cope
    // with any text.
    const parser::plantuml::LinkArrowSummary s = parser::plantuml::summarize_link_arrow(text);
    f.expect(is_within(s.style, text), "summary style outside the text");
    // Only a text that is an arrow from end to end is written back; a summary of anything else has
    // no text it would have to match.
    if (parser::plantuml::is_whole_link_arrow(text)) {
        const std::string written = plantuml::link_arrow_text(s);
        const parser::plantuml::LinkArrowSummary back = parser::plantuml::summarize_link_arrow(written);
        // Both ends and the kind of line must survive. The style text is not compared.
        f.expect(back.tail == s.tail && back.head == s.head && back.line_kind == s.line_kind,
                 [&] { return "arrow written from a summary reads back otherwise: " + written; });
    }
    return f;
}

// "#include NAME" lines; the files are cut out of the input itself after a
// NUL byte: one file per further NUL-separated piece, named by its index.
inline std::optional<parser::IncludeDirective> match_fuzz_include(std::string_view line) {
    // "#include " has 9 characters, the blank included, and the match starts at the first column.
    // "#include once 2" gives the target "2" with once set; "#include " alone gives an empty
    // target, which the resolver turns down.
    if (line.substr(0, 9) != "#include ") return std::nullopt;
    std::string_view target = line.substr(9);
    bool once = false;
    if (target.substr(0, 5) == "once ") {
        target.remove_prefix(5);
        once = true;
    }
    return parser::IncludeDirective{target, once};
}
// Looks for the word anywhere in the line, so it holds for every line that match_fuzz_include
// accepts and for some that it refuses. A quick test may say yes too often, but never no wrongly.
inline bool has_fuzz_include(std::string_view line) { return line.find("#include") != std::string_view::npos; }
// Compares 6 characters, so any longer word beginning with "#start" counts too.
inline bool skip_fuzz_line(std::string_view line) { return line.substr(0, 6) == "#start"; }

inline Findings check_include_expansion(std::string_view input) {
    Findings f;
    // For "a\0b\0c" the pieces are a, b and c: the first is the document, the other two are files
    // that can be included as 1 and 2.
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        pieces.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string_view text = pieces.front();
    // Captures the pieces by reference and copies a piece only when it is asked for. A file may
    // name itself or another file that leads back to it, so cycles are part of what the expander
    // has to handle.
    const parser::IncludeResolver resolver = [&pieces](std::string_view target,
                                                       std::string_view) -> std::optional<parser::ResolvedInclude> {
        std::size_t index = 0;
        for (char c : target) {
            // The limit is tested before the multiplication, so the index never grows beyond 1000
            // * 10 + 9 and cannot overflow, however many digits the target has. A blank or CR in
            // the target fails the digit test.
            if (c < '0' || c > '9' || index > 1000) return std::nullopt;
            index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        // Index 0 is the document itself and is no file.
        if (target.empty() || index == 0 || index >= pieces.size()) return std::nullopt;
        // The name is the target as written, so "1" and "01" lead to the same piece under two
        // names.
        return parser::ResolvedInclude{std::string(target), std::string(pieces[index])};
    };
    static constexpr parser::IncludeSyntax syntax{&match_fuzz_include, &skip_fuzz_line, &has_fuzz_include};
    parser::IncludeLimits limits;
    // Tight limits keep an input with few bytes from expanding into a huge text through files that
    // include each other many times.
    limits.max_bytes = 65536;
    limits.max_includes = 64;
    const parser::IncludeExpansion x = parser::expand_includes(parser::LineIndex(text), "doc", resolver, syntax, limits);
    const TextFacts facts(text);
    const std::int32_t lines = facts.lines;
    // Counts the line feeds and adds 1 for a last line without one: "a\nb" gives 2, "a\n" gives 1,
    // empty text 0.
    const std::size_t out_lines = static_cast<std::size_t>(std::count(x.text.begin(), x.text.end(), '\n')) +
                                  (x.text.empty() || x.text.back() == '\n' ? 0 : 1);
    // The two arrays run side by side, one entry per output line, so their sizes must agree before
    // either can be used with the other's index.
    f.expect(x.line_origin.size() == x.line_include.size(), "one origin and one include per output line");
    f.expect(x.line_origin.size() >= out_lines, "an output line without an origin");
    // Origins are lines of the document, counted from 1, also for output lines that came from an
    // included file.
    for (std::int32_t origin : x.line_origin) f.expect(origin >= 1 && origin <= lines, [&] { return at_line("origin outside the document", origin); });
    for (std::int32_t include : x.line_include) {
        // -1 marks a line that belongs to no included file; any other value is an index into
        // included_names.
        f.expect(include >= -1 && include < static_cast<std::int32_t>(x.included_names.size()), "include index out of range");
    }
    check_diagnostics(f, x.diagnostics, facts);
    // A diagnostic on any line of the expanded text lands on a document line.
    std::vector<parser::ParseError> moved;
    // Puts one made-up diagnostic on each of the first 64 output lines; the cap keeps the cost
    // down on long expansions.
    for (std::size_t i = 0; i < x.line_origin.size() && i < 64; ++i) {
        moved.push_back(parser::ParseError{static_cast<std::int32_t>(i + 1), 1, "m"});
    }
    parser::remap_include_diagnostics(moved, x);
    // Tested against the facts of the document and not of the expanded text, because after the
    // mapping the lines must be the document's own.
    check_diagnostics(f, moved, facts);
    return f;
}

// The sequence reader: lines inside the text, one span per generated key,
// every message end a participant, and a model already complete.
inline Findings check_sequence_reader(std::string_view text) {
    Findings f;
    // The text is read once and the reading is used for all the tests; only the model is copied
    // further down.
    const parser::sequence::SequenceParseResult r = parser::parse_mermaid_sequence(text, 0, {});
    const TextFacts facts(text);
    check_diagnostics(f, r.diagnostics, facts);
    check_spans(f, r.statement_keys, facts);
    check_trivia(f, r.trivia, facts);
    check_line_map(f, r.introductions, facts, "introduction");
    std::vector<std::string_view> generated;
    for (const text::StatementSpan& s : r.statement_keys.spans) {
        const std::string_view key = s.key;
        const bool made = key.starts_with("@stream:") || key.starts_with("@box:") || key.starts_with("@member:");
        // A statement that closes a block may carry the key of the one that opened it, so closing
        // spans are left out before looking for duplicates.
        if (made && !s.closes_block) generated.push_back(key);
    }
    std::sort(generated.begin(), generated.end());
    // adjacent_find only sees equal neighbours, so the sort above is needed for it to find all
    // duplicates.
    f.expect(std::adjacent_find(generated.begin(), generated.end()) == generated.end(), "a generated key names two statements");
    sequence::SequenceModel again = r.model;
    sequence::complete_model(again);
    // complete_model works in place on a copy. On a model that the reader has already completed it
    // must change nothing.
    f.expect(again == r.model, "the read model is not complete");
    for (const sequence::MessageInfo& m : r.model.messages) {
        f.expect(!m.from.empty() && !m.to.empty(), "a message without an end");
    }
    for (const sequence::FragmentInfo& fr : r.model.fragments) f.expect(!fr.sections.empty(), "a fragment without a section");
    // The Mermaid sequence reader is held to reading any text: what it cannot use may give
    // diagnostics, but none that makes ok() false.
    f.expect(r.ok(), "a sequence reading with an error");
    return f;
}

// A PlantUML message arrow found anywhere lies inside the text, and the text
// written for it reads back as the same arrow.
inline Findings check_plantuml_sequence_arrow(std::string_view text) {
    Findings f;
    // The "<=" includes the position at the very end, where nothing can be read and the functions
    // must still not reach past the text.
    for (std::size_t pos = 0; pos <= text.size() && f.empty(); ++pos) {
        const std::optional<sequence::PlantumlArrow> a = sequence::read_plantuml_arrow(text, pos);
        // The quick test and the full reader must agree at each position, as callers may use the
        // one to decide on the other.
        f.expect(a.has_value() == sequence::is_plantuml_arrow_at(text, pos), "the arrow test and the reader differ");
        if (!a) continue;
        // An arrow has at least two characters.
        f.expect(a->length >= 2 && a->length <= text.size() - pos, "arrow longer than the text");
        const std::string written = sequence::plantuml_arrow_text(*a);
        // A blank and a name are added so that the arrow is read as within a message line. The
        // length test below then proves that none of the added text was taken into the arrow.
        const std::optional<sequence::PlantumlArrow> back = sequence::read_plantuml_arrow(written + " B", 0);
        f.expect(back.has_value(), [&] { return "a written arrow does not read back: " + written; });
        if (!back) continue;
        // Compares each part of the meaning, including on which side the head was written, because
        // the text for A -> B and B <- A differs though the message may not.
        f.expect(back->kind == a->kind && back->left_marker == a->left_marker && back->right_marker == a->right_marker &&
                     back->slant_duration == a->slant_duration && back->head_written_left == a->head_written_left &&
                     back->length == written.size(),
                 [&] { return "a written arrow reads back otherwise: " + written; });
    }
    return f;
}

// match_mermaid_arrow takes the longest row of the arrow table at the
// position, and the forward text written for what it read reads back alike.
inline Findings check_mermaid_arrow(std::string_view text) {
    Findings f;
    for (std::size_t pos = 0; pos <= text.size() && f.empty(); ++pos) {
        const std::optional<sequence::MermaidArrowMatch> a = sequence::match_mermaid_arrow(text, pos);
        // Works out the expected match by a plain walk over the whole table, independent of how
        // match_mermaid_arrow searches.
        std::size_t longest = 0;
        const sequence::MermaidArrowRow* row = nullptr;
        for (const sequence::MermaidArrowRow& r : sequence::mermaid_arrow_table()) {
            // Shorter rows can be prefixes of longer ones, so the first row that fits is not
            // enough; the length has to beat the best one so far.
            if (r.text.size() > longest && text.substr(pos).starts_with(r.text)) {
                longest = r.text.size();
                row = &r;
            }
        }
        f.expect(a.has_value() == (row != nullptr), "an arrow is read where the table has none, or missed");
        if (!a || row == nullptr) continue;
        // The length, the kind and both flags must come from that longest row.
        f.expect(a->length == longest && a->kind == row->kind && a->cross == row->cross && a->reversed == row->reversed,
                 [&] { return "the arrow read is not the longest row: " + std::string(text.substr(pos, a->length)); });
        // Only the kind and the cross marker go into the writer, so a reversed arrow comes back in
        // its forward form.
        const std::string written(
            sequence::mermaid_arrow_text(a->kind, a->cross ? sequence::ArrowMarker::cross : sequence::ArrowMarker::none));
        // A name follows without a blank, as Mermaid allows, so the arrow must end at the right
        // character on its own.
        const std::optional<sequence::MermaidArrowMatch> back = sequence::match_mermaid_arrow(written + "B", 0);
        f.expect(back.has_value(), [&] { return "a written arrow does not read back: " + written; });
        if (!back) continue;
        // With a cross the kind is not compared, only the cross itself; without one the kind must
        // be the same.
        f.expect(back->length == written.size() && !back->reversed && back->cross == a->cross &&
                     (a->cross || back->kind == a->kind),
                 [&] { return "a written arrow reads back otherwise: " + written; });
    }
    return f;
}

// A box line's colour and title, written again, read back to the same box.
// Each line of the text is one box line.
inline Findings check_mermaid_box_spec(std::string_view text) {
    Findings f;
    // The carriage return is trimmed only at the end, where CRLF text leaves it; at the front it
    // stays.
    const auto trim = [](std::string_view t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
        return t;
    };
    while (!text.empty() && f.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        // The minimum keeps the removal within the view when the last line has no line feed; the
        // loop then ends on empty text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // A carriage return still left after trimming stands inside the line, and a title holding
        // it could not be written on one line.
        if (line.find('\r') != std::string_view::npos) continue;
        const sequence::BoxSpec spec = sequence::parse_mermaid_box_spec(line);
        // The colour is brought to its normal form before it is written, so the comparison below
        // has to normalise the colour read back too.
        const std::string color = sequence::normalize_mermaid_color(spec.color);
        const std::string written = sequence::mermaid_box_header(color, spec.title);
        f.expect(written.starts_with("box ") && written.find_first_of("\r\n") == std::string::npos,
                 [&] { return "a box line is not one line after its keyword: " + written; });
        // The substr(4) below would throw on a text shorter than "box ", so the loop must not go
        // on after a finding here.
        if (!f.empty()) break;
        const sequence::BoxSpec back = sequence::parse_mermaid_box_spec(trim(std::string_view(written).substr(4)));
        // The keyword is cut off because the spec parser takes only what follows it.
        f.expect(sequence::normalize_mermaid_color(back.color) == color,
                 [&] { return "a box colour reads back otherwise: " + written; });
        f.expect(back.title == spec.title, [&] { return "a box title reads back otherwise: " + written; });
    }
    return f;
}

// parse_sequence_int gives exactly the values of the whole-text decimals
// that fit 32 bits.
inline Findings check_sequence_int(std::string_view text) {
    Findings f;
    // Builds the expected answer by hand: one optional minus sign, then digits up to the end of
    // the text and nothing else.
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (negative) digits.remove_prefix(1);
    // Without a digit, as in an empty text or a lone "-", there is no number.
    bool number = !digits.empty();
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            number = false;
            break;
        }
        // The value is held at 2^40, far above the 32-bit range, so the next step of times 10
        // still fits 64 bits however long the text is. Leading zeros do no harm: "007" is 7.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 40);
    }
    // The sign is applied before the range test, so "-2147483648" fits while "2147483648" does
    // not.
    if (negative) value = -value;
    const bool fits = number && value >= INT32_MIN && value <= INT32_MAX;
    const std::optional<std::int32_t> parsed = sequence::parse_sequence_int(text);
    f.expect(parsed.has_value() == fits, "a number is read where there is none, or missed");
    // Both conditions are needed: parsed must hold a value to be read, and a value for a text that
    // does not fit was reported already.
    if (parsed && fits) f.expect(*parsed == value, "a number is read with another value");
    return f;
}

// The model's statement order numbers replaced by their ranks: a statement
// the reader skipped leaves a gap that no written text can keep.
inline sequence::SequenceModel with_ranked_orders(sequence::SequenceModel m) {
    // Pointers into the participants, messages and other parts of m. They stay valid only as long
    // as none of its vectors changes size.
    std::vector<std::int32_t*> fields;
    const auto add = [&](std::int32_t& order) {
        // Orders of 0 or below are not positions in the text and are left as they are.
        if (order > 0) fields.push_back(&order);
    };
    sequence::for_each_order_field(m, add);
    std::vector<std::int32_t> values;
    // The values are copied out first, because the fields are overwritten one after another while
    // the list is still being searched.
    for (const std::int32_t* field : fields) values.push_back(*field);
    std::sort(values.begin(), values.end());
    // Equal orders must get equal ranks, so duplicates go: the orders 2, 5, 5, 9 become 1, 2, 2,
    // 3.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (std::int32_t* field : fields) {
        *field = static_cast<std::int32_t>(std::lower_bound(values.begin(), values.end(), *field) - values.begin()) + 1;
    }
    // Box numbers follow the order boxes open in the text, their list the
    // order they close: compare boxes by what they show and hold.
    for (sequence::ParticipantInfo& p : m.participants) {
        for (const sequence::BoxInfo& box : m.boxes) {
            // The box's name and colour take the place of its number as the mark of membership.
            // This has to happen before the keys are cleared below, or no box would be found.
            if (p.box_key != 0 && box.key == p.box_key) p.box_id = box.name + "|" + box.color;
        }
        p.box_key = 0;
    }
    for (sequence::BoxInfo& box : m.boxes) box.key = box.parent_key = 0;
    // With the keys gone, name and colour are all that is left to put both models' boxes into one
    // order.
    std::sort(m.boxes.begin(), m.boxes.end(), [](const sequence::BoxInfo& a, const sequence::BoxInfo& b) {
        return std::tie(a.name, a.color) < std::tie(b.name, b.color);
    });
    return m;
}

// A read model written as Mermaid and read again: no error, and the same
// model unless the writer noted something it left out; two writes agree.
inline Findings check_sequence_round_trip(std::string_view text) {
    Findings f;
    const parser::sequence::SequenceParseResult r = parser::parse_mermaid_sequence(text, 0, {});
    // Whether a text may fail to read at all is the business of check_sequence_reader; here there
    // is nothing to write in that case.
    if (!r.ok()) return f;
    const text::TextDocument document = sequence::build_mermaid_sequence_text(r.model, {});
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    // Two steps: the model becomes a document of statements, and the dialect profile decides how
    // these are laid out as text. Notes on what was left out come with the result.
    const text::TextWriteResult rendered = text::render_document_text(document, profile, {});
    const std::string& written = rendered.text;
    const parser::sequence::SequenceParseResult again = parser::parse_mermaid_sequence(written, 0, {});
    f.expect(again.ok(), "the written text does not read");
    // A note means that something could not be written, so the models may rightly differ and only
    // readability is asked.
    if (rendered.notes.empty()) {
        f.expect(with_ranked_orders(again.model) == with_ranked_orders(r.model), "the written text reads as another model");
    }
    // Builds and renders from scratch, so a dependence on hash order or on leftover state shows up
    // as a difference.
    const std::string twice =
        text::render_document_text(sequence::build_mermaid_sequence_text(r.model, {}), profile, {}).text;
    f.expect(twice == written, "two writes of one model differ");
    return f;
}

// The state reader ends, points at lines of the text, keeps its statement
// lines sorted and leaves no composite inside itself.
inline Findings check_state_reader(std::string_view text) {
    Findings f;
    // The model itself carries the diagnostics, comments and line records; there is no separate
    // result type around it.
    const statediag::StateDiagramModel m = parser::statediag::parse_state_diagram(text, 0, {});
    const TextFacts facts(text);
    check_diagnostics(f, m.diagnostics, facts);
    // The spans are put into a key map only so that check_spans can be used; its list of repeated
    // lines stays empty.
    text::StatementKeyMap keys;
    keys.spans = m.statement_lines;
    check_spans(f, keys, facts);
    check_trivia(f, m.comments, facts);
    check_line_map(f, m.state_line_ids, facts, "state line");
    check_line_map(f, m.transition_line_keys, facts, "transition line");
    // Only a falling first line is an error; several statements may begin on the same line.
    f.expect(std::is_sorted(m.statement_lines.begin(), m.statement_lines.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement lines out of order");
    // Maps each composite to its parent with views into m, which outlives the map.
    std::unordered_map<std::string_view, std::string_view> parent;
    for (const statediag::CompositeInfo& c : m.composites) parent.emplace(c.id, c.parent);
    for (const statediag::CompositeInfo& c : m.composites) {
        std::string_view at = c.parent;
        std::size_t steps = 0;
        // Without a cycle the walk upwards meets each composite at most once and so ends within
        // parent.size() steps. With a inside b and b inside a the map has 2 entries and the walk
        // reaches step 3, which proves the loop.
        while (parent.contains(at) && steps <= parent.size()) {
            at = parent.at(at);
            ++steps;
        }
        f.expect(steps <= parent.size(), [&] { return "composite placed inside itself: " + c.id; });
    }
    // The ends are only tested for being named, not for naming a state of the model.
    for (const statediag::Transition& t : m.transitions) f.expect(!t.from.empty() && !t.to.empty(), "a transition without an end");
    return f;
}

// Whether a reading promises its rewrite says the same: a text the reader
// read only in part is never written back (the rewrite refuses it), and one
// it warned draws otherwise once rewritten may; only whole readings (of
// UTF-8 text) must come back as the same diagram.
inline bool rewrite_promised_alike(const std::vector<parser::ParseError>& diagnostics) {
    // Any single diagnostic of one of these four kinds is enough to drop the promise; other kinds,
    // such as plain notes, leave it in force.
    return std::none_of(diagnostics.begin(), diagnostics.end(), [](const parser::ParseError& e) {
        return e.kind == parser::ParseErrorKind::PartiallyRead || e.kind == parser::ParseErrorKind::SwallowedBlock ||
               e.kind == parser::ParseErrorKind::StrayDelimiter || e.kind == parser::ParseErrorKind::Unrewritable;
    });
}

// What a state reading says of the diagram itself, without lines.
// Where a note stood among the transitions is order the writer may change
// when it moves a transition into or out of a block; a note on a composite
// is written beside its block, whatever states its text read before it.
inline bool same_state_notes(const std::vector<statediag::StateNote>& a, const std::vector<statediag::StateNote>& b,
                             const std::vector<statediag::CompositeInfo>& composites) {
    // Notes are compared by position, so a different number means a different diagram and the
    // indexing below needs equal sizes.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        statediag::StateNote x = a[i];
        // Taking over the other side's count removes this field from the comparison; all the
        // remaining fields are left to operator==.
        x.transition_count = b[i].transition_count;
        const bool on_composite = std::any_of(composites.begin(), composites.end(),
                                              [&](const statediag::CompositeInfo& c) { return c.id == x.target; });
        // state_count is ignored only for a note on a composite. For any other note, the number of
        // states ahead of it still has to match.
        if (on_composite) x.state_count = b[i].state_count;
        if (!(x == b[i])) return false;
    }
    return true;
}

// Leaves out everything that depends on the layout of the text, such as line records, comments and
// diagnostics. States and transitions are compared as whole lists, order included.
inline bool same_state_diagram(const statediag::StateDiagramModel& a, const statediag::StateDiagramModel& b) {
    if (a.states != b.states || a.transitions != b.transitions || !same_state_notes(a.notes, b.notes, a.composites) ||
        a.direction != b.direction ||
        a.acc_title != b.acc_title || a.acc_description != b.acc_description ||
        a.composites.size() != b.composites.size() || a.class_defs.size() != b.class_defs.size())
        return false;
    // Composites have to come in the same order, and only the fields listed here count, so a
    // difference in another field goes unnoticed.
    for (std::size_t i = 0; i < a.composites.size(); ++i) {
        const statediag::CompositeInfo& x = a.composites[i];
        const statediag::CompositeInfo& y = b.composites[i];
        if (x.id != y.id || x.regions != y.regions || x.members != y.members || x.direction != y.direction) return false;
    }
    // Looking from a to b is enough: the sizes were found equal above and names are unique in a
    // map, so if each name of a is in b, b holds no further one.
    for (const auto& [name, def] : a.class_defs) {
        auto found = b.class_defs.find(name);
        if (found == b.class_defs.end() || !(found->second.style == def.style)) return false;
    }
    return true;
}

// A state reading written as Mermaid and read again: no error, and the same
// diagram unless the writer noted something it left out; two writes agree.
inline Findings check_state_round_trip(std::string_view text) {
    Findings f;
    const statediag::StateDiagramModel m = parser::statediag::parse_state_diagram(text, 0, {});
    // Reads as Mermaid, so this check is the counterpart of check_plantuml_state_round_trip for
    // the other dialect.
    if (!m.read_without_errors()) return f;
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    const text::TextWriteResult rendered =
        text::render_document_text(statediag::build_state_text(m, {}, text::Dialect::mermaid), profile, {});
    const statediag::StateDiagramModel again = parser::statediag::parse_state_diagram(rendered.text, 0, {});
    f.expect(again.read_without_errors(), "the written text does not read");
    // Three conditions: the writer left nothing out, the reader took in the whole text, and the
    // bytes are UTF-8. If one is missing, only readability and equal writes are asked for.
    if (rendered.notes.empty() && rewrite_promised_alike(m.diagnostics) && is_valid_utf8(text))
        f.expect(same_state_diagram(m, again), "the written text reads as another diagram");
    const std::string twice =
        text::render_document_text(statediag::build_state_text(m, {}, text::Dialect::mermaid), profile, {}).text;
    // Tested in all cases, also when notes were made: leaving something out must still give the
    // same text each time.
    f.expect(twice == rendered.text, "two writes of one diagram differ");
    return f;
}

// The class reader ends, points at lines of the text, keeps its statement
// records sorted, relates only classes it holds and numbers members once.
inline Findings check_class_reader(std::string_view text) {
    Findings f;
    // Statements are records with lines, while the model holds what they mean; the tests below
    // take first the lines and then the model.
    const classdiag::ClassDiagramReading r = classdiag::read_mermaid_class_diagram(text);
    const TextFacts facts(text);
    check_diagnostics(f, r.diagnostics, facts);
    text::StatementKeyMap keys;
    keys.spans = r.statements;
    check_spans(f, keys, facts);
    check_trivia(f, r.comment_lines, facts);
    check_line_map(f, r.line_to_class, facts, "class line");
    check_line_map(f, r.line_to_relation, facts, "relation line");
    f.expect(std::is_sorted(r.statements.begin(), r.statements.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement records out of order");
    // Used as a set, the mapped value being of no use. The keys are views of the ids in r.model.
    std::unordered_map<std::string_view, std::size_t> ids;
    for (const classdiag::ClassInfo& c : r.model.classes) {
        // emplace tells through second whether the key was new, so one call both fills the set and
        // finds a duplicate.
        f.expect(ids.emplace(c.id, 0).second, [&] { return "class listed twice: " + c.id; });
        f.expect(!facts.utf8 || is_valid_utf8(c.id), "class id is not UTF-8");
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            // Members are named by their position within the class: m1, m2 and so on without a
            // gap, starting again in each class.
            const std::string expected = "m" + std::to_string(i + 1);
            f.expect(classdiag::member_name_of(c.members[i]) == expected, [&] { return "member numbered apart: " + c.id; });
        }
    }
    for (const classdiag::ClassRelation& rel : r.model.relations) {
        // Has to run after the loop over all classes, since a relation may name a class that is
        // listed later.
        f.expect(ids.contains(rel.from) && ids.contains(rel.to), [&] { return "relation end is no class: " + rel.from; });
    }
    return f;
}

// Both dialects: a member line is a field, a method or raw text; a raw
// entry holds the line, a structured one a name.
inline Findings check_class_member(std::string_view text) {
    Findings f;
    for (const bool mermaid : {true, false}) {
        // The flag chooses the dialect, and the same text may well be a raw entry in one and a
        // structured one in the other.
        const structure::ClassMember member = classdiag::parse_class_member(text, mermaid);
        const bool blank = util::trim_ascii(text).empty();
        if (const auto* raw = std::get_if<structure::ClassMemberRaw>(&member)) {
            // An entry without text is right only for a blank line, or when the text went into an
            // entity mark, a stereotype or the mandatory sign.
            f.expect(blank || !raw->text.empty() || !raw->ie.stereotype.empty() || raw->ie.mandatory,
                     "a member line lost its text");
            // Only the blanks at the ends may go in Mermaid; PlantUML raw entries are not held to
            // this.
            if (mermaid) f.expect(raw->text == util::trim_ascii(text), "a raw Mermaid member changed its text");
            continue;
        }
        const auto* s = std::get_if<structure::ClassMemberStructured>(&member);
        // The variant has a further alternative for dividers, which a member line must not turn
        // into. After the finding the loop goes on, because there is no structure to look into.
        f.expect(s != nullptr, "a member line read as a divider");
        if (s == nullptr) continue;
        f.expect(!s->name.empty(), "a member without a name");
        // A type ahead of the name is stored as leading_type only when another type follows the
        // name; a single type is not kept there.
        f.expect(s->leading_type.empty() || s->type_position == structure::TypePosition::Both,
                 "a leading type without a second one");
        f.expect(s->parameter_list || s->is_method, "a field without a parameter list");
        f.expect(!mermaid || s->trailing_text.empty(), "Mermaid text after a method");
        f.expect(s->id.empty(), "a parsed member with an id");
    }
    // Text that counts as plain may skip the way through markdown, which is right only if that way
    // would leave it unchanged.
    if (classdiag::is_plain_member_text(text))
        f.expect(mermaid::canonical_class_label(text) == text, "plain member text changes in markdown");
    return f;
}

// Diagnostics and records point into the text, records follow the lines,
// and every relationship kept ends at a declared alias under its own number.
inline Findings check_c4_reader(std::string_view text) {
    Findings f;
    // The diagram kind is fixed to the context kind, so the input holds the statements and not the
    // choice of kind.
    const c4::MermaidC4ParseResult r = c4::read_mermaid_c4(DiagramType::C4Context, text, 0, "");
    const TextFacts facts(text);
    check_diagnostics(f, r.errors, facts);
    text::StatementKeyMap keys;
    keys.spans = r.statements;
    check_spans(f, keys, facts);
    check_trivia(f, r.comments, facts);
    // Both maps are keyed by lines counted from 1, so check_line_map with its count from 0 would
    // be off by one here.
    for (const auto* map : {&r.line_owners, &r.relationship_lines}) {
        for (const auto& entry : *map) {
            const int line = entry.first;
            f.expect(line >= 1 && line <= facts.lines, [&] { return at_line("line map entry outside the text", line); });
        }
    }
    for (std::size_t i = 1; i < r.statements.size(); ++i) {
        // Two statements may start on the same line in this reading; the PlantUML C4 check below
        // is stricter.
        f.expect(r.statements[i - 1].first_line <= r.statements[i].first_line,
                 [&] { return at_line("statement records out of order", r.statements[i].first_line); });
    }
    // Elements and boundaries share one set of aliases, so a boundary named like an element is a
    // duplicate too.
    std::unordered_map<std::string_view, std::size_t> aliases;
    for (const c4::C4Element& e : r.model.elements) {
        f.expect(aliases.emplace(e.alias, 0).second, [&] { return "alias declared twice: " + e.alias; });
    }
    for (const c4::C4Boundary& b : r.model.boundaries) {
        f.expect(aliases.emplace(b.alias, 0).second, [&] { return "alias declared twice: " + b.alias; });
    }
    for (std::size_t i = 0; i < r.model.relationships.size(); ++i) {
        const c4::C4Relationship& rel = r.model.relationships[i];
        f.expect(aliases.contains(rel.from) && aliases.contains(rel.to),
                 [&] { return "relationship to an undeclared alias: " + rel.from + "->" + rel.to; });
        // The number is the relationship's index in the model, from 0. A statement that was
        // skipped must not use up a number, or all later keys would be shifted.
        f.expect(rel.statement_key == "@relation:" + std::to_string(i),
                 [&] { return "relationship numbered apart: " + rel.statement_key; });
    }
    return f;
}

// Both notations: the argument reader ends, an unclosed call has no
// arguments, names are bare words, the tail points into the text, and a
// value written back as an argument reads as itself.
inline Findings check_c4_arguments(std::string_view text) {
    Findings f;
    const bool utf8 = is_valid_utf8(text);
    for (const bool plantuml : {false, true}) {
        // The text is taken as a macro call; a text that is no call must come back without a
        // closing parenthesis.
        const c4::MacroCall call = c4::split_macro_arguments(text, plantuml);
        if (call.close_paren == std::string_view::npos) {
            f.expect(call.arguments.empty(), "an unclosed call has arguments");
        } else {
            // Without any '(' find gives npos and the comparison fails, so a closing parenthesis
            // may only be reported for a call that was opened.
            f.expect(call.close_paren < text.size() && text[call.close_paren] == ')' &&
                         call.close_paren > text.find('('),
                     "the closing parenthesis is no parenthesis of the call");
        }
        for (const c4::MacroArgument& argument : call.arguments) {
            f.expect(argument.name.find_first_of(" \t=") == std::string::npos, "an argument name holds a blank or '='");
            f.expect(!utf8 || is_valid_utf8(argument.value), "an argument value is not UTF-8");
            const std::string_view value = argument.value;
            // Blanks at the ends of a value are not promised to survive the way back in Mermaid,
            // so such values are left out below.
            const bool blank_ends = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                                       value.back() == ' ' || value.back() == '\t');
            // In PlantUML the values left out are those with a "<br" or an encoded quote, as these
            // are notations of their own and read back as something else.
            const bool read_apart = plantuml ? value.find("<br") != std::string_view::npos ||
                                                   value.find("<U+0022>") != std::string_view::npos
                                             : blank_ends;
            if (value.find('\r') != std::string_view::npos || read_apart) continue;
            // The value is placed second behind a bare x, so the reading must give exactly two
            // arguments; a comma or quote that was not protected would give more or fewer.
            const std::string written = "M(x, " + c4::format_c4_argument(
                                                   value, plantuml ? c4::C4Notation::PlantUml : c4::C4Notation::Mermaid) + ")";
            const std::vector<c4::MacroArgument> again = c4::macro_arguments(written, plantuml);
            f.expect(again.size() == 2 && again[1].value == value,
                     [&] { return "a written argument reads as another value: " + written; });
        }
        const c4::MacroTail tail = c4::macro_call_tail(text, plantuml);
        // The offset may equal the size, which means that nothing follows the call.
        f.expect(tail.junk_offset <= text.size(), "the tail's offset lies past the text");
        f.expect(tail.comment.empty() || (tail.comment.data() >= text.data() &&
                                          tail.comment.data() + tail.comment.size() <= text.data() + text.size()),
                 "the tail's comment is not a part of the text");
        // A tail can only be clean if the call was closed; otherwise there is no place where a
        // tail begins.
        f.expect(!tail.clean || call.close_paren != std::string_view::npos, "an unclosed call has a clean tail");
        // The last part feeds whatever arguments came out into the three functions that fill model
        // objects. They have to cope with too few, too many or unknown arguments; only the index
        // has a rule to test.
        const std::vector<std::string> values = c4::positional_values(call.arguments);
        c4::C4Element element;
        c4::apply_element_arguments(values, call.arguments, plantuml, element);
        c4::C4Boundary boundary;
        c4::apply_boundary_arguments(values, call.arguments, plantuml, boundary);
        c4::C4Relationship relationship;
        c4::apply_relationship_arguments(values, call.arguments, relationship);
        f.expect(relationship.index >= 0, "a relationship index below 0");
    }
    return f;
}

// What a class text says apart from its label texts: classes with their
// member counts, relations with their ends and kinds, notes and namespaces.
inline std::string class_structure(const classdiag::ClassDiagramModel& m) {
    // One line per item, such as "C A 2" for a class A with 2 members. Comparing the two strings
    // then compares number, order and ends at once.
    std::string out;
    for (const classdiag::ClassInfo& c : m.classes) out += "C " + c.id + " " + std::to_string(c.members.size()) + "\n";
    for (const classdiag::ClassRelation& r : m.relations)
        out += "R " + r.from + " " + r.to + " " + std::to_string(int(r.kind)) + " " + std::to_string(int(r.co_head)) +
               (r.mirrored ? " m" : "") + (r.bidirectional ? " b" : "") + "\n";
    // For notes and namespaces only the target and the id count, so a changed note text is not
    // seen here.
    for (const classdiag::ClassNote& n : m.notes) out += "N " + n.target + "\n";
    for (const classdiag::ClassNamespace& n : m.namespaces) out += "P " + n.id + "\n";
    return out;
}

// A class text read and written again reads without errors and, with no
// write note, as the same classes, members, relations, notes and
// namespaces; two writes of one diagram agree.
inline Findings check_class_round_trip(std::string_view text) {
    Findings f;
    const classdiag::ClassDiagramReading r = classdiag::read_mermaid_class_diagram(text);
    // A text with errors has no promise of being written back, so there is nothing further to
    // test.
    if (!r.ok()) return f;
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    // Captures the profile only; the diagram is passed in, so the same function serves both
    // writes.
    auto rewrite = [&profile](const classdiag::ClassDiagramModel& m) {
        return text::render_document_text(classdiag::write_mermaid_class_text(m, {}), profile, {});
    };
    const text::TextWriteResult rendered = rewrite(r.model);
    const classdiag::ClassDiagramReading again = classdiag::read_mermaid_class_diagram(rendered.text);
    f.expect(again.ok(), "the written text does not read");
    // The second reading has to be without errors before its model is worth comparing, otherwise
    // one fault would be reported twice.
    if (rendered.notes.empty() && again.ok())
        f.expect(class_structure(again.model) == class_structure(r.model), "the written text reads as another diagram");
    f.expect(rewrite(r.model).text == rendered.text, "two writes of one diagram differ");
    return f;
}

// Canonical colour and style texts read back to themselves; a style text's extent
// stays inside its text.
inline void check_plantuml_color_text(Findings& f, std::string_view text) {
    namespace pp = parser::plantuml;
    // The extent is the length of the style text at the start of the input; the bytes behind it
    // belong to whatever follows.
    const std::size_t length = pp::color_spec_length(text);
    f.expect(length <= text.size(), "style text extent past the text");
    // Additional stop characters can only end the style text earlier or at the same place.
    f.expect(pp::color_spec_length(text, ":;") <= length, "stop characters lengthen the style text");
    // Each test runs on the raw text and on the part cut at the extent, so both unlimited and
    // well-formed input pass through the same functions.
    for (const std::string_view style : {text, text.substr(0, length)}) {
        const std::string canonical = pp::canonical_inline_style_text(style);
        // The canonical form must be a fixed point. If it changed on a second pass, equal styles
        // could have different texts.
        f.expect(pp::canonical_inline_style_text(canonical) == canonical,
                 [&] { return "canonical style reads as another: " + canonical; });
        const std::string words = pp::canonical_color_words(style);
        f.expect(pp::canonical_color_words(words) == words, [&] { return "canonical words read as others: " + words; });
        const pp::InlineStyleSpec parsed = pp::parse_inline_style_spec(style);
        (void)pp::resolve_inline_style(parsed, false);
        (void)pp::resolve_inline_style(parsed, true);
        (void)pp::read_fill_only_style(style);
    }
    const std::string fill = pp::canonical_fill_text(text);
    f.expect(pp::canonical_fill_text(fill) == fill, [&] { return "canonical fill reads as another: " + fill; });
    // Two ways to the same verdict: a fill is valid exactly when its hex digits can be given.
    f.expect(pp::parse_color_fill(text).valid == pp::normalize_fill_hex(text).has_value(),
             "a fill and its hex digits disagree");
    const std::string lower = pp::canonical_color_lower(text);
    f.expect(pp::canonical_color_lower(lower) == lower, "canonical lower-case colour reads as another");
    const std::string list = pp::parse_inline_color_spec(text);
    // Each entry between semicolons may grow by at most 9 characters. For "red;blue" with one
    // semicolon the bound is 8 + 9 * 2 = 26.
    f.expect(list.size() <= text.size() + 9 * (std::count(text.begin(), text.end(), ';') + 1),
             "colour list grows beyond its colours");
    (void)plantuml::color_hex_or_text(text);
}

inline Findings check_plantuml_color(std::string_view text) {
    Findings f;
    check_plantuml_color_text(f, text);
    std::size_t start = 0;
    while (start <= text.size() && f.empty()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // The same walk as in check_css_values: a line equal to the whole text is not tested
        // twice.
        if (start != 0 || end != text.size()) check_plantuml_color_text(f, text.substr(start, end - start));
        start = end + 1;
    }
    return f;
}

// Sprites keep their grid promises and the table its byte bound. Statements
// are the NUL-separated pieces of the input.
inline Findings check_plantuml_sprite(std::string_view text) {
    namespace pp = parser::plantuml;
    Findings f;
    std::vector<std::string> statements;
    // The "<=" makes an empty input give one empty statement, and a NUL at the end gives an empty
    // one behind it.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        statements.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto check_sprite = [&f](const pp::SpriteDefinition& s) {
        // Both sides must be at least 1, so a sprite always has pixels and the sizes below are
        // never products of negative numbers.
        f.expect(s.width >= 1 && s.height >= 1, "sprite without pixels");
        f.expect(s.gray_levels == 4 || s.gray_levels == 8 || s.gray_levels == 16, "sprite grey levels not 4, 8 or 16");
        // The factors are widened before they are multiplied, so the product is not computed in a
        // narrower type.
        f.expect(s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height),
                 "sprite grid is not width x height");
        f.expect(s.pixels.size() <= pp::kSpriteMaxPixels, "sprite grid past its cap");
        // Pixels are indexes of grey steps: with 4 levels the values 0 to 3 are allowed.
        f.expect(std::all_of(s.pixels.begin(), s.pixels.end(), [&](std::uint8_t v) { return v < s.gray_levels; }),
                 "sprite pixel past its grey levels");
        f.expect(!s.name.empty(), "sprite without a name");
    };
    // First each statement by itself, then all together as a table, because the table has rules of
    // its own on names and total size.
    for (const std::string& statement : statements)
        if (const auto sprite = pp::parse_sprite_definition(statement)) check_sprite(*sprite);
    const std::vector<pp::SpriteDefinition> table = pp::build_sprite_table(statements);
    std::size_t bytes = 0;
    for (const pp::SpriteDefinition& s : table) {
        check_sprite(s);
        bytes += s.pixels.size();
        // Compares addresses and not contents, so the table must not hold a name twice: the lookup
        // would give one entry for both.
        f.expect(pp::find_sprite(table.data(), table.size(), "$" + s.name) == &s, "a sprite is not found by its name");
    }
    f.expect(bytes <= pp::kSpriteTableMaxBytes, "sprite table past its byte bound");
    return f;
}

// Block readers move forward, stay inside the text or the given end, and never
// take an "@end" line into an unclosed block.
inline Findings check_plantuml_json(std::string_view text) {
    namespace pp = parser::plantuml;
    Findings f;
    std::size_t line_start = 0;
    // At most 64 lines are taken as starting points, since from each one the block readers may run
    // through the rest of the text.
    for (int line_no = 0; line_start < text.size() && line_no < 64 && f.empty(); ++line_no) {
        const std::size_t nl = std::min(text.find('\n', line_start), text.size());
        const std::string_view line = text.substr(line_start, nl - line_start);
        // Where the line has no line feed, next is the end of the text and not one past it.
        const std::size_t next = std::min(nl + 1, text.size());

        const std::string_view name = pp::json_element_name(line);
        f.expect(is_within(name, line), "json name outside its line");
        f.expect(name.empty() || pp::is_json_line(line), "a json name on a line that is not json");
        (void)pp::json_block_closes(line, text.size(), text, next);

        // Runs once with all of the text and once with an end halfway through the rest: with next
        // at 10 and a size of 30 that end is 20. It may fall inside a line, which the reader has
        // to respect too.
        for (const std::size_t end : {text.size(), next + (text.size() - next) / 2}) {
            std::size_t pos = next;
            const pp::BraceContinuation c = pp::read_brace_continuation(line, end, text, pos);
            // pos may lie past end only if end itself lies before next, where reading starts.
            f.expect(pos >= next && pos <= std::max(end, next), "brace block read past its end");
            // The text may be one byte longer than what was read, which leaves room for a line
            // feed added at the seam.
            f.expect(c.text.size() <= pos - next + 1, "brace block holds more than it read");
            f.expect(std::count(c.text.begin(), c.text.end(), '\n') == c.line_count, "brace block miscounts its lines");
            const std::string_view stop_line = text.substr(pos, std::min(text.find('\n', pos), text.size()) - pos);
            // An unclosed block has only two reasons to stop: its end is reached, or the line at
            // pos begins with "@end".
            f.expect(c.closed || pos >= end || util::trim_ascii(stop_line).starts_with("@end"),
                     "an unclosed brace block stopped before the end");
            // at stands on the line feed ahead of a line, so the line itself begins at at + 1. The
            // cut is searched from there and becomes the next at.
            for (std::size_t at = 0; at < c.text.size();) {
                const std::size_t cut = std::min(c.text.find('\n', at + 1), c.text.size());
                f.expect(!util::trim_ascii(std::string_view(c.text).substr(at + 1, cut - at - 1)).starts_with("@end"),
                         "a brace block took an @end line");
                at = cut;
            }
        }

        std::size_t pos = line_start;
        int lines = 0;
        const std::string until = pp::read_lines_until(text.size(), text, pos, "</style>", lines);
        const bool at_end_line = util::trim_ascii(line).starts_with("@end");
        // On an "@end" line the reader must not move at all; on any other line it must move, or
        // the caller's loop would hang.
        f.expect(at_end_line ? pos == line_start : pos > line_start && pos <= text.size(),
                 "style block reader made no progress or read an @end line");
        f.expect(until.size() <= pos - line_start + 1, "style block holds more than it read");
        line_start = nl + 1;
    }

    // Through the scanner: each json statement moves the cursor on, keeps one
    // text with one note, and takes no "@end" line into its block.
    static constexpr std::array<std::string_view, 1> kKeywords{"class"};
    // Only one keyword is known here, so nearly all words come as ordinary tokens and the json
    // statements are met in their general form.
    pp::StatementScanner scanner(text, kKeywords, parser::TokenClass::DottedWord);
    std::vector<std::string> kept;
    std::vector<parser::ParseError> diagnostics;
    // A fixed cap on the number of tokens keeps the loop finite even if the scanner should stop
    // moving.
    for (int i = 0; i < 20'000 && f.empty(); ++i) {
        const pp::Token token = scanner.next_token();
        if (token.kind == pp::TokenKind::end_of_text) break;
        const std::size_t before = scanner.offset();
        const std::size_t kept_before = kept.size();
        if (!scanner.read_json_statement(token, kept, diagnostics)) {
            // If the reader declines a token, neither the cursor nor the list may have changed, so
            // that another reader can take over from the same place.
            f.expect(scanner.offset() == before && kept.size() == kept_before, "an unhandled json statement moved");
            continue;
        }
        f.expect(scanner.offset() >= before && scanner.offset() <= text.size(), "a json statement moved back or past the text");
        f.expect(kept.size() == kept_before + 1, "a json statement kept other than one text");
        const std::string_view statement = kept.back();
        // Starts behind the first line feed, so only the lines inside the block are looked at and
        // not the line that opens it.
        for (std::size_t at = statement.find('\n'); at != std::string_view::npos;) {
            const std::size_t cut = statement.find('\n', at + 1);
            const std::string_view line =
                statement.substr(at + 1, (cut == std::string_view::npos ? statement.size() : cut) - at - 1);
            f.expect(!util::trim_ascii(line).starts_with("@end"), "a json block took an @end line");
            at = cut;
        }
    }
    const auto notes = std::count_if(diagnostics.begin(), diagnostics.end(),
                                     [](const parser::ParseError& d) { return d.kind == parser::ParseErrorKind::Note; });
    // Each kept text comes with exactly one diagnostic of kind Note, so the two counts must agree
    // in total.
    f.expect(static_cast<std::size_t>(notes) == kept.size(), "json statements and their notes differ in number");
    check_diagnostics(f, diagnostics, TextFacts(text));
    return f;
}

// The scanner under a grammar's document loop: every token read moves the
// cursor or ends the text, tokens point into the text at lines of it, and the
// frame's and the shared readers' diagnostics stay on its lines.
inline Findings check_plantuml_scanner(std::string_view text) {
    namespace pp = parser::plantuml;
    static constexpr std::array<std::string_view, 3> kKeywords{"as", "title", "class"};
    constexpr std::array<parser::TokenClass, 3> kClasses{parser::TokenClass::Identifier, parser::TokenClass::DottedWord,
                                                        parser::TokenClass::DottedWordAt};
    Findings f;
    const TextFacts facts(text);
    // Six rounds: the three token classes in turn, first with the scanner's last flag off, then
    // with it on. Round 4 uses class 4 % 3 = 1 with the flag set.
    for (std::size_t round = 0; round < kClasses.size() * 2 && f.empty(); ++round) {
        pp::StatementScanner scanner(text, kKeywords, kClasses[round % 3], round >= 3);
        // The stream sits on top of the scanner and can hold a token that was put back; both share
        // the scanner's position.
        pp::TokenStream stream(scanner);
        std::vector<std::string> kept;
        std::vector<int> direction_lines;
        std::vector<parser::ParseError> diagnostics;
        bool saw_start = false;
        bool saw_end = false;
        pp::DirectionKind direction = pp::DirectionKind::top_to_bottom;
        // Gathers pointers and references to the locals above, which the shared readers fill. All
        // of these must outlive the sink, so they are declared before it.
        pp::SharedStatementSink sink{kept, saw_start, &direction, &direction_lines, &diagnostics};
        std::string title;
        // A token put back costs a step without moving the cursor, so the limit has to be a
        // multiple of the size; the 16 covers very short texts.
        const std::size_t limit = 4 * text.size() + 16;
        std::size_t statement = 0;
        for (std::size_t step = 0; f.empty(); ++step) {
            if (step > limit) {
                f.expect(false, "the document loop does not end");
                break;
            }
            const std::size_t before = scanner.offset();
            // Asked before next() takes the token: a pending one had moved the cursor when it was
            // first read, so no movement can be demanded now.
            const bool from_pending = stream.has_pending();
            const pp::Token t = stream.next();
            f.expect(from_pending || t.kind == pp::TokenKind::end_of_text || scanner.offset() > before,
                     [&] { return at_line("a token that moves nothing", t.line); });
            // The text of a line_end token is exempt; its line and column are tested all the same.
            f.expect(t.kind == pp::TokenKind::line_end || is_within(t.text, text),
                     [&] { return at_line("a token outside the text", t.line); });
            f.expect(t.line >= 1 && t.line <= facts.lines && t.column >= 1,
                     [&] { return at_line("a token outside the text's lines", t.line); });
            f.expect(scanner.offset() <= text.size(), "the cursor ran past the text");
            if (t.kind == pp::TokenKind::end_of_text) break;
            if (t.kind == pp::TokenKind::line_end) continue;
            if (t.kind == pp::TokenKind::comment) {
                // One comment token can cover several lines, and each of these must lie in the
                // text.
                for (const auto& line : pp::comment_trivia_lines(scanner, t)) {
                    f.expect(line.line >= 1 && line.line <= facts.lines, [&] { return at_line("trivia off the text", line.line); });
                }
                continue;
            }
            if (t.kind == pp::TokenKind::end_uml) {
                saw_end = true;
                continue;
            }
            // Statements that all grammars share are consumed here and do not count, so the switch
            // below only sees what a grammar would have to read itself.
            if (pp::read_shared_statement(scanner, t, sink) != pp::SharedStatementResult::not_shared) continue;
            ++statement;
            if (t.kind == pp::TokenKind::keyword && t.keyword == "title") {
                // The title is read by its own function, which may run over several lines, so the
                // clause readers are not tried on it.
                pp::read_title(scanner, t.line, title, diagnostics);
                continue;
            }
            // The running number chooses the clause reader, so a text with several statements
            // exercises them in turn whether the clause fits or not. The first statement has
            // number 1 and goes to read_tags.
            switch (statement % 6) {
                case 0: (void)pp::read_alias_clause(stream, kClasses[round % 3]); break;
                case 1: (void)pp::read_tags(stream); break;
                case 2: (void)pp::read_stereotype_clause(stream); break;
                case 3: (void)pp::read_balanced_text(scanner, '(', ')'); break;
                case 4: (void)pp::read_quoted_argument(scanner); break;
                // Takes one token, puts it back and rewinds, so the path through a pending token
                // is exercised without losing input.
                default: stream.push_back(stream.next()); stream.rewind_pending(); break;
            }
            if (stream.take_pending()) continue;
            // Skipping the rest of the line can meet the end mark, and then it is this return
            // value that reports it, not a token.
            if (pp::skip_rest_of_statement(scanner)) saw_end = true;
        }
        // Added last, when it is known whether start and end marks were seen. These diagnostics go
        // through the same line test as the rest.
        pp::append_frame_diagnostics(diagnostics, scanner, saw_start, saw_end, true);
        check_diagnostics(f, diagnostics, facts);
        for (const int line : direction_lines) {
            f.expect(line >= 1 && line <= facts.lines, [&] { return at_line("a direction phrase off the text", line); });
        }
    }
    return f;
}

// Diagnostics, records, comments and line maps lie in the text; records
// follow the lines without overlapping; aliases are declared once; every
// relationship and Lay_ hint ends at a declared figure or note.
inline Findings check_c4_plantuml_reader(std::string_view text) {
    Findings f;
    const parser::plantuml::C4PlantUmlParseResult r = parser::plantuml::parse_c4_plantuml(text);
    const TextFacts facts(text);
    check_diagnostics(f, r.errors, facts);
    text::StatementKeyMap keys;
    // The records are copied into a key map so that check_spans can be used on them.
    keys.spans = r.statements;
    check_spans(f, keys, facts);
    check_trivia(f, r.comments, facts);
    for (const auto* map : {&r.line_owners, &r.relationship_lines}) {
        for (const auto& entry : *map) {
            const int line = entry.first;
            f.expect(line >= 1 && line <= facts.lines, [&] { return at_line("line map entry outside the text", line); });
        }
    }
    for (std::size_t i = 1; i < r.statements.size(); ++i) {
        // Strictly smaller: a statement must have ended on an earlier line than the one where the
        // next begins, so neither a shared line nor an overlap is allowed.
        f.expect(r.statements[i - 1].last_line < r.statements[i].first_line,
                 [&] { return at_line("placements out of order or overlapping", r.statements[i].first_line); });
    }
    std::unordered_map<std::string_view, std::size_t> aliases;
    for (const c4::C4Element& e : r.model.elements) {
        f.expect(aliases.emplace(e.alias, 0).second, [&] { return "alias declared twice: " + e.alias; });
    }
    for (const c4::C4Boundary& b : r.model.boundaries) {
        f.expect(aliases.emplace(b.alias, 0).second, [&] { return "alias declared twice: " + b.alias; });
    }
    if (r.model.plantuml) {
        // Notes are added before hints and relationships are looked at, because both may end at a
        // note. Whether a note's alias was already taken is not reported.
        for (const c4::C4Note& n : r.model.plantuml->notes) aliases.emplace(n.alias, 0);
        for (const c4::C4LayoutHint& h : r.model.plantuml->layout_hints) {
            f.expect(aliases.contains(h.from) && aliases.contains(h.to),
                     [&] { return "Lay_ hint to an undeclared alias: " + h.from + "->" + h.to; });
        }
    }
    for (std::size_t i = 0; i < r.model.relationships.size(); ++i) {
        const c4::C4Relationship& rel = r.model.relationships[i];
        f.expect(aliases.contains(rel.from) && aliases.contains(rel.to),
                 [&] { return "relationship to an undeclared alias: " + rel.from + "->" + rel.to; });
        // The key's number is again the index in the model, counted from 0, as in the Mermaid C4
        // reading.
        f.expect(rel.statement_key == "@relation:" + std::to_string(i),
                 [&] { return "relationship numbered apart: " + rel.statement_key; });
    }
    // Each kept directive is listed among the header entries too, which may hold others besides.
    f.expect(r.kept_directives.size() <= r.model.header_entries.size(), "kept directive without a header entry");
    return f;
}

// The PlantUML state grammar ends, points at lines of the text and keeps
// its statement keys sorted; a text without a start word reads as nothing
// but that error.
inline Findings check_plantuml_state(std::string_view text) {
    Findings f;
    // Gives the same model type as the Mermaid state reader, so the line tests are the same as in
    // check_state_reader.
    const statediag::StateDiagramModel m = parser::plantuml::state_grammar::parse_state_diagram(text);
    const TextFacts facts(text);
    check_diagnostics(f, m.diagnostics, facts);
    text::StatementKeyMap keys;
    keys.spans = m.statement_lines;
    check_spans(f, keys, facts);
    check_trivia(f, m.comments, facts);
    check_line_map(f, m.state_line_ids, facts, "state line");
    check_line_map(f, m.transition_line_keys, facts, "transition line");
    f.expect(std::is_sorted(m.statement_lines.begin(), m.statement_lines.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement keys out of order");
    for (const statediag::Transition& t : m.transitions) f.expect(!t.from.empty() && !t.to.empty(), "a transition without an end");
    // Each note must carry the full number of states, which places all notes behind all states.
    for (const statediag::StateNote& n : m.notes) f.expect(n.state_count == m.states.size(), "a note before some states");
    if (m.statement_lines.empty() && m.states.empty()) {
        // With neither a statement nor a state there was nothing to read, and one diagnostic has
        // to be enough to say so.
        f.expect(m.diagnostics.size() <= 1, "a reading without a start word says more than one thing");
    }
    return f;
}

// The reading written in either dialect reads again; a PlantUML text read
// without a word written twice is the same text.
inline std::string written_plantuml_gantt(std::string_view text, const parser::plantuml::PumlGanttParseResult& r) {
    // The reading must come from this very text: kept lines are placed by their distance to the
    // spans, and spans is only a pointer into r.
    text::TriviaReading kept;
    kept.text = text;
    kept.kept_lines = r.kept_lines;
    kept.spans = &r.keys.spans;
    const text::Trivia trivia = text::place_trivia(kept);
    return text::render_document_text(gantt::write_gantt_text(r.model, text::Dialect::plantuml),
                                      text::dialect_profile(text::Dialect::plantuml), trivia)
        .text;
}

inline void check_plantuml_gantt_writes(Findings& f, std::string_view text,
                                        const parser::plantuml::PumlGanttParseResult& r) {
    const std::string once = written_plantuml_gantt(text, r);
    const parser::plantuml::PumlGanttParseResult again = parser::plantuml::parse_plantuml_gantt(once, 0);
    // Demanded for any reading, even one with diagnostics, since whatever the model holds must be
    // written as text that reads.
    f.expect(again.succeeded(), "the written PlantUML gantt text does not read");
    if (r.diagnostics.empty() && again.diagnostics.empty() && is_valid_utf8(text)) {
        // Names the first reading joined from several tokens may read apart
        // once; from the second writing on the text stays.
        const std::string twice = written_plantuml_gantt(once, again);
        const parser::plantuml::PumlGanttParseResult third = parser::plantuml::parse_plantuml_gantt(twice, 0);
        f.expect(written_plantuml_gantt(twice, third) == twice, "a third write of the PlantUML gantt text differs");
    }
    // Comments stay out of the Mermaid text because they were placed for the PlantUML one. Only
    // readability is asked, as the two notations do not express the same things.
    const text::Trivia none;
    const std::string mermaid = text::render_document_text(gantt::write_gantt_text(r.model, text::Dialect::mermaid),
                                                           text::dialect_profile(text::Dialect::mermaid), none)
                                    .text;
    f.expect(parser::gantt::parse_gantt(mermaid).ok(), "the written Mermaid gantt text does not read");
}

// A PlantUML gantt reading stays inside its text; keys come sorted; tasks and
// sections have their own generated ids; the calendar lists are numbered in
// reading order.
inline Findings check_plantuml_gantt(std::string_view text) {
    Findings f;
    const parser::plantuml::PumlGanttParseResult r = parser::plantuml::parse_plantuml_gantt(text, 0);
    const TextFacts facts(text);
    check_diagnostics(f, r.diagnostics, facts);
    check_spans(f, r.keys, facts);
    check_trivia(f, r.kept_lines, facts);
    // The model type serves both notations and carries a mark of where it came from, on which a
    // writer may depend.
    f.expect(r.model.is_plantuml(), "a PlantUML gantt reading in the Mermaid notation");
    f.expect(std::is_sorted(r.keys.spans.begin(), r.keys.spans.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement keys out of order");
    // Counts through all sections, so task ids do not start again at t1 in each section.
    std::size_t tasks = 0;
    for (std::size_t s = 0; s < r.model.sections.size(); ++s) {
        const auto& section = r.model.sections[s];
        f.expect(section.key == "s" + std::to_string(s + 1), [&] { return "section id " + section.key; });
        for (const auto& task : section.tasks) {
            ++tasks;
            f.expect(task.key == "t" + std::to_string(tasks), [&] { return "task id " + task.key; });
            // A task may lack both a name and a label, but a label without a name is an error.
            f.expect(!task.id.empty() || task.label.empty(), "a task with a label and no name");
        }
    }
    // The lambda below compares with this value and then replaces it. -1 lets a list begin at 0,
    // and numbers may have gaps as long as they rise.
    std::int32_t last = -1;
    const auto numbered = [&](std::int32_t ordinal, const char* what) {
        f.expect(ordinal > last, [&] { return std::string(what) + " numbered out of reading order"; });
        last = ordinal;
    };
    // The weekdays of one statement share its number.
    for (std::size_t i = 0; i < r.model.day_states.size(); ++i) {
        const auto& d = r.model.day_states[i];
        // One statement naming several weekdays makes several entries with the same number. The
        // ordinals 0, 0, 1 pass if the first two both have a weekday; two dated entries with the
        // same number do not.
        const bool same_statement = i > 0 && d.ordinal == r.model.day_states[i - 1].ordinal &&
                                    d.weekday >= 0 && r.model.day_states[i - 1].weekday >= 0;
        if (!same_statement) numbered(d.ordinal, "day rule");
    }
    // Each list is numbered by itself, so the memory of the last number is reset before each one.
    last = -1;
    for (const auto& d : r.model.resource_off_days) numbered(d.ordinal, "resource day off");
    last = -1;
    for (const auto& d : r.model.separators) numbered(d.ordinal, "separator");
    // Runs last, after the reading itself has been tested, because the writers build on its spans,
    // kept lines and model.
    check_plantuml_gantt_writes(f, text, r);
    return f;
}

// Spans lie in the text, ordered by first line; the line maps, packages and
// together groups name classes that exist; no diagnostic lies past the text.
inline Findings check_plantuml_class(std::string_view text) {
    const parser::plantuml::ClassParseResult r = parser::plantuml::parse_class_diagram(text);
    const TextFacts facts(text);
    Findings f;
    check_diagnostics(f, r.diagnostics, facts);
    text::StatementKeyMap keys;
    keys.spans = r.statements;
    check_spans(f, keys, facts);
    check_trivia(f, r.trivia, facts);
    check_line_map(f, r.class_at_line, facts, "class line");
    check_line_map(f, r.relation_at_line, facts, "relation line");
    f.expect(std::is_sorted(r.statements.begin(), r.statements.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement spans out of order");
    // Has to be complete before the line map, groups and packages are looked at, since each of
    // them refers to classes by id.
    std::unordered_set<std::string_view> classes;
    for (const classdiag::ClassInfo& c : r.model.classes) {
        f.expect(classes.insert(c.id).second, [&] { return "a class id twice: " + c.id; });
    }
    for (const auto& entry : r.class_at_line) {
        // check_line_map looked only at the line numbers; this tests what those lines are said to
        // hold.
        f.expect(classes.contains(entry.second),
                 [&] { return at_line("the line map names no class: " + entry.second, entry.first); });
    }
    for (const classdiag::TogetherBlock& g : r.model.togethers) {
        for (const std::string& id : g.class_ids) f.expect(classes.contains(id), [&] { return "a together group names no class: " + id; });
    }
    for (const classdiag::ClassNamespace& p : r.model.namespaces) {
        for (const std::string& id : p.class_ids) f.expect(classes.contains(id), [&] { return "a package names no class: " + id; });
    }
    std::unordered_set<std::string_view> relations;
    // Notes refer to a relation by its import name, so these names are collected before the notes
    // are read.
    for (const classdiag::ClassRelation& rel : r.model.relations) relations.insert(rel.import_name);
    for (const classdiag::ClassNote& n : r.model.notes) {
        f.expect(n.link.empty() || relations.contains(n.link), [&] { return "a note on no relation: " + n.link; });
        // A note hangs on a relation, on a class or on nothing, but never on two things.
        f.expect(n.link.empty() || n.target.empty(), "a note on a relation and a class");
    }
    for (const classdiag::ClassStyleDef& d : r.model.class_defs) {
        f.expect(!d.name.empty(), "a style class without a name");
        // Lines of style definitions count from 1, like those of spans.
        f.expect(d.line >= 1 && d.line <= facts.lines, "a style class outside the text");
    }
    for (const classdiag::ClassInfo& c : r.model.classes) {
        for (const std::string& s : c.css_classes) f.expect(!s.empty(), [&] { return "an empty style class on " + c.id; });
    }
    return f;
}

// Constant "!if" blocks keep every line end and each line as written or
// empty; simple defines point into their line; the scope record of any
// statement list is valid JSON.
inline Findings check_plantuml_defines(std::string_view text) {
    namespace pp = parser::plantuml;
    Findings f;
    // Without a result there is nothing to compare, and the first half is skipped.
    if (const std::optional<pp::ConditionalBlocksResult> r = pp::resolve_conditional_blocks(text)) {
        // Lines are emptied rather than removed, so that line numbers of later readings still fit
        // the original text.
        f.expect(std::count(r->text.begin(), r->text.end(), '\n') == std::count(text.begin(), text.end(), '\n'),
                 "the resolved text has another number of lines");
        std::vector<std::string_view> in;
        std::vector<std::string_view> out;
        // Splits at each line feed and keeps a last empty line, so in has one entry more than
        // there are line feeds. An lf of npos makes substr take the whole rest.
        for (std::string_view rest = text; ; ) {
            const std::size_t lf = rest.find('\n');
            in.push_back(rest.substr(0, lf));
            if (lf == std::string_view::npos) break;
            rest.remove_prefix(lf + 1);
        }
        for (std::string_view rest = r->text; ; ) {
            const std::size_t lf = rest.find('\n');
            out.push_back(rest.substr(0, lf));
            if (lf == std::string_view::npos) break;
            rest.remove_prefix(lf + 1);
        }
        for (std::size_t i = 0; i < out.size() && i < in.size(); ++i) {
            // A line is either untouched or empty; a line that was shortened or joined with
            // another would be found here.
            f.expect(out[i].empty() || out[i] == in[i], [&] { return at_line("a resolved line changed", static_cast<int>(i + 1)); });
        }
        std::int32_t previous = 0;
        for (const text::TriviaLine& k : r->kept_lines) {
            f.expect(k.line > previous && k.line <= static_cast<std::int32_t>(in.size()), "kept lines out of order");
            previous = k.line;
            if (k.line >= 1 && k.line <= static_cast<std::int32_t>(in.size())) {
                // Compared with the original line and not the resolved one, as the resolved one
                // may have been emptied.
                f.expect(k.text == in[static_cast<std::size_t>(k.line - 1)], "a kept line differs from its source");
            }
        }
    }
    std::vector<std::string> directives;
    text::StatementKeyMap keys;
    int line = 0;
    // Unlike the split above, this walk makes no entry for an empty line behind the last line
    // feed.
    for (std::string_view rest = text; !rest.empty(); ) {
        const std::size_t lf = std::min(rest.find('\n'), rest.size());
        const std::string_view l = rest.substr(0, lf);
        rest.remove_prefix(std::min(lf + 1, rest.size()));
        ++line;
        text::StatementSpan span;
        span.first_line = line;
        span.last_line = line;
        // The line is tried alone, so a define that went over two lines is no simple define here.
        if (const std::optional<pp::SimpleDefine> d = pp::parse_simple_define(l)) {
            f.expect(!d->name.empty() && !d->value.empty(), "a simple define without a name or a value");
            // Name and value are views and must point into this line, with the name in front.
            f.expect(d->name.data() >= l.data() && d->value.data() + d->value.size() <= l.data() + l.size(),
                     "a simple define outside its line");
            directives.emplace_back(l);
            // Numbered from 1 in the order of directives, which links this key to the entry just
            // added. Any other line gets its own trimmed text as its key.
            span.key = text::directive_key("d" + std::to_string(directives.size()));
        } else {
            span.key = std::string(util::trim_ascii(l));
        }
        keys.spans.push_back(std::move(span));
    }
    const std::string scopes = pp::build_definition_scopes(keys, directives);
    // The parse runs without exceptions: a text that is no JSON gives a discarded value instead of
    // a throw.
    f.expect(scopes.empty() || !nlohmann::json::parse(scopes, nullptr, false).is_discarded(),
             "the scope record is no JSON");
    return f;
}

// Any stored scope text: substitution never fails, and a label without
// defined names stays as it is.
inline Findings check_plantuml_define_scopes(std::string_view text) {
    Findings f;
    // The graph is fixed and the input is only the stored scope text, which may be any bytes.
    DiagramGraph graph;
    const std::array<std::string_view, 4> names{"A", "@t", "\\x", "B"};
    std::uint32_t id = 1;
    for (std::string_view name : names) {
        DiagramNode node;
        // Ids are given as 1 to 4 by hand, and the edge below refers to the first two of them.
        node.id = id++;
        node.name = std::string(name);
        node.label = "A and B, C";
        graph.nodes.push_back(std::move(node));
    }
    DiagramEdge edge;
    edge.from = 1;
    edge.to = 2;
    edge.label = "B";
    graph.edges.push_back(std::move(edge));
    graph.title = "C only";
    // The vectors were filled directly, so the lookup tables must be rebuilt before any function
    // that searches the graph.
    graph.rebuild_indexes();
    // A is defined twice, as x and later as w, and B once as "y z". The scope text decides which
    // of these reach a label; the skinparam entry defines nothing.
    parser::plantuml::apply_simple_defines(graph, {"!define A x", "skinparam a b", "!define B y z", "!define A w"}, text);
    // All possible results: A stays or becomes x or w, B stays or becomes "y z", which makes 3 * 2
    // = 6 labels.
    const std::array<std::string_view, 6> labels{"A and B, C", "x and B, C", "x and y z, C", "w and y z, C",
                                                 "w and B, C", "A and y z, C"};
    for (const DiagramNode& node : graph.nodes) {
        f.expect(std::find(labels.begin(), labels.end(), node.label) != labels.end(),
                 [&] { return "an unexpected label: " + node.label; });
    }
    // The title holds neither A nor B as a word, so no scope may alter it.
    f.expect(graph.title == "C only", "a label without defined names changed");
    return f;
}

// Kind detection: always a PlantUML kind, the same for the text and its line
// table; a "@startgantt" first line always gives gantt. Every line of the
// text, as a statement, is classified and its first link stays in bounds.
inline Findings check_plantuml_detect(std::string_view text) {
    namespace pp = parser::plantuml;
    Findings f;
    const auto plantuml_kind = [](DiagramType t) {
        // Relies on the PlantUML kinds standing together in the enum, from PlantumlActivity to
        // PlantumlUnknown; a kind added outside this range would be reported.
        return t >= DiagramType::PlantumlActivity && t <= DiagramType::PlantumlUnknown;
    };
    const DiagramType kind = pp::detect_diagram_type(text);
    f.expect(plantuml_kind(kind), "detection gave a kind outside the PlantUML kinds");
    // Detection has one entry for a text and one for its line index, and both must come to the
    // same answer.
    f.expect(pp::detect_diagram_type(parser::LineIndex(text)) == kind, "the text and its line table differ");
    const std::string body = "@startuml\n" + std::string(text);
    f.expect(plantuml_kind(pp::detect_diagram_type(body)), "detection of a body gave a non-PlantUML kind");
    // The start word has to win over whatever the following text looks like.
    f.expect(pp::detect_diagram_type("@startgantt\n" + std::string(text)) == DiagramType::PlantumlGantt,
             "a gantt start word did not decide");
    std::size_t at = 0;
    while (at < text.size()) {
        // next_text_line moves at forward, so the continue for an empty line below does not stall
        // the loop.
        const std::string_view statement = util::trim_ascii(pp::next_text_line(text, at));
        if (statement.empty()) continue;
        const pp::KindEvidence e = pp::classify_statement(statement);
        // Evidence may be weak and name no kind; if it names one, it must be a PlantUML kind.
        f.expect(!e.decisive || plantuml_kind(*e.decisive), "a decisive kind outside the PlantUML kinds");
        const pp::LinkArrowSpan link = pp::find_link_arrow(statement);
        f.expect(!link.found || (link.start < link.end && link.end <= statement.size()), "a link outside its line");
        (void)pp::opened_block_kind(statement);
    }
    f.expect(at == text.size(), "the line walk did not reach the end");
    return f;
}

// Holds a literal's view and a plain function pointer, so the whole table can be a compile-time
// constant.
struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

// What a writer may add of its own: the state declarations it keeps; and a
// label equal to the id shows the id as no label does.
inline statediag::StateDiagramModel without_declared_flags(statediag::StateDiagramModel m) {
    for (statediag::StateInfo& s : m.states) {
        // Works on its own copy of the model, so the caller's diagram is left as it was read.
        s.declared = false;
        // A label that only repeats the id shows the same as none, so both forms are brought to
        // the empty one.
        if (s.label == s.id) s.label.clear();
    }
    return m;
}

// A PlantUML state reading written back as PlantUML, with its comments, and
// read again: no error, and the same diagram unless the writer noted
// something it left out; two writes agree.
inline Findings check_plantuml_state_round_trip(std::string_view text) {
    Findings f;
    const statediag::StateDiagramModel m = parser::plantuml::state_grammar::parse_state_diagram(text);
    if (!m.read_without_errors()) return f;
    // Comments are placed by the spans of this reading, so text, kept lines and spans must all
    // come from the same m. The pointer stays valid because m lives until the end.
    text::TriviaReading kept;
    kept.text = text;
    kept.kept_lines = m.comments;
    kept.spans = &m.statement_lines;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    // The comments go into the building of the statements and into the rendering, so each of the
    // two steps can place its part.
    const text::TextWriteResult rendered =
        text::render_document_text(statediag::build_state_text(m, trivia, text::Dialect::plantuml), profile, trivia);
    const statediag::StateDiagramModel again = parser::plantuml::state_grammar::parse_state_diagram(rendered.text);
    f.expect(again.read_without_errors(), "the written text does not read");
    // The same three conditions as in the Mermaid round trip; the flags and labels a writer may
    // add are evened out on both sides first.
    if (rendered.notes.empty() && rewrite_promised_alike(m.diagnostics) && is_valid_utf8(text))
        f.expect(same_state_diagram(without_declared_flags(m), without_declared_flags(again)),
                 "the written text reads as another diagram");
    const std::string twice =
        text::render_document_text(statediag::build_state_text(m, trivia, text::Dialect::plantuml), profile, trivia)
            .text;
    f.expect(twice == rendered.text, "two writes of one diagram differ");
    return f;
}

// Spans sorted and inside the text, edges, members, notes and line maps name
// nodes that exist, no diagnostic past the text.
inline Findings check_plantuml_component(std::string_view text) {
    Findings f;
    // Gives the general graph result of nodes, edges and subgraphs, so the tests resemble those
    // for flowcharts, with order and unique names in addition.
    const parser::ParseResult r = parser::plantuml::read_component_diagram(text);
    const TextFacts facts(text);
    check_statement_lines(f, r, r.element_lines, "element line", facts);
    f.expect(std::is_sorted(r.statement_keys.spans.begin(), r.statement_keys.spans.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement spans out of order");
    for (const DiagramEdge& e : r.graph.edges) f.expect(r.graph.find_node(e.from) && r.graph.find_node(e.to), "edge end is no node");
    for (const DiagramSubgraph& s : r.graph.subgraphs) {
        // Members and parents are ids to be looked up, and 0 stands for no parent.
        for (std::uint32_t m : s.members) f.expect(r.graph.find_node(m) != nullptr, "group member is no node");
        f.expect(s.parent_id == 0 || r.graph.find_subgraph(s.parent_id) != nullptr, "group parent is no group");
    }
    std::unordered_set<std::string_view> names;
    // Edges and line maps may speak of a node by its name, so two nodes with one name could not be
    // told apart.
    for (const DiagramNode& n : r.graph.nodes) f.expect(names.insert(n.name).second, [&] { return "a node name twice: " + n.name; });
    return f;
}

// Each line as an arrow style list, a state border text, a marker body and
// an arrow statement with a thickness comment: what is written from a reading
// reads back the same, and a marker writer writes nothing it cannot read back.
inline void check_style_list_line(Findings& f, std::string_view line) {
    namespace pp = parser::plantuml;
    const plantuml::LinkStyle style = pp::parse_link_style(line);
    // Items that the line holds but the reader does not know are left out here, so the text
    // compared from now on is the writer's own.
    const std::string spelled = plantuml::link_style_text(style);
    const plantuml::LinkStyle again = pp::parse_link_style(spelled);
    // The writer must use only words that the reader knows, and a second writing must give the
    // same text.
    f.expect(again.all_known && plantuml::link_style_text(again) == spelled,
             [&] { return "style text reads back otherwise: " + spelled; });
    // Compared with the first reading and not by text, so a thickness the writer silently dropped
    // is found.
    f.expect(again.thickness == style.thickness, "thickness lost in the style text");
    (void)pp::activity_arrow_style_set(style);
    (void)pp::component_arrow_style_set(style);

    const plantuml::StateBorderSpec border = pp::parse_state_border_spec(line);
    // Unknown items are kept as views into the line, so that a message can quote them.
    for (std::string_view item : border.unknown_items) f.expect(is_within(item, line), "border item outside the line");
    const std::string border_text = plantuml::state_border_spec_text(border);
    // An empty text means there was nothing to write, so there is nothing to read back.
    if (!border_text.empty()) {
        const plantuml::StateBorderSpec border_back = pp::parse_state_border_spec(border_text);
        f.expect(border_back.line == border.line && border_back.bold == border.bold && border_back.unknown_items.empty(),
                 [&] { return "border text reads back otherwise: " + border_text; });
    }

    std::string name;
    StyleDefinition definition;
    if (pp::parse_style_class_body(line, name, definition)) {
        std::vector<text::WriteNote> notes;
        // Gives no text at all if the definition cannot be written; single declarations that are
        // refused are listed in notes instead.
        if (const auto written = plantuml::write_style_definition(plantuml::kClassDefMarker, name, definition, "k", &notes)) {
            std::string back_name;
            StyleDefinition back;
            // The parser takes only the body, so the marker word in front is cut off by its own
            // length.
            const bool read = pp::parse_style_class_body(std::string_view(*written).substr(plantuml::kClassDefMarker.size()),
                                                         back_name, back);
            // Declarations the writer refused are missing from the reading.
            f.expect(read && back_name == name && (!notes.empty() || back == definition),
                     [&] { return "class definition marker reads back otherwise: " + *written; });
        }
    }
    std::string id;
    std::string class_name;
    if (pp::parse_class_marker(line, id, class_name)) {
        // A word the writer refuses must be one it could not read back.
        const auto written = plantuml::class_marker(id, class_name);
        std::string back_id;
        std::string back_class;
        if (written) {
            f.expect(pp::parse_class_marker(std::string_view(*written).substr(plantuml::kClassMarker.size()), back_id,
                                            back_class) &&
                         back_id == id && back_class == class_name,
                     "class marker reads back otherwise");
        } else {
            // A refusal is right only if the id or the class name is no marker word; otherwise the
            // writer has turned down something it could have written.
            f.expect(!plantuml::is_marker_word(id) || !plantuml::is_marker_word(class_name), "class marker refused");
        }
    }
    if (const auto click = pp::parse_state_click_marker(line)) {
        if (const auto written = plantuml::state_click_marker(*click)) {
            const auto back = pp::parse_state_click_marker(std::string_view(*written).substr(plantuml::kStateClickMarker.size()));
            // The marker is one line, so the writer drops line breaks from the address and the
            // tooltip, and the expected values are stripped the same way.
            const auto without_breaks = [](std::string_view t) {
                std::string out;
                for (const char c : t)
                    if (c != '\r' && c != '\n') out.push_back(c);
                return out;
            };
            f.expect(back && back->id == click->id && back->url == without_breaks(click->url) &&
                         back->tooltip == without_breaks(click->tooltip),
                     [&] { return "click marker reads back otherwise: " + *written; });
        }
    }

    // A copy is needed because take_arrow_thickness_comment cuts the comment out of the string it
    // is given.
    std::string statement(line);
    if (const auto thickness = pp::take_arrow_thickness_comment(statement)) {
        f.expect(*thickness > 0 && std::isfinite(*thickness), "thickness comment not above 0");
        std::string again_line = statement;
        plantuml::append_arrow_thickness_comment(again_line, *thickness);
        // Appending and taking the comment again must give the same number and restore the
        // statement exactly, without a blank left behind.
        f.expect(pp::take_arrow_thickness_comment(again_line) == thickness && again_line == statement,
                 "thickness comment reads back otherwise");
    }
}

inline Findings check_plantuml_styles(std::string_view text) {
    Findings f;
    std::size_t start = 0;
    while (start <= text.size() && f.empty()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Each line is tested, also when it is the only one, because there is no separate run on
        // the whole text here.
        check_style_list_line(f, text.substr(start, end - start));
        start = end + 1;
    }
    return f;
}

// Spans, kept lines and line maps lie in the text, spans ordered; participants
// are named once; message ends name participants; fragments have sections.
inline Findings check_plantuml_sequence(std::string_view text) {
    const parser::plantuml::sequence_grammar::SequenceParseResult r =
        parser::plantuml::sequence_grammar::parse_sequence_document(text);
    const TextFacts facts(text);
    Findings f;
    check_diagnostics(f, r.diagnostics, facts);
    text::StatementKeyMap keys;
    keys.spans = r.statement_spans;
    check_spans(f, keys, facts);
    check_trivia(f, r.trivia_lines, facts);
    check_line_map(f, r.line_participants, facts, "participant line");
    f.expect(std::is_sorted(r.statement_spans.begin(), r.statement_spans.end(),
                            [](const auto& a, const auto& b) { return a.first_line < b.first_line; }),
             "statement spans out of order");
    for (int line : r.continuation_lines) {
        // Continuation lines are a list of bare line numbers, counted from 1, and no shared helper
        // covers them.
        f.expect(line >= 1 && line <= facts.lines, [&] { return at_line("continuation line outside the text", line); });
    }
    std::unordered_set<std::string_view> ids;
    for (const sequence::ParticipantInfo& p : r.state.participants) {
        // Tested before the loop over messages, as the set of names must be complete by then.
        f.expect(!p.id.empty(), "a participant without a name");
        f.expect(ids.insert(p.id).second, [&] { return "a participant twice: " + p.id; });
    }
    for (const sequence::MessageInfo& m : r.state.messages) {
        for (const std::string* end : {&m.from, &m.to}) {
            // Some ends mean no participant, such as a message that comes from outside the
            // diagram; names_no_participant tells these apart.
            f.expect(sequence::names_no_participant(*end) || ids.contains(*end),
                     [&] { return "a message end that is no participant: " + *end; });
        }
    }
    for (const sequence::FragmentInfo& fr : r.state.fragments) f.expect(!fr.sections.empty(), "a fragment without a section");
    // usable must be nothing but the absence of error diagnostics, so that callers may ask either
    // way.
    f.expect(r.usable() == !parser::has_error_diagnostic(r.diagnostics), "usable disagrees with the diagnostics");
    return f;
}

// Legacy activity text, then optionally a NUL and a stored statement map to
// write over the graph read (the reading's own map otherwise). A reading gives
// either a map and no diagnostic or one error and no map; a write gives either
// one statement or one refusal note, and a written text reads back.
inline Findings check_plantuml_legacy_writer(std::string_view input) {
    Findings f;
    const std::size_t nul = input.find('\0');
    // Without a NUL the position is npos, and substr then takes the whole input as text.
    const std::string_view text = input.substr(0, nul);
    const parser::plantuml::LegacyActivityReading r = parser::plantuml::read_legacy_activity(text);
    const TextFacts facts(text);
    check_diagnostics(f, r.result.diagnostics, facts);
    check_line_map(f, r.result.element_lines, facts, "node line");
    // A reading without a map must have exactly one diagnostic, one with a map none. Success and
    // failure thus exclude each other.
    f.expect(r.result.diagnostics.size() == (r.statements.empty() ? 1u : 0u), "a reading with both a map and an error");
    f.expect(is_valid_utf8(r.statements), "the statement map is not UTF-8");
    for (const DiagramEdge& e : r.result.graph.edges) {
        f.expect(r.result.graph.find_node(e.from) && r.result.graph.find_node(e.to), "edge end is no node");
    }
    // The part behind the NUL stands for a stored map that may not fit the graph or be no map at
    // all; the writer must then refuse with a note.
    const std::string_view map = nul == std::string_view::npos ? std::string_view(r.statements) : input.substr(nul + 1);
    const text::TextDocument written = plantuml::write_legacy_activity_text(r.result.graph, map);
    const auto& body = text::statements_of_part(written.parts, text::document_part::body);
    // There are only two valid results: one body statement and no note, or no statement and one
    // note.
    f.expect((body.size() == 1 && written.notes.empty()) || (body.empty() && written.notes.size() == 1),
             "a write neither written nor refused");
    if (body.size() == 1 && !body[0].text.empty()) {
        std::string again = body[0].text;
        // The statement's first line and its further lines are stored apart and are joined with
        // line feeds to form the text again.
        for (const std::string& line : body[0].continuation) again += "\n" + line;
        f.expect(parser::plantuml::read_legacy_activity(again).result.diagnostics.empty(),
                 "the written text does not read");
    }
    return f;
}

// Style statements separated by NUL bytes, applied to a graph of every
// activity role: nodes, edges and subgraphs stay, no style colour replaces an
// own colour, and only condition and merge nodes change shape.
inline Findings check_plantuml_activity_style(std::string_view input) {
    Findings f;
    std::vector<std::string> statements;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        statements.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    DiagramGraph graph;
    // Makes one node for each activity role and relies on Goto being the last enumerator; roles
    // added behind it would go untested.
    for (std::uint8_t role = 0; role <= static_cast<std::uint8_t>(ActivityRole::Goto); ++role) {
        DiagramNode node;
        node.name = "n" + std::to_string(role);
        node.ensure_activity_info().role = static_cast<ActivityRole>(role);
        node.ensure_activity_info().stereotypes = {"a", "b"};
        // Every third role, 0, 3, 6 and so on, gets a fill of its own, so both cases occur: a
        // style that may set the colour and one that must give way.
        if (role % 3 == 0) node.fill = glm::vec4(0.25f, 0.5f, 0.75f, 1.0f);
        graph.add_node(std::move(node));
    }
    DiagramNode note;
    note.name = "note";
    // A node with note data and no activity role, so that styling is tried on something that is no
    // activity as well.
    note.ensure_note_info();
    graph.add_node(std::move(note));
    DiagramEdge edge;
    edge.from = 1;
    edge.to = 2;
    edge.color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    graph.add_edge(std::move(edge));
    graph.add_subgraph(DiagramSubgraph{});
    // A full copy taken before the call, since the statements change the graph in place.
    const DiagramGraph before = graph;
    plantuml::apply_activity_style_statements(graph, statements);
    f.expect(graph.nodes.size() == before.nodes.size() && graph.edges.size() == 1 && graph.subgraphs.size() == 1,
             "styling changed the graph's elements");
    for (std::size_t i = 0; i < graph.nodes.size() && i < before.nodes.size(); ++i) {
        const DiagramNode& node = graph.nodes[i];
        // An alpha above 0 marks a fill the node had by itself. If styling then sets a style fill,
        // it must be that same colour.
        if (before.nodes[i].fill.a > 0.0f && node.style.fill) {
            f.expect(*node.style.fill == before.nodes[i].fill, "a style beat a node's own fill");
        }
        const ActivityRole role = node.activity_role();
        const bool may_reshape = role == ActivityRole::IfCond || role == ActivityRole::WhileCond ||
                                 role == ActivityRole::RepeatCond || role == ActivityRole::SwitchCond ||
                                 role == ActivityRole::Merge;
        // Shape may only change for the conditions and the merge, whose looks are a matter of
        // style; any other role must keep its shape.
        f.expect(may_reshape || node.shape == before.nodes[i].shape, "styling reshaped " + node.name);
    }
    if (!graph.edges.empty() && graph.edges[0].style.stroke) {
        // The edge was given an opaque red, and a style stroke must not differ from it.
        f.expect(*graph.edges[0].style.stroke == before.edges[0].color, "a style beat an edge's own colour");
    }
    return f;
}

inline Findings check_plantuml_activity(std::string_view text) {
    Findings f;
    const parser::plantuml::ActivityParseResult a = parser::plantuml::parse_activity(text);
    // A reference into a, which has to stay alive as long as r is used.
    const parser::ParseResult& r = a.result;
    const TextFacts facts(text);
    check_statement_lines(f, r, r.element_lines, "element line", facts);
    f.expect(std::is_sorted(r.statement_keys.spans.begin(), r.statement_keys.spans.end(),
                            [](const auto& x, const auto& y) { return x.first_line < y.first_line; }),
             "statement spans out of order");
    // check_spans allows an empty span; here each must hold at least one line.
    for (const auto& s : r.statement_keys.spans) f.expect(s.first_line >= 1 && s.last_line >= s.first_line, "span lines out of order");
    for (const DiagramEdge& e : r.graph.edges) f.expect(r.graph.find_node(e.from) && r.graph.find_node(e.to), "edge end is no node");
    for (const DiagramSubgraph& s : r.graph.subgraphs) {
        for (std::uint32_t m : s.members) f.expect(r.graph.find_node(m) != nullptr, "group member is no node");
        f.expect(s.parent_id == 0 || r.graph.find_subgraph(s.parent_id) != nullptr, "group parent is no group");
    }
    std::unordered_set<std::string_view> names;
    for (const DiagramNode& n : r.graph.nodes) f.expect(names.insert(n.name).second, [&] { return "a node name twice: " + n.name; });
    const parser::plantuml::ActivityParseResult again = parser::plantuml::parse_activity(text);
    // Only the numbers of nodes and diagnostics are compared, which is enough to show state
    // carried over between two readings without a full comparison.
    f.expect(again.result.graph.nodes.size() == r.graph.nodes.size() &&
                 again.result.diagnostics.size() == r.diagnostics.size(),
             "two readings of one text differ");
    return f;
}

// A new-syntax activity text that reads is written as text that reads
// without errors; written again from that reading, the text settles: the
// reader may tidy a text once (blanks in a connector), not on every round.
// Control characters split a connector's words anew on each reading, so
// texts holding them are only written and read.
inline Findings check_plantuml_activity_round_trip(std::string_view text) {
    Findings f;
    // Tab, CR and LF are normal in text and do not count as control characters here.
    const bool has_controls = std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
    const parser::plantuml::ActivityParseResult a = parser::plantuml::parse_activity(text);
    // A reading that has a text of its own or an error is left out, as it is not to be written
    // back by this writer.
    if (!a.text.empty() || parser::has_error_diagnostic(a.result.diagnostics)) return f;
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    const auto write = [&profile](const DiagramGraph& graph) {
        return text::render_document_text(plantuml::write_activity_text(graph, nullptr, 0, nullptr, 0), profile, {})
            .text;
    };
    const std::string written = write(a.result.graph);
    // Before anything is read back, the writer has to be the same on the same graph.
    f.expect(write(a.result.graph) == written, "two writes of one graph differ");
    const parser::plantuml::ActivityParseResult again = parser::plantuml::parse_activity(written);
    f.expect(!parser::has_error_diagnostic(again.result.diagnostics), "the written text does not read");
    // Whether the text settles is asked only if the second reading had no diagnostics at all and
    // the input no control characters.
    if (!again.result.diagnostics.empty() || has_controls) return f;
    const std::string second = write(again.result.graph);
    const parser::plantuml::ActivityParseResult third = parser::plantuml::parse_activity(second);
    // written may differ from second, because the reader may tidy once. From second on the text
    // must stay as it is.
    f.expect(write(third.result.graph) == second, "the written text does not settle");
    return f;
}

// Wiki links and link references lie inside the text in order, the rewrite
// only touches the links, and encoding a path decodes back to it.
inline Findings check_markdown_links(std::string_view text) {
    Findings f;
    std::vector<markdown::WikiLink> links;
    std::vector<markdown::LinkReference> references;
    // The full scan fills both lists in one pass; the narrower scans further down are compared
    // with it.
    markdown::scan_links(text, &links, &references);
    std::uint64_t previous_end = 0;
    for (const markdown::WikiLink& link : links) {
        // The two pairs of brackets take 4 characters, so no link is shorter. Starting at or
        // behind the previous end gives both the order and the absence of overlap.
        const bool inside = link.start >= previous_end && link.start + 4 <= link.end && link.end <= text.size();
        f.expect(inside, "a wiki link overlaps another or leaves the text");
        // The range is used to cut the text just below, so the loop must not go on with a range
        // that is wrong.
        if (!inside) break;
        const std::string_view written = text.substr(link.start, link.end - link.start);
        f.expect(written.substr(0, 2) == "[[" && written.substr(written.size() - 2) == "]]",
                 "a wiki link's range is not its brackets");
        f.expect(!link.target.empty(), "a wiki link without a target");
        previous_end = link.end;
    }
    for (const markdown::LinkReference& reference : references) {
        // An empty target needs no place in the text, so its pointer is not looked at.
        f.expect(reference.target.empty() || (reference.target.data() >= text.data() &&
                                              reference.target.data() + reference.target.size() <=
                                                  text.data() + text.size()),
                 "a link reference points outside the text");
    }
    // Only the numbers are compared: a scan for one kind must not see more or fewer than the scan
    // for both.
    f.expect(markdown::find_wiki_links(text).size() == links.size(), "the links-only scan finds other links");
    f.expect(markdown::find_link_references(text).size() == references.size(),
             "the references-only scan finds other references");
    const std::string rewritten = markdown::rewrite_wiki_links(text);
    // Without links the rewrite must return its input; with links, everything ahead of the first
    // one must be left alone.
    if (links.empty()) f.expect(rewritten == text, "a text without wiki links is changed by the rewrite");
    else f.expect(rewritten.substr(0, links.front().start) == text.substr(0, links.front().start),
                  "the rewrite changes the text before the first link");
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // Control characters and DEL are outside the promise that encoding and decoding cancel each
    // other out.
    if (plain) {
        f.expect(markdown::percent_decode(markdown::percent_encode_link(text)) == text,
                 "an encoded path does not decode back");
    }
    (void)markdown::relative_link_target(text, "docs/guide.md");
    (void)markdown::resolve_link_path("docs/guide.md", text);
    (void)markdown::make_link_action(text, "docs/guide.md", {}, {}, {}, {});
    return f;
}

// A draw.io file: a failure only for text that is not XML; on every page
// unique aliases, parents that are boundaries of the page and form no cycle,
// relationships between declared aliases. Labels and ids from the raw text
// keep their own promises.
inline Findings check_drawio_reader(std::string_view text) {
    Findings f;
    const drawio::DrawioImportResult r = drawio::import_drawio_document(text);
    if (!r.ok) {
        // A failed import must leave nothing behind but the error, so a caller needs to look at
        // pages and warnings only after a success.
        f.expect(r.error.starts_with("XML parse error: "), "a failure without the XML parse error text");
        f.expect(r.pages.empty() && r.warnings.empty(), "a failed import with pages or warnings");
    } else {
        f.expect(r.error.empty(), "a successful import with an error");
    }
    for (const drawio::DrawioPage& page : r.pages) {
        const c4::C4DiagramModel& m = page.model;
        std::unordered_set<std::string_view> aliases;
        // Maps each boundary's alias to its parent's. All boundaries are entered before any parent
        // is looked up, since a parent may be listed behind its child.
        std::unordered_map<std::string_view, std::string_view> boundary_parent;
        for (const c4::C4Element& e : m.elements) {
            f.expect(aliases.insert(e.alias).second, [&] { return "alias made twice: " + e.alias; });
        }
        for (const c4::C4Boundary& b : m.boundaries) {
            f.expect(aliases.insert(b.alias).second, [&] { return "alias made twice: " + b.alias; });
            boundary_parent.emplace(b.alias, b.parent);
        }
        for (const c4::C4Element& e : m.elements) {
            // The parent must be a boundary and not just any alias: an element cannot hold
            // another.
            f.expect(e.parent.empty() || boundary_parent.contains(e.parent),
                     [&] { return "element inside no boundary: " + e.alias + " in " + e.parent; });
        }
        for (const c4::C4Boundary& b : m.boundaries) {
            std::string_view at = b.parent;
            for (std::size_t steps = 0; !at.empty(); ++steps) {
                // Meeting b again shows a cycle through b. The limit on the steps catches one that
                // b only leads into: with c in a, a in b and b in a, the walk from c never returns
                // to c.
                if (at == b.alias || steps > m.boundaries.size()) {
                    f.add("boundary inside itself: " + b.alias);
                    break;
                }
                const auto next = boundary_parent.find(at);
                if (next == boundary_parent.end()) {
                    // Leaving here avoids reading through an iterator at the end of the map.
                    f.add("boundary inside no boundary: " + b.alias);
                    break;
                }
                at = next->second;
            }
        }
        for (const c4::C4Relationship& rel : m.relationships) {
            f.expect(aliases.contains(rel.from) && aliases.contains(rel.to),
                     [&] { return "relationship to an unmade alias: " + rel.from + "->" + rel.to; });
        }
    }
    // Called without a warnings list, so dropped markup is not reported and only the label itself
    // is tested.
    const std::string label = drawio::strip_label_markup(text);
    const auto trimmed = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    f.expect(label.empty() || (!trimmed(label.front()) && !trimmed(label.back())), "a label left untrimmed");
    // With neither '<' nor '&' there is nothing to strip or decode, so trimming is the only change
    // allowed, for any other bytes too.
    if (text.find_first_of("<&") == std::string_view::npos) {
        std::string_view plain = text;
        while (!plain.empty() && trimmed(plain.front())) plain.remove_prefix(1);
        while (!plain.empty() && trimmed(plain.back())) plain.remove_suffix(1);
        f.expect(label == plain, "a label without markup is changed");
    }
    // Both calls share one generator, so the second one for the same name has to get a suffix or a
    // new number.
    drawio::NodeIdGenerator ids;
    const std::string name(text);
    const std::string first = drawio::make_node_id(ids, name);
    const std::string second = drawio::make_node_id(ids, name);
    f.expect(!first.empty() && first != second, "a node id that is empty or repeated");
    // Upper case counts as a fault too, since ids are written in lower case whatever the name was.
    f.expect(std::all_of(first.begin(), first.end(),
                         [](char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }),
             [&] { return "a node id outside the slug alphabet: " + first; });
    return f;
}

// The size is written out: one entry too many does not compile, while one too few would leave a
// last entry with an empty name and a null function pointer. Raise the number together with each
// new check.
inline constexpr std::array<ReaderCheck, 47> kReaderChecks{{
    {"flowchart_reader", &check_flowchart_reader},
    {"flow_lexer", &check_flow_lexer},
    {"state_lexer", &check_state_lexer},
    {"er_reader", &check_er_reader},
    {"gantt_reader", &check_gantt_reader},
    {"front_matter", &check_front_matter},
    {"label_markdown", &check_label_markdown},
    {"creole", &check_creole},
    {"css_values", &check_css_values},
    {"link_arrow", &check_link_arrow},
    {"include_expansion", &check_include_expansion},
    {"sequence_reader", &check_sequence_reader},
    {"plantuml_sequence_arrow", &check_plantuml_sequence_arrow},
    {"mermaid_arrow", &check_mermaid_arrow},
    {"mermaid_box_spec", &check_mermaid_box_spec},
    {"sequence_int", &check_sequence_int},
    {"sequence_round_trip", &check_sequence_round_trip},
    {"state_reader", &check_state_reader},
    {"state_round_trip", &check_state_round_trip},
    {"class_reader", &check_class_reader},
    {"class_member", &check_class_member},
    {"c4_reader", &check_c4_reader},
    {"c4_arguments", &check_c4_arguments},
    {"class_round_trip", &check_class_round_trip},
    {"plantuml_color", &check_plantuml_color},
    {"plantuml_sprite", &check_plantuml_sprite},
    {"plantuml_json", &check_plantuml_json},
    {"plantuml_scanner", &check_plantuml_scanner},
    {"c4_plantuml", &check_c4_plantuml_reader},
    {"plantuml_state", &check_plantuml_state},
    {"plantuml_class", &check_plantuml_class},
    {"plantuml_state_round_trip", &check_plantuml_state_round_trip},
    {"plantuml_detect", &check_plantuml_detect},
    {"html_sanitiser", &check_html_sanitiser},
    {"include_line", &check_include_line},
    {"plantuml_defines", &check_plantuml_defines},
    {"plantuml_define_scopes", &check_plantuml_define_scopes},
    {"plantuml_component", &check_plantuml_component},
    {"plantuml_styles", &check_plantuml_styles},
    {"plantuml_sequence", &check_plantuml_sequence},
    {"plantuml_activity", &check_plantuml_activity},
    {"plantuml_legacy_writer", &check_plantuml_legacy_writer},
    {"plantuml_activity_style", &check_plantuml_activity_style},
    {"plantuml_activity_round_trip", &check_plantuml_activity_round_trip},
    {"markdown_links", &check_markdown_links},
    {"plantuml_gantt", &check_plantuml_gantt},
    {"drawio_reader", &check_drawio_reader},
}};

}  // namespace diagram::fuzz
