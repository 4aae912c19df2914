// Stand-ins for the block parsers until they are written: each reads the
// rest of its statement as unread and leaves the flow where it was.

#include "diagram/plantuml/activity_grammar.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// The block parsers are handed no token of their own, so a bare one is made from the current line,
// with column 1 as its start. Returning current unchanged means the caller goes on from the node
// it already had.
NodeId refuse_block(ParseContext& context, NodeId current) {
    Token here;
    here.line = context.current_line;
    here.column = 1;
    context.reject_statement(here);
    return current;
}

}  // namespace

// The text and branch parameters stay unnamed because no edge is made here to carry them. The
// functions below follow the same pattern.
NodeId parse_if_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_while_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_repeat_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_switch_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_split_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_fork_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_partition_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
NodeId parse_group_statement(ParseContext& c, NodeId current, const std::string&, EdgeBranch) {
    return refuse_block(c, current);
}
// A member rather than a free function, so it passes *this as the context; the role and the
// trailing text are dropped too.
NodeId ParseContext::read_container_block(NodeId current, const std::string&, EdgeBranch, ActivityRole,
                                          std::string_view) {
    return refuse_block(*this, current);
}

}  // namespace diagram::parser::plantuml::activity_grammar
