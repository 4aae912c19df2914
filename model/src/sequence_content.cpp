/*
 * Converts the content of a sequence diagram to YAML and back. Each record type has one field
 * list, a generic lambda that calls a visitor once per key. Passing a Writer emits the keys and
 * passing a Reader fills the record, so both directions share key names and order. Nested records
 * recurse through records(), starting from content_fields. Read errors leave as yaml-cpp
 * exceptions, since nothing here catches them.
 */
#include "model/sequence_content.hpp"

#include <string>

#include <yaml-cpp/yaml.h>

namespace model {

// Defaulted outside the class, so the bodies are generated in this file. Equality compares member
// by member.
ViewContent::ViewContent(const ViewContent&) = default;
ViewContent::ViewContent(ViewContent&&) noexcept = default;
ViewContent& ViewContent::operator=(const ViewContent&) = default;
ViewContent& ViewContent::operator=(ViewContent&&) noexcept = default;
ViewContent::~ViewContent() = default;
bool ViewContent::operator==(const ViewContent&) const = default;

namespace {

// When a key is written; reading looks every key up whatever its condition.
enum class Put { Always, NotEmpty, NotZero, NonNegative };

// Ties the way a bool is written to the way it is read. A missing Lenient or Strict key leaves the
// value the record started with.
enum class Flag {
    Lenient,  // written when set; boolean words give their value, anything else false
    Strict,   // written when set; anything but a boolean word fails the read
    Switch,   // always written; strict, and on when the key is absent
};

// Each record's keys in written order, walked by both the Writer and the
// Reader: `fields(visitor, record)`.

constexpr auto metadata_fields = [](auto& v, auto& e) {
    v.text("keyword", e.keyword, Put::Always);
    v.text("text", e.text, Put::Always);
};

// Adding a field means adding one line to such a list, and the visitor then handles it in both
// directions. Moving a line changes the written key order but not what can be read.
constexpr auto participant_fields = [](auto& v, auto& p) {
    v.text("id", p.id, Put::Always);
    v.text("name", p.name, Put::Always);
    v.text("type", p.type, Put::Always);
    v.text("color", p.color);
    v.text("icon", p.icon);
    v.text("box_id", p.box_id);
    v.records("metadata", p.metadata, metadata_fields);
    // Zero is a real value here and must be written, while a negative number means unset and is
    // left out.
    v.number("created_at", p.created_at, Put::NonNegative);
    v.number("destroyed_at", p.destroyed_at, Put::NonNegative);
    v.text("stereotype", p.stereotype);
    v.text("spot", p.spot);
    v.text("spot_color", p.spot_color);
    v.text("url", p.url);
    v.number("box_key", p.box_key, Put::NotZero);
    v.number("declared_after_order", p.declared_after_order, Put::NotZero);
};

// The flags are lenient, so a word that is not boolean reads as false instead of failing the whole
// document.
constexpr auto message_fields = [](auto& v, auto& m) {
    v.text("from", m.from, Put::Always);
    v.text("to", m.to, Put::Always);
    v.text("label", m.label, Put::Always);
    v.text("arrow_style", m.arrow_style, Put::Always);
    v.flag("activate_after", m.activate_after, Flag::Lenient);
    v.flag("deactivate_after", m.deactivate_after, Flag::Lenient);
    v.flag("deactivate_first", m.deactivate_first, Flag::Lenient);
    v.flag("is_return", m.is_return, Flag::Lenient);
    v.text("from_marker", m.from_marker);
    v.text("to_marker", m.to_marker);
    v.text("decoration", m.decoration);
    // A duration of 0 is written and -1 is omitted, unlike the NotZero fields, where 0 is the
    // omitted value.
    v.number("slant_duration", m.slant_duration, Put::NonNegative);
    v.text("anchor_label", m.anchor_label);
    v.flag("is_parallel", m.is_parallel, Flag::Lenient);
    v.flag("head_written_left", m.head_written_left, Flag::Lenient);
};

constexpr auto note_fields = [](auto& v, auto& n) {
    v.text("text", n.text, Put::Always);
    v.text("position", n.position, Put::Always);
    v.strings("participants", n.participants);
    v.text("shape", n.shape);
    v.text("color", n.color);
    v.flag("is_parallel", n.is_parallel, Flag::Lenient);
    v.flag("is_aligned", n.is_aligned, Flag::Lenient);
    // Written whatever its value, so 0 and negative positions survive a round trip.
    v.number("after_msg_idx", n.after_msg_idx, Put::Always);
    v.number("order", n.order, Put::NotZero);
};

constexpr auto box_fields = [](auto& v, auto& b) {
    v.text("name", b.name, Put::Always);
    v.text("color", b.color, Put::Always);
    v.number("key", b.key, Put::NotZero);
    v.number("parent_key", b.parent_key, Put::NotZero);
};

constexpr auto section_fields = [](auto& v, auto& s) {
    v.text("condition", s.condition, Put::Always);
    v.text("color", s.color);
    v.number("start_msg_idx", s.start_msg_idx, Put::Always);
    // A missing key sets this to 0 explicitly, replacing the record's starting value. Other
    // numbers in these lists keep that value when their key is absent.
    v.number("end_msg_idx", s.end_msg_idx, Put::Always, 0);
    v.number("order", s.order, Put::NotZero);
};

constexpr auto fragment_fields = [](auto& v, auto& f) {
    v.text("type", f.type, Put::Always);
    v.text("condition", f.condition, Put::Always);
    v.text("tab_color", f.tab_color);
    v.text("secondary_label", f.secondary_label);
    // Written even when there are no sections, so a fragment carries the key with an empty list.
    v.records("sections", f.sections, section_fields, Put::Always);
    v.number("end_order", f.end_order, Put::NotZero);
};

constexpr auto autonumber_fields = [](auto& v, auto& a) {
    v.text("kind", a.kind, Put::Always);
    v.number("after_msg_idx", a.after_msg_idx, Put::Always);
    v.text("counter", a.counter);
    // Optional rather than NotZero, so a step of 0 stays distinct from no step at all.
    v.optional_number("step", a.step);
    v.text("format", a.format);
    v.text("level", a.level);
    v.number("order", a.order, Put::NotZero);
};

// Dividers and delays.
constexpr auto text_mark_fields = [](auto& v, auto& d) {
    v.text("text", d.text, Put::Always);
    v.number("after_msg_idx", d.after_msg_idx, Put::Always);
    v.number("order", d.order, Put::NotZero);
};

constexpr auto ref_fields = [](auto& v, auto& r) {
    v.text("label", r.label, Put::Always);
    v.number("after_msg_idx", r.after_msg_idx, Put::Always);
    v.number("order", r.order, Put::NotZero);
    v.strings("participants", r.participants);
};

constexpr auto spacer_fields = [](auto& v, auto& s) {
    // A zero is left out, so on reading the record keeps its starting value for this key.
    v.number("pixels", s.pixels, Put::NotZero);
    v.number("after_msg_idx", s.after_msg_idx, Put::Always);
    v.number("order", s.order, Put::NotZero);
};

// Both message indexes are written unconditionally, while the order values appear only when they
// are not zero.
constexpr auto activation_fields = [](auto& v, auto& a) {
    v.text("participant_id", a.participant_id, Put::Always);
    v.number("start_msg_idx", a.start_msg_idx, Put::Always);
    v.number("end_msg_idx", a.end_msg_idx, Put::Always);
    v.text("color", a.color);
    v.number("start_order", a.start_order, Put::NotZero);
    v.number("end_order", a.end_order, Put::NotZero);
};

constexpr auto autoactivate_fields = [](auto& v, auto& a) {
    // Because a missing key reads as on, false has to be written explicitly or it would come back
    // as true.
    v.flag("on", a.on, Flag::Switch);
    v.number("after_msg_idx", a.after_msg_idx, Put::Always);
    v.number("order", a.order, Put::NotZero);
};

// These keys sit directly in the map that is passed in, and keys not listed here are ignored on
// reading. Lists without entries and empty texts are left out, so a default diagram yields a small
// map.
constexpr auto content_fields = [](auto& v, auto& c) {
    v.records("participants", c.participants, participant_fields);
    v.records("messages", c.messages, message_fields);
    v.records("notes", c.notes, note_fields);
    v.records("boxes", c.boxes, box_fields);
    v.records("fragments", c.fragments, fragment_fields);
    v.records("autonumber_directives", c.autonumber_directives, autonumber_fields);
    v.records("dividers", c.dividers, text_mark_fields);
    v.records("delays", c.delays, text_mark_fields);
    v.records("refs", c.refs, ref_fields);
    v.records("spacers", c.spacers, spacer_fields);
    v.records("activations", c.activations, activation_fields);
    v.text("title", c.title);
    v.text("header", c.header);
    v.text("footer", c.footer);
    v.text("caption", c.caption);
    v.text("legend", c.legend);
    v.text("legend_placement", c.legend_placement);
    v.flag("hide_footbox", c.hide_footbox, Flag::Strict);
    v.records("autoactivate_directives", c.autoactivate_directives, autoactivate_fields);
    v.flag("hide_unlinked", c.hide_unlinked, Flag::Strict);
    v.text("mainframe", c.mainframe);
    v.text("acc_title", c.acc_title);
    v.text("acc_descr", c.acc_descr);
};

// The visitor that fills a YAML map. Its methods take the same arguments as the Reader's, which is
// what lets one field list compile against both. It keeps a reference, so the map must outlive it.
class Writer {
public:
    explicit Writer(YAML::Node& map) : map_(map) {}

    void text(const char* key, const std::string& value, Put when = Put::NotEmpty) {
        if (when == Put::Always || !value.empty()) map_[key] = value;
    }

    // The last parameter has no effect on writing. It matches the Reader's default for a missing
    // key, so that a field list can pass one to either visitor.
    void number(const char* key, std::int32_t value, Put when, std::int32_t = 0) {
        const bool put = when == Put::Always || (when == Put::NotZero && value != 0) ||
                         (when == Put::NonNegative && value >= 0);
        if (put) put_number(key, value);
    }

    void optional_number(const char* key, const std::optional<std::int32_t>& value) {
        if (value) put_number(key, *value);
    }

    // Lenient and Strict are written alike, as true or not at all, and differ only on reading.
    void flag(const char* key, bool value, Flag kind) {
        if (kind == Flag::Switch) {
            map_[key] = value;
        } else if (value) {
            map_[key] = true;
        }
    }

    // An empty list leaves no key behind, which reads back as an empty list.
    void strings(const char* key, const std::vector<std::string>& items) {
        if (items.empty()) return;
        YAML::Node list(YAML::NodeType::Sequence);
        for (const std::string& item : items) list.push_back(item);
        map_[key] = list;
    }

    // Builds one map per item by running the item's field list on a nested Writer, which is how
    // sections inside fragments are handled.
    template <class T, class Fields>
    void records(const char* key, const std::vector<T>& items, Fields fields, Put when = Put::NotEmpty) {
        if (when != Put::Always && items.empty()) return;
        YAML::Node list(YAML::NodeType::Sequence);
        for (const T& item : items) {
            // Must be a new node on each pass. yaml-cpp nodes are handles to shared data, so
            // reusing one would make the list entries refer to the same map.
            YAML::Node entry(YAML::NodeType::Map);
            Writer writer(entry);
            fields(writer, item);
            list.push_back(entry);
        }
        map_[key] = list;
    }

private:
    // As text: the library's own conversion follows the global locale and
    // would group digits ("1.234") under some user locales.
    void put_number(const char* key, std::int32_t value) { map_[key] = std::to_string(value); }

    YAML::Node& map_;
};

// The visitor that fills a record from a YAML map. Absent keys mostly leave the target untouched,
// so the record's own initial values act as the defaults. A value that is present but cannot be
// converted throws, except for lenient flags.
class Reader {
public:
    explicit Reader(const YAML::Node& map) : map_(map) {}

    void text(const char* key, std::string& out, Put = Put::NotEmpty) {
        if (const YAML::Node v = map_[key]; v.IsDefined()) out = v.as<std::string>();
    }

    // `absent` is what a missing key reads as.
    void number(const char* key, std::int32_t& out, Put, std::optional<std::int32_t> absent = std::nullopt) {
        if (const YAML::Node v = map_[key]; v.IsDefined()) {
            // Text that is not an integer, or one that does not fit 32 bits, throws instead of
            // falling back to the absent value.
            out = v.as<std::int32_t>();
        } else if (absent) {
            out = *absent;
        }
    }

    void optional_number(const char* key, std::optional<std::int32_t>& out) {
        if (const YAML::Node v = map_[key]; v.IsDefined()) out = v.as<std::int32_t>();
    }

    // A missing key changes the target only for Switch, which becomes true. A present key is
    // decoded leniently or strictly according to its kind.
    void flag(const char* key, bool& out, Flag kind) {
        const YAML::Node v = map_[key];
        if (!v.IsDefined()) {
            if (kind == Flag::Switch) out = true;
            return;
        }
        if (kind == Flag::Lenient) {
            bool value = false;
            // The decode must come first, because it fills value. For "yes" both sides are true,
            // while for "maybe" the decode fails and the result is false without an exception.
            out = YAML::convert<bool>::decode(v, value) && value;
        } else {
            out = v.as<bool>();
        }
    }

    // A value that is not a sequence is ignored, but an entry inside the sequence that cannot be
    // read as text throws.
    void strings(const char* key, std::vector<std::string>& out) {
        const YAML::Node v = map_[key];
        if (!v.IsDefined() || !v.IsSequence()) return;
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(v[i].as<std::string>());
    }

    // Only a sequence is read. An entry that is not a map reads as a record
    // of absent keys, but a scalar entry fails the read.
    template <class T, class Fields>
    void records(const char* key, std::vector<T>& out, Fields fields, Put = Put::NotEmpty) {
        const YAML::Node v = map_[key];
        if (!v.IsDefined() || !v.IsSequence()) return;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const YAML::Node item = v[i];
            if (item.IsScalar()) (void)item["id"];  // a key lookup in a scalar fails the read
            // The empty map still goes through the field list, so its missing-key rules apply: a
            // null entry under autoactivate_directives reads as on.
            const YAML::Node entry = item.IsMap() ? item : YAML::Node(YAML::NodeType::Map);
            // The Reader refers to entry, which therefore has to be a named local that lives
            // through the call below.
            Reader reader(entry);
            T record;
            fields(reader, record);
            out.push_back(std::move(record));
        }
    }

private:
    // Const access matters here, because looking up a missing key through a const node does not
    // add it to the caller's map.
    const YAML::Node& map_;
};

}  // namespace

// The Writer fills map through its reference, so the node returned afterwards holds the finished
// content.
YAML::Node sequence_to_yaml(const ViewContent& content) {
    YAML::Node map(YAML::NodeType::Map);
    Writer writer(map);
    content_fields(writer, content);
    return map;
}

// Starts from a default ViewContent, so an empty map gives default content.
ViewContent sequence_from_yaml(const YAML::Node& view_map) {
    ViewContent content;
    Reader reader(view_map);
    content_fields(reader, content);
    return content;
}

std::string sequence_yaml_text(const ViewContent& content) {
    YAML::Emitter emitter;
    emitter << sequence_to_yaml(content);
    // The conversion to std::string copies the emitter's buffer before the emitter is destroyed.
    return emitter.c_str();
}

// Both syntax errors from the load and conversion errors from the fields reach the caller as
// exceptions. Empty text loads as a null node, where no key is found, and gives default content.
ViewContent sequence_from_yaml_text(const std::string& text) {
    return sequence_from_yaml(YAML::Load(text));
}

}  // namespace model
