/*
 * Writes a document as YAML text directly into one string, laid out as the YAML::Emitter would
 * print it. Each scalar is first classified byte by byte as plain or double-quoted; the rare text
 * that this cannot decide is printed by a real emitter in a small probe document and copied from
 * there. FastYamlWriter tracks indentation and whether a list dash still waits for its content,
 * while the write_ functions choose between block and one-line flow form from a width estimate. A
 * failure only clears a flag and writing goes on, so the flag must be checked before the text is
 * used.
 */
#include "model/yaml_fast_write.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "model/sequence_content.hpp"
#include "model/view_trivia.hpp"
#include "model/yaml_conventions.hpp"
#include "util/unicode.hpp"

namespace model {
namespace {

// Beyond this length the emitter writes a key in the explicit "? " form.
constexpr std::size_t kLongKey = 1000;

// The length test is a cheap way out, since no listed word is longer than four characters. These
// words have to be quoted, or they would read back as null instead of text.
bool is_null_word(std::string_view text) {
    return text.size() <= 4 && (text == "~" || text == "null" || text == "Null" || text == "NULL");
}

// Characters that keep a scalar from starting plain.
bool is_start_indicator(char c) {
    switch (c) {
        case ' ': case '!': case '"': case '#': case '%': case '&': case '\'': case '*': case ',':
        case '>': case '@': case '[': case ']': case '`': case '{': case '|': case '}':
            return true;
        default:
            return false;
    }
}

// Bytes that need a closer look inside a scalar: in block context, and in
// flow context where the flow indicators join them.
struct ByteClasses {
    std::array<bool, 256> block{};
    std::array<bool, 256> flow{};

    constexpr ByteClasses() {
        // Space and ordinary printable ASCII are left out, so the scan in scalar_form passes over
        // them with a single lookup. Everything from 0x7F up is included because DEL and
        // multi-byte characters need their own checks.
        for (int c = 0; c < 256; ++c) block[c] = c < 0x20 || c >= 0x7F || c == ':' || c == '#';
        flow = block;
        for (const char c : {',', '[', ']', '{', '}', '?'}) flow[static_cast<unsigned char>(c)] = true;
    }
};

constexpr ByteClasses kByteClasses;

// The value unknown means that the rules here do not settle the form and that an emitter has to be
// asked.
enum class ScalarForm : std::uint8_t { plain, quoted, unknown };

ScalarForm scalar_form(std::string_view text, bool in_flow) {
    if (text.empty()) return ScalarForm::quoted;
    const std::size_t n = text.size();
    // A reason to quote is only noted, and the scan still runs to the end, because a later
    // character can turn the answer into unknown. The empty text was handled above, so text[0] and
    // text[n - 1] exist.
    bool quote = is_start_indicator(text[0]) || text[n - 1] == ' ' || is_null_word(text);
    // A dash or question mark is an indicator only when it stands alone or before a space: "-" and
    // "- x" are quoted, "-x" stays plain.
    if ((text[0] == '-' || text[0] == '?') && (n == 1 || text[1] == ' ')) quote = true;
    const std::array<bool, 256>& special = in_flow ? kByteClasses.flow : kByteClasses.block;
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!special[c]) {
            ++i;
            continue;
        }
        if (c < 0x80) {
            if (c == '\n' || c == '\t') {
                quote = true;
            } else if (c < 0x20 || c == 0x7F) {
                // A carriage return also ends up here, as do the other control characters that
                // append_double_quoted has no escape for.
                return ScalarForm::unknown;
            } else if (c == ':') {
                // "a: b" and "a:" would read as a map, so they are quoted, while "a:b" stays
                // plain.
                if (i + 1 == n || text[i + 1] == ' ') quote = true;
            } else if (c == '#') {
                // A hash starts a comment only after a space: "a #b" is quoted, "a#b" is not. A
                // hash in first place was already caught as a start indicator.
                if (i > 0 && text[i - 1] == ' ') quote = true;
            } else {
                quote = true;  // a flow indicator
            }
            ++i;
            continue;
        }
        const util::DecodedCodePoint decoded = util::decode_utf8(text, i);
        const std::uint32_t cp = decoded.code_point;
        // The mask matches the last two code points of every plane: for U+1FFFF, 0x1FFFF & 0xFFFE
        // is 0xFFFE.
        const bool noncharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
        if (!decoded.valid || cp == 0xFEFF || noncharacter) return ScalarForm::unknown;
        // C1 controls other than NEL cannot stand plain.
        if (cp < 0xA0 && cp != 0x85) quote = true;
        i += decoded.length;
    }
    return quote ? ScalarForm::quoted : ScalarForm::plain;
}

// Inside double quotes U+0080 to U+00A0 are written as "\x" escapes.
bool escaped_as_hex(std::string_view text, std::size_t i) {
    // With the lead byte 0xC2 the second byte equals the code point, which is why the caller can
    // print that byte as the hex digits. U+0085 is stored as C2 85 and comes out as "\x85".
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) <= 0xA0;
}

// Escapes only the quote, backslash, newline, tab and the two-byte range above. Other control
// characters would be copied raw, so text has to be one that scalar_form classed as quoted.
void append_double_quoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Start of the bytes not yet copied. For a"b the loop copies "a" at i = 1, adds the escape and
    // sets run to 2; the final append then copies "b".
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        char escape[4] = {'\\', 0, 0, 0};
        std::size_t width = 2;
        std::size_t skip = 1;
        switch (c) {
            case '"': escape[1] = '"'; break;
            case '\\': escape[1] = '\\'; break;
            case '\n': escape[1] = 'n'; break;
            case '\t': escape[1] = 't'; break;
            default: {
                // This continue belongs to the for loop, so an ordinary byte just stays part of
                // the pending run.
                if (!escaped_as_hex(text, i)) continue;
                const auto b = static_cast<unsigned char>(text[i + 1]);
                escape[1] = 'x';
                escape[2] = kHex[b >> 4];
                escape[3] = kHex[b & 15];
                width = 4;
                skip = 2;
            }
        }
        out.append(text.substr(run, i - run));
        out.append(escape, width);
        run = i + skip;
        // The loop's own ++i covers one byte, so only the second byte of a two-byte character is
        // added here.
        i += skip - 1;
    }
    out.append(text.substr(run));
    out += '"';
}

}  // namespace

// Returns false without touching out when the form is unknown, so the caller can try the emitter
// on the same string.
bool append_yaml_scalar(std::string& out, std::string_view text, bool in_flow) {
    switch (scalar_form(text, in_flow)) {
        case ScalarForm::plain:
            out.append(text);
            return true;
        case ScalarForm::quoted:
            append_double_quoted(out, text);
            return true;
        case ScalarForm::unknown:
            break;
    }
    return false;
}

namespace {

// The scalar as the emitter prints it as the second item of a sequence in a
// probe document, in double quotes when quoted is set.
bool append_probed_scalar(std::string& out, std::string_view text, bool in_flow, bool quoted) {
    // Must match character for character what the emitter prints before the probed item; if its
    // layout differs, the probe fails rather than copying wrong text. For "v" in flow the emitter
    // prints "a: x\nm: [z, v]", and cutting off the head and the closing bracket leaves "v".
    static constexpr std::string_view kBlock = "a: x\nm:\n  - z\n  - ";
    static constexpr std::string_view kFlow = "a: x\nm: [z, ";
    YAML::Emitter emitter;
    emitter << YAML::BeginMap << "a" << "x" << "m";
    if (in_flow) emitter << YAML::Flow;
    emitter << YAML::BeginSeq << "z";
    // Applies only to the next value written, so it has to come directly before the text.
    if (quoted) emitter << YAML::DoubleQuoted;
    emitter << std::string(text) << YAML::EndSeq << YAML::EndMap;
    if (!emitter.good()) return false;
    std::string_view printed(emitter.c_str(), emitter.size());
    const std::string_view head = in_flow ? kFlow : kBlock;
    const std::string_view tail = in_flow ? "]" : "";
    if (printed.size() < head.size() + tail.size() || printed.substr(0, head.size()) != head ||
        printed.substr(printed.size() - tail.size()) != tail) {
        return false;
    }
    printed = printed.substr(head.size(), printed.size() - head.size() - tail.size());
    // A scalar spread over several lines carries the indentation of the probe document and would
    // be wrong at any other depth, so it is refused.
    if (printed.empty() || printed.find('\n') != std::string_view::npos) return false;
    out.append(printed);
    return true;
}

// Printed plain at the end of a line, a CR at the end of a text and the line
// end after it read back as one line break.
bool ends_in_carriage_return(std::string_view text) { return !text.empty() && text.back() == '\r'; }

}  // namespace

bool append_emitted_scalar(std::string& out, std::string_view text, bool in_flow) {
    return append_probed_scalar(out, text, in_flow, false);
}

// The key itself comes back when it is plain or quoted by the rules here, whose escapes lose
// nothing. Only a key that the emitter puts in quotes, or cannot print on one line, goes through
// written_text.
std::string key_as_read_back(std::string_view key, bool in_flow) {
    std::string printed;
    if (append_yaml_scalar(printed, key, in_flow)) return std::string(key);
    if (append_emitted_scalar(printed, key, in_flow) && printed.front() != '"') return std::string(key);
    return written_text(key);
}

void emit_text(YAML::Emitter& out, const std::string& text) {
    if (ends_in_carriage_return(text)) out << YAML::DoubleQuoted;
    out << text;
}

void emit_map_key(YAML::Emitter& out, const std::string& key) {
    constexpr std::size_t kSimpleKeyLimit = 1024;
    // A byte prints as at most four ("\x01"), plus two quotes.
    if (key.size() * 4 + 2 <= kSimpleKeyLimit) {
        out << key;
        return;
    }
    std::string printed;
    if (!append_yaml_scalar(printed, key, false)) append_emitted_scalar(printed, key, false);
    // An empty printed means that neither way could put the key on one line, so the explicit form
    // is used then as well.
    const bool explicit_form = printed.empty() || printed.size() > kSimpleKeyLimit;
    if (explicit_form) out << YAML::LongKey;
    // In quotes the text is what reads back, which may be shorter than the key.
    if (!printed.empty() && printed.front() == '"')
        out << written_text(key);
    else
        out << key;
    // The emitter keeps the explicit form for every later key otherwise.
    if (explicit_form) out.SetMapFormat(YAML::Auto);
}

// The first line after a dash continues on the dash's own line, giving "  - id: a". The indent is
// ignored in that case, so callers must pass the dash's indent plus two for the later keys to line
// up. The line break goes before a line, not after it, so the text ends without one.
void FastYamlWriter::line(int indent) {
    if (after_dash_) {
        after_dash_ = false;
        return;
    }
    if (!out_.empty()) out_ += '\n';
    out_.append(static_cast<std::size_t>(indent), ' ');
}

// A failure leaves out_ without the scalar but does not stop the writer; ok_ is not set back to
// true here, so the check at the end still sees it.
void FastYamlWriter::scalar(std::string_view text, bool in_flow) {
    if (!append_yaml_scalar(out_, text, in_flow) && !append_emitted_scalar(out_, text, in_flow)) ok_ = false;
}

// For scalars with nothing after them on the line. Inside flow brackets a comma, colon or bracket
// follows, so scalar is enough there.
void FastYamlWriter::line_end_scalar(std::string_view text) {
    if (!ends_in_carriage_return(text)) return scalar(text, false);
    if (!append_probed_scalar(out_, text, false, true)) ok_ = false;
}

void FastYamlWriter::key_scalar(std::string_view text, bool in_flow) {
    const std::size_t before = out_.size();
    scalar(text, in_flow);
    // Tests the raw length as well as the printed one, because escapes make a key grow: 600
    // newlines print as 1202 characters. The explicit key form is not written here, so such a
    // document is refused.
    if (text.size() > kLongKey || out_.size() - before > kLongKey) ok_ = false;
}

void FastYamlWriter::key(int indent, std::string_view key) {
    line(indent);
    key_scalar(key, false);
    // No space follows the colon yet. value and open_flow add it themselves, and a nested block
    // starts on a new line and must not leave a trailing space.
    out_ += ':';
}

void FastYamlWriter::item(int indent) {
    line(indent);
    out_ += "- ";
    // Whatever is written next has to use up this flag: line for a key or a nested dash,
    // item_scalar for a scalar, open_flow for a bracket.
    after_dash_ = true;
}

void FastYamlWriter::value(std::string_view value) {
    out_ += ' ';
    line_end_scalar(value);
}

void FastYamlWriter::item_scalar(std::string_view value) {
    after_dash_ = false;
    line_end_scalar(value);
}

void FastYamlWriter::open_flow(char bracket) {
    // The dash already brought its space, while after "key:" the space is still missing.
    if (after_dash_) {
        after_dash_ = false;
    } else {
        out_ += ' ';
    }
    out_ += bracket;
}

// Handles one level only: a collection inside the flow collection fails. The bracket then stays
// open in the text, which does no harm as the text is given up. An empty node comes out as "{}" or
// "[]".
void FastYamlWriter::flow_node(const YAML::Node& node) {
    const bool map = node.IsMap();
    open_flow(map ? '{' : '[');
    bool first = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!first) out_ += ", ";
        first = false;
        if (map) {
            if (!it->first.IsScalar() || !it->second.IsScalar()) return fail();
            key_scalar(it->first.Scalar(), true);
            out_ += ": ";
            scalar(it->second.Scalar(), true);
        } else {
            if (!it->IsScalar()) return fail();
            scalar(it->Scalar(), true);
        }
    }
    out_ += map ? '}' : ']';
}

void FastYamlWriter::block_map_entries(const YAML::Node& node, int indent) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar()) return fail();
        key(indent, it->first.Scalar());
        // Passes on the indent of the key itself; node_value adds the two columns for whatever is
        // nested below it.
        node_value(it->second, indent);
    }
}

void FastYamlWriter::node_value(const YAML::Node& node, int indent) {
    if (node.IsScalar()) return value(node.Scalar());
    if (!node.IsMap() && !node.IsSequence()) return fail();
    // The flow test has to come before the test for an empty node, because an empty collection in
    // flow style can be written.
    if (node.Style() == YAML::EmitterStyle::Flow) return flow_node(node);
    // The emitter puts an empty block collection on a line of its own.
    if (node.size() == 0) return fail();
    if (node.IsMap()) return block_map_entries(node, indent + 2);
    for (auto it = node.begin(); it != node.end(); ++it) sequence_item(*it, indent + 2);
}

// Besides scalars and flow collections only a block map with entries is supported; an empty block
// map or a block sequence directly inside a sequence falls through to fail.
void FastYamlWriter::sequence_item(const YAML::Node& node, int indent) {
    item(indent);
    if (node.IsScalar()) return item_scalar(node.Scalar());
    if (node.IsMap() || node.IsSequence()) {
        if (node.Style() == YAML::EmitterStyle::Flow) return flow_node(node);
        if (node.IsMap() && node.size() > 0) return block_map_entries(node, indent + 2);
    }
    fail();
}

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

std::string_view entry_key(const Entry& e) { return e.first; }
std::string_view entry_value(const Entry& e) { return e.second; }
std::string_view same_text(std::string_view text) { return text; }

// Items of a top-level list are maps at indent 4, after "  - ".
constexpr int kItemIndent = 4;

// A property map as the value of a key whose entries sit at indent, in
// ascending byte order of the keys.
void write_properties(FastYamlWriter& w, const PropertyMap& properties, int start_column, int indent) {
    // The entries are views into properties, so sorting them moves no strings, but the map must
    // outlive the list.
    std::vector<Entry> entries;
    entries.reserve(properties.size());
    for (const auto& [key, value] : properties) entries.emplace_back(key, value);
    FlowEstimate width(start_column);
    for (const Entry& e : entries) width.scalar(e.first, e.second);
    // The estimate has to be complete before sorting, because the form a key reads back in can
    // differ between flow and block context.
    sort_by_read_back_key(entries, entry_key, width.flow());
    if (width.flow()) return w.flow_map(entries, entry_key, entry_value);
    for (const Entry& e : entries) {
        w.key(indent, e.first);
        w.value(e.second);
    }
}

// A list of strings as the value of a key whose items sit at indent.
void write_strings(FastYamlWriter& w, const std::vector<std::string>& items, int start_column, int indent) {
    FlowEstimate width(start_column);
    for (const std::string& item : items) width.scalar({}, item);
    if (width.flow()) return w.flow_sequence(items, [](const std::string& s) { return std::string_view(s); });
    for (const std::string& item : items) {
        w.item(indent);
        w.item_scalar(item);
    }
}

// Block entries, or one flow map when the estimate allows it.
void write_fields(FastYamlWriter& w, const std::vector<Entry>& fields, const FlowEstimate& width, int indent) {
    if (width.flow()) return w.flow_map(fields, entry_key, entry_value);
    for (const Entry& e : fields) {
        w.key(indent, e.first);
        w.value(e.second);
    }
}

// Starts a list item with a record's scalar fields. False when the record
// went on one line and is complete.
bool write_record_fields(FastYamlWriter& w, const std::vector<Entry>& fields, bool has_collections) {
    // The dash is written at column 2 and takes two more, so the fields start at column 4 in
    // either form.
    FlowEstimate width(kItemIndent);
    for (const Entry& f : fields) width.scalar(f.first, f.second);
    // The caller stops after a record that went on one line, so a record with nested collections
    // would lose them if the estimate still chose flow. This call tells the estimate about them.
    if (has_collections) width.collection();
    w.item(2);
    write_fields(w, fields, width, kItemIndent);
    return !width.flow();
}

void write_record_properties(FastYamlWriter& w, const PropertyMap& properties) {
    if (properties.empty()) return;
    w.key(kItemIndent, "properties");
    // The start column is where the value would begin on the key's line: indent 4, ten letters of
    // "properties", and two for the colon and space, so 16.
    write_properties(w, properties, kItemIndent + 10 + 2, kItemIndent + 2);
}

void write_element(FastYamlWriter& w, const Element& e) {
    // Kept in a named local because the entries in fields only point at the text and are read
    // later, in write_record_fields.
    const std::string type = element_kind_name(e.kind);
    const bool styled = !e.icon.empty() || !e.colour.empty() || !e.technology.empty();
    std::vector<Entry> fields = {{"id", e.id}, {"type", type}, {"name", e.name}};
    if (!e.description.empty()) fields.emplace_back("description", e.description);
    if (!write_record_fields(w, fields, !e.tags.empty() || !e.properties.empty() || styled)) return;
    if (!e.tags.empty()) {
        w.key(kItemIndent, "tags");
        write_strings(w, e.tags, kItemIndent + 4 + 2, kItemIndent + 2);
    }
    write_record_properties(w, e.properties);
    if (styled) {
        // Uses the keys "icon", "color" and "tech", the same names under which read_element looks
        // them up. Empty parts are left out, and styled guarantees at least one entry.
        std::vector<Entry> style;
        if (!e.icon.empty()) style.emplace_back("icon", e.icon);
        if (!e.colour.empty()) style.emplace_back("color", e.colour);
        if (!e.technology.empty()) style.emplace_back("tech", e.technology);
        FlowEstimate style_width(kItemIndent + 5 + 2);
        for (const Entry& f : style) style_width.scalar(f.first, f.second);
        w.key(kItemIndent, "style");
        write_fields(w, style, style_width, kItemIndent + 2);
    }
}

void write_relationship(FastYamlWriter& w, const Relationship& r) {
    const std::string type = relationship_kind_name(r.kind);
    std::vector<Entry> fields = {{"id", r.id}, {"type", type}, {"source", r.source}, {"target", r.target}};
    if (!r.label.empty()) fields.emplace_back("label", r.label);
    if (!r.direction.empty()) fields.emplace_back("direction", r.direction);
    if (write_record_fields(w, fields, !r.properties.empty())) write_record_properties(w, r.properties);
}

void write_layout(FastYamlWriter& w, const ViewLayout& layout, bool mixed_view) {
    const LayoutEntries entries = layout_entries(layout, mixed_view);
    const bool versioned = layout.version != 1;
    // A layout of version 1 with nothing to store is left out altogether; any other version is
    // written even without nodes and edges.
    if (!versioned && entries.nodes.empty() && entries.edges.empty()) return;
    const std::string version = std::to_string(layout.version);
    std::vector<Entry> head;
    if (versioned) head.emplace_back("version", version);
    // Column 10 is indent 2, the six letters of "layout", and the colon and space.
    FlowEstimate width(10);
    for (const Entry& f : head) width.scalar(f.first, f.second);
    // Nodes and edges follow as nested blocks, so the head must not close on one line when there
    // are some. With version 1 head is empty, and write_fields then adds no line in block form.
    if (!entries.nodes.empty() || !entries.edges.empty()) width.collection();
    w.key(2, "layout");
    write_fields(w, head, width, 4);
    if (!entries.nodes.empty()) {
        w.key(4, "nodes");
        std::vector<Entry> fields;
        for (const LayoutNodeFields& node : entries.nodes) {
            w.key(6, node.id);
            // The vector is reused to save an allocation per node; its entries point into
            // node.fields and are stale once the loop moves on.
            fields.clear();
            for (const auto& [key, value] : node.fields) fields.emplace_back(key, value);
            if (node.flow()) {
                w.flow_map(fields, entry_key, entry_value);
            } else {
                for (const Entry& e : fields) {
                    w.key(8, e.first);
                    w.value(e.second);
                }
            }
        }
    }
    if (!entries.edges.empty()) {
        w.key(4, "edges");
        for (const auto& [id, edge] : entries.edges) {
            w.key(6, id);
            w.key(8, "waypoints");
            for (const LayoutPoint& p : edge->waypoints) {
                // Each point is a two-item flow sequence, the shape in which read_layout takes x
                // from the first item and y from the second.
                const std::array<std::string, 2> pair = {format_one_decimal(p.x), format_one_decimal(p.y)};
                w.item(10);
                w.flow_sequence(pair, same_text);
            }
            // Written only when true; an edge without the key keeps the default when it is read.
            if (edge->locked) {
                w.key(8, "locked");
                w.value("true");
            }
        }
    }
}

// A node tree as the value of a view map key, compacted where it sits.
void write_tree(FastYamlWriter& w, std::string_view key, YAML::Node node) {
    // Must run before node_value, which decides between flow and block by the style set on each
    // node. Copies of a YAML::Node share their data, so the styles also change in the tree the
    // caller holds.
    compact_flow_style(node, 4, view_value_column(key), true);
    w.key(2, key);
    w.node_value(node, 2);
}

template <class Item, class ToNode>
void write_tree_list(FastYamlWriter& w, std::string_view key, const std::vector<Item>& items, ToNode to_node) {
    if (!items.empty()) write_tree(w, key, view_list_tree(items, to_node));
}

void write_view(FastYamlWriter& w, const View& view) {
    w.key(2, "id");
    w.value(view.id);
    w.key(2, "type");
    w.value(view_type_name(view.type));
    if (!view.name.empty()) {
        w.key(2, "name");
        w.value(view.name);
    }
    if (!view.description.empty()) {
        w.key(2, "description");
        w.value(view.description);
    }
    if (const auto* content = std::get_if<ViewContent>(&view.content)) {
        const YAML::Node seq = sequence_to_yaml(*content);
        for (auto it = seq.begin(); it != seq.end(); ++it) {
            const std::string key = it->first.Scalar();
            // These four were written above from the view itself, and writing them again would
            // give the map duplicate keys.
            if (key == "id" || key == "type" || key == "name" || key == "description") continue;
            write_tree(w, key, it->second);
        }
    } else {
        // An empty list is skipped without a key, so reading the text back leaves that list empty
        // as well.
        for (const auto& [key, ids] : {std::pair<std::string_view, const std::vector<std::string>*>{
                                           "element_ids", &view.element_ids},
                                       {"relationship_ids", &view.relationship_ids}}) {
            if (ids->empty()) continue;
            w.key(2, key);
            write_strings(w, *ids, view_value_column(key), 4);
        }
    }
    write_layout(w, view.layout, view.type == ViewType::Mixed);
    write_tree_list(w, "raw_directives", view.raw_directives, raw_directive_to_yaml);
    if (!view.properties.empty()) {
        w.key(2, "properties");
        write_properties(w, view.properties, view_value_column("properties"), 4);
    }
    write_tree_list(w, "regions", view.regions, region_to_yaml);
    write_tree_list(w, "trivia", view.trivia, trivia_to_yaml);
    write_tree_list(w, "placements", view.placements, placement_to_yaml);
}

}  // namespace

// The column where a value starts after a view key: indent 2, the key, then the colon and space.
// For "regions" that is 2 + 7 + 2 = 11.
int view_value_column(std::string_view key) { return 2 + static_cast<int>(key.size()) + 2; }

YAML::Node region_to_yaml(const ViewRegion& region) {
    YAML::Node r(YAML::NodeType::Map);
    r["id"] = region.id;
    r["type"] = view_type_name(region.type);
    return r;
}

std::optional<std::string> write_canonical_yaml_fast(const CanonicalDocument& document) {
    // The format written here has one "view" key and no place for a second view, so such a
    // document is refused before any work is done.
    if (document.views().size() > 1) return std::nullopt;
    const std::size_t records = document.elements().size() + document.relationships().size();
    FastYamlWriter w(4096 + records * 320);
    w.key(0, "schema_version");
    w.value(std::to_string(document.schema_version));
    w.key(0, "korvane_document");
    w.value("diagram");
    const std::array<Entry, 4> meta = {
        Entry{"id", document.id}, {"title", document.title}, {"created", document.created},
        {"modified", document.modified}};
    // The "meta" key is written only if some entry follows, since a key without a value would read
    // back as null and not as a map.
    if (std::any_of(meta.begin(), meta.end(), [](const Entry& e) { return !e.second.empty(); })) {
        w.key(0, "meta");
        for (const Entry& e : meta) {
            if (e.second.empty()) continue;
            w.key(2, e.first);
            w.value(e.second);
        }
    }
    if (!document.elements().empty()) {
        w.key(0, "elements");
        for (const Element& e : document.elements()) write_element(w, e);
    }
    if (!document.relationships().empty()) {
        w.key(0, "relationships");
        for (const Relationship& r : document.relationships()) write_relationship(w, r);
    }
    if (!document.views().empty()) {
        w.key(0, "view");
        write_view(w, document.views().front());
    }
    // The only place where failures from all the writing above are looked at. A refused scalar or
    // node anywhere discards the whole text, so a partly written document does not get out.
    if (!w.ok()) return std::nullopt;
    return std::move(w.text());
}

}  // namespace model
