/*
 * Parses a narrow subset of YAML into a flat node list and gives up on anything else.
 * text_is_plain screens the characters first; then Parser descends through blocks, flow
 * collections and scalars, with skip_blank and end_line keeping the position at the next content.
 * Nodes refer to each other by index, and a map keeps key and value indices in turn. Scalar texts
 * are views into the input or into tree.owned, so the input must outlive the tree. Every refusal
 * is a GiveUp exception, which parse_fast_yaml turns into an empty result.
 */
#include <algorithm>
#include <unordered_set>

#include "model/yaml_fast.hpp"

namespace model {
namespace {

// Carries no message: the caller learns just that the text was refused, not where or why.
struct GiveUp {};

[[noreturn]] void give_up() { throw GiveUp{}; }

// These plain forms mean null, for which the parser creates no node, so it gives up on them. The
// same words in quotes are ordinary strings and do not come here.
bool is_null_plain(std::string_view s) {
    return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL";
}

// Plain UTF-8 with line feeds only: no tabs, carriage returns, controls,
// byte order marks or the characters some readers take for line breaks.
bool text_is_plain(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // Checked before the loop reads ahead, so a sequence cut off at the end of the text is
        // refused.
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes require.
        const std::uint32_t min = length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // With the minimum already checked, the first test covers the controls 0x80 to 0x9F.
        if (cp <= 0x9F || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF) {
            return false;
        }
        p += length;
    }
    return true;
}

// The caller must pass a valid code point. For example, 0xE9 becomes C3 (0xC0 | 3) and A9 (0x80 |
// 0x29).
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bounds the recursion. A nested block map takes two levels, one in parse_block and one in
// parse_map, so 32 nested block maps still fit; a flow collection inside another takes one.
constexpr int kMaxDepth = 64;

class Parser {
public:
    Parser(std::string_view text, FastYamlTree& tree) : s_(text), tree_(tree) {}

    // The first content must stand at column 0. A text without content is refused, and so is
    // content left over after the top-level node, such as a key line after a sequence at column 0.
    void run() {
        skip_blank();
        if (eof_ || col_ != 0) give_up();
        parse_block();
        if (!eof_) give_up();
    }

private:
    std::string_view s_;
    FastYamlTree& tree_;
    std::size_t pos_ = 0;
    std::size_t line_start_ = 0;
    // Column of the content at pos_, set by skip_blank and by parse_sequence. The block parsers
    // compare it with their indent to see whether a line still belongs to them.
    int col_ = 0;
    bool eof_ = false;
    int depth_ = 0;

    struct Depth {
        explicit Depth(int& d) : depth(d) {
            // If this throws, the destructor does not run and the count stays raised. That does no
            // harm, because the exception ends the whole parse.
            if (++depth > kMaxDepth) give_up();
        }
        ~Depth() { --depth; }
        int& depth;
    };

    // Past the end this gives a line feed, so the end of the text looks like the end of a line.
    // Code that must tell the two apart compares pos_ with the size.
    char at(std::size_t i) const { return i < s_.size() ? s_[i] : '\n'; }
    char cur() const { return at(pos_); }
    int column() const { return static_cast<int>(pos_ - line_start_); }

    // Returns an index because push_back may move the nodes; a reference into tree_.nodes must not
    // be kept across a call that can add one.
    std::uint32_t add(FastYamlNode::Kind kind, std::string_view text = {}) {
        tree_.nodes.push_back({kind, text, {}});
        return static_cast<std::uint32_t>(tree_.nodes.size() - 1);
    }

    // Moves to the first character of the next line with content, past blank
    // and comment lines; sets col_ or eof_.
    void skip_blank() {
        while (true) {
            if (pos_ >= s_.size()) {
                eof_ = true;
                return;
            }
            line_start_ = pos_;
            while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
            const char c = cur();
            if (pos_ >= s_.size()) {
                eof_ = true;
                return;
            }
            if (c == '\n') {
                ++pos_;
                continue;
            }
            if (c == '#') {
                const std::size_t nl = s_.find('\n', pos_);
                pos_ = nl == std::string_view::npos ? s_.size() : nl + 1;
                continue;
            }
            col_ = column();
            // Document markers are refused. At the end of the text at() yields a line feed, so a
            // final "---" is caught too, while "----" is not a marker.
            if (col_ == 0 && pos_ + 3 <= s_.size()) {
                const std::string_view head = s_.substr(pos_, 3);
                const char after = at(pos_ + 3);
                if ((head == "---" || head == "...") && (after == ' ' || after == '\n')) give_up();
            }
            return;
        }
    }

    // The rest of the line must be blank or a comment.
    void end_line() {
        while (cur() == ' ') ++pos_;
        const char c = cur();
        if (c == '#') {
            // A comment needs a space before it, so a closing quote followed directly by # is
            // refused.
            if (s_[pos_ - 1] != ' ') give_up();
            const std::size_t nl = s_.find('\n', pos_);
            pos_ = nl == std::string_view::npos ? s_.size() : nl;
        } else if (c != '\n') {
            give_up();
        }
        // Steps over the line feed unless the text has ended, after which skip_blank sets col_ or
        // eof_ for the caller.
        if (pos_ < s_.size()) ++pos_;
        skip_blank();
    }

    // A dash counts when a space or the line end follows, so -5 is a scalar.
    bool at_dash() const {
        if (cur() != '-') return false;
        const char next = at(pos_ + 1);
        return next == ' ' || next == '\n';
    }

    // A node that starts at pos_ in block context, at column col_.
    std::uint32_t parse_block() {
        Depth depth(depth_);
        if (at_dash()) return parse_sequence(col_);
        const char c = cur();
        if (c == '[' || c == '{') {
            const std::uint32_t node = parse_flow();
            end_line();
            return node;
        }
        if (line_has_key()) return parse_map(col_);
        // A scalar on a line of its own could continue on the next lines.
        give_up();
    }

    // Starts on a dash at column indent and returns with pos_ on the first content line that is
    // not part of the sequence, or with eof_ set.
    std::uint32_t parse_sequence(int indent) {
        const std::uint32_t node = add(FastYamlNode::Kind::Sequence);
        while (true) {
            ++pos_;  // the dash
            while (cur() == ' ') ++pos_;
            std::uint32_t item = 0;
            if (cur() == '\n' || cur() == '#') {
                end_line();
                // An item on the following lines must be indented deeper than its dash. Otherwise
                // the item would be null, which is refused.
                if (eof_ || col_ <= indent) give_up();
                item = parse_block();
            } else {
                // The item's own column becomes the indent of a nested block. In "- a: 1" with the
                // dash at column 0 the map gets indent 2, so a following "  b: 2" joins it.
                col_ = column();
                item = parse_block_or_scalar();
            }
            // The node is looked up again by index, since parsing the item may have moved the
            // list.
            tree_.nodes[node].items.push_back(item);
            if (eof_ || col_ < indent) break;
            if (col_ > indent) give_up();
            // A line at the same column without a dash ends the sequence but not the parse: it may
            // be the next key of a map whose value is this sequence.
            if (!at_dash()) break;
        }
        return node;
    }

    // A scalar is tried last, after the dash, bracket and key tests. end_line is called here for
    // the scalar alone, because parse_block has already moved on to the next content.
    std::uint32_t parse_block_or_scalar() {
        const char c = cur();
        if (at_dash() || c == '[' || c == '{' || line_has_key()) return parse_block();
        const std::uint32_t node = parse_block_scalar();
        end_line();
        return node;
    }

    std::uint32_t parse_map(int indent) {
        Depth depth(depth_);
        const std::uint32_t node = add(FastYamlNode::Kind::Map);
        std::unordered_set<std::string_view> seen;
        while (true) {
            const std::uint32_t key = parse_key();
            const std::string_view key_text = tree_.nodes[key].text;
            auto& items = tree_.nodes[node].items;
            // Duplicate keys are refused. Up to eight keys are compared one by one; at the eighth,
            // when items holds 14 indices, the seven earlier keys and this one go into seen. From
            // the ninth key on the set does the check, so small maps avoid hashing.
            if (items.size() < 16) {
                for (std::size_t i = 0; i < items.size(); i += 2) {
                    if (tree_.nodes[items[i]].text == key_text) give_up();
                }
                if (items.size() == 14) {
                    for (std::size_t i = 0; i < items.size(); i += 2) seen.insert(tree_.nodes[items[i]].text);
                    seen.insert(key_text);
                }
            } else if (!seen.insert(key_text).second) {
                give_up();
            }
            while (cur() == ' ') ++pos_;
            std::uint32_t value = 0;
            if (cur() == '\n' || cur() == '#') {
                end_line();
                if (!eof_ && col_ > indent) {
                    value = parse_block();
                } else if (!eof_ && col_ == indent && at_dash()) {
                    value = parse_sequence(indent);
                } else {
                    // A key without a value would mean null.
                    give_up();
                }
            } else {
                const char c = cur();
                if (c == '[' || c == '{') {
                    value = parse_flow();
                } else {
                    // A sequence may not start on the line of its key, as in "a: - b".
                    if (at_dash()) give_up();
                    value = parse_block_scalar();
                }
                end_line();
            }
            // Fetched anew: items from above may dangle after the value has added nodes.
            auto& entries = tree_.nodes[node].items;
            entries.push_back(key);
            entries.push_back(value);
            if (eof_ || col_ < indent) break;
            // A deeper line would continue the previous value, and a dash cannot start a key; both
            // are refused.
            if (col_ > indent || at_dash()) give_up();
        }
        return node;
    }

    // Whether the line from pos_ starts with a map key and ": ".
    bool line_has_key() const {
        std::size_t p = pos_;
        const char c = at(p);
        if (c == '"' || c == '\'') {
            ++p;
            while (p < s_.size() && s_[p] != '\n') {
                // An escaped character is skipped, so \" does not end the key. Single quotes have
                // no backslash escapes and double the quote instead.
                if (s_[p] == '\\' && c == '"') {
                    p += 2;
                    continue;
                }
                if (s_[p] == c) {
                    if (c == '\'' && at(p + 1) == '\'') {
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
            if (at(p) != c) return false;
            ++p;
            // The colon must follow the closing quote directly.
            return at(p) == ':' && (at(p + 1) == ' ' || at(p + 1) == '\n');
        }
        for (; p < s_.size() && s_[p] != '\n'; ++p) {
            if (s_[p] == ':' && (at(p + 1) == ' ' || at(p + 1) == '\n')) return true;
            // The rest of the line is a comment, so a colon in it does not count.
            if (s_[p] == '#' && p > pos_ && s_[p - 1] == ' ') return false;
        }
        return false;
    }

    // Longer keys are an error to a YAML reader.
    static constexpr std::size_t kMaxKeyLength = 1000;

    // A key and its colon.
    std::uint32_t parse_key() {
        const std::size_t key_start = pos_;
        const char c = cur();
        std::uint32_t key = 0;
        if (c == '"' || c == '\'') {
            key = parse_quoted();
        } else {
            check_plain_start(false);
            const std::size_t start = pos_;
            while (!(cur() == ':' && (at(pos_ + 1) == ' ' || at(pos_ + 1) == '\n'))) {
                if (pos_ >= s_.size() || cur() == '\n') give_up();
                if (cur() == '#' && s_[pos_ - 1] == ' ') give_up();
                ++pos_;
            }
            // Spaces before the colon are not part of the key: "a : 1" has the key "a".
            std::string_view text = s_.substr(start, pos_ - start);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            if (is_null_plain(text)) give_up();
            key = add(FastYamlNode::Kind::Scalar, text);
        }
        // The length is counted in source bytes, including quotes, escapes and spaces before the
        // colon.
        if (cur() != ':' || pos_ - key_start > kMaxKeyLength) give_up();
        ++pos_;
        if (cur() != ' ' && cur() != '\n') give_up();
        return key;
    }

    // Refuses first characters that have a meaning of their own in YAML. A dash, question mark or
    // colon can still begin a block scalar when text follows directly, as in -5; in flow context
    // the last two are refused outright. Quotes are handled by the callers before this.
    void check_plain_start(bool flow) const {
        const char c = cur();
        switch (c) {
        case '-': {
            const char next = at(pos_ + 1);
            if (next == ' ' || next == '\n' || (flow && (next == ',' || next == ']' || next == '}'))) give_up();
            break;
        }
        case '?': case ':': {
            const char next = at(pos_ + 1);
            if (next == ' ' || next == '\n' || flow) give_up();
            break;
        }
        case ',': case '[': case ']': case '{': case '}': case '#': case '&':
        case '*': case '!': case '|': case '>': case '%': case '@': case '`': case '\n':
            // give_up does not return, so control cannot fall into the default case.
            give_up();
        default:
            break;
        }
    }

    // A scalar value that ends with its line.
    std::uint32_t parse_block_scalar() {
        const char c = cur();
        if (c == '"' || c == '\'') return parse_quoted();
        check_plain_start(false);
        const std::size_t start = pos_;
        while (pos_ < s_.size()) {
            const char d = s_[pos_];
            if (d == '\n') break;
            // A second ": " on the line is no part of a plain scalar, as in "a: b: c".
            if (d == ':' && (at(pos_ + 1) == ' ' || at(pos_ + 1) == '\n')) give_up();
            // A leading # was refused by check_plain_start, so pos_ - 1 lies within the scalar.
            if (d == '#' && s_[pos_ - 1] == ' ') break;
            ++pos_;
        }
        std::string_view text = s_.substr(start, pos_ - start);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (is_null_plain(text)) give_up();
        pos_ = start + text.size();
        return add(FastYamlNode::Kind::Scalar, text);
    }

    // Without escapes the text is a view straight into the input. The first escape copies what
    // came before into decoded, and from then on characters are added there: 'it''s' goes from
    // "it" over "it'" to "it's". A quoted text that runs past its line is refused.
    std::uint32_t parse_quoted() {
        const char quote = cur();
        ++pos_;
        const std::size_t start = pos_;
        std::string decoded;
        bool escaped = false;
        while (true) {
            if (pos_ >= s_.size() || s_[pos_] == '\n') give_up();
            const char c = s_[pos_];
            if (c == quote) {
                if (quote == '\'' && at(pos_ + 1) == '\'') {
                    if (!escaped) decoded.assign(s_.substr(start, pos_ - start));
                    escaped = true;
                    decoded += '\'';
                    pos_ += 2;
                    continue;
                }
                break;
            }
            if (c == '\\' && quote == '"') {
                if (!escaped) decoded.assign(s_.substr(start, pos_ - start));
                escaped = true;
                pos_ += decode_escape(decoded);
                continue;
            }
            if (escaped) decoded += c;
            ++pos_;
        }
        std::string_view text = s_.substr(start, pos_ - start);
        ++pos_;  // closing quote
        // The view refers to the string held in tree_.owned, so that container must keep its
        // strings in place as it grows.
        if (escaped) text = tree_.owned.emplace_back(std::move(decoded));
        return add(FastYamlNode::Kind::Scalar, text);
    }

    // Decodes the escape at pos_ into out; returns its length.
    std::size_t decode_escape(std::string& out) {
        const char e = at(pos_ + 1);
        switch (e) {
        case '\\': out += '\\'; return 2;
        case '"': out += '"'; return 2;
        case '/': out += '/'; return 2;
        case 'n': out += '\n'; return 2;
        case 't': out += '\t'; return 2;
        case 'r': out += '\r'; return 2;
        case '0': out += '\0'; return 2;
        case 'a': out += '\a'; return 2;
        case 'b': out += '\b'; return 2;
        case 'v': out += '\v'; return 2;
        case 'f': out += '\f'; return 2;
        case 'e': out += '\x1B'; return 2;
        case ' ': out += ' '; return 2;
        case 'x': case 'u': case 'U': {
            const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            std::uint32_t cp = 0;
            for (std::size_t i = 0; i < digits; ++i) {
                const int v = hex_value(at(pos_ + 2 + i));
                if (v < 0) give_up();
                // Eight hex digits fill exactly 32 bits, so this cannot overflow before the range
                // check.
                cp = cp * 16 + static_cast<std::uint32_t>(v);
            }
            // Surrogates are refused even when two escapes would form a pair.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) give_up();
            append_utf8(out, cp);
            return 2 + digits;
        }
        default:
            give_up();
        }
    }

    void skip_spaces() {
        while (cur() == ' ') ++pos_;
    }

    // A flow collection on one line.
    std::uint32_t parse_flow() {
        Depth depth(depth_);
        const char open = cur();
        const char close = open == '[' ? ']' : '}';
        const bool map = open == '{';
        const std::uint32_t node = add(map ? FastYamlNode::Kind::Map : FastYamlNode::Kind::Sequence);
        ++pos_;
        skip_spaces();
        if (cur() == close) {
            ++pos_;
            return node;
        }
        while (true) {
            if (map) {
                const std::size_t key_start = pos_;
                const std::uint32_t key = parse_flow_item(true);
                if (!tree_.nodes[key].is_scalar()) give_up();
                skip_spaces();
                // A space is required after the colon, so {"a":1} is refused.
                if (cur() != ':' || at(pos_ + 1) != ' ' || pos_ - key_start > kMaxKeyLength) give_up();
                pos_ += 2;
                skip_spaces();
                const std::uint32_t value = parse_flow_item(false);
                // Taken after both items are parsed, since parsing them can move the nodes.
                auto& items = tree_.nodes[node].items;
                for (std::size_t i = 0; i < items.size(); i += 2) {
                    if (tree_.nodes[items[i]].text == tree_.nodes[key].text) give_up();
                }
                items.push_back(key);
                items.push_back(value);
            } else {
                const std::uint32_t item = parse_flow_item(false);
                tree_.nodes[node].items.push_back(item);
            }
            skip_spaces();
            if (cur() == ',') {
                ++pos_;
                skip_spaces();
                // A comma right before the closing bracket is refused.
                if (cur() == close) give_up();
                continue;
            }
            if (cur() == close) {
                ++pos_;
                return node;
            }
            // A line feed ends here too, so a collection has to close on the line where it opened.
            give_up();
        }
    }

    std::uint32_t parse_flow_item(bool key) {
        const char c = cur();
        std::uint32_t node = 0;
        if (c == '[' || c == '{') {
            if (key) give_up();
            node = parse_flow();
        } else if (c == '"' || c == '\'') {
            node = parse_quoted();
        } else {
            check_plain_start(true);
            const std::size_t start = pos_;
            while (pos_ < s_.size()) {
                const char d = s_[pos_];
                if (d == '\n' || d == ',' || d == '[' || d == ']' || d == '{' || d == '}') break;
                if (d == ':') {
                    const char next = at(pos_ + 1);
                    // A colon followed by other text belongs to the scalar, so 12:30 stays whole
                    // in a flow list.
                    if (next == ' ' || next == ',' || next == ']' || next == '}' || next == '\n') break;
                }
                if (d == '?') give_up();
                if (d == '#' && s_[pos_ - 1] == ' ') give_up();
                ++pos_;
            }
            std::string_view text = s_.substr(start, pos_ - start);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            if (is_null_plain(text)) give_up();
            node = add(FastYamlNode::Kind::Scalar, text);
        }
        // After a value a comma or closing bracket must follow, which refuses [a: b]. After a key,
        // parse_flow checks for the colon itself.
        if (!key) {
            skip_spaces();
            if (cur() != ',' && cur() != ']' && cur() != '}') give_up();
        }
        return node;
    }
};

}  // namespace

// map must be a Map node, since the items of a sequence would be read as pairs. Returns null when
// the key is absent; the pointer is valid as long as nodes is not changed.
const FastYamlNode* FastYamlTree::find(const FastYamlNode& map, std::string_view key) const {
    for (std::size_t i = 0; i + 1 < map.items.size(); i += 2) {
        if (nodes[map.items[i]].text == key) return &nodes[map.items[i + 1]];
    }
    return nullptr;
}

// An empty result does not mean that the text is invalid YAML, just that it lies outside the
// subset, for instance because of a tab or a scalar over several lines. On success the top-level
// node has index 0, since each collection is added before its children.
std::optional<FastYamlTree> parse_fast_yaml(std::string_view text) {
    if (!text_is_plain(text)) return std::nullopt;
    FastYamlTree tree;
    // A rough guess to save regrowth: 800 bytes reserve 116 nodes, and the list can still grow
    // beyond that.
    tree.nodes.reserve(text.size() / 8 + 16);
    try {
        Parser(text, tree).run();
    } catch (const GiveUp&) {
        return std::nullopt;
    }
    return tree;
}

// Copies the texts, so the result does not depend on the tree or its input. Whether a scalar was
// quoted is not kept.
YAML::Node to_yaml_node(const FastYamlTree& tree, std::uint32_t index) {
    const FastYamlNode& node = tree.node(index);
    switch (node.kind) {
    case FastYamlNode::Kind::Scalar:
        return YAML::Node(std::string(node.text));
    case FastYamlNode::Kind::Sequence: {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const std::uint32_t item : node.items) seq.push_back(to_yaml_node(tree, item));
        return seq;
    }
    case FastYamlNode::Kind::Map: {
        YAML::Node map(YAML::NodeType::Map);
        for (std::size_t i = 0; i + 1 < node.items.size(); i += 2) {
            // No lookup for an equal key is needed, because the parser refused duplicates.
            map.force_insert(to_yaml_node(tree, node.items[i]), to_yaml_node(tree, node.items[i + 1]));
        }
        return map;
    }
    }
    return YAML::Node();
}

}  // namespace model
