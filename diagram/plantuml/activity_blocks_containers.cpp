// The framing blocks of the activity grammar: "group" and the containers
// "partition", "package", "card" and "rectangle". Each makes one plain
// subgraph around the nodes its body makes; the flow runs straight through.

#include <string>
#include <string_view>
#include <utility>

#include "activity_blocks.hpp"
#include "diagram/text/plantuml_label_text.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// Both block parsers work in one order: they count the nesting, read the header, add a subgraph,
// open its placement scope, push it as the open container and read the body into it. Afterwards
// they close the scope and the container and give the nesting count back. They return the body's
// last node, from which the enclosing body goes on, and leave the body's tail name in
// pending_tail_name. A group without its bracket is still made and only noted, while a container
// without one is refused.
void add_block_note(ParseContext& context, int line, std::string message) {
    context.diagnostics().push_back(make_note_diagnostic(line, 0, std::move(message)));
}

// After "#": the colours the colour text holds, else none.
ColorSpec read_block_colors(ParseContext& context) {
    ColorSpec spec = context.read_color_spec_until({});
    return spec.has_color ? spec : ColorSpec{};
}

// "[[target text]]" as a name gives the link target and the shown text.
void split_link_name(std::string& name, std::string& link) {
    // A name that does not start with the brackets, or never closes them, stays as it is and
    // leaves the link untouched.
    if (name.size() < 2 || !name.starts_with("[[")) return;
    const std::size_t close = name.find("]]", 2);
    if (close == std::string::npos) return;
    // The brackets are cut off, and text after the closing pair is dropped. For "[[docs Main
    // part]]" close is 16, so inner is the 14 characters "docs Main part".
    const std::string inner = name.substr(2, close - 2);
    // Only the first blank splits: "docs Main part" gives the link "docs" and the name "Main
    // part", while "docs" alone serves as both.
    const std::size_t blank = inner.find(' ');
    if (blank == std::string::npos) {
        link = inner;
        name = inner;
    } else {
        link = inner.substr(0, blank);
        name = inner.substr(blank + 1);
    }
}

// A body without a tail name clears the pending one, so a name left by an earlier block is not
// taken for this block's.
void leave_tail_of(ParseContext& context, const BodyState& body) {
    if (auto tail = last_closed_block_of(body)) {
        context.pending_tail_name = std::move(*tail);
    } else {
        context.pending_tail_name.reset();
    }
}

}  // namespace

NodeId parse_group_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch) {
    BlockNestingGuard nesting(context, context.nesting.group_blocks);
    if (!nesting.enter()) {
        reject_block_statement(context);
        // The caller gets its own node back, so a refused group leaves the flow where it was.
        return current;
    }
    const int line = context.current_line;
    // Taken before the group's scope opens, so that the truncation below also removes scopes that
    // are still open when the text ends early.
    const std::size_t depth = context.placement_stack.size();

    ColorSpec colors;
    if (context.peek_token().kind == TokenKind::hash) {
        context.next_token();
        colors = read_block_colors(context);
    }
    std::string title;
    if (const Token first = context.peek_token(); first.kind == TokenKind::string) {
        context.next_token();
        title = std::string(first.text);
    } else {
        // Words are joined with single blanks whatever the spacing in the source, and statement
        // words count too, so a title may contain "if". A quoted title is one token and is taken
        // whole.
        for (Token word = first; is_word_like(word); word = context.peek_token()) {
            context.next_token();
            if (!title.empty()) title += ' ';
            title += word.text;
        }
    }
    if (const Token brace = context.peek_token(); brace.kind == TokenKind::open_brace) {
        context.next_token();
    } else {
        add_block_note(context, brace.line, "a group opens with a bracket: write '{' after its title");
    }
    context.finish_statement();

    diagram::DiagramSubgraph subgraph;
    subgraph.name = context.fresh_node_name("group");
    subgraph.label = diagram::plantuml::unescape_line_text(title);
    context.apply_container_style(subgraph, colors);
    subgraph.ensure_activity_info().role = ActivityRole::Group;
    const SubgraphId id = context.graph().add_subgraph(std::move(subgraph));
    context.open_placement_scope(line, context.subgraph_key(id));
    const OpenContainer open = context.push_container(id);

    const BodyState body = read_group_body(context, current, entry_label, entry_branch);
    // An empty closer means that the text ended first: there is no closing line to record, and the
    // truncation alone drops the scope.
    if (!body.closer.empty()) {
        const int closing_line = context.current_line;
        if (body.closer != "}") {
            add_block_note(context, closing_line, "a group closes with a bracket: write '}' instead of 'end group'");
        }
        context.close_placement_scope(closing_line);
    }
    context.truncate_placement_stack(depth);
    context.close_container(open);
    nesting.release();
    leave_tail_of(context, body);
    return body.current;
}

NodeId ParseContext::read_container_block(NodeId current, const std::string& entry_label, EdgeBranch entry_branch,
                                          ActivityRole role, std::string_view keyword) {
    // The guard hides the member of the same name, even inside its own initialiser, so the
    // counters need "this->".
    BlockNestingGuard nesting(*this, this->nesting.container_blocks);
    if (!nesting.enter()) {
        reject_block_statement(*this);
        return 0;
    }
    const int line = current_line;
    const std::size_t depth = placement_stack.size();

    Token token = next_token();
    ColorSpec colors;
    // Unlike a group, a container gets a style only when the text after "#" really held a colour.
    bool colored = false;
    if (token.kind == TokenKind::hash) {
        colors = read_block_colors(*this);
        colored = colors.has_color;
        token = next_token();
    }
    std::string name;
    // The name is a single token. A name of several words needs quotes, because a second word
    // stands where the bracket is expected and the block is refused.
    if (is_word_like(token) || token.kind == TokenKind::string) {
        name = std::string(token.text);
        token = next_token();
    }
    if (token.kind != TokenKind::open_brace) {
        // Nothing is made: the body's lines are read in the enclosing body.
        reject_block_statement(*this);
        // The nesting was already counted here; the guard's destructor gives it back.
        return 0;
    }
    finish_statement();

    std::string link;
    // Done before the unescaping, so the brackets and the blank are looked for in the text as
    // written.
    split_link_name(name, link);
    diagram::DiagramSubgraph subgraph;
    subgraph.name = fresh_node_name(keyword);
    subgraph.label = diagram::plantuml::unescape_line_text(name);
    if (colored) apply_container_style(subgraph, colors);
    subgraph.link_url = std::move(link);
    subgraph.ensure_activity_info().role = role;
    const SubgraphId id = graph().add_subgraph(std::move(subgraph));
    open_placement_scope(line, subgraph_key(id));
    const OpenContainer open = push_container(id);

    const BodyState body = read_container_body(*this, current, entry_label, entry_branch);
    if (!body.closer.empty()) close_placement_scope(current_line);
    truncate_placement_stack(depth);
    close_container(open);
    nesting.release();
    leave_tail_of(*this, body);
    return body.current;
}

// A refusal comes back as 0 here, not as the current node that a refused group returns.
NodeId parse_partition_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                                 EdgeBranch entry_branch) {
    return context.read_container_block(current, entry_label, entry_branch, ActivityRole::Partition, "partition");
}

}  // namespace diagram::parser::plantuml::activity_grammar
