/*
 * Turns the text of a C4 macro call into arguments and stores them in element, boundary and
 * relationship records, for both Mermaid and PlantUML spelling. split_macro_arguments scans the
 * text once, collects one Token at a time and converts it into a MacroArgument. The apply
 * functions write positional values in an order that depends on the record and let named arguments
 * replace them, so an element's or boundary's kind must be set beforehand. macro_call_tail repeats
 * the split to find the closing parenthesis and judges what stands behind it.
 */
#include "diagram/c4/c4_arguments.hpp"

#include "diagram/c4/c4_index_counter.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

constexpr std::pair<std::string_view, MacroField> kFieldNames[] = {
    {"techn", MacroField::Techn}, {"type", MacroField::Type}, {"descr", MacroField::Descr},
    {"sprite", MacroField::Sprite}, {"tags", MacroField::Tags}, {"link", MacroField::Link},
    {"baseShape", MacroField::BaseShape},
};

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The argument being read.
struct Token {
    // The argument's characters, with the decoded content of a quoted string in place of the
    // string and its quotes.
    std::string raw;
    // Content of the latest quoted string, kept apart because trimming raw would lose its outer
    // spaces.
    std::string quoted;
    // True while only blanks follow the quoted string. In "a" b the b clears it, and the value is
    // taken from raw as a b.
    bool quoted_valid = false;
    // Set when the string opens the argument, so that "$tags=x" is a plain value and not a named
    // argument.
    bool starts_quoted = false;
};

// A quoted string opens at depth 0 on an empty token or right after "$name=".
bool may_open_quote(const Token& token) {
    // After $tags= the prefix ends at 6, the size of the text, so a quote may open. In it's the
    // raw text is already it, so the apostrophe stays a character.
    const std::string_view trimmed = util::trim_ascii(token.raw);
    if (trimmed.empty()) return true;
    const auto prefix = parse_named_argument_prefix(trimmed);
    return prefix && prefix->second == trimmed.size();
}

// The content of the quoted string at open and the index after its closing
// quote; nothing when it is not closed.
std::optional<std::pair<std::string, std::size_t>> read_quoted(std::string_view text, std::size_t open) {
    const char quote = text[open];
    std::string content;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == quote) return std::pair{std::move(content), i + 1};
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '"' || next == '\'' || next == '\\') {
                content += next;
                ++i;
                continue;
            }
            if (next == 'n') {
                content += '\n';
                ++i;
                continue;
            }
        }
        content += c;
    }
    // The caller then treats the opening quote as an ordinary character.
    return std::nullopt;
}

MacroArgument flushed(const Token& token, bool plantuml) {
    const std::string_view trimmed = util::trim_ascii(token.raw);
    const auto quoted_value = [&]() -> std::string {
        // PlantUML keeps the spaces inside the quotes; otherwise they are trimmed.
        return plantuml ? token.quoted : std::string(util::trim_ascii(token.quoted));
    };
    MacroArgument argument;
    std::optional<std::pair<std::string_view, std::size_t>> prefix;
    // The index in the prefix counts from the start of trimmed, so the value must be cut from that
    // same view.
    if (!token.starts_quoted) prefix = parse_named_argument_prefix(trimmed);
    if (prefix) {
        argument.name = std::string(prefix->first);
        argument.value = token.quoted_valid ? quoted_value() : std::string(util::trim_ascii(trimmed.substr(prefix->second)));
    } else {
        argument.value = token.quoted_valid ? quoted_value() : std::string(trimmed);
    }
    argument.value = normalize_macro_text(argument.value, plantuml);
    return argument;
}

template <class Record>
void set_text_field(Record& record, MacroField field, std::string_view value) {
    switch (field) {
        case MacroField::Descr: record.descr = value; break;
        case MacroField::Sprite: record.sprite = value; break;
        case MacroField::Tags: record.tags = normalize_tag_list(value); break;
        case MacroField::Link: record.link = value; break;
        // Techn, Type and BaseShape are stored differently in each record and are handled by the
        // set_field overloads.
        default: break;
    }
}

// Techn and Type both land in techn, so the Type position of a PlantUML System is stored there.
void set_field(C4Element& element, MacroField field, std::string_view value) {
    if (field == MacroField::Techn || field == MacroField::Type) element.techn = value;
    else if (field == MacroField::BaseShape) element.base_shape = value;
    else set_text_field(element, field, value);
}

// The boundary's kind decides where Techn and Type go. BaseShape is accepted but stored nowhere.
void set_field(C4Boundary& boundary, MacroField field, std::string_view value) {
    if (field == MacroField::Techn || field == MacroField::Type) {
        if (is_deployment_node_kind(boundary.kind)) boundary.techn = value;
        else boundary.type = value;
    } else if (field != MacroField::BaseShape) {
        set_text_field(boundary, field, value);
    }
}

void set_field(C4Relationship& relationship, MacroField field, std::string_view value) {
    if (field == MacroField::Techn || field == MacroField::Type) relationship.techn = value;
    else if (field != MacroField::BaseShape) set_text_field(relationship, field, value);
}

// Steps 1 and 2 of every apply operation: positional values by the order,
// then the named arguments.
template <class Record>
bool apply_by_order(std::span<const std::string> rest, std::span<const MacroField> order,
                    std::span<const MacroArgument> arguments, Record& record) {
    // Turning false does not stop the work: the remaining values are still stored, and the caller
    // learns only that something was not understood.
    bool understood = true;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i < order.size()) set_field(record, order[i], rest[i]);
        else if (!rest[i].empty()) understood = false;
    }
    // Named arguments come second, so they replace positional values, and the last of two for the
    // same field wins.
    for (const MacroArgument& argument : arguments) {
        if (argument.name.empty()) continue;
        if (const std::optional<MacroField> field = macro_field_by_name(argument.name)) {
            set_field(record, *field, argument.value);
        } else if (!is_reader_named_argument(argument.name)) {
            // label, index and alias are known names without a MacroField, so they do not lead
            // here.
            understood = false;
        }
    }
    return understood;
}

// Both views must lie in the same buffer, or the pointer difference means nothing.
std::size_t text_start(std::string_view whole, std::string_view part) noexcept {
    return static_cast<std::size_t>(part.data() - whole.data());
}

}  // namespace

// Commas inside a quoted string or nested parentheses belong to the argument: A(f(x, y), z) gives
// f(x, y) and z. close_paren is set only when the call is closed, which is how macro_call_tail
// tells a closed call from an open one.
MacroCall split_macro_arguments(std::string_view text, bool plantuml) {
    MacroCall call;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return call;
    int depth = 0;
    Token token;
    // A comma adds an argument even when it is empty, so positions are kept. The closing
    // parenthesis adds an empty one only after others: A() has none, while A(x,) has two.
    const auto flush = [&](bool always) {
        MacroArgument argument = flushed(token, plantuml);
        if (always || !call.arguments.empty() || !argument.name.empty() || !argument.value.empty())
            call.arguments.push_back(std::move(argument));
        token = Token{};
    };
    for (std::size_t i = open + 1; i < text.size();) {
        const char c = text[i];
        if ((c == '"' || c == '\'') && depth == 0 && may_open_quote(token)) {
            if (auto quoted = read_quoted(text, i)) {
                // Tested before the content joins raw, or a non-empty string would not count as
                // the start of the argument.
                if (util::trim_ascii(token.raw).empty()) token.starts_quoted = true;
                token.raw += quoted->first;
                token.quoted = std::move(quoted->first);
                token.quoted_valid = true;
                // Jumps past the closing quote, so commas and parentheses in the string are not
                // seen.
                i = quoted->second;
                continue;
            }
        }
        if (c == '(') {
            ++depth;
            token.raw += c;
            token.quoted_valid = false;
        } else if (c == ')' && depth > 0) {
            --depth;
            token.raw += c;
            token.quoted_valid = false;
        } else if (c == ')') {
            call.close_paren = i;
            flush(false);
            return call;
        } else if (c == ',' && depth == 0) {
            flush(true);
        } else {
            token.raw += c;
            // Blanks after a closing quote do not end the quoted value.
            if (!is_blank(c)) token.quoted_valid = false;
        }
        ++i;
    }
    call.arguments.clear();  // an unclosed call has no arguments
    return call;
}

std::vector<MacroArgument> macro_arguments(std::string_view text, bool plantuml) {
    return split_macro_arguments(text, plantuml).arguments;
}

// Empty values stay in the list, so that in (a, , c) the c remains third.
std::vector<std::string> positional_values(std::span<const MacroArgument> arguments) {
    std::vector<std::string> values;
    for (const MacroArgument& argument : arguments) {
        if (argument.name.empty()) values.push_back(argument.value);
    }
    return values;
}

// The first match wins. The view points into arguments and must not outlive them; a missing name
// looks the same as an empty value.
std::string_view named_argument_value(std::span<const MacroArgument> arguments, std::string_view name) {
    for (const MacroArgument& argument : arguments) {
        if (argument.name == name) return argument.value;
    }
    return {};
}

// The index is where the value starts, blanks skipped: "$tags= x" gives tags and 7. It equals the
// text's size when no value follows, which may_open_quote relies on. An empty name or one with a
// blank inside is no prefix.
std::optional<std::pair<std::string_view, std::size_t>> parse_named_argument_prefix(std::string_view text) {
    if (text.empty() || text.front() != '$') return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = util::trim_ascii(text.substr(1, equals - 1));
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
    std::size_t value = equals + 1;
    while (value < text.size() && is_blank(text[value])) ++value;
    return std::pair{name, value};
}

std::optional<MacroField> macro_field_by_name(std::string_view name) {
    for (const auto& [field_name, field] : kFieldNames) {
        if (field_name == name) return field;
    }
    return std::nullopt;
}

bool is_reader_named_argument(std::string_view name) {
    return name == "label" || name == "index" || name == "alias";
}

// The chosen table decides how positional values are read, so reordering one changes the meaning
// of existing text. The arrays are static because the returned span only points at them.
std::span<const MacroField> element_field_order(structure::C4ElementKind kind, bool plantuml) {
    using F = MacroField;
    using enum structure::C4ElementKind;
    static constexpr F kMermaidPlain[] = {F::Descr, F::Sprite, F::Tags, F::Link};
    static constexpr F kMermaidTechn[] = {F::Techn, F::Descr, F::Sprite, F::Tags, F::Link};
    static constexpr F kSystem[] = {F::Descr, F::Sprite, F::Tags, F::Link, F::Type, F::BaseShape};
    static constexpr F kPlain[] = {F::Descr, F::Sprite, F::Tags, F::Link, F::Type};
    static constexpr F kShaped[] = {F::Techn, F::Descr, F::Sprite, F::Tags, F::Link, F::BaseShape};
    static constexpr F kTechn[] = {F::Techn, F::Descr, F::Sprite, F::Tags, F::Link};
    const bool techn = kind_takes_technology(kind);
    if (!plantuml) return techn ? std::span<const F>(kMermaidTechn) : std::span<const F>(kMermaidPlain);
    if (kind == System || kind == SystemExt) return kSystem;
    if (kind == Container || kind == ContainerExt || kind == Component || kind == ComponentExt) return kShaped;
    return techn ? std::span<const F>(kTechn) : std::span<const F>(kPlain);
}

std::span<const MacroField> boundary_field_order(structure::C4BoundaryKind kind, bool plantuml) {
    using F = MacroField;
    using enum structure::C4BoundaryKind;
    static constexpr F kDeployment[] = {F::Type, F::Descr, F::Sprite, F::Tags, F::Link};
    static constexpr F kMermaid[] = {F::Type, F::Tags, F::Link};
    static constexpr F kGeneric[] = {F::Type, F::Tags, F::Link, F::Descr};
    static constexpr F kNamed[] = {F::Tags, F::Link, F::Descr};
    // Tested before the syntax, since deployment nodes use one order in both.
    if (is_deployment_node_kind(kind)) return kDeployment;
    if (!plantuml) return kMermaid;
    // These kinds have no type position, so their first value here is the tags.
    if (kind == Enterprise || kind == System || kind == ContainerBoundary) return kNamed;
    return kGeneric;
}

bool apply_element_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments, bool plantuml,
                             C4Element& element) {
    return apply_by_order(rest, element_field_order(element.kind, plantuml), arguments, element);
}

bool apply_boundary_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments,
                              bool plantuml, C4Boundary& boundary) {
    return apply_by_order(rest, boundary_field_order(boundary.kind, plantuml), arguments, boundary);
}

// The first positional value is the label and the rest follow kOrder, so uses and HTTP set label
// and techn. A named label replaces the positional one.
bool apply_relationship_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments,
                                  C4Relationship& relationship) {
    using F = MacroField;
    static constexpr F kOrder[] = {F::Techn, F::Descr, F::Sprite, F::Tags, F::Link};
    if (!rest.empty()) relationship.label = rest.front();
    // subspan(1) needs at least one value.
    const std::span<const std::string> after_label = rest.empty() ? rest : rest.subspan(1);
    const bool understood = apply_by_order(after_label, kOrder, arguments, relationship);
    for (const MacroArgument& argument : arguments) {
        if (argument.name == "label") relationship.label = argument.value;
    }
    // The index is not read when something else was not understood.
    if (!understood) return false;
    for (const MacroArgument& argument : arguments) {
        if (argument.name != "index") continue;
        // The first index argument decides; an empty one is accepted and changes nothing.
        return argument.value.empty() || parse_relationship_index(argument.value, relationship);
    }
    return true;
}

// A positive number goes to index, zero and negative ones are refused, and other text must be an
// index expression. index_macro is overwritten even when that parse fails.
bool parse_relationship_index(std::string_view text, C4Relationship& relationship) {
    if (const std::optional<std::int32_t> number = util::parse_int(text)) {
        if (*number <= 0) return false;
        relationship.index = *number;
        return true;
    }
    relationship.index_macro = model::command::parse_index_expression(text);
    return relationship.index_macro.has_value();
}

// Trims each tag between plus signs and keeps empty ones: "a + b+" gives "a+b+".
std::string normalize_tag_list(std::string_view text) {
    std::string out;
    while (true) {
        const std::size_t plus = text.find('+');
        out += util::trim_ascii(text.substr(0, plus));
        if (plus == std::string_view::npos) break;
        out += '+';
        text.remove_prefix(plus + 1);
    }
    return out;
}

// A brace, a comment or both may follow the call. clean is set once the call is known to be closed
// and taken back when other text remains; junk_offset counts from the start of text.
MacroTail macro_call_tail(std::string_view text, bool plantuml) {
    MacroTail tail;
    const MacroCall call = split_macro_arguments(text, plantuml);
    if (call.close_paren == std::string_view::npos) return tail;
    const std::string_view after = util::trim_ascii(text.substr(call.close_paren + 1));
    tail.clean = true;
    if (after.empty()) return tail;

    std::string_view code = after;
    std::size_t marker = std::string_view::npos;  // where the comment begins, in after
    if (!plantuml) {
        marker = after.find("%%");
        if (marker != std::string_view::npos) {
            tail.comment = util::trim_ascii(after.substr(marker + 2));
            code = after.substr(0, marker);
        }
    } else {
        const std::size_t block = after.find("/'");
        const std::size_t apostrophe = after.find('\'');
        // A block comment only when the first apostrophe belongs to /'. In ' a /' b the line
        // comment begins first and takes the rest.
        if (block != std::string_view::npos && apostrophe == block + 1) {
            marker = block;
            code = after.substr(0, block);
            const std::size_t close = after.find("'/", block + 2);
            // The block comment must close, with nothing after it.
            if (close != std::string_view::npos && util::trim_ascii(after.substr(close + 2)).empty()) {
                tail.comment = util::trim_ascii(after.substr(block + 2, close - block - 2));
            } else {
                tail.clean = false;
            }
        } else if (apostrophe != std::string_view::npos) {
            marker = apostrophe;
            tail.comment = util::trim_ascii(after.substr(apostrophe + 1));
            code = after.substr(0, apostrophe);
        }
    }

    code = util::trim_ascii(code);
    if (code.empty()) {
        // When a bad block comment has cleared clean, this points at its opening.
        tail.junk_offset = text_start(text, after) + (marker == std::string_view::npos ? 0 : marker);
        return tail;
    }
    if (code.front() == '{') {
        const std::string_view inside = util::trim_ascii(code.substr(1));
        if (inside.empty()) {
            tail.block = MacroBlock::opens;
        } else if (inside == "}") {
            tail.block = MacroBlock::empty;
        } else {
            // Text on the brace's own line leaves the block open but not clean, and the offset
            // points at that text.
            tail.block = MacroBlock::opens;
            tail.clean = false;
            tail.junk_offset = text_start(text, inside);
        }
        return tail;
    }
    tail.clean = false;
    tail.junk_offset = text_start(text, code);
    return tail;
}

// Text without an opening parenthesis is no macro call and has nothing to report.
std::optional<std::size_t> macro_call_junk_offset(std::string_view text, bool plantuml) {
    if (text.find('(') == std::string_view::npos) return std::nullopt;
    const MacroTail tail = macro_call_tail(text, plantuml);
    if (tail.clean) return std::nullopt;
    return tail.junk_offset;
}

}  // namespace diagram::c4
