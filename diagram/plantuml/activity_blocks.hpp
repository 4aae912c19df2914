#pragma once

// What the block parsers of the activity grammar share: the nesting limits,
// the links that join branch ends and loop exits, the refusal of a block
// statement and the small token tests.

#include <optional>
#include <string>
#include <string_view>

#include "diagram/plantuml/activity_grammar.hpp"

namespace diagram::parser::plantuml::activity_grammar {

inline bool is_keyword_token(const Token& token, std::string_view keyword) noexcept {
    return token.kind == TokenKind::keyword && token.keyword == keyword;
}

// A plain word, ignoring ASCII case ("default", "again", "merge").
bool is_plain_word(const Token& token, std::string_view word) noexcept;

// A word or a statement word: the text a title or a name is made of.
inline bool is_word_like(const Token& token) noexcept {
    return token.kind == TokenKind::word || token.kind == TokenKind::keyword;
}

// Counts one more open block of a kind, or refuses it. A refusal of the
// flow blocks (if, while, repeat, switch) is a warning with the block's own
// message and the rest of the statement skipped.
class BlockNestingGuard {
public:
    BlockNestingGuard(ParseContext& context, int& counter) noexcept : context_(context), counter_(counter) {}
    BlockNestingGuard(const BlockNestingGuard&) = delete;
    BlockNestingGuard& operator=(const BlockNestingGuard&) = delete;
    ~BlockNestingGuard() { release(); }

    // False when the limit is reached (nothing is counted then).
    bool enter() noexcept;
    // True when entered; refuses with the message otherwise.
    bool enter_or_warn(std::string_view message);
    void release() noexcept;

private:
    ParseContext& context_;
    int& counter_;
    bool entered_ = false;
};

// An edge with no label; a branch info only when the branch is not none.
void link_with_branch(ParseContext& context, NodeId from, NodeId to, EdgeBranch branch);
// An edge that takes the pending arrow's label and style, no branch.
void link_with_pending_arrow(ParseContext& context, NodeId from, NodeId to);
// Edges from the breaks of the innermost loop to its exit; pops the list.
void resolve_pending_breaks(ParseContext& context, NodeId exit);

// True when the body put a node of its own after the node it hangs from.
inline bool body_made_node(const BodyState& state, NodeId hanging) noexcept {
    return state.entry_label_used && state.current != 0 && state.current != hanging;
}
// The end of an if or switch branch to the merge node: nothing when the
// flow ended, the last node's edge, or one edge straight from the hanging
// node with the branch's label when the body made no node.
void join_branch_end(ParseContext& context, const BodyState& state, NodeId hanging, NodeId merge,
                     const std::string& label, EdgeBranch branch);

// The unrecognised-statement warning for the statement's line (once per
// line), and the rest of the statement skipped while the scanner is on it.
void reject_block_statement(ParseContext& context);

// A new node of the role with the role's shape, ready for add_statement_node.
diagram::DiagramNode make_block_node(ParseContext& context, std::string_view prefix, ActivityRole role,
                                     std::string label);
// The role's shape when the role has one.
void set_role_shape(diagram::DiagramNode& node, ActivityRole role);
// The rest of the line as stereotypes, applied to a block node.
void read_block_decorations(ParseContext& context, diagram::DiagramNode& node);
void read_block_decorations(ParseContext& context, NodeId node);
// A node without a fill of its own takes the other's fill and gradient.
void inherit_fill(ParseContext& context, NodeId node, NodeId from);
std::string node_name_of(ParseContext& context, NodeId node);

// The body's tail name when it has one.
std::optional<TailName> last_closed_block_of(const BodyState& state);

}  // namespace diagram::parser::plantuml::activity_grammar
