#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "model/canonical_document.hpp"
#include "model/canonical_yaml.hpp"

namespace model {

// Appends a string scalar as the default YAML emitter prints it after some
// other output: plain when it can be, otherwise double-quoted. in_flow is
// true inside a flow collection. Returns false, with out left unchanged,
// when the text holds anything whose printed form is not known here: control
// bytes other than tab and line feed, invalid UTF-8, U+FEFF and the
// noncharacters.
bool append_yaml_scalar(std::string& out, std::string_view text, bool in_flow);

// The same scalar taken from the emitter's print of a small probe document:
// slow, for the texts append_yaml_scalar declines. False, with out left
// unchanged, when the print is not one line.
bool append_emitted_scalar(std::string& out, std::string_view text, bool in_flow);

// The key as a reading of its print gets it back: in double quotes what does
// not decode comes back as U+FFFD.
std::string key_as_read_back(std::string_view key, bool in_flow);

// Two keys of a map that would read back as one, in a block map or in a
// one-line one: that key as read back, or nothing. Such keys differ only in
// what double quotes replace with U+FFFD; written, the map would lose one.
template <class Map>
std::optional<std::string> keys_read_back_alike(const Map& map) {
    for (const bool in_flow : {false, true}) {
        std::unordered_set<std::string> moved;
        for (const auto& entry : map) {
            const std::string& key = entry.first;
            if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                continue;
            }
            std::string back = key_as_read_back(key, in_flow);
            if (back == key) continue;
            if (map.find(back) != map.end() || !moved.insert(back).second) return back;
        }
    }
    return std::nullopt;
}

// Map entries in ascending byte order of their keys as they read back, so
// that the map written again after a reading keeps its order; the keys
// themselves break ties. key_of gives an entry's key.
template <class Entry, class KeyOf>
void sort_by_read_back_key(std::vector<Entry>& entries, KeyOf key_of, bool in_flow) {
    std::vector<std::string> back;
    back.reserve(entries.size());
    bool moved = false;
    for (const Entry& e : entries) {
        back.push_back(key_as_read_back(key_of(e), in_flow));
        moved = moved || std::string_view(back.back()) != std::string_view(key_of(e));
    }
    if (!moved) {
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return key_of(a) < key_of(b); });
        return;
    }
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (back[a] != back[b]) return back[a] < back[b];
        return std::string_view(key_of(entries[a])) < std::string_view(key_of(entries[b]));
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : order) sorted.push_back(entries[i]);
    entries = std::move(sorted);
}

// Streams a text value into the emitter, in double quotes when it ends in a
// CR: printed plain at the end of a line, that CR and the line end would read
// back as one line break.
void emit_text(YAML::Emitter& out, const std::string& text);

// Streams a map key into the emitter, in the explicit "? " form when its
// print is longer than the 1,024 bytes a reader takes for a simple key; the
// emitter alone goes by the text's size before quotes, escapes and U+FFFD.
void emit_map_key(YAML::Emitter& out, const std::string& key);

// Direct text writer for the maps, sequences and scalars the canonical
// writer prints, laid out as the default emitter lays them out. Scalars it
// does not know are taken from the emitter one by one. Anything it cannot
// vouch for clears ok(); the text is then to be thrown away.
class FastYamlWriter {
public:
    explicit FastYamlWriter(std::size_t reserve = 0) { out_.reserve(reserve); }

    bool ok() const { return ok_; }
    std::string& text() { return out_; }

    // "key:" on a new line at the indent, or right after a pending "- ".
    void key(int indent, std::string_view key);
    // "- " on a new line at the indent; the item's first key follows on it.
    void item(int indent);
    // " value" after a key.
    void value(std::string_view value);
    // A scalar right after "- ".
    void item_scalar(std::string_view value);

    // Flow collections, after a key (" [...]") or after "- " ("[...]").
    template <class Range, class Text>
    void flow_sequence(const Range& items, Text text);
    template <class Range, class Key, class Value>
    void flow_map(const Range& entries, Key key, Value value);

    // A node tree of maps, sequences and scalars, with its flow marks, as
    // the value of a key at the indent.
    void node_value(const YAML::Node& node, int indent);

    void fail() { ok_ = false; }

private:
    void line(int indent);
    void scalar(std::string_view text, bool in_flow);
    // A block scalar with the line end after it.
    void line_end_scalar(std::string_view text);
    void key_scalar(std::string_view text, bool in_flow);
    void open_flow(char bracket);
    void flow_node(const YAML::Node& node);
    void sequence_item(const YAML::Node& node, int indent);
    void block_map_entries(const YAML::Node& node, int indent);

    std::string out_;
    bool ok_ = true;
    bool after_dash_ = false;
};

template <class Range, class Text>
void FastYamlWriter::flow_sequence(const Range& items, Text text) {
    open_flow('[');
    bool first = true;
    for (const auto& item : items) {
        if (!first) out_ += ", ";
        first = false;
        scalar(text(item), true);
    }
    out_ += ']';
}

template <class Range, class Key, class Value>
void FastYamlWriter::flow_map(const Range& entries, Key key, Value value) {
    open_flow('{');
    bool first = true;
    for (const auto& entry : entries) {
        if (!first) out_ += ", ";
        first = false;
        key_scalar(key(entry), true);
        out_ += ": ";
        scalar(value(entry), true);
    }
    out_ += '}';
}

// The column where the value of a view map key starts, after "<key>: " at
// indent 2.
int view_value_column(std::string_view key);

// A list of a view as a sequence node, one to_node map per item.
template <class Item, class ToNode>
YAML::Node view_list_tree(const std::vector<Item>& items, ToNode to_node) {
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const Item& item : items) seq.push_back(to_node(item));
    return seq;
}

// The map of a view region as the view map holds it.
YAML::Node region_to_yaml(const ViewRegion& region);

// The canonical YAML text written directly, or nullopt when the document
// holds something the direct writer cannot vouch for.
std::optional<std::string> write_canonical_yaml_fast(const CanonicalDocument& document);

// The canonical YAML text through the YAML library's emitter: the reference
// behind write_canonical_yaml, which takes over when the direct writer
// declines. Same refusal of several views.
CanonicalWriteResult write_canonical_yaml_reference(const CanonicalDocument& document);

}  // namespace model
