#pragma once

#include <optional>
#include <string>
#include <string_view>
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
