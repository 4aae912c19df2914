// Statement dispatch of the activity reader: the keyword tables, the body
// reader with its openers, and the handlers of the simple statements.

#include <array>
#include <utility>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/activity_grammar.hpp"
#include "diagram/plantuml/detection_rules.hpp"
#include "diagram/plantuml/frame.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// Goto, floating and default are left out here, and dispatch_statement and read_body look for them
// among word tokens instead. A word that moves into this table needs those checks looked at again.
// The array size is written by hand: too small fails to compile, while too large leaves empty
// entries at the end without a complaint.
constexpr std::array<std::string_view, 40> kScannerKeywords{
    "title",  "swimlane",  "stop",      "end",       "kill",     "detach",      "note",    "break",
    "label",  "start",     "backward",  "if",        "then",     "is",          "equals",  "else",
    "elseif", "endif",     "while",     "endwhile",  "repeat",   "repeatwhile", "not",     "switch",
    "case",   "endswitch", "split",     "endsplit",  "fork",     "endfork",     "partition", "package",
    "card",   "rectangle", "group",     "endgroup",  "header",   "footer",      "caption", "legend",
};

constexpr std::array<std::string_view, 6> kContinuationKeywords{"goto", "link", "merge", "floating", "default", "again"};

constexpr std::array<std::string_view, 35> kStatementStartKeywords{
    "start",    "stop",   "end",       "kill",     "detach",    "if",       "else",    "elseif",  "endif",
    "while",    "endwhile", "repeat",  "repeatwhile", "backward", "switch", "case",    "endswitch", "default",
    "fork",     "endfork", "split",    "endsplit", "partition", "package",  "card",    "rectangle", "group",
    "endgroup", "note",   "swimlane",  "floating", "title",     "label",    "goto",    "link",
};

// One row of the table that dispatch_statement searches first. The handler gets the body's state
// and updates it itself, unlike a block handler, which only returns an exit node.
struct SimpleStatement {
    std::string_view keyword;
    StatementHandler handler;
};

// Four keywords share on_stop_statement, which tells them apart by token.keyword. An "end" that
// closes a block does not get this far when read_body matches it against the spec's end_names
// first.
constexpr std::array<SimpleStatement, 9> kSimpleStatements{{
    {"stop", on_stop_statement},
    {"end", on_stop_statement},
    {"kill", on_stop_statement},
    {"detach", on_stop_statement},
    {"note", on_note_statement},
    {"break", on_break_statement},
    {"label", on_label_statement},
    {"start", on_start_statement},
    {"backward", on_backward_statement},
}};

// One row per block opener. The handler reads the block through to its end and returns the node
// the flow leaves by, or 0 when there is none to continue from.
struct BlockStatement {
    std::string_view keyword;
    BlockHandler handler;
};

constexpr std::array<BlockStatement, 11> kBlockStatements{{
    {"if", parse_if_statement},
    {"while", parse_while_statement},
    {"repeat", parse_repeat_statement},
    {"switch", parse_switch_statement},
    {"split", parse_split_statement},
    {"fork", parse_fork_statement},
    {"partition", parse_partition_statement},
    {"package", on_package_block},
    {"card", on_card_block},
    {"rectangle", on_rectangle_block},
    {"group", parse_group_statement},
}};

// Takes both token kinds, so the answer does not depend on whether the word is in the scanner's
// keyword table. Case is ignored.
bool is_word(const Token& t, std::string_view text) noexcept {
    return (t.kind == TokenKind::word || t.kind == TokenKind::keyword) && diagram::parser::iequals_ascii(t.text, text);
}

}  // namespace

std::span<const std::string_view> scanner_keywords() { return kScannerKeywords; }
std::span<const std::string_view> continuation_keywords() { return kContinuationKeywords; }
std::span<const std::string_view> statement_start_keywords() { return kStatementStartKeywords; }

// ---------------------------------------------------------------- dispatch

BlockOpened ParseContext::try_block_statement(std::string_view keyword, NodeId current, const std::string& entry_label,
                                              EdgeBranch entry_branch) {
    for (const BlockStatement& row : kBlockStatements) {
        if (row.keyword != keyword) continue;
        // "fork again" separates branches and does not open a new fork. A body with again_keyword
        // set catches it in read_body, so one that arrives here belongs to no such body, and the
        // empty result lets the caller reject it.
        if (keyword == "fork" && is_word(peek_token(), "again")) return {};
        return {true, row.handler(*this, current, entry_label, entry_branch)};
    }
    return {};
}

void ParseContext::dispatch_statement(const BodySpec& spec, BodyState& state, const Token& token) {
    // Both values are worked out before the token is examined because block handlers take them as
    // arguments. Simple handlers receive spec and state and ask for them again.
    const std::string label = next_link_label(spec, state);
    const EdgeBranch branch = next_link_branch(spec, state);
    switch (token.kind) {
        case TokenKind::keyword: {
            // The order of attempts is simple statement, document statement, then block opener. A
            // keyword that none of them takes is rejected.
            for (const SimpleStatement& row : kSimpleStatements) {
                if (row.keyword == token.keyword) {
                    row.handler(*this, spec, state, token);
                    return;
                }
            }
            if (read_document_statement(token)) return;
            // Cleared before the block is read, so a name found afterwards was left by this block
            // and not by an earlier one.
            pending_tail_name.reset();
            const BlockOpened block = try_block_statement(token.keyword, state.current, label, branch);
            if (block.is_block) {
                // The block's tail name becomes the tail name of the enclosing body, where a
                // following note statement picks it up through read_note.
                if (pending_tail_name) {
                    state.tail_name = std::move(pending_tail_name->name);
                    state.has_tail_name = pending_tail_name->has_name;
                    pending_tail_name.reset();
                }
                // The block counts as a statement even when it has no exit.
                ++state.count;
                // With exit 12, the next statement links from node 12, the flow is live again and
                // the entry label counts as spent. With exit 0, current, flow_ended and
                // entry_label_used keep the values they had before the block.
                if (block.exit != 0) {
                    state.current = block.exit;
                    state.flow_ended = false;
                    state.entry_label_used = true;
                }
                return;
            }
            if (token.keyword == "case") diagnostics().push_back(make_unrewritable_warning(token.line, "case outside switch"));
            reject_statement(token);
            return;
        }
        case TokenKind::arrow:
            // An arrow reading is tried first. Only when that fails can "--" or "---" be a bullet,
            // and other arrow texts are rejected.
            if (read_arrow_statement(token, state.current)) return;
            if (token.text == "--" || token.text == "---") {
                append_to_flow(spec, state, read_bullet_action(token));
                return;
            }
            reject_statement(token);
            return;
        case TokenKind::word:
            // A single dash arrives as a word token, not as an arrow, so the arrow-then-bullet
            // order is repeated here.
            if (token.text == "-") {
                if (read_arrow_statement(token, state.current)) return;
                append_to_flow(spec, state, read_bullet_action(token));
                return;
            }
            if (token.text == "*") {
                append_to_flow(spec, state, read_bullet_action(token));
                return;
            }
            if (diagram::parser::iequals_ascii(token.text, "floating")) {
                // The next token is only peeked at, and consumed once it proves to be "note".
                // Otherwise "floating" falls through to the shared ending below with the rest of
                // its line unread.
                const Token next = peek_token();
                if (next.kind == TokenKind::keyword && next.keyword == "note") {
                    next_token();
                    read_note(state.tail_name, state.has_tail_name, true);
                    return;
                }
            }
            if (diagram::parser::iequals_ascii(token.text, "goto")) {
                std::string name = read_name_argument();
                if (name.empty()) {
                    reject_statement(token);
                    return;
                }
                const NodeId id = add_goto_node(std::move(name), token);
                append_to_flow(spec, state, id);
                // The goto node is joined to the flow first and then ends it, so it keeps its
                // incoming link while nothing is meant to follow it directly.
                state.flow_ended = true;
                finish_statement();
                return;
            }
            break;
        case TokenKind::colon: {
            ActionStatement action = read_action_statement(*this);
            const NodeId id = add_action_from_statement(std::move(action), StereotypeMode::shapes);
            append_to_flow(spec, state, id);
            finish_statement();
            return;
        }
        case TokenKind::open_paren: {
            // An opening parenthesis can start a connector or an old-style activity arrow, and the
            // text of the whole line decides. For the old style only the flag and the first such
            // line are kept, with 0 meaning none seen yet, and the rest of the line is skipped.
            if (is_legacy_activity_arrow(scanner.line_text(token.line))) {
                legacy_syntax = true;
                if (legacy_line == 0) legacy_line = token.line;
                finish_statement();
                return;
            }
            std::string name = read_connector_name();
            if (name.empty()) {
                reject_statement(token);
                return;
            }
            append_to_flow(spec, state, add_connector_node(std::move(name), 0, glm::vec4{0.0f}));
            finish_statement();
            return;
        }
        case TokenKind::pipe: read_lane_statement(token); return;
        case TokenKind::hash: {
            const glm::vec4 color = read_color_prefix();
            // The tests run left to right, so read_colored_connector is called only with a colour
            // whose alpha is above zero and in a body that allows it. That call receives no spec,
            // which is why the entry label is marked as used here.
            if (color.a > 0.0f && spec.allows_colored_connector && read_colored_connector(state, color)) {
                state.entry_label_used = true;
                return;
            }
            reject_statement(token);
            return;
        }
        default: break;
    }
    // Reached by words and other tokens that no case above returned for. A document statement gets
    // its chance here, since the earlier attempt covers keyword tokens only.
    if (read_document_statement(token)) return;
    const std::string_view line = scanner.line_text(token.line);
    ParseError warning = make_unread_statement_warning(token.line, token.column, true, line);
    // A statement classed as partially read gets the unrecognised-statement warning instead,
    // because nothing on this path has read any of it. Other kinds pass through unchanged.
    if (warning.kind == ParseErrorKind::PartiallyRead) {
        warning = make_unrecognised_statement_warning(token.line, token.column, line);
    }
    add_error_once_per_line(last_diagnostic_line, diagnostics(), std::move(warning));
}

// ---------------------------------------------------------------- bodies

bool is_repeat_while(ParseContext& context, std::string_view keyword) {
    // Lets read_body use "repeat" as a closer without mistaking a nested loop for the end of the
    // current one. "repeat while" closes, whereas a bare "repeat" goes on to the dispatcher and
    // opens an inner loop. The second token is only peeked at, so it is still there for whoever
    // reads next.
    if (keyword != "repeat") return true;
    const Token next = context.peek_token();
    return next.kind == TokenKind::keyword && next.keyword == "while";
}

// The body's own name counts only when the flag is set and the text is not empty. The returned
// flag is true either way, also when the fallback is used.
TailName body_tail_name(const BodyState& state, std::string_view fallback) {
    if (state.has_tail_name && !state.tail_name.empty()) return {state.tail_name, state.has_tail_name};
    return {std::string(fallback), true};
}

// Reads statements until one of the spec's closers appears, and reports in state.closer which one
// it was. The checks run from the most specific to the most general, so a token reaches
// dispatch_statement only after every closing rule has passed it over. An empty closer means the
// input ended first. Nested blocks come back through here by way of their handlers, each with a
// BodyState of its own.
BodyState ParseContext::read_body(const BodySpec& spec) {
    BodyState state;
    state.current = spec.entry_from;
    state.tail_name = spec.entry_tail_name;
    state.has_tail_name = spec.has_entry_tail_name;
    // Saved now because current_line moves with each statement, and the unclosed-block message has
    // to point at the opener.
    const int opening_line = current_line;
    for (;;) {
        // Once the flag is up, each enclosing body also stops before reading another token and
        // reports itself as not closed.
        if (enduml_seen) break;
        // In an if branch, parenthesised text may belong to the elseif after it. For "(no)
        // elseif", the text "no" becomes else_label, the elseif is consumed and the body closes.
        // For "(A)" with anything else behind it, a connector named A joins the flow and reading
        // goes on.
        if (spec.paren_closes && peek_token().kind == TokenKind::open_paren) {
            const Token paren = peek_token();
            current_line = paren.line;
            std::string text = read_paren_text();
            const Token next = peek_token();
            if (next.kind == TokenKind::keyword && next.keyword == "elseif") {
                next_token();
                state.else_label = std::move(text);
                state.closer = "elseif";
                return state;
            }
            if (!text.empty()) {
                append_to_flow(spec, state, add_connector_node(std::move(text), 0, glm::vec4{0.0f}));
            } else {
                warn_unread_statement(paren);
            }
            finish_statement();
            continue;
        }
        // Taken before the token is read, so a closer that belongs to the caller can be handed
        // back whole.
        const ScanMark mark = scanner.mark();
        const Token t = read_statement_start();
        if (t.kind == TokenKind::end_of_text) break;
        if (t.kind == TokenKind::end_uml) {
            // Blocks may still be open at this point. Emptying the stack first keeps the closing
            // placement from being recorded under one of them.
            placement_stack.clear();
            add_closing_placement(t.line, "@epilogue");
            break;
        }
        if (t.kind == TokenKind::line_end) continue;
        if (t.kind == TokenKind::comment) {
            record_comment(t);
            continue;
        }
        // Set only after line ends and comments are skipped, so it names the line of the latest
        // real statement.
        current_line = t.line;
        if (spec.brace_closes && t.kind == TokenKind::close_brace) {
            finish_statement();
            state.closer = "}";
            return state;
        }
        // The scanner goes back to before "default", so the caller reads the word itself.
        if (spec.default_closes && t.kind == TokenKind::word && diagram::parser::iequals_ascii(t.text, "default")) {
            scanner.reset_to(mark);
            state.closer = "default";
            return state;
        }
        if (t.kind == TokenKind::keyword) {
            for (std::string_view closer : spec.closers) {
                if (closer == t.keyword && is_repeat_while(*this, closer)) {
                    // There are three ways to leave a keyword closer: hand it back unread, consume
                    // its whole line, or, with neither flag set, stop right behind the keyword so
                    // the caller can read what follows it, such as an elseif condition.
                    if (spec.leave_closer) {
                        scanner.reset_to(mark);
                    } else if (spec.finish_closer_line) {
                        finish_statement();
                    }
                    state.closer = t.keyword;
                    return state;
                }
            }
            // Handed back at the first of the two words, so the caller sees the full "fork again"
            // form and can start the next branch.
            if (!spec.again_keyword.empty() && spec.again_keyword == t.keyword && is_word(peek_token(), "again")) {
                scanner.reset_to(mark);
                state.closer = "again";
                return state;
            }
            // "end" closes only when a listed name follows on the same line. With end_names
            // holding "group", "end group" consumes both words and closes, while a lone "end" is
            // followed by a line end, passes this test and is dispatched as a stop statement.
            if (t.keyword == "end" && !spec.end_names.empty()) {
                const Token next = peek_token();
                if (next.kind == TokenKind::keyword || next.kind == TokenKind::word) {
                    for (std::string_view name : spec.end_names) {
                        if (!diagram::parser::iequals_ascii(next.text, name)) continue;
                        if (spec.leave_closer) {
                            scanner.reset_to(mark);
                        } else {
                            next_token();
                            if (spec.finish_closer_line) finish_statement();
                        }
                        state.closer = "end";
                        return state;
                    }
                }
            }
        }
        dispatch_statement(spec, state, t);
    }
    // Whatever was read before the input ran out stays in the returned state, so an unclosed block
    // still yields its contents.
    const std::string_view line = scanner.line_text(opening_line);
    diagnostics().push_back(make_note_diagnostic(opening_line, 0, message_with_excerpt("block is not closed", line)));
    state.closer = {};
    return state;
}

BodyState read_branch_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch,
                           std::string tail_name) {
    // Any of the three closers ends the branch, and the caller picks the next step from
    // state.closer. Neither closer flag is set, so the scanner stands just behind the keyword.
    BodySpec spec;
    spec.entry_from = from;
    spec.entry_label = std::move(label);
    spec.entry_branch = branch;
    spec.closers = {"else", "elseif", "endif"};
    spec.paren_closes = true;
    spec.entry_tail_name = std::move(tail_name);
    return context.read_body(spec);
}

BodyState read_else_body(ParseContext& context, NodeId from, std::string label, std::string tail_name) {
    // Only endif closes this body. An else or elseif in it is no closer and goes to the
    // dispatcher, which has no handler for either.
    BodySpec spec;
    spec.entry_from = from;
    spec.entry_label = std::move(label);
    spec.entry_branch = EdgeBranch::No;
    spec.closers = {"endif"};
    spec.entry_tail_name = std::move(tail_name);
    return context.read_body(spec);
}

BodyState read_container_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch) {
    // The closing brace is the sole closer, so keywords such as endif have no closing effect here.
    BodySpec spec;
    spec.entry_from = from;
    spec.entry_label = std::move(label);
    spec.entry_branch = branch;
    spec.brace_closes = true;
    return context.read_body(spec);
}

BodyState read_group_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch) {
    // Accepts "endgroup", "end group" or a closing brace, and consumes the rest of the closing
    // line in each case, so the caller starts on a fresh statement.
    BodySpec spec;
    spec.entry_from = from;
    spec.entry_label = std::move(label);
    spec.entry_branch = branch;
    spec.closers = {"endgroup"};
    spec.end_names = {"group"};
    spec.brace_closes = true;
    spec.finish_closer_line = true;
    return context.read_body(spec);
}

BodyState read_loop_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch,
                         std::string tail_name, bool has_tail_name, std::string_view first_closer,
                         std::string_view second_closer, bool default_closes) {
    // Loop and case bodies hand their closer back unread, which leaves its condition or label for
    // the caller. Backward actions are gathered in state.backward_nodes and not linked in
    // sequence, since they sit on the way back and not in the body.
    BodySpec spec;
    spec.entry_from = from;
    spec.entry_label = std::move(label);
    spec.entry_branch = branch;
    spec.closers.push_back(first_closer);
    // The second closer is optional, and an empty view means there is none.
    if (!second_closer.empty()) spec.closers.push_back(second_closer);
    spec.leave_closer = true;
    spec.collect_backward = true;
    spec.default_closes = default_closes;
    spec.entry_tail_name = std::move(tail_name);
    spec.has_entry_tail_name = has_tail_name;
    return context.read_body(spec);
}

// ---------------------------------------------------------------- simple statements

void on_start_statement(ParseContext& c, const BodySpec& spec, BodyState& state, const Token&) {
    // The node joins the flow before its stereotypes are read, and is then looked up again by id
    // to be styled.
    const NodeId id = c.add_start_node();
    c.append_to_flow(spec, state, id);
    const std::vector<std::string> items = read_statement_stereotypes(c);
    if (diagram::DiagramNode* node = c.graph().find_node_mut(id)) {
        c.apply_node_stereotypes(*node, items, StereotypeMode::colors);
    }
}

void on_stop_statement(ParseContext& c, const BodySpec& spec, BodyState& state, const Token& token) {
    // "stop" and "end" keep the role None and differ only in the keyword handed to
    // add_terminal_node.
    ActivityRole kind = ActivityRole::None;
    if (token.keyword == "kill") kind = ActivityRole::Kill;
    if (token.keyword == "detach") kind = ActivityRole::Detach;
    // The incoming link is passed along with the node, so append_to_flow is not used and the
    // count, current node and label flag are updated by hand below.
    const NodeId id = c.add_terminal_node(kind, token.keyword, state.current, ParseContext::next_link_label(spec, state),
                                          ParseContext::next_link_branch(spec, state));
    const std::vector<std::string> items = read_statement_stereotypes(c);
    if (diagram::DiagramNode* node = c.graph().find_node_mut(id)) {
        c.apply_node_stereotypes(*node, items, StereotypeMode::colors);
    }
    ++state.count;
    state.current = id;
    state.entry_label_used = true;
    // Kill and detach leave the remembered tail name as it was.
    if (kind == ActivityRole::None) c.remember_tail_name(state, id);
    c.place_node_statement(id);
    state.flow_ended = true;
}

void on_label_statement(ParseContext& c, const BodySpec& spec, BodyState& state, const Token& token) {
    std::string name = c.read_name_argument();
    if (name.empty()) {
        c.reject_statement(token);
        return;
    }
    c.append_to_flow(spec, state, c.add_label_node(std::move(name)));
    c.finish_statement();
}

void on_note_statement(ParseContext& c, const BodySpec&, BodyState& state, const Token&) {
    c.read_note(state.tail_name, state.has_tail_name, false);
}

void on_break_statement(ParseContext& c, const BodySpec& spec, BodyState& state, const Token& token) {
    // A break needs a live flow to leave from and an open loop to leave.
    if (state.flow_ended || c.loop_stack.empty()) {
        c.reject_statement(token);
        return;
    }
    // No link is made yet, because the target is not known until the loop is finished. The
    // innermost loop's list keeps the source node and the label for it.
    c.loop_stack.back().push_back({state.current, ParseContext::next_link_label(spec, state)});
    ++state.count;
    state.flow_ended = true;
    c.finish_statement();
    // A break has no node of its own, so its placement key is built from the node it leaves.
    c.place_statement(token.line, c.control_key(state.current, "break"));
}

void on_backward_statement(ParseContext& c, const BodySpec& spec, BodyState& state, const Token& token) {
    // Looks ahead on the scanner and then rewinds, so a rejected statement has lost no tokens. The
    // action may start on the same line or the next: "backward:retry;" and "backward" followed by
    // ":retry;" are both accepted.
    const ScanMark at = c.scanner.mark();
    Token next = c.scanner.next_token();
    if (next.kind == TokenKind::line_end) next = c.scanner.next_token();
    c.scanner.reset_to(at);
    if (next.kind != TokenKind::colon) {
        c.reject_statement(token);
        return;
    }
    // The look-ahead was undone, so the line end is now consumed for real. add_backward_action
    // expects the colon to be the next token.
    if (c.peek_token().kind == TokenKind::line_end) c.next_token();
    NodeId id = 0;
    // In a loop body the action is only collected: it gets no link, is not counted and leaves the
    // current node alone. Elsewhere it behaves like an ordinary step and becomes the current node.
    if (spec.collect_backward) {
        id = c.add_backward_action(0, true, {}, EdgeBranch::None);
        state.backward_nodes.push_back(id);
    } else {
        id = c.add_backward_action(state.current, false, ParseContext::next_link_label(spec, state),
                                   ParseContext::next_link_branch(spec, state));
        ++state.count;
        state.current = id;
        state.flow_ended = false;
        state.entry_label_used = true;
    }
    c.remember_tail_name(state, id);
    c.place_node_statement(id);
}

NodeId ParseContext::add_backward_action(NodeId from, bool collected, const std::string& label, EdgeBranch branch) {
    // Consumes the colon that on_backward_statement has already checked for.
    next_token();
    const NodeId id = add_action_from_statement(read_action_statement(*this), StereotypeMode::raw);
    // Only collected actions carry the backward flag, which the graph queries use to leave them
    // out of forward entry.
    if (collected) {
        if (diagram::DiagramNode* node = graph().find_node_mut(id)) node->ensure_activity_info().backward = true;
    } else if (from != 0) {
        add_link(from, id, label, branch);
    }
    finish_statement();
    return id;
}

// This and the two handlers below differ only in the role and keyword they pass to the shared
// container reader.
NodeId on_package_block(ParseContext& c, NodeId current, const std::string& entry_label, EdgeBranch entry_branch) {
    return c.read_container_block(current, entry_label, entry_branch, ActivityRole::Package, "package");
}

NodeId on_card_block(ParseContext& c, NodeId current, const std::string& entry_label, EdgeBranch entry_branch) {
    return c.read_container_block(current, entry_label, entry_branch, ActivityRole::Card, "card");
}

NodeId on_rectangle_block(ParseContext& c, NodeId current, const std::string& entry_label, EdgeBranch entry_branch) {
    return c.read_container_block(current, entry_label, entry_branch, ActivityRole::RectContainer, "rectangle");
}

}  // namespace diagram::parser::plantuml::activity_grammar
