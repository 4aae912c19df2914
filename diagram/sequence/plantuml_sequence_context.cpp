/*
 * Carries one sequence reading from tokens to model records. Handlers pull tokens from the scanner
 * and record through the context: participants go into state.participants with participant_index
 * kept in step, while open activations, boxes and fragments wait on stacks until they are closed
 * into state. The free functions read block bodies and consume what is left of a statement,
 * setting enduml_seen when "@enduml" ends it. Indexes stay valid during the reading because
 * participants are appended or hollowed out, not erased. Once the text is read, close_open_blocks
 * closes what is still open, and sort_participants_by_order drops the holes and rebuilds the
 * index.
 */
#include "plantuml_sequence_context.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/comment_position.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <utility>

namespace diagram::parser::plantuml::sequence_grammar {

namespace seq = diagram::sequence;

namespace {

// Includes "\r", so lines that end in "\r\n" lose it together with their trailing blanks.
constexpr bool is_body_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

// One BlockKind covers the three note words, so "end rnote" also closes a block opened with
// another of them.
constexpr std::string_view kNoteClosers[] = {"note", "hnote", "rnote"};
constexpr std::string_view kHeaderClosers[] = {"header"};
constexpr std::string_view kFooterClosers[] = {"footer"};
constexpr std::string_view kTitleClosers[] = {"title"};
constexpr std::string_view kLegendClosers[] = {"legend"};
constexpr std::string_view kRefClosers[] = {"ref"};

}  // namespace

SequenceParseContext::SequenceParseContext(std::string_view text)
    : scanner(text, sequence_scanner_keywords(), diagram::parser::TokenClass::Identifier, false) {}

void SequenceParseContext::take_pending_into_message(seq::MessageInfo& message) {
    // The anchor and the parallel mark belong to one message, so both are reset here. The explicit
    // clear matters because a moved-from string has no specified content.
    message.anchor_label = std::move(pending_anchor);
    message.is_parallel = parallel_marker != 0;
    pending_anchor.clear();
    parallel_marker = 0;
}

void SequenceParseContext::mark_continuation_lines(int line) {
    const int last = scanner.column() == 1 ? scanner.line() - 1 : scanner.line();
    for (int l = line + 1; l <= last; ++l) continuation_lines.push_back(l);
}

void SequenceParseContext::keep_comment(const Token& comment) {
    const CommentPosition position = block_comment_at_column(scanner.line_text(comment.line), comment.column);
    // A comment in a place where it may not start gets a note, but its lines are kept as trivia
    // all the same.
    if (!position.may_start) diagnostics.push_back(make_trailing_comment_note(comment.line));
    for (text::TriviaLine line : comment_trivia_lines(scanner, comment)) {
        line.statement_bound = position.text_before;
        trivia_lines.push_back(std::move(line));
    }
}

void SequenceParseContext::report_unread_statement(const Token& token) {
    // Judged as a whole line: "unrecognised", or "unmatched" for a block-end word.
    ParseError e = make_unread_statement_warning(token.line, 1, true, scanner.line_text(token.line));
    e.column = token.column;
    add_error_once_per_line(last_error_line, diagnostics, std::move(e));
    // Without this reset, an anchor or parallel mark in front of the unread statement would attach
    // to the next message.
    pending_anchor.clear();
    parallel_marker = 0;
}

void SequenceParseContext::report_partially_read(const Token& statement) {
    add_error_once_per_line(last_error_line, diagnostics,
                            make_partially_read_warning(statement.line, statement.column,
                                                        scanner.line_text(statement.line)));
}

void SequenceParseContext::split_block_span(std::size_t first_span, int line) {
    if (first_span >= statement_spans.size()) return;
    const int closing = scanner.line() - 1;
    text::StatementSpan& span = statement_spans[first_span];
    // A span that already covers more than its first line, or is itself a closing one, is left
    // alone, as is a block without a separate last line.
    if (line >= closing || span.first_line != line || span.last_line != line || span.closes_block) return;
    const std::string_view t = util::trim_ascii(scanner.line_text(closing));
    // The last line may be "]" or the end line of whichever kind. If it is neither, the block was
    // not closed and the span stays whole.
    bool closes = t == "]";
    for (std::size_t k = 0; !closes && k < kBlockKindCount; ++k) {
        closes = is_end_line(t, block_closers(static_cast<BlockKind>(k)));
    }
    if (!closes) return;
    span.last_line = closing - 1;
    // Copied so that the closing span inherits the remaining fields. The push comes last because
    // it may reallocate statement_spans and leave the span reference dangling.
    text::StatementSpan end = span;
    end.first_line = closing;
    end.last_line = closing;
    end.closes_block = true;
    statement_spans.push_back(std::move(end));
}

// Answers whether a line accepted by is_end comes before "@enduml". The answers are cached under
// index on first use, so an index must be paired with the same test on every call; another test
// would get the old answers.
template <class IsEnd>
bool SequenceParseContext::stop_ahead(std::size_t index, IsEnd&& is_end) {
    // The rest of the current line first.
    const std::string_view text = scanner.text();
    // The offset is clamped because substr throws when it starts beyond the end of the text.
    const std::size_t from = std::min(scanner.offset(), text.size());
    std::size_t to = from;
    while (to < text.size() && text[to] != '\n' && text[to] != '\r') ++to;
    const std::string_view rest = util::trim_ascii(text.substr(from, to - from));
    if (is_end(rest)) return true;
    if (rest == "@enduml") return false;

    // The following lines through a table built once per kind, so that many
    // unclosed blocks do not rescan the text each.
    const diagram::parser::LineIndex& lines = scanner.line_index();
    const std::size_t count = lines.start_count();
    StopTable& table = stops_[index];
    if (!table.built) {
        table.built = true;
        // Lines count from 1, and the last line reads the entry after it, hence two extra entries.
        // That final entry stays 0, meaning no stop.
        table.next_stop.assign(count + 2, 0);
        table.is_end.assign(count + 2, false);
        // Going backwards lets a line take over the answer of the line below it. With 5 lines and
        // an end line at 4, entries 1 to 4 hold 4 and entry 5 holds 0.
        for (std::size_t i = count; i >= 1; --i) {
            const std::string_view t = util::trim_ascii(lines.line(i));
            if (is_end(t)) {
                table.next_stop[i] = static_cast<std::int32_t>(i);
                table.is_end[i] = true;
            } else if (t == "@enduml") {
                // Recorded as a stop without setting is_end, so a lookup that lands here answers
                // false and does not see end lines beyond "@enduml".
                table.next_stop[i] = static_cast<std::int32_t>(i);
            } else {
                table.next_stop[i] = table.next_stop[i + 1];
            }
        }
    }
    // From the line after the one the position is on.
    const std::size_t next = static_cast<std::size_t>(std::max(scanner.line(), 0)) + 1;
    if (next > count) return false;
    const std::int32_t stop = table.next_stop[next];
    return stop != 0 && table.is_end[static_cast<std::size_t>(stop)];
}

bool SequenceParseContext::has_block_end_ahead(BlockKind kind) {
    const std::span<const std::string_view> closers = block_closers(kind);
    return stop_ahead(static_cast<std::size_t>(kind), [&](std::string_view t) { return is_end_line(t, closers); });
}

bool SequenceParseContext::has_bracket_close_ahead() {
    return stop_ahead(kBlockKindCount, [](std::string_view t) { return t == "]"; });
}

void SequenceParseContext::add_partially_read(const Token& at) {
    add_partially_read_warning(diagnostics, covered_, at.line, at.column, scanner.line_text(at.line));
}

// ---------------------------------------------------------------------------
// Participant registry

seq::ParticipantInfo* SequenceParseContext::find_participant(const std::string& name) {
    // The result points into state.participants, so a later append can invalidate it. An unknown
    // name gives null.
    const auto found = participant_index.find(name);
    return found == participant_index.end() ? nullptr : &state.participants[found->second];
}

void SequenceParseContext::note_line(int line, const std::string& name) {
    // emplace keeps the first name noted for a line. Callers in this registry pass lines counted
    // from 0, and a negative line means there is none to note.
    if (line >= 0) line_participants.emplace(line, name);
}

void SequenceParseContext::assign_current_box(seq::ParticipantInfo& participant) const {
    // The innermost open box wins. A box_key of 0 stands for no box.
    if (open_boxes.empty()) return;
    participant.box_id = open_boxes.back().title;
    participant.box_key = open_boxes.back().number;
}

void SequenceParseContext::declare_participant(const ParticipantDeclaration& declaration, seq::ParticipantKind kind,
                                               const Token& statement) {
    if (!declaration.name.empty()) key_recorder.record(statement.line, text::escape_leading_marker(declaration.name));
    if (is_known(declaration.name)) {
        // A known name keeps its attributes, so a re-declaration that carries more than the name
        // is reported as partly read. Token lines count from 1, the noted lines from 0.
        if (redeclare_participant(declaration, kind, statement.line - 1)) report_partially_read(statement);
        return;
    }
    add_or_merge_participant(declaration, kind, statement.line - 1, std::nullopt);
}

// Moves a known participant to the end of the list and into the current box. Returns true when the
// declaration held details beyond the bare name, which are not applied. With A, B, C in slots 0 to
// 2, re-declaring A empties slot 0 and puts A in slot 3, while B and C keep their indexes.
bool SequenceParseContext::redeclare_participant(const ParticipantDeclaration& declaration, seq::ParticipantKind kind,
                                                 int line) {
    const auto found = participant_index.find(declaration.name);
    if (found == participant_index.end()) return false;
    note_line(line, declaration.name);
    // The record moves to the end; its old place stays as a hole until the
    // end of the reading, so no other index changes.
    seq::ParticipantInfo record = std::move(state.participants[found->second]);
    state.participants[found->second] = seq::ParticipantInfo{};
    ++participant_holes;
    // The box is replaced even when none is open, so re-declaring outside a box takes the
    // participant out of its old one. add_or_merge_participant, by contrast, keeps an existing
    // box.
    record.box_id = open_boxes.empty() ? std::string() : open_boxes.back().title;
    record.box_key = open_boxes.empty() ? 0 : open_boxes.back().number;
    const bool bare = declaration.display == declaration.name && declaration.color.empty() &&
                      declaration.stereotype.empty() && declaration.link.empty() && !declaration.spot &&
                      declaration.order == 0 && kind == record.kind;
    found->second = state.participants.size();
    state.participants.push_back(std::move(record));
    return !bare;
}

// Adds a new participant or overlays the given details on a known one. Empty fields leave earlier
// values in place, and a display equal to the name counts as not given; the kind is overwritten in
// either case. An empty name is ignored.
void SequenceParseContext::add_or_merge_participant(const ParticipantDeclaration& declaration,
                                                    seq::ParticipantKind kind, int line,
                                                    std::optional<std::int32_t> created_at) {
    if (declaration.name.empty()) return;
    note_line(line, declaration.name);
    // 0 means that no order was given, so a later declaration without one does not erase an
    // earlier order.
    if (declaration.order != 0) participant_order[declaration.name] = declaration.order;
    if (seq::ParticipantInfo* p = find_participant(declaration.name)) {
        if (!declaration.display.empty() && declaration.display != declaration.name) p->name = declaration.display;
        if (!declaration.color.empty()) p->color = declaration.color;
        if (!declaration.stereotype.empty()) p->stereotype = declaration.stereotype;
        if (!declaration.link.empty()) p->url = declaration.link;
        if (declaration.spot) p->spot = declaration.spot;
        p->kind = kind;
        if (created_at) p->created_at = *created_at;
        if (p->box_key == 0) assign_current_box(*p);
        return;
    }
    seq::ParticipantInfo record;
    record.id = declaration.name;
    record.name = declaration.display;
    record.color = declaration.color;
    record.stereotype = declaration.stereotype;
    record.spot = declaration.spot;
    record.url = declaration.link;
    record.kind = kind;
    // -1 marks a participant without a creation index.
    record.created_at = created_at.value_or(-1);
    assign_current_box(record);
    // The size before the push is the index of the new record, so this line must precede the
    // push_back.
    participant_index.emplace(declaration.name, state.participants.size());
    state.participants.push_back(std::move(record));
}

void SequenceParseContext::ensure_participant(const std::string& name, int line) {
    // Names that are already known return here, so a line that merely mentions them is not noted
    // for them.
    if (seq::names_no_participant(name) || is_known(name)) return;
    seq::ParticipantInfo record;
    record.id = name;
    record.name = seq::decoded_form_if_different(name);
    assign_current_box(record);
    participant_index.emplace(name, state.participants.size());
    state.participants.push_back(std::move(record));
    note_line(line, name);
}

void SequenceParseContext::register_endpoint_participant(const std::string& name,
                                                         const std::optional<ParticipantDeclaration>& inline_decl,
                                                         int line) {
    // An inline declaration counts only on the first appearance of a name; for a known one its
    // details are dropped.
    if (!inline_decl || is_known(name)) {
        ensure_participant(name, line);
        return;
    }
    add_or_merge_participant(*inline_decl, seq::ParticipantKind::participant, line, std::nullopt);
}

void SequenceParseContext::sort_participants_by_order() {
    std::vector<seq::ParticipantInfo>& list = state.participants;
    // Holes are recognised by their empty id and go first, so that they take no part in the sort
    // or in the new index.
    if (participant_holes > 0) {
        std::erase_if(list, [](const seq::ParticipantInfo& p) { return p.id.empty(); });
        participant_holes = 0;
    }
    if (!participant_order.empty()) {
        // Participants without a declared order count as 0, so negative orders come before them
        // and positive ones after. With A unset, B at 10 and C at -5, the result is C, A, B. Ties
        // keep their order in the list.
        const auto order_of = [&](const seq::ParticipantInfo& p) {
            const auto found = participant_order.find(p.id);
            return found == participant_order.end() ? 0 : found->second;
        };
        std::stable_sort(list.begin(), list.end(), [&](const seq::ParticipantInfo& a, const seq::ParticipantInfo& b) {
            return order_of(a) < order_of(b);
        });
    }
    // Erasing and sorting both move records, so the old indexes are void and the map is rebuilt
    // from the final list.
    participant_index.clear();
    for (std::size_t i = 0; i < list.size(); ++i) participant_index.emplace(list[i].id, i);
}

// ---------------------------------------------------------------------------
// Activations, boxes and fragments

void SequenceParseContext::open_activation(const std::string& participant, std::int32_t message_index,
                                           std::string color, std::int32_t order) {
    // Activations are stacked per participant, so nested ones close innermost first.
    // activation_stack additionally keeps the opening order across participants, with the sender
    // current at that moment.
    open_activations[participant].push_back({message_index, std::move(color), order});
    activation_stack.push_back({participant, last_sender});
}

void SequenceParseContext::close_activation(const std::string& participant, std::int32_t end_index,
                                            std::int32_t end_order) {
    const auto found = open_activations.find(participant);
    // Closing a participant that has no open activation does nothing.
    if (found == open_activations.end() || found->second.empty()) return;
    seq::OpenActivation& top = found->second.back();
    seq::ActivationInfo span;
    span.participant_id = participant;
    span.start_msg_idx = top.start_msg_idx;
    span.end_msg_idx = end_index;
    span.color = std::move(top.color);
    span.start_order = top.start_order;
    span.end_order = end_order;
    state.activations.push_back(std::move(span));
    found->second.pop_back();
    if (found->second.empty()) open_activations.erase(found);
    // Removes the newest frame of this participant, which need not be on top: with A, B, A on the
    // stack, closing B takes out the middle one. The decrement inside the condition lets the
    // unsigned index reach 0 without wrapping.
    for (std::size_t i = activation_stack.size(); i-- > 0;) {
        if (activation_stack[i].participant == participant) {
            activation_stack.erase(activation_stack.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void SequenceParseContext::close_box(OpenBox box) {
    seq::BoxInfo record = seq::make_box(std::move(box.title), std::move(box.color), box.number);
    // Boxes are recorded on closing, so an inner box closed first precedes its parent in
    // state.boxes; parent_key keeps the link.
    record.parent_key = box.parent;
    state.boxes.push_back(std::move(record));
}

void SequenceParseContext::close_innermost_fragment() {
    if (open_fragments.empty()) return;
    seq::FragmentInfo& fragment = open_fragments.back().fragment;
    // The last section runs to the newest message, which is -1 when there are no messages yet.
    if (!fragment.sections.empty()) fragment.sections.back().end_msg_idx = last_message_index();
    fragment.end_order = take_order();
    state.fragments.push_back(std::move(fragment));
    open_fragments.pop_back();
}

void SequenceParseContext::close_open_blocks() {
    // Fragments close innermost first, so an inner one takes a lower end_order than the one around
    // it. The start line is read before closing because closing pops the entry.
    while (!open_fragments.empty()) {
        const std::int32_t line = open_fragments.back().start_line;
        diagnostics.push_back(make_note_diagnostic(
            line, 0, message_with_excerpt("fragment is not closed", scanner.line_text(line))));
        close_innermost_fragment();
    }
    while (!open_boxes.empty()) {
        OpenBox box = std::move(open_boxes.back());
        open_boxes.pop_back();
        diagnostics.push_back(
            make_note_diagnostic(box.line, 0, message_with_excerpt("box is not closed", scanner.line_text(box.line))));
        close_box(std::move(box));
    }
    // Activations left open end at the last message and, unlike fragments and boxes, add no
    // diagnostic here.
    for (seq::ActivationInfo& span : seq::close_open_activations(open_activations, last_message_index())) {
        state.activations.push_back(std::move(span));
    }
    open_activations.clear();
    activation_stack.clear();
}

// ---------------------------------------------------------------------------
// Lines, block bodies and statement endings

std::span<const std::string_view> block_closers(BlockKind kind) noexcept {
    switch (kind) {
        case BlockKind::note: return kNoteClosers;
        case BlockKind::header: return kHeaderClosers;
        case BlockKind::footer: return kFooterClosers;
        case BlockKind::title: return kTitleClosers;
        case BlockKind::legend: return kLegendClosers;
        case BlockKind::ref: return kRefClosers;
    }
    return {};
}

// Expects text already trimmed at both ends. "end" is matched without regard to case, and blanks
// after it are optional, so both "end note" and "endnote" close a note.
bool is_end_line(std::string_view trimmed, std::span<const std::string_view> closers) noexcept {
    if (trimmed.size() < 3 || !iequals_ascii(trimmed.substr(0, 3), "end")) return false;
    std::string_view rest = trimmed.substr(3);
    while (!rest.empty() && is_body_blank(rest.front())) rest.remove_prefix(1);
    return find_keyword_ci(closers.data(), closers.size(), rest).has_value();
}

bool is_block_kind_word(std::string_view word) noexcept {
    for (std::size_t k = 0; k < kBlockKindCount; ++k) {
        for (std::string_view closer : block_closers(static_cast<BlockKind>(k))) {
            // Compared exactly, so "Note" is not recognised although "note" is.
            if (closer == word) return true;
        }
    }
    return false;
}

std::string read_line_remainder(SequenceParseContext& ctx) {
    ctx.scanner.clear_label_mode();
    ctx.scanner.cursor().skip_blanks();
    const std::string line = ctx.scanner.read_line();
    return std::string(util::trim_ascii_right(line));
}

// Reads from the current position, so the rest of the opening line counts as the first body line.
// The closing line is consumed but not kept. Blank lines at both ends and the indentation shared
// by the other lines are removed.
BlockBody read_block_body(SequenceParseContext& ctx, BlockKind kind) {
    const std::span<const std::string_view> closers = block_closers(kind);
    BlockBody body;
    std::vector<std::string_view> kept;
    while (!ctx.scanner.at_end()) {
        const std::string_view line = ctx.scanner.rest_of_line_view();
        const std::string_view t = util::trim_ascii(line);
        if (is_end_line(t, closers)) break;
        if (t == "@enduml") {
            // Reported through the result alone; ctx.enduml_seen is left for the caller to set.
            body.reached_enduml = true;
            break;
        }
        std::size_t e = line.size();
        while (e > 0 && is_body_blank(line[e - 1])) --e;
        kept.push_back(line.substr(0, e));
    }
    while (!kept.empty() && kept.back().empty()) kept.pop_back();
    std::size_t first = 0;
    while (first < kept.size() && kept[first].empty()) ++first;
    if (first == kept.size()) return body;
    // The smallest indentation among the non-empty lines is removed from them all, a tab counting
    // as one character. Lines indented by 4 and 6 end up with 0 and 2.
    std::size_t indent = std::string_view::npos;
    for (std::size_t i = first; i < kept.size(); ++i) {
        if (kept[i].empty()) continue;
        std::size_t c = 0;
        while (c < kept[i].size() && is_body_blank(kept[i][c])) ++c;
        indent = std::min(indent, c);
    }
    std::string joined;
    for (std::size_t i = first; i < kept.size(); ++i) {
        if (i > first) joined.push_back('\n');
        // An empty line inside the body can be shorter than the indent. It adds just its line
        // break, since substr would throw.
        if (kept[i].size() > indent) joined.append(kept[i].substr(indent));
    }
    // Escaped tabs are resolved after the indentation is removed, so they are not taken for
    // indentation.
    body.text = diagram::plantuml::unescape_tabs(joined);
    return body;
}

void finish_statement(SequenceParseContext& ctx, const Token& last) {
    // last is the token the handler read most recently. If it already ended the line, reading on
    // would swallow the next statement.
    if (last.kind == TokenKind::line_end || last.kind == TokenKind::end_of_text) return;
    if (last.kind == TokenKind::end_uml) {
        ctx.enduml_seen = true;
        return;
    }
    bool reported = false;
    for (;;) {
        const Token t = ctx.scanner.next_token();
        if (t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text) return;
        if (t.kind == TokenKind::end_uml) {
            ctx.enduml_seen = true;
            return;
        }
        if (t.kind == TokenKind::comment) {
            ctx.keep_comment(t);
            continue;
        }
        // Reports the first surplus token and consumes the others silently, token by token, so
        // comments after it are still kept.
        if (!reported) {
            ctx.add_partially_read(t);
            reported = true;
        }
    }
}

void finish_end_statement(SequenceParseContext& ctx, const Token& last) {
    if (last.kind == TokenKind::line_end || last.kind == TokenKind::end_of_text) return;
    if (last.kind == TokenKind::end_uml) {
        ctx.enduml_seen = true;
        return;
    }
    for (;;) {
        const Token t = ctx.scanner.next_token();
        if (t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text) return;
        if (t.kind == TokenKind::end_uml) {
            ctx.enduml_seen = true;
            return;
        }
        if (t.kind == TokenKind::comment) {
            ctx.keep_comment(t);
            continue;
        }
        // Unlike finish_statement, this stops at the first surplus token and skips the rest of the
        // statement in one step.
        add_error_once_per_line(ctx.last_error_line, ctx.diagnostics,
                                make_partially_read_warning(t.line, t.column, ctx.scanner.line_text(t.line)));
        if (skip_rest_of_statement(ctx.scanner)) ctx.enduml_seen = true;
        return;
    }
}

bool report_unread_and_skip_line(SequenceParseContext& ctx, const Token& token) {
    ctx.report_unread_statement(token);
    const bool ended = skip_rest_of_statement(ctx.scanner);
    // The return value tells the caller that "@enduml" ended the skipped line; the flag records
    // the same for the whole reading.
    if (ended) ctx.enduml_seen = true;
    return ended;
}

bool is_name_token(const Token& token) noexcept {
    // Keywords count as names, so a participant may be spelled like one.
    return token.kind == TokenKind::word || token.kind == TokenKind::keyword || token.kind == TokenKind::string;
}

std::string token_name(const Token& token) { return std::string(token.text); }

std::optional<Token> read_required_name(SequenceParseContext& ctx, const Token& keyword) {
    const ScanMark mark = ctx.scanner.mark();
    const Token t = ctx.scanner.next_token();
    if (is_name_token(t)) return t;
    if (t.kind == TokenKind::end_uml) ctx.enduml_seen = true;
    // Rewinds to just after the keyword before skipping. If the token read was the line end,
    // skipping from there would lose the next line as well. The warning is placed at the keyword.
    ctx.scanner.reset_to(mark);
    report_unread_and_skip_line(ctx, keyword);
    return std::nullopt;
}

}  // namespace diagram::parser::plantuml::sequence_grammar
