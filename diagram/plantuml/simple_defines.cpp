/*
 * Resolves constant preprocessor conditions and applies plain word-for-word defines to diagram
 * labels. Conditional blocks are settled on the raw text, line by line, giving up as a whole on
 * anything that would need real evaluation. For defines, one step records how many of them precede
 * each statement, as JSON text, and a later step reads that text back and rewrites the labels of
 * the graph. Both steps must be given the same directive lines, because the recorded counts refer
 * to the order of the defines in that list.
 */
#include "diagram/plantuml/simple_defines.hpp"

#include <map>

#include <nlohmann/json.hpp>

#include "diagram/text/statement_keys.hpp"
#include "util/json_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// One open "!if": parent_active is the state to return to at "!endif", and taken says whether a
// branch has already been chosen, which rules out the later ones.
struct ConditionalFrame {
    bool parent_active = false;
    bool taken = false;
    bool else_seen = false;
};

// "0", "1", either in parentheses; none for anything else.
std::optional<bool> constant_condition(std::string_view c) {
    c = util::trim_ascii(c);
    if (c.empty()) return std::nullopt;
    // Peels one pair per turn, so "((1))" becomes "1". Something like "(0)(1)" turns into "0)(1"
    // and is refused.
    while (c.size() >= 2 && c.front() == '(' && c.back() == ')') {
        c = util::trim_ascii(c.substr(1, c.size() - 2));
        if (c.empty()) return std::nullopt;
    }
    if (c == "0") return false;
    if (c == "1") return true;
    return std::nullopt;
}

text::TriviaLine kept_line(std::int32_t number, std::string_view line) {
    text::TriviaLine kept;
    kept.line = number;
    kept.text = std::string(line);
    kept.kind = 2;
    kept.dialect = text::Dialect::plantuml;
    return kept;
}

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter never splits a word. Callers cast to
// unsigned char first, as a plain char may be negative.
bool is_word_byte(unsigned char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

std::string directive_statement_key(std::size_t ordinal) {
    return text::directive_key("d" + util::decimal_text(ordinal));
}

bool is_element_statement_key(std::string_view key) noexcept { return !key.empty() && key.front() != '@'; }

}  // namespace

std::optional<ConditionalBlocksResult> resolve_conditional_blocks(std::string_view text) {
    if (text.size() < 3 || text.find("!if") == std::string_view::npos) return std::nullopt;
    ConditionalBlocksResult result;
    result.text.reserve(text.size());
    std::vector<ConditionalFrame> frames;
    bool active = true;
    bool in_block_comment = false;
    bool seen_if = false;
    std::int32_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const bool has_lf = lf != std::string_view::npos;
        const std::string_view line = text.substr(pos, (has_lf ? lf : text.size()) - pos);
        pos = has_lf ? lf + 1 : text.size();
        ++number;
        const std::string_view t = util::trim_ascii(line);
        bool directive = false;
        // Directives inside a block comment are not obeyed. The comment's lines still pass through
        // the active test below like ordinary ones.
        if (in_block_comment) {
            if (t.find("'/") != std::string_view::npos) in_block_comment = false;
        } else if (t.starts_with("/'")) {
            in_block_comment = t.find("'/") == std::string_view::npos;
        } else {
            const std::string_view word = t.substr(0, std::min(t.find_first_of(" \t"), t.size()));
            if (word == "!ifdef" || word == "!ifndef" || word == "!while" || word == "!procedure" ||
                word == "!function" || word == "!definelong" || word == "!foreach") {
                return std::nullopt;
            }
            if (word == "!if") {
                const std::optional<bool> value = constant_condition(t.substr(3));
                if (!value) return std::nullopt;
                // The frame must store active before it is changed. A block nested in a dropped
                // branch stays dropped, whatever its own condition says.
                frames.push_back({active, *value, false});
                seen_if = true;
                if (active) active = *value;
                directive = true;
            } else if (word == "!elseif") {
                const std::optional<bool> value = constant_condition(t.substr(7));
                if (!value || frames.empty() || frames.back().else_seen) return std::nullopt;
                ConditionalFrame& top = frames.back();
                // Inside a dropped parent, active is already false and must stay so; only taken is
                // kept up to date.
                if (!top.parent_active) {
                    top.taken = top.taken || *value;
                } else if (top.taken) {
                    active = false;
                } else {
                    top.taken = *value;
                    active = *value;
                }
                directive = true;
            } else if (word == "!else") {
                if (frames.empty() || t != "!else" || frames.back().else_seen) return std::nullopt;
                ConditionalFrame& top = frames.back();
                active = top.parent_active && !top.taken;
                top.else_seen = true;
                directive = true;
            } else if (word == "!endif") {
                if (frames.empty() || t != "!endif") return std::nullopt;
                active = frames.back().parent_active;
                frames.pop_back();
                directive = true;
            }
        }
        if (!directive && active) {
            result.text.append(line);
        } else if (!t.empty()) {
            result.kept_lines.push_back(kept_line(number, line));
        }
        // Written for dropped lines too; this is what keeps the line count unchanged.
        if (has_lf) result.text.push_back('\n');
    }
    // An "!if" left open, or one seen only inside a comment, leaves nothing that can be resolved.
    if (!seen_if || !frames.empty()) return std::nullopt;
    return result;
}

// Accepts a bare name and a value of word bytes and spaces. A macro such as "!define F(x) y" fails
// on the parenthesis. Name and value are views into the line, which must outlive them.
std::optional<SimpleDefine> parse_simple_define(std::string_view line) {
    const std::string_view t = util::trim_ascii(line);
    if (t.size() < 8 || !(t.starts_with("!define ") || t.starts_with("!define\t"))) return std::nullopt;
    const std::string_view rest = util::trim_ascii(t.substr(8));
    const std::size_t blank = rest.find_first_of(" \t");
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view name = rest.substr(0, blank);
    const std::string_view value = util::trim_ascii(rest.substr(blank));
    for (const char c : name) {
        if (!is_word_byte(static_cast<unsigned char>(c))) return std::nullopt;
    }
    for (const char c : value) {
        if (c != ' ' && !is_word_byte(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return SimpleDefine{name, value};
}

std::string build_definition_scopes(const text::StatementKeyMap& keys, const std::vector<std::string>& directive_lines) {
    std::map<std::string, std::size_t> ordinals;
    for (std::size_t i = 0; i < directive_lines.size(); ++i) {
        if (parse_simple_define(directive_lines[i])) {
            const std::size_t next = ordinals.size() + 1;
            // Keys count all directive lines, while the ordinal counts simple defines alone: in
            // "!theme x", "!define A b" the define has directive number 2 and ordinal 1.
            ordinals.emplace(directive_statement_key(i + 1), next);
        }
    }
    if (ordinals.empty()) return {};
    std::map<int, std::size_t> define_lines;
    for (const text::StatementSpan& span : keys.spans) {
        const auto found = ordinals.find(span.key);
        if (found != ordinals.end()) define_lines[span.first_line] = found->second;
    }
    if (define_lines.empty()) return {};
    const int last = define_lines.rbegin()->first;
    nlohmann::json scopes = nlohmann::json::object();
    for (const text::StatementSpan& span : keys.spans) {
        if (span.closes_block || span.first_line >= last || ordinals.contains(span.key)) continue;
        if (!is_element_statement_key(span.key) && span.key != "@title") continue;
        std::size_t seen = 0;
        // The entry just before lower_bound is the nearest define on an earlier line; if there is
        // none, seen stays 0 and no define applies.
        const auto before = define_lines.lower_bound(span.first_line);
        if (before != define_lines.begin()) seen = std::prev(before)->second;
        scopes[span.key] = seen;
    }
    if (scopes.empty()) return {};
    // Keys come from outside text and need not be valid UTF-8.
    return util::dump_json_replacing(scopes);
}

// Replaces whole words in a single pass. With A = x and B = y, "A-B AB" becomes "x-y AB". Inserted
// text is not scanned again, so defines do not chain.
void substitute_defines(const DefineSubstitution& substitution, std::string& label, const std::string& key) {
    if (label.empty()) return;
    std::size_t limit = substitution.defines.size();
    if (substitution.scopes.is_object()) {
        const auto found = substitution.scopes.find(key);
        if (found != substitution.scopes.end() && found->is_number_unsigned()) {
            // The count comes from stored text, so it is capped to keep the lookup below within
            // the list.
            limit = std::min<std::size_t>(limit, found->get<std::uint64_t>());
        }
    }
    std::string out;
    out.reserve(label.size());
    std::size_t i = 0;
    while (i < label.size()) {
        if (!is_word_byte(static_cast<unsigned char>(label[i]))) {
            out.push_back(label[i++]);
            continue;
        }
        const std::size_t start = i;
        while (i < label.size() && is_word_byte(static_cast<unsigned char>(label[i]))) ++i;
        const std::string_view word(label.data() + start, i - start);
        std::string_view replacement = word;
        // Searching backwards from the limit lets the latest define of a name win.
        for (std::size_t d = limit; d > 0; --d) {
            if (substitution.defines[d - 1].name == word) {
                replacement = substitution.defines[d - 1].value;
                break;
            }
        }
        out.append(replacement);
    }
    label = std::move(out);
}

void apply_simple_defines(DiagramGraph& graph, const std::vector<std::string>& directive_lines,
                          std::string_view scopes_text) {
    std::vector<SimpleDefine> defines;
    for (const std::string& line : directive_lines) {
        if (const std::optional<SimpleDefine> define = parse_simple_define(line)) defines.push_back(*define);
    }
    if (defines.empty()) return;
    nlohmann::json scopes;
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so all defines then apply to each label.
    if (!scopes_text.empty()) scopes = nlohmann::json::parse(scopes_text, nullptr, false);
    const DefineSubstitution substitution{defines, scopes};
    for (DiagramNode& node : graph.nodes) {
        substitute_defines(substitution, node.label, text::escape_leading_marker(node.name));
    }
    for (DiagramEdge& edge : graph.edges) {
        // An edge has no key of its own here; its label follows the scope of its source node, and
        // is left alone if that node is not found.
        const DiagramNode* source = graph.find_node_mut(edge.from);
        if (source == nullptr) continue;
        substitute_defines(substitution, edge.label, text::escape_leading_marker(source->name));
    }
    for (DiagramSubgraph& subgraph : graph.subgraphs) {
        substitute_defines(substitution, subgraph.label, text::escape_leading_marker(subgraph.name));
    }
    substitute_defines(substitution, graph.title, "@title");
}

}  // namespace diagram::parser::plantuml
