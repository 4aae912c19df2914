/*
 * Turns the children of a draw.io page's root element into a flat list of DrawioCell records.
 * read_drawio_cells chooses the elements that count and fills one cell from each, passing label
 * attributes through strip_label_markup and the mxCell through read_cell_geometry. Problems go
 * into the caller's warnings vector and no input makes the reading fail: an unusable element is
 * skipped and an absent attribute reads as empty text or 0. Cells keep document order, and a
 * parent is stored as a bare id without a test that such a cell exists.
 */
#include "diagram/drawio/drawio_cells.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "diagram/text/html_char_ref.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

namespace diagram::drawio {

// Matching is exact, case included, and an object of any other type is dropped with a warning. The
// views point at string literals, so they stay valid for the whole run.
const std::unordered_set<std::string_view> known_c4_types = {
    "Person", "Software System", "Container", "Component", "Relationship", "SystemScopeBoundary",
    "ContainerScopeBoundary",
};

namespace {

// Elements that label HTML uses; sorted for the binary search.
constexpr std::array<std::string_view, 46> kHtmlElements = {
    "a",      "abbr", "b",     "big",  "blockquote", "br",   "center", "code", "del",  "div",
    "em",     "font", "h1",    "h2",   "h3",         "h4",   "h5",     "h6",   "hr",   "i",
    "img",    "ins",  "kbd",   "li",   "mark",       "ol",   "p",      "pre",  "q",    "s",
    "small",  "span", "strike", "strong", "sub",     "sup",  "table",  "tbody", "td",  "tfoot",
    "th",     "thead", "tr",   "tt",   "u",          "ul",
};

// Binary search gives wrong answers on an unsorted table, so an entry added out of order stops the
// build here.
static_assert(std::is_sorted(kHtmlElements.begin(), kHtmlElements.end()));

// Expects a lower-case name, which is what tag_name delivers; "BR" would not be found.
bool is_html_element(std::string_view name) {
    return std::binary_search(kHtmlElements.begin(), kHtmlElements.end(), name);
}

// End of the tag that starts at `open` (the index of its '>'), skipping
// quoted attribute values; npos when the tag never closes.
std::size_t tag_end(std::string_view text, std::size_t open) {
    // Holds the quote character that is open, or 0 outside a value. In <a title="x>y"> the first
    // '>' is passed over because the quote after '=' is still open.
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            // Only a quote that opens an attribute value counts.
            if (i > 0 && text[i - 1] == '=') quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Lower-case element name of a tag's text ("<" ... ">").
std::string tag_name(std::string_view tag) {
    // Index 0 is the '<', and a '/' after it is skipped as well, so an end tag gives the same name
    // as its start tag. The name stops at the first character that is no letter or digit: "</B>"
    // gives "b", "<br/>" gives "br".
    std::size_t i = 1;
    if (i < tag.size() && tag[i] == '/') ++i;
    std::string name;
    while (i < tag.size() && html::is_ascii_alnum(tag[i])) name.push_back(util::ascii_lower(tag[i++]));
    return name;
}

// A tab is not in the set, so labels keep leading and trailing tabs.
bool is_trimmed_byte(char c) { return c == ' ' || c == '\n' || c == '\r'; }

// The attribute read as a number the way strtod reads a prefix, but in the
// "C" locale whatever the user's: 0 when no number leads the text.
float number_attribute(const pugi::xml_node& node, const char* name) {
    // pugixml gives an empty string for an absent attribute, which ends up as 0 below.
    std::string_view text = node.attribute(name).value();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r' || text.front() == '\f' || text.front() == '\v')) {
        text.remove_prefix(1);
    }
    // from_chars rejects a leading '+', which strtod accepts.
    if (text.starts_with('+')) text.remove_prefix(1);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text after the number is ignored, so "12.5px" gives 12.5; a value out of float range gives
    // 0.
    return result.ec == std::errc() ? value : 0.0f;
}

}  // namespace

// Makes one pass from left to right and never scans its own output again, so characters decoded
// from references stay text even when they look like a tag. Markup that never closes is copied as
// plain text. A null warnings pointer only turns the report off.
std::string strip_label_markup(std::string_view label, std::vector<std::string>* warnings) {
    std::string out;
    out.reserve(label.size());
    std::string dropped;
    std::size_t i = 0;
    while (i < label.size()) {
        const char c = label[i];
        if (c == '<' && label.substr(i).starts_with("<!--")) {
            // The search starts behind the four opening characters, so their dashes cannot serve
            // as the end mark too. Without an end mark control falls through and the '<' is
            // copied.
            const std::size_t close = label.find("-->", i + 4);
            if (close != std::string_view::npos) {
                i = close + 3;
                continue;
            }
        } else if (c == '<' && html::starts_tag(label.substr(i + 1))) {
            const std::size_t close = tag_end(label, i);
            if (close != std::string_view::npos) {
                const std::string_view tag = label.substr(i, close + 1 - i);
                // The tag holds at least '<' and '>', so index 1 exists.
                const char first = tag[1];
                if (first != '!' && first != '?') {
                    const std::string name = tag_name(tag);
                    if (name == "br") {
                        // A line break becomes a blank so that words stay apart: "a<br>b" gives "a
                        // b".
                        out.push_back(' ');
                    } else if (!is_html_element(name)) {
                        // Only the tag itself is lost; the text between an unknown start and end
                        // tag stays in the label.
                        dropped.append(tag);
                    }
                }
                i = close + 1;
                continue;
            }
        } else if (c == '&') {
            const html::CharRef ref = html::parse_char_ref(label.substr(i + 1));
            if (ref.kind == html::CharRefKind::numeric) {
                util::append_utf8(out, ref.code_point);
                // ref.length counts from behind the '&', hence the extra 1. A reference of neither
                // kind falls through and its '&' is kept.
                i += 1 + ref.length;
                continue;
            }
            if (ref.kind == html::CharRefKind::named) {
                out.append(ref.text);
                i += 1 + ref.length;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    // Trimming comes after decoding, so a blank made from a <br> at either end goes too.
    std::size_t begin = 0;
    while (begin < out.size() && is_trimmed_byte(out[begin])) ++begin;
    std::size_t end = out.size();
    while (end > begin && is_trimmed_byte(out[end - 1])) --end;
    out = out.substr(begin, end - begin);
    if (!dropped.empty() && warnings != nullptr) {
        warnings->push_back("Label '" + out + "': markup dropped: " + dropped);
    }
    return out;
}

// Finds "key=" only at the start of the style or right behind a ';'. For the key "shape" in
// "myshape=a;shape=b" the hit at index 2 follows a 'y' and is rejected, the next one gives "b". A
// missing key and an empty value both return empty text.
std::string style_value(std::string_view style, std::string_view key) {
    std::string needle(key);
    needle.push_back('=');
    std::size_t pos = style.find(needle);
    while (pos != std::string_view::npos && pos != 0 && style[pos - 1] != ';') pos = style.find(needle, pos + 1);
    if (pos == std::string_view::npos) return {};
    const std::size_t begin = pos + needle.size();
    const std::size_t end = style.find(';', begin);
    return std::string(style.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

void read_cell_geometry(const pugi::xml_node& cell_element, DrawioCell& cell) {
    const std::string_view parent = cell_element.attribute("parent").value();
    // The ids "0" and "1" count as no parent, so cells directly below them keep an empty parent.
    if (parent != "0" && parent != "1") cell.parent = std::string(parent);
    const std::string style = cell_element.attribute("style").value();
    if (style_value(style, "shape") == "cylinder3") {
        cell.shape = style_value(style, "direction") == "south" ? "cylinder3_south" : "cylinder3";
    }
    const pugi::xml_node geometry = cell_element.child("mxGeometry");
    // Without geometry the cell keeps the position and size it was constructed with.
    if (!geometry) return;
    cell.x = number_attribute(geometry, "x");
    cell.y = number_attribute(geometry, "y");
    cell.width = number_attribute(geometry, "width");
    cell.height = number_attribute(geometry, "height");
}

std::vector<DrawioCell> read_drawio_cells(const pugi::xml_node& root, std::vector<std::string>& warnings) {
    std::vector<DrawioCell> cells;
    for (const pugi::xml_node& child : root.children()) {
        // Comments and text between the elements are children as well and have to be passed over.
        if (child.type() != pugi::node_element) continue;
        const std::string_view element = child.name();
        if (element == "object") {
            const std::string_view type = child.attribute("c4Type").value();
            // An object without the attribute is an ordinary shape and is skipped without a
            // warning, unlike one with an unknown type.
            if (type.empty()) continue;
            if (!known_c4_types.contains(type)) {
                warnings.push_back("Unknown c4Type: " + std::string(type));
                continue;
            }
            DrawioCell cell;
            cell.id = child.attribute("id").value();
            cell.type = std::string(type);
            cell.name = strip_label_markup(child.attribute("c4Name").value(), &warnings);
            cell.technology = strip_label_markup(child.attribute("c4Technology").value(), &warnings);
            cell.description = strip_label_markup(child.attribute("c4Description").value(), &warnings);
            if (const pugi::xml_node inner = child.child("mxCell")) {
                read_cell_geometry(inner, cell);
                // The ends of a connection stand on the inner mxCell, not on the object around it.
                if (cell.type == "Relationship") {
                    cell.source = inner.attribute("source").value();
                    cell.target = inner.attribute("target").value();
                }
            }
            cells.push_back(std::move(cell));
        } else if (element == "mxCell" && std::string_view(child.attribute("edge").value()) == "1") {
            // A bare edge becomes a Relationship with its value as description; a bare mxCell that
            // is no edge is ignored.
            DrawioCell cell;
            cell.id = child.attribute("id").value();
            cell.type = "Relationship";
            cell.source = child.attribute("source").value();
            cell.target = child.attribute("target").value();
            const std::string_view value = child.attribute("value").value();
            if (!value.empty()) cell.description = strip_label_markup(value, &warnings);
            read_cell_geometry(child, cell);
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

}  // namespace diagram::drawio
