/*
 * Reads, edits and rewrites the YAML front matter of a Mermaid diagram. The first half works on
 * raw lines: it derives a dotted key path per line and uses the paths to find spans, read a value
 * or insert one among the existing lines. The second half parses the text into a tree of nodes and
 * writes it back in a fixed key order with two-space indentation. The setters and the init
 * directive take that second route: parse, find or create a node, replace its value, write.
 */
#include "diagram/text/front_matter.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_lines.hpp"

#include "util/json.hpp"
#include "util/text.hpp"

#include "util/json_text.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace diagram::text {

namespace {

// Comments and list items are ruled out by their first character. A colon anywhere is enough here,
// which is looser than FrontMatterParser, where a plain key needs a blank or the line's end after
// its colon.
bool is_key_line(std::string_view trimmed) {
    return !trimmed.empty() && trimmed.front() != '#' && trimmed.front() != '-' &&
           trimmed.find(':') != std::string_view::npos;
}

// Counts leading spaces; a tab ends the count.
std::size_t indentation_of(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

}  // namespace

// Gives one entry per input line, empty for a line without a key, so callers can use the same
// index for both. The lines "config:", "  theme: x" and "title: y" give "config", "config.theme"
// and "title".
std::vector<std::string> front_matter_key_paths(std::span<const std::string_view> lines) {
    struct Level {
        std::size_t indent;
        std::string path;
    };
    std::vector<Level> stack;
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::string_view line : lines) {
        std::string_view trimmed = trim_blanks(line);
        if (!is_key_line(trimmed)) {
            out.emplace_back();
            continue;
        }
        // Levels at the same or a deeper indentation are over once this line appears. What is left
        // on top of the stack is the parent, which makes a sibling replace its predecessor.
        std::size_t indent = indentation_of(line);
        while (!stack.empty() && stack.back().indent >= indent) stack.pop_back();
        std::string_view key = trim_blanks(trimmed.substr(0, trimmed.find(':')));
        std::string path = stack.empty() ? std::string(key) : stack.back().path + "." + std::string(key);
        // The stack takes a copy; the original is moved into the result on the next line, so the
        // two steps cannot be swapped.
        stack.push_back({indent, path});
        out.push_back(std::move(path));
    }
    return out;
}

// Reports the two marker lines and the key lines between them as spans with line numbers counted
// from 1. The result is empty when either marker is missing.
std::vector<StatementSpan> collect_front_matter_spans(const parser::LineIndex& lines) {
    std::vector<StatementSpan> spans;
    const std::size_t count = lines.line_count();
    // Blank lines may come before the opening marker, as the reader allows.
    std::size_t open = 0;  // 0-based index of the opening marker
    while (open < count && util::trim_ascii(lines.line(open + 1)).empty()) ++open;
    // This covers a text of blank lines, where open equals count, and a marker on the last line,
    // which leaves no room for a closing one.
    if (open + 1 >= count || trim_blanks(lines.line(open + 1)) != "---") return spans;
    std::vector<std::string_view> body;  // the lines between the markers
    std::size_t close = 0;               // 0-based index of the closing marker
    for (std::size_t i = open + 1; i < count; ++i) {
        const std::string_view line = lines.line(i + 1);
        if (trim_blanks(line) == "---") {
            close = i;
            break;
        }
        body.push_back(line);
    }
    // Zero can mean "not found" because a closing marker has an index of at least open + 1.
    if (close == 0) return spans;
    std::vector<std::string> paths = front_matter_key_paths(body);
    const auto first = static_cast<std::int32_t>(open + 1);
    spans.push_back({first, first, "@prologue", "@prologue", "", false});
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        auto line = static_cast<std::int32_t>(open + i + 2);
        std::string key = config_key(paths[i]);
        spans.push_back({line, line, key, key, "@prologue", false});
    }
    auto c = static_cast<std::int32_t>(close + 1);
    // The closing marker shares its key with the opening one and differs by the last flag.
    spans.push_back({c, c, "@prologue", "@prologue", "", true});
    return spans;
}

// Returns the text after the colon of the first line with this path, without a trailing comment.
// Quotes around the value are kept, and nullopt means that no line has the path.
std::optional<std::string> front_matter_value(std::string_view text, std::string_view key_path) {
    std::vector<std::string_view> lines = parser::split_lines(text);
    std::vector<std::string> paths = front_matter_key_paths(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (paths[i] != key_path) continue;
        std::string_view line = lines[i];
        std::size_t colon = line.find(':');
        // A line with a key has a colon, so the fallback to the whole line can apply just when an
        // empty path was asked for.
        std::string_view value = colon == std::string_view::npos ? line : line.substr(colon + 1);
        // The cut is made at the first blank followed by '#', so "dark # note" gives "dark" and
        // "#fff" stays whole after a single blank is no part of it.
        std::size_t comment = value.find(" #");
        if (comment != std::string_view::npos) value = value.substr(0, comment);
        return std::string(trim_blanks(value));
    }
    return std::nullopt;
}

// Inserts a value at a dotted path, creating the missing parents. A path that already exists
// leaves the text as it was, whatever its value. The new value is written as given, so the caller
// supplies any quotes it needs.
std::string add_front_matter_value(std::string_view text, std::string_view key_path, std::string_view value) {
    if (key_path.empty()) return std::string(text);
    std::vector<std::string_view> lines = parser::split_lines(text);
    std::vector<std::string> paths = front_matter_key_paths(lines);
    for (const std::string& p : paths) {
        if (p == key_path) return std::string(text);
    }
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        std::size_t dot = key_path.find('.', start);
        if (dot == std::string_view::npos) {
            // A dot at the end of the path adds no empty segment.
            if (start < key_path.size()) segments.push_back(key_path.substr(start));
            break;
        }
        segments.push_back(key_path.substr(start, dot - start));
        start = dot + 1;
    }
    const std::size_t m = segments.size();
    const std::size_t n = lines.size();

    std::size_t k = 0;
    std::size_t existing_line = n;
    // Looks for the longest part of the path that is already there, from the longest prefix down.
    // For "config.flowchart.curve" it tries "config.flowchart" and then "config". The unsigned
    // counter stops at 0 before it could wrap.
    for (std::size_t kk = m > 0 ? m - 1 : 0; kk >= 1; --kk) {
        std::string prefix;
        for (std::size_t j = 0; j < kk; ++j) {
            if (j) prefix.push_back('.');
            prefix.append(segments[j]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (paths[i] == prefix) {
                existing_line = i;
                break;
            }
        }
        if (existing_line != n) {
            // k is the number of leading segments found; the segments from k on have to be
            // written.
            k = kk;
            break;
        }
    }

    // If no prefix exists, the whole path goes to the end of the text without indentation.
    std::size_t insert_at = n;  // new lines go before line insert_at
    std::size_t base = 0;
    if (existing_line != n) {
        std::size_t d = indentation_of(lines[existing_line]);
        insert_at = existing_line + 1;
        bool found_deeper = false;
        for (std::size_t i = existing_line + 1; i < n; ++i) {
            // Comments, blank lines and list items do not move the insertion point by themselves,
            // so those that trail the block end up after the new lines.
            if (!is_key_line(trim_blanks(lines[i]))) continue;
            std::size_t ind = indentation_of(lines[i]);
            // The first key no deeper than the parent ends its block.
            if (ind <= d) break;
            insert_at = i + 1;
            if (!found_deeper) {
                // The first child sets the indentation, which lines the new key up with its
                // siblings even if they are indented by four.
                base = ind;
                found_deeper = true;
            }
        }
        if (!found_deeper) base = d + 2;
    }

    std::vector<std::string> added;
    for (std::size_t j = k; j < m; ++j) {
        // With k = 1 and base = 2, adding "a.b.c" below an existing "a" writes "b:" after two
        // spaces and "c:" with the value after four.
        std::string line(base + 2 * (j - k), ' ');
        line.append(segments[j]);
        line.push_back(':');
        if (j + 1 == m) {
            line.push_back(' ');
            line.append(value);
        }
        added.push_back(std::move(line));
    }

    std::string out;
    out.reserve(text.size() + 64);
    // The loop runs one step past the last line, because insert_at equals n when the new lines
    // belong at the end.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == insert_at) {
            for (const std::string& a : added) {
                out += a;
                out.push_back('\n');
            }
        }
        if (i < n) {
            out.append(lines[i]);
            out.push_back('\n');
        }
    }
    // Every line was given a line feed above, so the last one is taken back if the input did not
    // end with one.
    if (!text.empty() && text.back() != '\n' && !out.empty()) out.pop_back();
    return out;
}

}  // namespace diagram::text

namespace diagram::parser {

namespace {

// Deeper nesting is kept as unparsed lines (reading), as JSON text (merging)
// or as one key holding the rest of a dotted key, so that hostile input
// cannot exhaust the stack.
constexpr int kMaxNesting = 200;

// A repeated key: the later scalar wins, mappings merge key by key, and
// every comment is carried along.
void merge_into_earlier(FrontMatterNode& earlier, FrontMatterNode node) {
    for (std::string& c : node.comments) earlier.comments.push_back(std::move(c));
    // Two mappings are needed for a merge. If either side has no children, the later node replaces
    // value, lines and children together.
    if (node.children.empty() || earlier.children.empty()) {
        earlier.value = std::move(node.value);
        earlier.lines = std::move(node.lines);
        earlier.children = std::move(node.children);
        return;
    }
    // This recurses through merge_front_matter_node, so equal keys further down are merged by the
    // same rule.
    for (FrontMatterNode& child : node.children) merge_front_matter_node(earlier.children, std::move(child));
}

}  // namespace

std::string_view trim_yaml_blank(std::string_view text) noexcept { return diagram::text::trim_blanks(text); }

namespace {

// Scans a quoted scalar from `from` on; `from` then holds where a longer text
// would be scanned on, so that a text growing at its end is scanned once.
std::optional<std::size_t> scan_quoted_scalar(std::string_view text, std::size_t& from) noexcept {
    if (text.size() < 2) return std::nullopt;
    // Index 0 holds the opening quote, so the scan must not start there.
    std::size_t i = std::max<std::size_t>(from, 1);
    if (text.front() == '"') {
        for (; i < text.size(); ++i) {
            if (text[i] == '\\') {
                // The escaped character is skipped. If the backslash ends the text, i stops one
                // past the size, and a resumed scan then steps over the first character appended,
                // which is the escaped one.
                ++i;
            } else if (text[i] == '"') {
                return i + 1;
            }
        }
        from = i;
        return std::nullopt;
    }
    if (text.front() == '\'') {
        for (; i < text.size(); ++i) {
            if (text[i] != '\'') continue;
            // Within single quotes a doubled quote stands for one quote and does not close the
            // scalar.
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    from = i;
    return std::nullopt;
}

}  // namespace

// Returns the index just past the closing quote, or nullopt if the text does not begin with a
// quote or the quote stays open. A text that begins with "ab" in double quotes gives 4, even if
// more follows.
std::optional<std::size_t> quoted_scalar_end(std::string_view text) noexcept {
    std::size_t from = 1;
    return scan_quoted_scalar(text, from);
}

std::string unquote_yaml_scalar(std::string_view text) {
    std::optional<std::size_t> end = quoted_scalar_end(text);
    // Text that is not one complete quoted scalar comes back unchanged, including a quoted part
    // with something after it.
    if (!end || *end != text.size()) return std::string(text);
    std::string_view inner = text.substr(1, text.size() - 2);
    std::string out;
    out.reserve(inner.size());
    if (text.front() == '\'') {
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            // Of two quotes in a row one has been written; the other is skipped.
            if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
        }
        return out;
    }
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c != '\\' || i + 1 >= inner.size()) {
            out.push_back(c);
            continue;
        }
        char next = inner[i + 1];
        switch (next) {
            case 'n': out.push_back('\n'); ++i; break;
            case 'r': out.push_back('\r'); ++i; break;
            case 't': out.push_back('\t'); ++i; break;
            case '"':
            case '/':
            case '\\': out.push_back(next); ++i; break;
            // An unknown escape keeps its backslash, and the character after it is copied by the
            // next round, so both survive.
            default: out.push_back(c); break;
        }
    }
    return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Tells whether a plain spelling could be read back as a number. Its result just decides about
// quoting, so accepting a little too much costs no more than a pair of quotes.
bool is_number_like(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0o") {
        std::string_view digits = text.substr(2);
        if (digits.empty()) return false;
        for (char c : digits) {
            if (!is_hex(c)) return false;
        }
        return true;
    }
    // Without an exponent e is npos, and the mantissa is the whole text.
    std::size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    bool digit = false;
    int dots = 0;
    for (char c : mantissa) {
        if (is_digit(c)) {
            digit = true;
        } else if (c == '.') {
            ++dots;
        } else if (c != '_') {
            return false;
        }
    }
    // One digit and at most one dot are needed: "1_000" and ".5" count as numbers, "1.2.3" and "."
    // do not.
    if (!digit || dots > 1) return false;
    if (e == std::string_view::npos) return true;
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
    if (exponent.empty()) return false;
    for (char c : exponent) {
        if (!is_digit(c)) return false;
    }
    return true;
}

bool is_reserved_word(std::string_view text) {
    static constexpr std::string_view kWords[] = {"true", "false", "null", "~",     "yes",   "no",    "on",
                                                  "off",  "y",     "n",    ".inf", "-.inf", "+.inf", ".nan"};
    // The longest words in the list have five characters, so longer text is turned away before it
    // is copied.
    if (text.size() > 5) return false;
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (std::string_view w : kWords) {
        if (lower == w) return true;
    }
    return false;
}

// Needs text that is not empty, since it reads the first and last character; quote_yaml_scalar
// handles the empty case beforehand.
bool can_stand_plain(std::string_view text) {
    static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
    if (text.front() == ' ' || kIndicators.find(text.front()) != std::string_view::npos) return false;
    if (text.back() == ' ' || text.back() == ':') return false;
    // Inside plain text ": " would read as a key and " #" as the start of a comment.
    if (text.find(": ") != std::string_view::npos || text.find(" #") != std::string_view::npos) return false;
    for (char c : text) {
        // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be
        // negative and pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    // Left plain, a word such as "yes" or a text such as "42" would read back as a boolean or a
    // number instead of a string.
    return !is_reserved_word(text) && !is_number_like(text);
}

}  // namespace

// Picks the plainest spelling that reads back as the same text: none, single quotes or double
// quotes. unquote_yaml_scalar undoes each of the three.
std::string quote_yaml_scalar(std::string_view text) {
    if (text.empty()) return "\"\"";
    if (can_stand_plain(text)) return std::string(text);
    bool control = false;
    bool backslash_or_quote = false;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) control = true;
        if (c == '\\' || c == '"') backslash_or_quote = true;
    }
    std::string out;
    out.reserve(text.size() + 2);
    // Single quotes spare the escaping of backslashes and double quotes, and need just a doubled
    // single quote. They have no escape for control characters, so text with any of those goes on
    // to double quotes.
    if (backslash_or_quote && !control) {
        out.push_back('\'');
        for (char c : text) {
            out.push_back(c);
            if (c == '\'') out.push_back('\'');
        }
        out.push_back('\'');
        return out;
    }
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            // A CR written as it is would end the line when the Mermaid text is read.
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

namespace {

std::size_t yaml_indentation(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

bool is_quote(char c) { return c == '"' || c == '\''; }

// The keys of one block as they are read. A repeated key is found through
// an index, and the children of a mapping key given again are merged at the
// end of the block through one index of the earlier children, so that a
// block of many keys, or a key repeated many times, is read in linear time.
// The result is that of adding each node in turn with
// merge_front_matter_node.
class BlockNodes {
public:
    // Nodes already in the list are indexed as well. With equal keys emplace keeps the first,
    // which is the one later repeats merge into.
    explicit BlockNodes(std::vector<FrontMatterNode>& nodes) : nodes_(nodes) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!nodes_[i].key.empty()) first_of_.emplace(nodes_[i].key, i);
        }
    }

    void add(FrontMatterNode node) {
        // Lines without a key are not merged; they stay in reading order.
        if (node.key.empty()) {
            nodes_.push_back(std::move(node));
            return;
        }
        // The index offered is the one the node gets if it is appended, so the key has to be
        // entered before the push_back.
        const auto [at, fresh] = first_of_.emplace(node.key, nodes_.size());
        if (fresh) {
            nodes_.push_back(std::move(node));
            return;
        }
        FrontMatterNode& earlier = nodes_[at->second];
        for (std::string& c : node.comments) earlier.comments.push_back(std::move(c));
        const auto waiting = later_children_.find(at->second);
        const bool earlier_has_children =
            !earlier.children.empty() || (waiting != later_children_.end() && !waiting->second.empty());
        // The same rule as in merge_into_earlier, except that two mappings are not merged at once.
        if (node.children.empty() || !earlier_has_children) {
            earlier.value = std::move(node.value);
            earlier.lines = std::move(node.lines);
            earlier.children = std::move(node.children);
            // Children still waiting belonged to the mapping that has just been replaced, so they
            // must not come back in finish.
            if (waiting != later_children_.end()) waiting->second.clear();
            return;
        }
        std::vector<FrontMatterNode>& later = later_children_[at->second];
        for (FrontMatterNode& child : node.children) later.push_back(std::move(child));
    }

    // Has to run after the last add, because children of repeated keys stay in later_children_
    // until then.
    void finish() {
        for (auto& [index, later] : later_children_) {
            std::vector<FrontMatterNode>& children = nodes_[index].children;
            std::unordered_map<std::string, std::size_t> child_of;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (!children[i].key.empty()) child_of.emplace(children[i].key, i);
            }
            for (FrontMatterNode& child : later) {
                if (!child.key.empty()) {
                    // As in add, the offered index is the place the child takes if its key is new.
                    const auto [at, fresh] = child_of.emplace(child.key, children.size());
                    if (!fresh) {
                        merge_into_earlier(children[at->second], std::move(child));
                        continue;
                    }
                }
                children.push_back(std::move(child));
            }
        }
        later_children_.clear();
    }

private:
    // The two members below refer to nodes by index, since a growing vector may move its elements
    // and leave pointers dangling.
    std::vector<FrontMatterNode>& nodes_;
    std::unordered_map<std::string, std::size_t> first_of_;  // looked up only
    std::map<std::size_t, std::vector<FrontMatterNode>> later_children_;
};

// Reads the lines once from top to bottom, recursing into nested mappings with one shared cursor.
// The lines are views, so the parsed text has to outlive the parser. The take functions hand over
// what was gathered and are meant for after the outermost parse_block.
class FrontMatterParser {
public:
    explicit FrontMatterParser(std::string_view text) : lines_(split_lines(text)) {}

    // A parent_indent of nullopt stands for the top level, where no indentation ends the block.
    // Repeated keys are merged before it returns, so the caller sees finished children.
    void parse_block(std::optional<std::size_t> parent_indent, std::vector<FrontMatterNode>& nodes, int depth) {
        BlockNodes block(nodes);
        read_block(parent_indent, block, depth);
        block.finish();
    }

    std::vector<std::string> take_pending() { return std::move(pending_comments_); }
    std::vector<std::size_t> take_open_quote_lines() { return std::move(open_quote_lines_); }
    std::vector<std::size_t> take_deep_lines() { return std::move(deep_lines_); }

private:
    void read_block(std::optional<std::size_t> parent_indent, BlockNodes& block, int depth) {
        while (next_ < lines_.size()) {
            std::string_view line = lines_[next_];
            std::string_view t = trim_yaml_blank(line);
            if (t.empty()) {
                ++next_;
                continue;
            }
            if (t.front() == '#') {
                pending_comments_.emplace_back(t.substr(1));
                ++next_;
                continue;
            }
            const std::size_t indent = yaml_indentation(line);
            // The line is left unread for an enclosing block. Comments gathered just before it
            // stay pending too and go to the next node there.
            if (parent_indent && indent <= *parent_indent) return;
            // Moving on before read_node is part of their contract: there, next_ is the line after
            // the key and next_ - 1 is the key's own line.
            ++next_;
            FrontMatterNode node;
            node.comments = std::move(pending_comments_);
            // A moved-from vector has no guaranteed content, so it is cleared before it gathers
            // comments again.
            pending_comments_.clear();
            read_node(t, indent, node, depth);
            block.add(std::move(node));
        }
    }

    // Expects t trimmed and not empty. It fills in the node from this line and takes as many
    // following lines as belong to it.
    void read_node(std::string_view t, std::size_t indent, FrontMatterNode& node, int depth) {
        std::size_t colon = std::string_view::npos;
        if (is_quote(t.front())) {
            std::optional<std::size_t> end = quoted_scalar_end(t);
            // After a quoted key the colon must follow the closing quote directly. Colons inside
            // the quotes are thereby passed over.
            if (end && *end < t.size() && t[*end] == ':') colon = *end;
        } else {
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (t[i] == ':' && (i + 1 == t.size() || t[i + 1] == ' ')) {
                    colon = i;
                    break;
                }
            }
        }
        // An empty key ("": v) cannot be told from a line with no key: keep the line.
        if (colon == std::string_view::npos || colon == 0 ||
            unquote_yaml_scalar(trim_yaml_blank(t.substr(0, colon))).empty()) {
            node.value = std::string(t);
            return;
        }
        node.key = unquote_yaml_scalar(trim_yaml_blank(t.substr(0, colon)));
        std::string_view rest = trim_yaml_blank(t.substr(colon + 1));

        // A quote left open on the key's line runs on over the next lines. The first piece becomes
        // the value and the rest go to node.lines, as they are written.
        if (!rest.empty() && is_quote(rest.front()) && !quoted_scalar_end(rest)) {
            node.value = std::string(rest);
            std::string joined(rest);
            std::size_t scanned = 1;
            // This first scan fails and merely sets scanned, so that the loop examines just the
            // text added by each further line.
            scan_quoted_scalar(joined, scanned);
            const std::size_t first = next_;
            bool closed = false;
            while (!closed && next_ < lines_.size()) {
                joined.push_back('\n');
                joined.append(lines_[next_]);
                ++next_;
                closed = scan_quoted_scalar(joined, scanned).has_value();
            }
            // If no line closes the quote, the loop has taken the rest of the text. The 0-based
            // index of the key's line is recorded.
            if (!closed) open_quote_lines_.push_back(first - 1);
            // Blank lines that end a quote left open are not kept.
            std::size_t end = next_;
            while (!closed && end > first && trim_yaml_blank(lines_[end - 1]).empty()) --end;
            node.lines = dedent_lines(first, end);
            return;
        }

        std::string_view value = rest;
        // A value that is nothing but a comment counts as empty, so nested keys or a list may
        // still follow.
        if (!rest.empty() && rest.front() == '#') {
            node.comments.emplace_back(rest.substr(1));
            value = {};
        } else if (!rest.empty()) {
            std::size_t from = 1;
            if (is_quote(rest.front())) {
                // The search for a comment starts behind the closing quote, so a '#' within the
                // quotes is left alone.
                if (std::optional<std::size_t> end = quoted_scalar_end(rest)) from = *end;
            }
            for (std::size_t p = std::max<std::size_t>(from, 1); p < rest.size(); ++p) {
                // A '#' opens a comment after a space; in "a#b" it is part of the value.
                if (rest[p] == '#' && rest[p - 1] == ' ') {
                    value = trim_yaml_blank(rest.substr(0, p));
                    node.comments.emplace_back(rest.substr(p + 1));
                    break;
                }
            }
        }

        // For a block scalar the header, such as "|-", is the value, and the text below it is kept
        // line by line.
        if (!value.empty() && (value.front() == '|' || value.front() == '>')) {
            node.value = std::string(value);
            node.lines = collect_block(indent, false);
        } else if (!value.empty()) {
            std::optional<std::size_t> end = is_quote(value.front()) ? quoted_scalar_end(value) : std::nullopt;
            // A fully quoted value is brought to the spelling quote_yaml_scalar would choose:
            // 'dark' loses its quotes, while "true" keeps them so as to stay a string. Other
            // values are kept as written.
            node.value = end && *end == value.size() ? quote_yaml_scalar(unquote_yaml_scalar(value)) : std::string(value);
            node.lines = collect_block(indent, false);
        } else {
            // A comment no deeper than the key ends a list before its first
            // item, so it also ends the look for one.
            std::size_t j = next_;
            while (j < lines_.size()) {
                std::string_view tt = trim_yaml_blank(lines_[j]);
                if (!tt.empty() && (tt.front() != '#' || yaml_indentation(lines_[j]) <= indent)) break;
                ++j;
            }
            // YAML allows list items in the same column as their key, hence the test for equal
            // indentation.
            if (j < lines_.size() && trim_yaml_blank(lines_[j]).front() == '-' && yaml_indentation(lines_[j]) >= indent)
                node.lines = collect_block(indent, true);
            else if (depth + 1 >= kMaxNesting) {
                // Just the first line that goes too deep is recorded; the block under it is kept
                // as plain lines.
                if (deep_lines_.empty()) deep_lines_.push_back(next_ - 1);
                node.lines = collect_block(indent, false);
            } else
                parse_block(indent, node.children, depth + 1);
        }
    }

    // Takes the lines deeper than the parent, blank lines included. For a sequence it also takes
    // lines at the parent's own indentation if they begin with '-'.
    std::vector<std::string> collect_block(std::size_t parent_indent, bool sequence) {
        const std::size_t first = next_;
        while (next_ < lines_.size()) {
            std::string_view line = lines_[next_];
            std::string_view t = trim_yaml_blank(line);
            const std::size_t indent = yaml_indentation(line);
            if (t.empty() || indent > parent_indent || (sequence && indent == parent_indent && t.front() == '-'))
                ++next_;
            else
                break;
        }
        // Blank lines at the end are not kept, but the cursor stays behind them.
        std::size_t end = next_;
        while (end > first && trim_yaml_blank(lines_[end - 1]).empty()) --end;
        return dedent_lines(first, end);
    }

    // Removes the indentation shared by the lines and keeps what goes beyond it: indentations of 4
    // and 6 become 0 and 2. Blank lines become empty and do not lower the shared amount.
    std::vector<std::string> dedent_lines(std::size_t first, std::size_t end) const {
        std::size_t common = std::string_view::npos;
        for (std::size_t i = first; i < end; ++i) {
            if (!trim_yaml_blank(lines_[i]).empty()) common = std::min(common, yaml_indentation(lines_[i]));
        }
        std::vector<std::string> out;
        out.reserve(end - first);
        for (std::size_t i = first; i < end; ++i) {
            if (trim_yaml_blank(lines_[i]).empty())
                out.emplace_back();
            else
                out.emplace_back(lines_[i].substr(common));
        }
        return out;
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    // Comments wait here for the node that follows them. Those left at the end of the text become
    // the document's trailing comments.
    std::vector<std::string> pending_comments_;
    std::vector<std::size_t> open_quote_lines_;
    std::vector<std::size_t> deep_lines_;
};

void write_yaml_comments(std::string& out, std::string_view indent, const std::vector<std::string>& comments) {
    for (const std::string& c : comments) {
        out.append(indent);
        out.push_back('#');
        out.append(c);
        out.push_back('\n');
    }
}

// A keyless line that begins like a list item.
bool is_list_line(const FrontMatterNode& node) noexcept {
    return node.key.empty() && !node.value.empty() && node.value.front() == '-';
}

// Keyless children are written first; when the first of them is a list
// line, the node reads back as a list that holds its children's lines.
bool reads_back_as_list(const FrontMatterNode& node) {
    auto keyless = std::find_if(node.children.begin(), node.children.end(),
                                [](const FrontMatterNode& c) { return c.key.empty(); });
    return keyless != node.children.end() && is_list_line(*keyless);
}

// A quote that never closes takes every line after it when read again.
bool holds_open_quote(const FrontMatterNode& node) {
    // The value and its lines are joined again as the reader would join them, to see whether the
    // quote closes further down.
    if (!node.key.empty() && !node.value.empty() && is_quote(node.value.front()) && !quoted_scalar_end(node.value)) {
        std::string joined = node.value;
        for (const std::string& line : node.lines) {
            joined.push_back('\n');
            joined.append(line);
        }
        if (!quoted_scalar_end(joined)) return true;
    }
    // The children of a node that reads back as a list are taken as plain lines, so an open quote
    // among them does no harm to what follows.
    return !reads_back_as_list(node) && std::any_of(node.children.begin(), node.children.end(), holds_open_quote);
}

void sort_nodes(std::vector<FrontMatterNode>& nodes, bool top_level) {
    // Stable sorting keeps nodes with equal keys, such as several lines without one, in their
    // given order.
    std::stable_sort(nodes.begin(), nodes.end(), [top_level](const FrontMatterNode& a, const FrontMatterNode& b) {
        return front_matter_key_less(top_level, a, b);
    });
    // Nodes with an open quote go last, where no sibling follows that the quote could take in.
    // This must come after the sort, which would otherwise mix them in again.
    std::stable_partition(nodes.begin(), nodes.end(), [](const FrontMatterNode& n) { return !holds_open_quote(n); });
}

// Writes the node, its own lines and then its children, two spaces deeper per level. The children
// are sorted in place, which is why the node is not const.
void write_front_matter_node(FrontMatterNode& node, std::size_t depth, std::string& out) {
    const std::string indent(2 * depth, ' ');
    write_yaml_comments(out, indent, node.comments);
    out.append(indent);
    if (!node.key.empty()) {
        out += quote_yaml_scalar(node.key);
        out.push_back(':');
        if (!node.value.empty()) {
            out.push_back(' ');
            out += node.value;
        }
    } else {
        out += node.value;
    }
    out.push_back('\n');
    for (const std::string& line : node.lines) {
        // Empty lines get no indentation.
        if (!line.empty()) {
            out.append(2 * depth + 2, ' ');
            out += line;
        }
        out.push_back('\n');
    }
    sort_nodes(node.children, false);
    for (FrontMatterNode& child : node.children) write_front_matter_node(child, depth + 1, out);
}

void remove_top_level(std::vector<FrontMatterNode>& entries, std::string_view key) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [key](const FrontMatterNode& n) { return n.key == key; }),
                  entries.end());
}

// Lays a JSON value over existing nodes. Objects merge key by key, while other values replace what
// the key held; comments on a node that is already there stay.
void merge_json_into_front_matter(std::vector<FrontMatterNode>& nodes, const nlohmann::json& value, int depth) {
    auto merge_item = [&](std::string key, const nlohmann::json& item) {
        FrontMatterNode* node = find_front_matter_node(nodes, key);
        if (!node) {
            FrontMatterNode fresh;
            fresh.key = std::move(key);
            nodes.push_back(std::move(fresh));
            // The pointer is good until nodes grows again, which does not happen while this item
            // is handled.
            node = &nodes.back();
        }
        // Lines kept from the old value would otherwise be written beneath the new one.
        node->lines.clear();
        // At the nesting limit an object is stored as JSON text like the other values below.
        if (item.is_object() && depth + 1 < kMaxNesting) {
            node->value.clear();
            merge_json_into_front_matter(node->children, item, depth + 1);
            return;
        }
        node->children.clear();
        // A string gets YAML quoting as needed, so the text "true" does not turn into a boolean.
        if (item.is_string())
            node->value = quote_yaml_scalar(item.get_ref<const std::string&>());
        else
            node->value = util::dump_json_replacing(item);
    };
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // An empty key has no spelling here: a node without one is a bare value line.
            if (!it.key().empty()) merge_item(it.key(), it.value());
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) merge_item(std::to_string(i), value[i]);
    } else if (!value.is_null()) {
        merge_item(std::string(), value);
    }
}

// Deepest nesting of brackets outside JSON strings.
int json_nesting(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// YAML ignores blanks at a line's end and the Mermaid writers drop them, so
// the written form holds none and reads back as itself.
std::string without_trailing_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        const std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
        std::size_t end = stop;
        while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
        out.append(text.substr(start, end - start));
        // A last line without a line feed stays without one.
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

}  // namespace

// Comments are attached to the node after them, so one at the very top belongs to the first entry
// and not to leading_comments. Pending comments have to be taken after parse_block, when just
// those behind the last node remain.
FrontMatterDocument parse_front_matter(std::string_view text) {
    FrontMatterDocument doc;
    FrontMatterParser parser(text);
    parser.parse_block(std::nullopt, doc.entries, 0);
    doc.trailing_comments = parser.take_pending();
    doc.open_quote_lines = parser.take_open_quote_lines();
    doc.too_deep_lines = parser.take_deep_lines();
    return doc;
}

// Returns the first node with the key, or null. Adding to the vector may invalidate the pointer.
FrontMatterNode* find_front_matter_node(std::vector<FrontMatterNode>& nodes, std::string_view key) {
    for (FrontMatterNode& n : nodes) {
        if (n.key == key) return &n;
    }
    return nullptr;
}

void merge_front_matter_node(std::vector<FrontMatterNode>& nodes, FrontMatterNode node) {
    // A node without a key is not looked up, so it is appended and cannot merge with another such
    // line.
    FrontMatterNode* earlier = node.key.empty() ? nullptr : find_front_matter_node(nodes, node.key);
    if (!earlier) {
        nodes.push_back(std::move(node));
        return;
    }
    merge_into_earlier(*earlier, std::move(node));
}

// Returns the node at the path below "config" and creates what is missing. "gantt.displayMode"
// leads through config and gantt to displayMode. An empty path gives config itself.
FrontMatterNode& FrontMatterDocument::ensure_config_path(std::string_view dotted_key) {
    FrontMatterNode* current = find_front_matter_node(entries, "config");
    if (!current) {
        FrontMatterNode config;
        config.key = "config";
        entries.push_back(std::move(config));
        current = &entries.back();
    }
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < dotted_key.size();) {
        std::size_t dot = dotted_key.find('.', start);
        // Once 198 pieces are split off, the remaining path becomes a single key, dots included.
        if (dot == std::string_view::npos || pieces.size() + 2 >= static_cast<std::size_t>(kMaxNesting)) {
            pieces.push_back(dotted_key.substr(start));
            break;
        }
        pieces.push_back(dotted_key.substr(start, dot - start));
        start = dot + 1;
    }
    for (std::string_view piece : pieces) {
        // A node on the way must be a mapping, so a scalar value or raw lines it had are dropped.
        // The last node keeps its content, and the caller decides what to do with it.
        current->value.clear();
        current->lines.clear();
        FrontMatterNode* child = find_front_matter_node(current->children, piece);
        if (!child) {
            FrontMatterNode fresh;
            fresh.key = std::string(piece);
            current->children.push_back(std::move(fresh));
            child = &current->children.back();
        }
        current = child;
    }
    return *current;
}

int front_matter_key_rank(std::string_view key) noexcept {
    if (key == "title") return 0;
    if (key == "config") return 1;
    return 2;
}

namespace {

// Written after a key with nothing under it, a line that begins with '-'
// reads back as that key's list; at the top level such lines lead.
int top_level_rank(const FrontMatterNode& node) noexcept {
    if (is_list_line(node)) return -1;
    return front_matter_key_rank(node.key);
}

}  // namespace

// The top level puts list lines first, then title, config and the rest; within a rank and in
// nested blocks keys go by byte order, so "Zeta" comes before "alpha".
bool front_matter_key_less(bool top_level, const FrontMatterNode& a, const FrontMatterNode& b) noexcept {
    if (top_level) {
        int ra = top_level_rank(a);
        int rb = top_level_rank(b);
        if (ra != rb) return ra < rb;
    }
    return std::string_view(a.key) < std::string_view(b.key);
}

// Changes the document as it writes: a top-level displayMode moves under config.gantt, and the
// nodes end up sorted.
std::string write_front_matter(FrontMatterDocument& document) {
    auto display = std::find_if(document.entries.begin(), document.entries.end(),
                                [](const FrontMatterNode& n) { return n.key == "displayMode"; });
    if (display != document.entries.end()) {
        // The entry is moved out and erased first, because ensure_config_path may add to entries
        // and invalidate the iterator.
        FrontMatterNode taken = std::move(*display);
        document.entries.erase(display);
        FrontMatterNode& target = document.ensure_config_path("gantt.displayMode");
        // The moved entry replaces whatever config.gantt.displayMode already held, comments
        // included.
        target.comments = std::move(taken.comments);
        target.value = std::move(taken.value);
        target.lines = std::move(taken.lines);
        target.children = std::move(taken.children);
    }
    sort_nodes(document.entries, true);
    std::string out;
    write_yaml_comments(out, {}, document.leading_comments);
    for (FrontMatterNode& n : document.entries) write_front_matter_node(n, 0, out);
    write_yaml_comments(out, {}, document.trailing_comments);
    return without_trailing_blanks(out);
}

std::string normalize_front_matter(std::string_view text) {
    FrontMatterDocument doc = parse_front_matter(text);
    return write_front_matter(doc);
}

std::string set_front_matter_config_value(std::string_view front_matter, std::string_view dotted_key,
                                          std::string_view value) {
    FrontMatterDocument doc = parse_front_matter(front_matter);
    FrontMatterNode& node = doc.ensure_config_path(dotted_key);
    // Whatever the key held is replaced by one scalar, while its comments stay. The value is taken
    // as a string, so "true" is written with quotes.
    node.children.clear();
    node.lines.clear();
    node.value = quote_yaml_scalar(value);
    return write_front_matter(doc);
}

// Sets the title, or removes it if the new one is empty. The rest of the front matter is rewritten
// in normal form either way.
std::string set_front_matter_title(std::string_view front_matter, std::string_view title) {
    FrontMatterDocument doc = parse_front_matter(front_matter);
    FrontMatterNode* node = find_front_matter_node(doc.entries, "title");
    if (!title.empty()) {
        std::string value;
        for (char c : title) {
            // The title has to fit on one line, so a line feed becomes an HTML break tag.
            if (c == '\n')
                value += "<br>";
            else
                value.push_back(c);
        }
        std::string quoted = quote_yaml_scalar(value);
        if (node) {
            node->value = std::move(quoted);
            node->lines.clear();
            node->children.clear();
        } else {
            FrontMatterNode fresh;
            fresh.key = "title";
            fresh.value = std::move(quoted);
            doc.entries.push_back(std::move(fresh));
        }
    } else {
        if (node) {
            // Comments above a removed title are saved by moving them to the head of the document.
            for (std::string& c : node->comments) doc.leading_comments.push_back(std::move(c));
        }
        remove_top_level(doc.entries, "title");
    }
    return write_front_matter(doc);
}

// Merges an init directive into "config" and returns the new front matter. With the body init:
// {'theme': 'dark'} inside the outer braces, config.theme becomes dark. The result is nullopt if
// the directive is of another kind or its JSON cannot be read.
std::optional<std::string> apply_init_directive(std::string_view front_matter, std::string_view directive) {
    const std::size_t open = directive.find('{');
    const std::size_t close = directive.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    // The first colon after the outer brace separates the name from the JSON, which reaches to the
    // last closing brace. A closing brace before the opening one is also turned away by this test.
    const std::size_t colon = directive.find(':', open);
    if (colon == std::string_view::npos || colon >= close) return std::nullopt;
    std::string_view name = diagram::text::trim_blanks(directive.substr(open + 1, colon - open - 1));
    if (name != "init" && name != "initialize") return std::nullopt;
    std::string json_text(directive.substr(colon + 1, close - colon - 1));
    for (char& c : json_text) {
        // Directives are often written with single quotes, which JSON does not accept.
        if (c == '\'') c = '"';
    }
    // The depth is measured before parsing, so that the tree built from the text stays within the
    // limit.
    if (json_nesting(json_text) > kMaxNesting) return std::nullopt;
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests for.
    nlohmann::json value = nlohmann::json::parse(json_text, nullptr, false, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;

    FrontMatterDocument doc = parse_front_matter(front_matter);
    FrontMatterNode* config = find_front_matter_node(doc.entries, "config");
    if (!config) {
        FrontMatterNode fresh;
        fresh.key = "config";
        doc.entries.push_back(std::move(fresh));
        config = &doc.entries.back();
    }
    // A scalar under config gives way, as the node is about to hold keys.
    config->value.clear();
    config->lines.clear();
    merge_json_into_front_matter(config->children, value, 0);
    // An empty object merged into an empty config would leave a bare "config:" line, so the entry
    // is removed.
    if (config->children.empty()) remove_top_level(doc.entries, "config");
    return write_front_matter(doc);
}

}  // namespace diagram::parser
