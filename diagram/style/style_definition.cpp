/*
 * Reads, stores, merges and writes style declarations of the form "name:value", separated by
 * commas. Five properties have fields of their own and the others live in extra, which must stay
 * sorted by name because lookups use binary search. Parsing cuts the text with scan_item and
 * stores values through set_property, which normalizes them. Writing shields commas by the same
 * rules that scan_item reads by, so the two must change together. An empty value in a named field
 * means that the property is not set.
 */
#include "diagram/style/style_definition.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "diagram/style/css_values.hpp"
#include "util/text.hpp"

namespace diagram {

namespace {

// Getting, setting and removing share this one table of names; null tells the caller to look in
// extra instead.
std::string* named_field(StyleDefinition& s, std::string_view name) noexcept {
    if (name == "fill") return &s.fill;
    if (name == "stroke") return &s.stroke;
    if (name == "stroke-width") return &s.stroke_width;
    if (name == "color") return &s.color;
    if (name == "font-size") return &s.font_size;
    return nullptr;
}

const std::string* named_field(const StyleDefinition& s, std::string_view name) noexcept {
    // The cast is harmless because the other overload only takes an address, and the result is
    // const again.
    return named_field(const_cast<StyleDefinition&>(s), name);
}

// Gives the first entry not less than the name, which is also where a new one belongs. Callers
// must still check that the name matches.
auto find_extra(std::vector<std::pair<std::string, std::string>>& extra, std::string_view name) {
    return std::lower_bound(extra.begin(), extra.end(), name,
                            [](const auto& pair, std::string_view key) { return std::string_view(pair.first) < key; });
}

bool is_color_property(std::string_view name) noexcept {
    static constexpr std::array<std::string_view, 6> kNames{"fill",       "stroke",       "color",
                                                            "background", "border-color", "background-color"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Length of one item at the start of the text: up to a "," outside
// parentheses that no backslash shields, or the end.
std::size_t scan_item(std::string_view text) noexcept {
    // In "fill:rgb(1,2,3),stroke:red" the commas inside the parentheses are passed over at depth
    // 1, and the result is 15, the index of the comma after ")".
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 >= text.size()) return text.size();
            // The backslash and the character after it are skipped together, so neither a shielded
            // comma nor a shielded parenthesis counts.
            i += 2;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A stray ")" must not take the depth below 0, or later commas would no longer end an
            // item.
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return text.size();
}

// Appends the value so that the reader takes it back as one item: a ","
// that would end the item is shielded with a backslash.
void append_shielded_value(std::string& out, std::string_view name, std::string_view value) {
    int depth = 0;
    bool shielded = false;
    auto track = [&](char c) {
        if (shielded) {
            shielded = false;
        } else if (c == '\\') {
            shielded = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0) --depth;
        }
    };
    // The reader scans the name and colon before the value, so an open parenthesis or a last
    // backslash in the name affects how the value is read. Tracking them first puts the state
    // where the reader's will be.
    for (char c : name) track(c);
    track(':');
    for (char c : value) {
        // "a,b" is written as "a\,b", while "rgb(1,2,3)" stays as it is. Parsing keeps the
        // backslash in the value, so writing it again finds the comma shielded and adds no second
        // one.
        if (c == ',' && depth == 0 && !shielded) out.push_back('\\');
        track(c);
        out.push_back(c);
    }
}

}  // namespace

// The view points into this object and lasts only until the property changes. An unset property
// and an unknown name both give an empty view.
std::string_view StyleDefinition::get_property(std::string_view name) const noexcept {
    if (const std::string* field = named_field(*this, name)) return *field;
    auto it = std::lower_bound(extra.begin(), extra.end(), name,
                               [](const auto& pair, std::string_view key) { return std::string_view(pair.first) < key; });
    if (it != extra.end() && it->first == name) return it->second;
    return {};
}

void StyleDefinition::remove_property(std::string_view name) {
    if (std::string* field = named_field(*this, name)) {
        field->clear();
        return;
    }
    auto it = std::find_if(extra.begin(), extra.end(), [&](const auto& pair) { return pair.first == name; });
    if (it != extra.end()) extra.erase(it);
}

// Stores the value as given, without normalizing it.
void StyleDefinition::set_extra_property(std::string_view name, std::string_view value) {
    auto it = find_extra(extra, name);
    if (it != extra.end() && it->first == name) {
        it->second.assign(value);
        return;
    }
    // Inserting at the lower bound keeps extra sorted.
    extra.emplace(it, std::string(name), std::string(value));
}

void StyleDefinition::set_property(std::string_view name, std::string_view value) {
    // An empty value is ignored and does not clear the property; remove_property does that.
    if (name.empty() || value.empty()) return;
    std::string normalized = normalize_style_value(name, value);
    if (std::string* field = named_field(*this, name)) {
        *field = std::move(normalized);
        return;
    }
    set_extra_property(name, normalized);
}

// Values set in the other style win, and its empty fields leave the ones here alone.
void StyleDefinition::overlay(const StyleDefinition& other) {
    if (&other == this) return;
    if (!other.fill.empty()) fill = other.fill;
    if (!other.stroke.empty()) stroke = other.stroke;
    if (!other.stroke_width.empty()) stroke_width = other.stroke_width;
    if (!other.color.empty()) color = other.color;
    if (!other.font_size.empty()) font_size = other.font_size;
    for (const auto& [name, value] : other.extra) set_extra_property(name, value);
}

StyleDefinition parse_style_declarations(std::string_view text) {
    StyleDefinition out;
    while (!text.empty()) {
        const std::size_t n = scan_item(text);
        // The text starts with a comma, so the item is empty. Dropping that comma lets the loop
        // move on.
        if (n == 0) {
            text.remove_prefix(1);
            continue;
        }
        const std::string_view item = text.substr(0, n);
        text.remove_prefix(n < text.size() ? n + 1 : n);
        // Only the first colon splits, so "a:b:c" gives the name "a" and the value "b:c". When a
        // name comes twice, the later value replaces the earlier one.
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = util::trim_ascii(item.substr(0, colon));
        std::string_view value = util::trim_ascii(item.substr(colon + 1));
        while (!value.empty() && value.back() == ';') value.remove_suffix(1);
        // Removing a ";" can uncover blanks, as in "red ;", so the value is trimmed again.
        value = util::trim_ascii(value);
        out.set_property(name, value);
    }
    return out;
}

// Finds the first item that parsing would drop for want of a name, such as "red" or ":red". Blank
// items are passed over, and the result is empty when there is nothing to report.
std::string_view first_unnamed_style_item(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = scan_item(text);
        const std::string_view item = text.substr(0, n);
        text.remove_prefix(n < text.size() ? n + 1 : n);
        const std::size_t colon = item.find(':');
        const std::string_view trimmed = util::trim_ascii(item);
        if (trimmed.empty()) continue;
        if (colon == std::string_view::npos || util::trim_ascii(item.substr(0, colon)).empty()) return trimmed;
    }
    return {};
}

std::string normalize_style_value(std::string_view name, std::string_view value) {
    if (is_color_property(name)) {
        // Text that is not recognized as a colour is kept as written.
        if (auto color = normalize_color_text(value)) return std::move(*color);
        return std::string(value);
    }
    if (name == "stroke-dasharray") {
        auto dashes = parse_dash_array(value);
        if (!dashes) return std::string(value);
        if (dashes->empty()) return "none";
        std::string out;
        char buf[32];
        for (float d : *dashes) {
            if (!out.empty()) out.push_back(' ');
            // to_chars ignores the locale and writes the shortest exact form, so dashes 5 and 2.5
            // become "5 2.5". The buffer has ample room for any float in that form.
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            out.append(buf, res.ptr);
        }
        return out;
    }
    return std::string(value);
}

void append_style_declaration(std::string& text, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    if (!text.empty()) text.push_back(',');
    text.append(name);
    text.push_back(':');
    // Normalizing here also covers values that were put into the fields without set_property.
    append_shielded_value(text, name, normalize_style_value(name, value));
}

std::string format_style_declarations(const StyleDefinition& style) {
    std::string out;
    append_style_declaration(out, "fill", style.fill);
    append_style_declaration(out, "stroke", style.stroke);
    append_style_declaration(out, "stroke-width", style.stroke_width);
    append_style_declaration(out, "color", style.color);
    std::vector<std::pair<std::string_view, std::string_view>> rest;
    rest.reserve(style.extra.size() + 1);
    for (const auto& [name, value] : style.extra) rest.emplace_back(name, value);
    // The font size is sorted in among the extra names, so it lands between "background" and
    // "stroke-dasharray", for example. The views borrow from style, which outlives them.
    if (!style.font_size.empty()) rest.emplace_back("font-size", style.font_size);
    // string_view compares as unsigned bytes, shorter prefix first.
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, value] : rest) append_style_declaration(out, name, value);
    return out;
}

}  // namespace diagram
