/*
 * Reads key and value entries from shape metadata and maps shape names to numeric ids and back.
 * parse_shape_metadata cuts the text into entries but leaves quoted values raw;
 * metadata_value_text later decodes such a value by its kind of quote, and quote_metadata_value
 * writes the double-quoted form that this pair reads back. The name lookups scan one table from
 * the top, so its row order and exact flags decide what they return.
 */
#include "diagram/mermaid/shape_metadata.hpp"

#include "ui2/utf8.hpp"
#include "util/text.hpp"

namespace diagram::parser {

// Row order matters: shape_name_of returns the first exact row of a shape, so "rect" stands for 0
// and "diam" for 2. The rows marked false at the end accept a name but map it to the id of another
// shape, such as "state" to 1, and are not used to name a shape. The array size has to follow the
// number of rows.
const std::array<ShapeNameRow, 148> kShapeNames{{
    {"rect", 0}, {"proc", 0}, {"process", 0}, {"rectangle", 0},
    {"rounded", 1}, {"event", 1},
    {"diam", 2}, {"decision", 2}, {"diamond", 2}, {"question", 2},
    {"circle", 3}, {"circ", 3},
    {"stadium", 4}, {"terminal", 4}, {"pill", 4},
    {"cyl", 5}, {"db", 5}, {"database", 5}, {"cylinder", 5},
    {"hex", 6}, {"hexagon", 6}, {"prepare", 6},
    {"odd", 7},
    {"trap-b", 8}, {"priority", 8}, {"trapezoid-bottom", 8}, {"trapezoid", 8},
    {"trap-t", 9}, {"manual", 9}, {"trapezoid-top", 9}, {"inv-trapezoid", 9},
    {"lean-r", 10}, {"lean-right", 10}, {"in-out", 10},
    {"lean-l", 11}, {"lean-left", 11}, {"out-in", 11},
    {"dbl-circ", 12}, {"double-circle", 12}, {"doublecircle", 12},
    {"fr-rect", 13}, {"subprocess", 13}, {"subproc", 13}, {"framed-rectangle", 13}, {"subroutine", 13}, {"sub", 13},
    {"ellipse", 15},
    {"tri", 18}, {"extract", 18}, {"triangle", 18},
    {"flip-tri", 19}, {"manual-file", 19}, {"flipped-triangle", 19},
    {"notch-rect", 20}, {"card", 20}, {"notched-rectangle", 20},
    {"sl-rect", 21}, {"manual-input", 21}, {"sloped-rectangle", 21},
    {"notch-pent", 22}, {"loop-limit", 22}, {"notched-pentagon", 22},
    {"h-cyl", 23}, {"das", 23}, {"horizontal-cylinder", 23},
    {"text", 24},
    {"doc", 25}, {"document", 25},
    {"docs", 26}, {"documents", 26}, {"st-doc", 26}, {"stacked-document", 26},
    {"cloud", 27},
    {"brace", 28}, {"comment", 28}, {"brace-l", 28},
    {"brace-r", 29},
    {"braces", 30},
    {"lin-doc", 31}, {"lined-document", 31},
    {"tag-doc", 32}, {"tagged-document", 32},
    {"flag", 33}, {"paper-tape", 33},
    {"lin-rect", 34}, {"lined-rectangle", 34}, {"lined-process", 34}, {"lin-proc", 34}, {"shaded-process", 34},
    {"div-rect", 35}, {"div-proc", 35}, {"divided-rectangle", 35}, {"divided-process", 35},
    {"win-pane", 36}, {"internal-storage", 36}, {"window-pane", 36},
    {"st-rect", 37}, {"procs", 37}, {"processes", 37}, {"stacked-rectangle", 37},
    {"tag-rect", 38}, {"tagged-rectangle", 38}, {"tag-proc", 38}, {"tagged-process", 38},
    {"delay", 39}, {"half-rounded-rectangle", 39},
    {"curv-trap", 40}, {"curved-trapezoid", 40}, {"display", 40},
    {"bow-rect", 41}, {"stored-data", 41}, {"bow-tie-rectangle", 41},
    {"lin-cyl", 42}, {"disk", 42}, {"lined-cylinder", 42},
    {"sm-circ", 43}, {"start", 43}, {"small-circle", 43},
    {"fr-circ", 44}, {"stop", 44}, {"framed-circle", 44},
    {"f-circ", 45}, {"junction", 45}, {"filled-circle", 45},
    {"cross-circ", 46}, {"summary", 46}, {"crossed-circle", 46},
    {"fork", 47}, {"join", 47},
    {"hourglass", 48}, {"collate", 48},
    {"bolt", 49}, {"com-link", 49}, {"lightning-bolt", 49},
    {"bang", 50},
    {"browser", 51},
    {"bucket", 52},
    {"console", 53},
    {"datastore", 54}, {"data-store", 54},
    {"folder", 55}, {"directory", 55},
    {"person", 56},
    {"state", 1, false}, {"choice", 2, false}, {"note", 0, false}, {"icon", 0, false}, {"anchor", 3, false},
}};

namespace {

bool is_entry_break(char c) noexcept { return c == ',' || c == '\n' || c == '\r'; }

// Braces are skipped only in front of an entry; is_entry_break does not list them, so inside a
// plain value they are text.
bool is_separator(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '{' || c == '}';
}

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escaped code points outside the Unicode scalar values, and NUL, would
// leave invalid UTF-8 or a cut string behind.
void append_code_point(std::uint32_t cp, std::string& out) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    ui2::utf8_append(cp, out);
}

}  // namespace

// Entries keep source order, and a repeated key gives a second entry. The values are views into
// text, which must outlive the result. For 'shape: rect, label: "a, b"' the result is shape with
// rect and label with a, b, because a comma inside quotes ends nothing.
std::vector<ShapeMetadataEntry> parse_shape_metadata(std::string_view text) {
    std::vector<ShapeMetadataEntry> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && is_separator(text[i])) ++i;
        if (i >= n) break;
        const std::size_t key_start = i;
        while (i < n && text[i] != ':' && !is_entry_break(text[i])) ++i;
        // A piece without a colon gives no entry: in 'foo, shape: hex' the scan stops at the comma
        // and only shape is kept.
        if (i >= n || text[i] != ':') {
            while (i < n && !is_entry_break(text[i])) ++i;
            continue;
        }
        ShapeMetadataEntry e;
        e.key = util::trim_ascii(text.substr(key_start, i - key_start));
        ++i;
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t value_end = i;
        if (i >= n) {
            e.value = {};
        } else if (text[i] == '\'' || text[i] == '"') {
            const char q = text[i];
            e.quote = q;
            const std::size_t body = ++i;
            bool closed = false;
            while (i < n) {
                // In single quotes a doubled quote is content, so both bytes are stepped over and
                // only a lone quote closes the value.
                if (q == '\'' && text[i] == '\'') {
                    if (i + 1 < n && text[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                // In double quotes a backslash shields the next byte, so an escaped quote does not
                // close the value. A backslash as the very last byte has nothing to shield and is
                // passed as ordinary text.
                if (q == '"' && text[i] == '\\' && i + 1 < n) {
                    i += 2;
                    continue;
                }
                if (q == '"' && text[i] == '"') {
                    closed = true;
                    break;
                }
                ++i;
            }
            // The value leaves out the quotes but keeps escapes and doubled quotes as written;
            // without a closing quote it runs to the end of the text.
            e.value = text.substr(body, i - body);
            if (closed) {
                ++i;
                // The end is taken before the skip below, so stray text between the closing quote
                // and the next break goes into neither value nor e.text.
                value_end = i;
                while (i < n && !is_entry_break(text[i])) ++i;
            } else {
                value_end = n;
            }
        } else {
            const std::size_t from = i;
            while (i < n && !is_entry_break(text[i])) ++i;
            e.value = util::trim_ascii(text.substr(from, i - from));
            // The trimmed value still points into text, so the distance between the pointers gives
            // its end offset.
            value_end = static_cast<std::size_t>(e.value.data() - text.data()) + e.value.size();
        }
        e.text = util::trim_ascii(text.substr(key_start, value_end - key_start));
        out.push_back(e);
    }
    return out;
}

// The first entry with the key wins. The result is the raw value, still escaped, and nullopt tells
// a missing key from an empty value.
std::optional<std::string_view> find_metadata_value(const std::vector<ShapeMetadataEntry>& entries,
                                                    std::string_view key) noexcept {
    for (const ShapeMetadataEntry& e : entries) {
        if (e.key == key) return e.value;
    }
    return std::nullopt;
}

// Single quotes undo only doubled quotes, double quotes undo backslash escapes, and a plain value
// is copied unchanged.
std::string metadata_value_text(const ShapeMetadataEntry& entry) {
    std::string_view v = entry.value;
    std::string out;
    out.reserve(v.size());
    if (entry.quote == '\'') {
        for (std::size_t i = 0; i < v.size(); ++i) {
            out.push_back(v[i]);
            // Writes the first quote of a pair and skips the second, so it''s becomes it's.
            if (v[i] == '\'' && i + 1 < v.size() && v[i + 1] == '\'') ++i;
        }
        return out;
    }
    if (entry.quote != '"') return std::string(v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 >= v.size()) {
            out.push_back(v[i]);
            continue;
        }
        const char c = v[i + 1];
        // This step plus the one of the loop moves past both the backslash and the letter.
        auto simple = [&](char r) {
            out.push_back(r);
            ++i;
        };
        switch (c) {
            case 't': case '\t': simple('\t'); continue;
            case 'n': simple('\n'); continue;
            case 'r': simple('\r'); continue;
            case 'a': simple('\a'); continue;
            case 'b': simple('\b'); continue;
            case 'e': simple('\x1b'); continue;
            case 'f': simple('\f'); continue;
            case 'v': simple('\v'); continue;
            case ' ': simple(' '); continue;
            case '"': simple('"'); continue;
            case '/': simple('/'); continue;
            case '\\': simple('\\'); continue;
            // Goes through the code point filter, so this escape yields U+FFFD and not a NUL byte.
            case '0': append_code_point(0, out); ++i; continue;
            case 'N': append_code_point(0x85, out); ++i; continue;
            case '_': append_code_point(0xA0, out); ++i; continue;
            case 'L': append_code_point(0x2028, out); ++i; continue;
            case 'P': append_code_point(0x2029, out); ++i; continue;
            default: break;
        }
        std::size_t digits = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 0;
        // The full number of digits must be present. For \x41 at i = 0, digits is 2 and 0 + 2 + 2
        // fits in 4 bytes; cp becomes 0x41, "A" is appended, and i moves by 3 before the loop adds
        // the last step. With a bad or missing digit i stays put, and the text after the backslash
        // is copied as it is.
        if (digits != 0 && i + 2 + digits <= v.size()) {
            std::uint32_t cp = 0;
            bool ok = true;
            for (std::size_t k = 0; k < digits; ++k) {
                int h = hex_value(v[i + 2 + k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                cp = (cp << 4) | static_cast<std::uint32_t>(h);
            }
            if (ok) {
                append_code_point(cp, out);
                i += 1 + digits;
                continue;
            }
        }
        // Not an escape: the backslash stays and the next byte is ordinary text.
        out.push_back('\\');
    }
    return out;
}

// Only backslash and double quote need escaping, since a comma or line break inside quotes does
// not end a value in parse_shape_metadata.
std::string quote_metadata_value(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The match is case-sensitive and covers the inexact rows too; approximated_shape_name tells
// whether the name was one of those.
std::optional<std::uint8_t> shape_of_name(std::string_view name) noexcept {
    for (const ShapeNameRow& row : kShapeNames) {
        if (row.name == name) return row.shape;
    }
    return std::nullopt;
}

// Exact names and unknown names both give nullopt, so use shape_of_name to tell them apart. The
// returned view points into the table, not at the argument.
std::optional<std::string_view> approximated_shape_name(std::string_view name) noexcept {
    for (const ShapeNameRow& row : kShapeNames) {
        if (row.name == name) return row.exact ? std::nullopt : std::optional<std::string_view>(row.name);
    }
    return std::nullopt;
}

// Inexact rows are passed over, so 3 gives "circle" and cannot give "anchor". Ids without a row,
// such as 14, give nullopt.
std::optional<std::string_view> shape_name_of(std::uint32_t shape) noexcept {
    for (const ShapeNameRow& row : kShapeNames) {
        if (row.exact && row.shape == shape) return row.name;
    }
    return std::nullopt;
}

}  // namespace diagram::parser
