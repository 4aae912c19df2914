#include "model/sequence_content.hpp"

#include <string>

namespace model {
namespace {

// ---- writing ----

void put_text(YAML::Node& map, const char* key, const std::string& value, bool always) {
    if (always || !value.empty()) map[key] = value;
}

// As text: the library's own conversion follows the global locale and
// would group digits ("1.234") under some user locales.
void put_int(YAML::Node& map, const char* key, std::int32_t value) { map[key] = std::to_string(value); }

void put_flag(YAML::Node& map, const char* key, bool value) {
    if (value) map[key] = true;
}

YAML::Node string_list(const std::vector<std::string>& items) {
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const std::string& s : items) seq.push_back(s);
    return seq;
}

template <class T, class F>
void put_list(YAML::Node& map, const char* key, const std::vector<T>& items, F&& write) {
    if (items.empty()) return;
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const T& item : items) seq.push_back(write(item));
    map[key] = seq;
}

YAML::Node participant_node(const SequenceParticipant& p) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "id", p.id, true);
    put_text(m, "name", p.name, true);
    put_text(m, "type", p.type, true);
    put_text(m, "color", p.color, false);
    put_text(m, "icon", p.icon, false);
    put_text(m, "box_id", p.box_id, false);
    put_list(m, "metadata", p.metadata, [](const ParticipantMetadataEntry& e) {
        YAML::Node n(YAML::NodeType::Map);
        n["keyword"] = e.keyword;
        n["text"] = e.text;
        return n;
    });
    if (p.created_at >= 0) put_int(m, "created_at", p.created_at);
    if (p.destroyed_at >= 0) put_int(m, "destroyed_at", p.destroyed_at);
    put_text(m, "stereotype", p.stereotype, false);
    put_text(m, "spot", p.spot, false);
    put_text(m, "spot_color", p.spot_color, false);
    put_text(m, "url", p.url, false);
    if (p.box_key != 0) put_int(m, "box_key", p.box_key);
    return m;
}

YAML::Node message_node(const SequenceMessage& msg) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "from", msg.from, true);
    put_text(m, "to", msg.to, true);
    put_text(m, "label", msg.label, true);
    put_text(m, "arrow_style", msg.arrow_style, true);
    put_flag(m, "activate_after", msg.activate_after);
    put_flag(m, "deactivate_after", msg.deactivate_after);
    put_flag(m, "deactivate_first", msg.deactivate_first);
    put_flag(m, "is_return", msg.is_return);
    put_text(m, "from_marker", msg.from_marker, false);
    put_text(m, "to_marker", msg.to_marker, false);
    put_text(m, "decoration", msg.decoration, false);
    if (msg.slant_duration >= 0) put_int(m, "slant_duration", msg.slant_duration);
    put_text(m, "anchor_label", msg.anchor_label, false);
    put_flag(m, "is_parallel", msg.is_parallel);
    put_flag(m, "head_written_left", msg.head_written_left);
    return m;
}

YAML::Node note_node(const SequenceNote& n) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "text", n.text, true);
    put_text(m, "position", n.position, true);
    if (!n.participants.empty()) m["participants"] = string_list(n.participants);
    put_text(m, "shape", n.shape, false);
    put_text(m, "color", n.color, false);
    put_flag(m, "is_parallel", n.is_parallel);
    put_flag(m, "is_aligned", n.is_aligned);
    put_int(m, "after_msg_idx", n.after_msg_idx);
    if (n.order != 0) put_int(m, "order", n.order);
    return m;
}

YAML::Node box_node(const SequenceBox& b) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "name", b.name, true);
    put_text(m, "color", b.color, true);
    if (b.key != 0) put_int(m, "key", b.key);
    if (b.parent_key != 0) put_int(m, "parent_key", b.parent_key);
    return m;
}

YAML::Node fragment_node(const SequenceFragment& f) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "type", f.type, true);
    put_text(m, "condition", f.condition, true);
    put_text(m, "tab_color", f.tab_color, false);
    put_text(m, "secondary_label", f.secondary_label, false);
    YAML::Node sections(YAML::NodeType::Sequence);
    for (const SequenceFragmentSection& s : f.sections) {
        YAML::Node n(YAML::NodeType::Map);
        put_text(n, "condition", s.condition, true);
        put_text(n, "color", s.color, false);
        put_int(n, "start_msg_idx", s.start_msg_idx);
        put_int(n, "end_msg_idx", s.end_msg_idx);
        if (s.order != 0) put_int(n, "order", s.order);
        sections.push_back(n);
    }
    m["sections"] = sections;
    if (f.end_order != 0) put_int(m, "end_order", f.end_order);
    return m;
}

YAML::Node autonumber_node(const AutonumberDirective& a) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "kind", a.kind, true);
    put_int(m, "after_msg_idx", a.after_msg_idx);
    put_text(m, "counter", a.counter, false);
    if (a.step) put_int(m, "step", *a.step);
    put_text(m, "format", a.format, false);
    put_text(m, "level", a.level, false);
    if (a.order != 0) put_int(m, "order", a.order);
    return m;
}

template <class T>
YAML::Node text_mark_node(const T& d) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "text", d.text, true);
    put_int(m, "after_msg_idx", d.after_msg_idx);
    if (d.order != 0) put_int(m, "order", d.order);
    return m;
}

YAML::Node ref_node(const SequenceRef& r) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "label", r.label, true);
    put_int(m, "after_msg_idx", r.after_msg_idx);
    if (r.order != 0) put_int(m, "order", r.order);
    if (!r.participants.empty()) m["participants"] = string_list(r.participants);
    return m;
}

YAML::Node spacer_node(const SequenceSpacer& s) {
    YAML::Node m(YAML::NodeType::Map);
    if (s.pixels != 0) put_int(m, "pixels", s.pixels);
    put_int(m, "after_msg_idx", s.after_msg_idx);
    if (s.order != 0) put_int(m, "order", s.order);
    return m;
}

YAML::Node activation_node(const SequenceActivation& a) {
    YAML::Node m(YAML::NodeType::Map);
    put_text(m, "participant_id", a.participant_id, true);
    put_int(m, "start_msg_idx", a.start_msg_idx);
    put_int(m, "end_msg_idx", a.end_msg_idx);
    put_text(m, "color", a.color, false);
    if (a.start_order != 0) put_int(m, "start_order", a.start_order);
    if (a.end_order != 0) put_int(m, "end_order", a.end_order);
    return m;
}

YAML::Node autoactivate_node(const AutoactivateDirective& a) {
    YAML::Node m(YAML::NodeType::Map);
    m["on"] = a.on;
    put_int(m, "after_msg_idx", a.after_msg_idx);
    if (a.order != 0) put_int(m, "order", a.order);
    return m;
}

// ---- reading ----

void get_text(const YAML::Node& m, const char* key, std::string& out) {
    if (const YAML::Node v = m[key]; v.IsDefined()) out = v.as<std::string>();
}

void get_int(const YAML::Node& m, const char* key, std::int32_t& out) {
    if (const YAML::Node v = m[key]; v.IsDefined()) out = v.as<std::int32_t>();
}

// Boolean words give their value, anything else false.
void get_lenient_flag(const YAML::Node& m, const char* key, bool& out) {
    if (const YAML::Node v = m[key]; v.IsDefined()) {
        bool value = false;
        out = YAML::convert<bool>::decode(v, value) && value;
    }
}

void get_strict_flag(const YAML::Node& m, const char* key, bool& out) {
    if (const YAML::Node v = m[key]; v.IsDefined()) out = v.as<bool>();
}

void get_strings(const YAML::Node& m, const char* key, std::vector<std::string>& out) {
    const YAML::Node v = m[key];
    if (!v.IsDefined() || !v.IsSequence()) return;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(v[i].as<std::string>());
}

template <class T, class F>
void get_list(const YAML::Node& m, const char* key, std::vector<T>& out, F&& read) {
    const YAML::Node v = m[key];
    if (!v.IsDefined() || !v.IsSequence()) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const YAML::Node item = v[i];
        if (item.IsScalar()) (void)item["id"];  // a key lookup in a scalar fails the read
        T record;
        if (item.IsMap()) read(item, record);
        out.push_back(std::move(record));
    }
}

void read_participant(const YAML::Node& m, SequenceParticipant& p) {
    get_text(m, "id", p.id);
    get_text(m, "name", p.name);
    get_text(m, "type", p.type);
    get_text(m, "color", p.color);
    get_text(m, "icon", p.icon);
    get_text(m, "box_id", p.box_id);
    get_list(m, "metadata", p.metadata, [](const YAML::Node& n, ParticipantMetadataEntry& e) {
        get_text(n, "keyword", e.keyword);
        get_text(n, "text", e.text);
    });
    get_int(m, "created_at", p.created_at);
    get_int(m, "destroyed_at", p.destroyed_at);
    get_text(m, "stereotype", p.stereotype);
    get_text(m, "spot", p.spot);
    get_text(m, "spot_color", p.spot_color);
    get_text(m, "url", p.url);
    get_int(m, "box_key", p.box_key);
}

void read_message(const YAML::Node& m, SequenceMessage& msg) {
    get_text(m, "from", msg.from);
    get_text(m, "to", msg.to);
    get_text(m, "label", msg.label);
    get_text(m, "arrow_style", msg.arrow_style);
    get_lenient_flag(m, "activate_after", msg.activate_after);
    get_lenient_flag(m, "deactivate_after", msg.deactivate_after);
    get_lenient_flag(m, "deactivate_first", msg.deactivate_first);
    get_lenient_flag(m, "is_return", msg.is_return);
    get_text(m, "from_marker", msg.from_marker);
    get_text(m, "to_marker", msg.to_marker);
    get_text(m, "decoration", msg.decoration);
    get_int(m, "slant_duration", msg.slant_duration);
    get_text(m, "anchor_label", msg.anchor_label);
    get_lenient_flag(m, "is_parallel", msg.is_parallel);
    get_lenient_flag(m, "head_written_left", msg.head_written_left);
}

void read_note(const YAML::Node& m, SequenceNote& n) {
    get_text(m, "text", n.text);
    get_text(m, "position", n.position);
    get_strings(m, "participants", n.participants);
    get_text(m, "shape", n.shape);
    get_text(m, "color", n.color);
    get_lenient_flag(m, "is_parallel", n.is_parallel);
    get_lenient_flag(m, "is_aligned", n.is_aligned);
    get_int(m, "after_msg_idx", n.after_msg_idx);
    get_int(m, "order", n.order);
}

template <class T>
void read_text_mark(const YAML::Node& m, T& d) {
    get_text(m, "text", d.text);
    get_int(m, "after_msg_idx", d.after_msg_idx);
    get_int(m, "order", d.order);
}

}  // namespace

YAML::Node sequence_to_yaml(const ViewContent& c) {
    YAML::Node m(YAML::NodeType::Map);
    put_list(m, "participants", c.participants, participant_node);
    put_list(m, "messages", c.messages, message_node);
    put_list(m, "notes", c.notes, note_node);
    put_list(m, "boxes", c.boxes, box_node);
    put_list(m, "fragments", c.fragments, fragment_node);
    put_list(m, "autonumber_directives", c.autonumber_directives, autonumber_node);
    put_list(m, "dividers", c.dividers, text_mark_node<SequenceDivider>);
    put_list(m, "delays", c.delays, text_mark_node<SequenceDelay>);
    put_list(m, "refs", c.refs, ref_node);
    put_list(m, "spacers", c.spacers, spacer_node);
    put_list(m, "activations", c.activations, activation_node);
    put_text(m, "title", c.title, false);
    put_text(m, "header", c.header, false);
    put_text(m, "footer", c.footer, false);
    put_text(m, "caption", c.caption, false);
    put_text(m, "legend", c.legend, false);
    put_text(m, "legend_placement", c.legend_placement, false);
    put_flag(m, "hide_footbox", c.hide_footbox);
    put_list(m, "autoactivate_directives", c.autoactivate_directives, autoactivate_node);
    put_flag(m, "hide_unlinked", c.hide_unlinked);
    put_text(m, "mainframe", c.mainframe, false);
    put_text(m, "acc_title", c.acc_title, false);
    put_text(m, "acc_descr", c.acc_descr, false);
    return m;
}

ViewContent sequence_from_yaml(const YAML::Node& m) {
    ViewContent c;
    get_list(m, "participants", c.participants, read_participant);
    get_list(m, "messages", c.messages, read_message);
    get_list(m, "notes", c.notes, read_note);
    get_list(m, "boxes", c.boxes, [](const YAML::Node& n, SequenceBox& b) {
        get_text(n, "name", b.name);
        get_text(n, "color", b.color);
        get_int(n, "key", b.key);
        get_int(n, "parent_key", b.parent_key);
    });
    get_list(m, "fragments", c.fragments, [](const YAML::Node& n, SequenceFragment& f) {
        get_text(n, "type", f.type);
        get_text(n, "condition", f.condition);
        get_text(n, "tab_color", f.tab_color);
        get_text(n, "secondary_label", f.secondary_label);
        get_list(n, "sections", f.sections, [](const YAML::Node& s, SequenceFragmentSection& sec) {
            get_text(s, "condition", sec.condition);
            get_int(s, "start_msg_idx", sec.start_msg_idx);
            get_int(s, "end_msg_idx", sec.end_msg_idx);
            get_text(s, "color", sec.color);
            get_int(s, "order", sec.order);
        });
        get_int(n, "end_order", f.end_order);
    });
    get_list(m, "dividers", c.dividers, read_text_mark<SequenceDivider>);
    get_list(m, "delays", c.delays, read_text_mark<SequenceDelay>);
    get_list(m, "refs", c.refs, [](const YAML::Node& n, SequenceRef& r) {
        get_strings(n, "participants", r.participants);
        get_text(n, "label", r.label);
        get_int(n, "after_msg_idx", r.after_msg_idx);
        get_int(n, "order", r.order);
    });
    get_list(m, "spacers", c.spacers, [](const YAML::Node& n, SequenceSpacer& s) {
        get_int(n, "pixels", s.pixels);
        get_int(n, "after_msg_idx", s.after_msg_idx);
        get_int(n, "order", s.order);
    });
    get_list(m, "activations", c.activations, [](const YAML::Node& n, SequenceActivation& a) {
        get_text(n, "participant_id", a.participant_id);
        get_int(n, "start_msg_idx", a.start_msg_idx);
        get_int(n, "end_msg_idx", a.end_msg_idx);
        get_text(n, "color", a.color);
        get_int(n, "start_order", a.start_order);
        get_int(n, "end_order", a.end_order);
    });
    get_list(m, "autonumber_directives", c.autonumber_directives,
             [](const YAML::Node& n, AutonumberDirective& a) {
                 get_text(n, "kind", a.kind);
                 get_int(n, "after_msg_idx", a.after_msg_idx);
                 get_text(n, "counter", a.counter);
                 if (const YAML::Node v = n["step"]; v.IsDefined()) a.step = v.as<std::int32_t>();
                 get_text(n, "format", a.format);
                 get_text(n, "level", a.level);
                 get_int(n, "order", a.order);
             });
    get_list(m, "autoactivate_directives", c.autoactivate_directives,
             [](const YAML::Node& n, AutoactivateDirective& a) {
                 get_strict_flag(n, "on", a.on);
                 get_int(n, "after_msg_idx", a.after_msg_idx);
                 get_int(n, "order", a.order);
             });
    get_text(m, "title", c.title);
    get_text(m, "header", c.header);
    get_text(m, "footer", c.footer);
    get_text(m, "caption", c.caption);
    get_text(m, "legend", c.legend);
    get_text(m, "legend_placement", c.legend_placement);
    get_strict_flag(m, "hide_footbox", c.hide_footbox);
    get_strict_flag(m, "hide_unlinked", c.hide_unlinked);
    get_text(m, "mainframe", c.mainframe);
    get_text(m, "acc_title", c.acc_title);
    get_text(m, "acc_descr", c.acc_descr);
    return c;
}

std::string sequence_yaml_text(const ViewContent& content) {
    YAML::Emitter emitter;
    emitter << sequence_to_yaml(content);
    return emitter.c_str();
}

ViewContent sequence_from_yaml_text(const std::string& text) {
    return sequence_from_yaml(YAML::Load(text));
}

}  // namespace model
