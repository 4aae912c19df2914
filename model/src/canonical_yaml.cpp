/*
 * Turns a diagram document into YAML text and back, and wraps both directions for files on disk.
 * Each direction first tries a fast path and, when that returns nothing, falls back to yaml-cpp:
 * emit_document for writing, read_canonical_yaml_reference for reading. The fallback reader
 * measures alias expansion before it loads the node tree, then checks the marker and reads
 * metadata, elements, relationships and the view, in that order. Elements come before
 * relationships because the check of relationship ends needs their ids. Structural problems end
 * the read with an error, while unknown fields and many malformed view entries just add warnings.
 */
#include "model/canonical_yaml.hpp"

#include <algorithm>
#include <optional>
#include <sstream>
#include <unordered_set>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include "model/c4_sequence_check.hpp"
#include "model/canonical_records.hpp"
#include "model/yaml_conventions.hpp"
#include "model/yaml_fast.hpp"
#include "model/yaml_fast_write.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace model {
namespace {

// Adds up the bytes of every scalar and one per node as if each alias were
// replaced by its anchored node; each anchor's size is known once it closes.
class AliasExpansionMeter final : public YAML::EventHandler {
public:
    // The limit is in the meter's own units, scalar bytes plus one per node. The meter starts from
    // zero and is meant for a single document.
    explicit AliasExpansionMeter(std::size_t limit) : limit_(limit) {}

    // Thrown from inside the parser's callbacks to stop it at once. It does not derive from
    // YAML::Exception, so check_alias_expansion can tell a refusal from a syntax error.
    struct Refused {
        std::string message;
    };

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { leaf(anchor, 1); }
    // An alias costs the full size of its target, including whatever that target's own aliases
    // added. In "&a [*a]" the list is still open when the alias arrives, its size is kOpen, and
    // the text is refused. The mark counts lines from 0, hence the + 1.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (anchor >= sizes_.size() || sizes_[anchor] == kOpen) {
            throw Refused{"YAML alias at line " + std::to_string(mark.line + 1) +
                          " refers to a node that contains it"};
        }
        add(sizes_[anchor]);
    }
    // Map keys arrive here as well as values, so both are counted. The scalar "xy" costs 3: two
    // bytes and one for the node.
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, const std::string& value) override {
        leaf(anchor, value.size() + 1);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        open(anchor);
    }
    void OnMapEnd() override { close(); }

private:
    // Marks an anchor whose node has not closed. It is the largest size_t, so it must be tested
    // for before it could reach add as a size.
    static constexpr std::size_t kOpen = static_cast<std::size_t>(-1);

    void add(std::size_t bytes) {
        // Subtracting avoids the overflow that total_ + bytes could cause, and cannot wrap because
        // total_ never exceeds limit_. With a limit of 100 and a total of 90, adding 10 passes and
        // adding 11 is refused.
        if (bytes > limit_ - total_) {
            // The wording repeats the rule in alias_expansion_limit, so the two have to change
            // together.
            throw Refused{"YAML aliases would expand the document past " + std::to_string(limit_) +
                          " bytes (16 times the file size or 64 MiB, whichever is larger); it is not read"};
        }
        total_ += bytes;
    }
    // Records the finished size for later aliases. Slots skipped by the resize are filled with
    // kOpen, so an anchor without a recorded size counts as unfinished.
    void remember(YAML::anchor_t anchor, std::size_t size) {
        if (anchor == YAML::NullAnchor) return;
        if (anchor >= sizes_.size()) sizes_.resize(anchor + 1, kOpen);
        sizes_[anchor] = size;
    }
    void leaf(YAML::anchor_t anchor, std::size_t bytes) {
        add(bytes);
        remember(anchor, bytes);
    }
    void open(YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor && anchor >= sizes_.size()) sizes_.resize(anchor + 1, kOpen);
        // The total is saved before the collection's own unit is added, so that close includes
        // this unit in the size.
        open_.push_back({anchor, total_});
        add(1);
    }
    // The size is the growth of total_ since the matching open. For "&a [xy, z]" from a total of
    // 0, that is 1 for the list, 3 for xy and 2 for z, so 6; "&b [*a, *a]" then costs 1 + 6 + 6 =
    // 13.
    void close() {
        if (open_.empty()) return;
        // Bound by value, because pop_back destroys the entry on the next line.
        const auto [anchor, start] = open_.back();
        open_.pop_back();
        remember(anchor, total_ - start);
    }

    std::size_t limit_;
    // Grows in add alone, after the check against limit_, which keeps it at or below the limit.
    std::size_t total_ = 0;
    std::vector<std::size_t> sizes_;  // by anchor; kOpen while its node is open
    // Collections still open, innermost last, with their anchor and the total before they began.
    std::vector<std::pair<YAML::anchor_t, std::size_t>> open_;
};

// A node tree streamed as the emitter streams it, its texts through
// emit_text.
void emit_node(YAML::Emitter& out, const YAML::Node& node) {
    if (node.IsScalar()) return emit_text(out, node.Scalar());
    // Null nodes have no text for emit_text, so the library writes them itself.
    if (!node.IsMap() && !node.IsSequence()) {
        out << node;
        return;
    }
    // The emitter takes a collection's style when it is opened, so the manipulator must precede
    // BeginSeq or BeginMap. A node with default style leaves the choice to the emitter.
    if (node.Style() == YAML::EmitterStyle::Flow) out << YAML::Flow;
    if (node.Style() == YAML::EmitterStyle::Block) out << YAML::Block;
    if (node.IsSequence()) {
        out << YAML::BeginSeq;
        for (const YAML::Node& item : node) emit_node(out, item);
        out << YAML::EndSeq;
        return;
    }
    out << YAML::BeginMap;
    for (auto it = node.begin(); it != node.end(); ++it) {
        out << it->first;
        emit_node(out, it->second);
    }
    out << YAML::EndMap;
}

// Rare parts of a view go through a node tree, compacted where they sit.
void emit_tree(YAML::Emitter& out, const std::string& key, YAML::Node node) {
    // Copies of a YAML::Node share their data, so compacting also alters the caller's tree even
    // though node is passed by value. Do not pass a tree that is still needed in its former style.
    compact_flow_style(node, 4, view_value_column(key), true);
    out << key;
    emit_node(out, node);
}

// An empty list writes no key, which read_view_trivia and read_view_map take as no entries. The
// to_node function turns one item into its tree.
template <class Item, class ToNode>
void emit_tree_list(YAML::Emitter& out, const std::string& key, const std::vector<Item>& items, ToNode to_node) {
    if (!items.empty()) emit_tree(out, key, view_list_tree(items, to_node));
}

// Ids are plain texts, so the list is streamed without a tree. The whole list is measured first
// because the style must be known before BeginSeq.
void emit_id_list(YAML::Emitter& out, const std::string& key, const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    FlowEstimate width(view_value_column(key));
    for (const std::string& id : ids) width.scalar({}, id);
    out << key;
    if (width.flow()) out << YAML::Flow;
    out << YAML::BeginSeq;
    for (const std::string& id : ids) emit_text(out, id);
    out << YAML::EndSeq;
}

// Optional parts are skipped when empty. The field names written here must also stand in the list
// of known fields in read_view_map, or a reread of the same text would warn about them.
void emit_view(YAML::Emitter& out, const View& view) {
    out << YAML::BeginMap << "id";
    emit_text(out, view.id);
    out << "type" << view_type_name(view.type);
    if (!view.name.empty()) {
        out << "name";
        emit_text(out, view.name);
    }
    if (!view.description.empty()) {
        out << "description";
        emit_text(out, view.description);
    }
    // The branch goes by what the content variant holds, not by view.type. A view with ViewContent
    // writes no element_ids or relationship_ids.
    if (const auto* content = std::get_if<ViewContent>(&view.content)) {
        const YAML::Node seq = sequence_to_yaml(*content);
        for (auto it = seq.begin(); it != seq.end(); ++it) {
            const std::string key = it->first.Scalar();
            // These four were streamed above; without the skip the sequence tree would write them
            // a second time.
            if (key == "id" || key == "type" || key == "name" || key == "description") continue;
            emit_tree(out, key, it->second);
        }
    } else {
        emit_id_list(out, "element_ids", view.element_ids);
        emit_id_list(out, "relationship_ids", view.relationship_ids);
    }
    emit_view_layout(out, view.layout, view.type == ViewType::Mixed);
    emit_tree_list(out, "raw_directives", view.raw_directives, raw_directive_to_yaml);
    if (!view.properties.empty()) {
        out << "properties";
        emit_property_map(out, view.properties, view_value_column("properties"));
    }
    emit_tree_list(out, "regions", view.regions, region_to_yaml);
    emit_tree_list(out, "trivia", view.trivia, trivia_to_yaml);
    emit_tree_list(out, "placements", view.placements, placement_to_yaml);
    out << YAML::EndMap;
}

// True for a field that exists, even one with a null value. It is asked before a looked-up node is
// used, since most operations on a missing field throw.
bool present(const YAML::Node& node) { return node.IsDefined(); }

// Throws a YAML::Exception when the node is a list or map; read_canonical_yaml_reference turns
// that into a failed read.
std::string text_of(const YAML::Node& node) { return node.as<std::string>(); }

}  // namespace

// Shared by the writers and save_canonical_yaml so that both report the same text. The writers use
// it for more than one view, saving also for none.
std::string view_count_message(std::size_t count) {
    return "canonical document must have exactly one view (has " + std::to_string(count) + ")";
}

namespace {

// Streamed straight into the emitter, in the order and styles of the
// compacted node tree, without building that tree.
CanonicalWriteResult emit_document(const CanonicalDocument& document) {
    CanonicalWriteResult result;
    YAML::Emitter emitter;
    // The marker pair korvane_document: diagram is what read_canonical_yaml_reference demands, so
    // text without it could not be read back.
    emitter << YAML::BeginMap << "schema_version" << std::to_string(document.schema_version)
            << "korvane_document" << "diagram";
    // The group is opened only if at least one of its texts will be written, which avoids an empty
    // meta map. The condition must cover the same four members as the loop.
    if (!document.id.empty() || !document.title.empty() || !document.created.empty() ||
        !document.modified.empty()) {
        emitter << "meta" << YAML::BeginMap;
        for (const auto& [key, text] : {std::pair<const char*, const std::string*>{"id", &document.id},
                                        {"title", &document.title},
                                        {"created", &document.created},
                                        {"modified", &document.modified}}) {
            if (text->empty()) continue;
            emitter << key;
            emit_text(emitter, *text);
        }
        emitter << YAML::EndMap;
    }
    if (!document.elements().empty()) {
        emitter << "elements" << YAML::BeginSeq;
        for (const Element& e : document.elements()) emit_element(emitter, e);
        emitter << YAML::EndSeq;
    }
    if (!document.relationships().empty()) {
        emitter << "relationships" << YAML::BeginSeq;
        for (const Relationship& r : document.relationships()) emit_relationship(emitter, r);
        emitter << YAML::EndSeq;
    }
    if (!document.views().empty()) {
        emitter << "view";
        // Taking the front view loses nothing, because both callers have already refused a
        // document with more than one.
        emit_view(emitter, document.views().front());
    }
    emitter << YAML::EndMap;
    // A yaml-cpp emitter stays in its error state once something fails, so this one check covers
    // the writes of all the helpers above.
    if (!emitter.good()) {
        result.message = "cannot write the document: " + emitter.GetLastError();
        return result;
    }
    // c_str points into the emitter's own buffer, so the text has to be copied out before the
    // emitter goes out of scope.
    result.text = emitter.c_str();
    result.ok = true;
    return result;
}

// Does not set ok, just like the failure branch of emit_document; the message carries the reason.
CanonicalWriteResult refuse_views(std::size_t count) {
    CanonicalWriteResult result;
    result.message = view_count_message(count);
    return result;
}

}  // namespace

// Takes the yaml-cpp path directly, without trying the fast writer, so its result shows what the
// fallback gives for a document.
CanonicalWriteResult write_canonical_yaml_reference(const CanonicalDocument& document) {
    if (document.views().size() > 1) return refuse_views(document.views().size());
    return emit_document(document);
}

CanonicalWriteResult write_canonical_yaml(const CanonicalDocument& document) {
    // Counting views first gives the same refusal whichever path would follow. Zero views pass
    // here and yield a document without a view key.
    if (document.views().size() > 1) return refuse_views(document.views().size());
    if (std::optional<std::string> text = write_canonical_yaml_fast(document)) {
        CanonicalWriteResult result;
        result.ok = true;
        result.text = std::move(*text);
        return result;
    }
    return emit_document(document);
}

// Reads the trivia, placements and raw_directives lists. An entry is built in a local object and
// appended at its end, so each continue drops the whole entry and leaves nothing half filled,
// while the entries after it are still read.
void read_view_trivia(const YAML::Node& view_map, View& view, std::vector<std::string>& warnings) {
    if (const YAML::Node list = view_map["trivia"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            const auto anchor = trivia_anchor_from_yaml(item, warnings);
            if (!anchor) continue;
            ViewTrivia trivia;
            trivia.anchor = *anchor;
            // A missing slot or kind keeps the default of ViewTrivia; a name that is not known
            // drops the entry with a warning.
            if (const YAML::Node v = item["slot"]; present(v)) {
                const std::string s = text_of(v);
                if (s == "before") trivia.slot = TriviaSlot::before;
                else if (s == "after") trivia.slot = TriviaSlot::after;
                else if (s == "body_end") trivia.slot = TriviaSlot::body_end;
                else {
                    warnings.push_back("unknown trivia slot: " + s);
                    continue;
                }
            }
            if (const YAML::Node v = item["kind"]; present(v)) {
                const std::string s = text_of(v);
                if (s == "comment") trivia.kind = TriviaKind::comment;
                else if (s == "gap") trivia.kind = TriviaKind::gap;
                else if (s == "verbatim") trivia.kind = TriviaKind::verbatim;
                else {
                    warnings.push_back("unknown trivia kind: " + s);
                    continue;
                }
            }
            trivia.text = optional_string_field(item, "text");
            // What parse_dialect returns is stored as it is and does not drop the entry, unlike
            // the dialect of a raw directive below.
            if (const YAML::Node v = item["verbatim"]; present(v)) trivia.verbatim = parse_dialect(v, warnings);
            trivia.read_scope = optional_string_field(item, "read_scope");
            view.trivia.push_back(std::move(trivia));
        }
    }
    if (const YAML::Node list = view_map["placements"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            // The order of the tests matters: subscripting a scalar throws, so item and then
            // item["next"] must be known to be maps before a field of theirs is looked up.
            if (!item.IsMap() || !item["next"].IsDefined() || !item["next"].IsMap() ||
                !item["next"]["kind"].IsDefined()) {
                warnings.push_back("placement without a next object");
                continue;
            }
            const YAML::Node next = item["next"];
            const auto anchor = trivia_anchor_from_yaml(item["statement"], warnings);
            // Both the statement anchor and the next kind are parsed before either is tested, so
            // one pass can report warnings for both.
            const auto next_kind = parse_object_kind(next["kind"], "next object kind", warnings);
            if (!anchor || !next_kind) continue;
            StatementPlacement placement;
            placement.statement = *anchor;
            // The scope is optional. Without a usable kind field the placement keeps its default
            // scope, but a kind that cannot be parsed drops the placement.
            if (const YAML::Node scope = item["scope"];
                present(scope) && scope.IsMap() && scope["kind"].IsDefined()) {
                const auto kind = parse_object_kind(scope["kind"], "scope object kind", warnings);
                if (!kind) continue;
                placement.scope = {*kind, optional_string_field(scope, "id")};
            }
            placement.next = {*next_kind, optional_string_field(next, "id")};
            view.placements.push_back(std::move(placement));
        }
    }
    if (const YAML::Node list = view_map["raw_directives"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            if (!item.IsMap() || !item["dialect"].IsDefined()) {
                warnings.push_back("raw directive without a dialect");
                continue;
            }
            const auto dialect = parse_dialect(item["dialect"], warnings);
            if (!dialect) continue;
            // The braces fill the members by position: id, text, dialect.
            view.raw_directives.push_back(
                {optional_string_field(item, "id"), optional_string_field(item, "text"), *dialect});
        }
    }
}

// Builds a view from a node that the caller has found to be a map. Unknown names and types become
// warnings; wrongly shaped texts and a bad C4 Dynamic sequence throw and so end the whole read.
View read_view_map(const YAML::Node& vnode, std::vector<std::string>& warnings) {
    // The list joins the fields of sequence views with those of the other types, so a sequence
    // field in another kind of view raises no warning here.
    warn_unknown_fields(vnode,
                        {"id", "type", "name", "description", "element_ids", "relationship_ids", "layout",
                         "raw_directives", "properties", "regions", "trivia", "placements",
                         "participants", "messages", "notes", "boxes", "fragments",
                         "autonumber_directives", "autoactivate_directives", "dividers", "delays",
                         "refs", "spacers", "activations", "title", "header", "footer", "caption",
                         "legend", "legend_placement", "hide_footbox", "hide_unlinked", "mainframe",
                         "acc_title", "acc_descr"},
                        "view", warnings);
    View view;
    if (const YAML::Node v = vnode["id"]; present(v)) view.id = text_of(v);
    if (const YAML::Node v = vnode["name"]; present(v)) view.name = text_of(v);
    if (const YAML::Node v = vnode["description"]; present(v)) view.description = text_of(v);
    // A view without a type is read as Generic, with no warning for the missing field.
    std::string type_text = "Generic";
    if (const YAML::Node v = vnode["type"]; present(v)) type_text = text_of(v);
    const ViewTypeParse parsed = parse_view_type(type_text);
    view.type = parsed.type;
    if (parsed.unknown) warnings.push_back("Unknown canonical view type: " + type_text);
    // The message names the view, so the id has to be read before this point.
    if (parsed.fragment) {
        warnings.push_back("Fragment view '" + view.id +
                           "' loaded as Generic \xE2\x80\x94 full Fragment support in Phase 2");
    }
    if (const YAML::Node v = vnode["layout"]; present(v)) view.layout = layout_from_yaml(v, warnings);
    // The mirror of the branch in emit_view: a sequence view takes its content from the node,
    // other types take the two id lists.
    if (view.type == ViewType::SequenceDiagram) {
        view.content = sequence_from_yaml(vnode);
    } else {
        for (const char* key : {"element_ids", "relationship_ids"}) {
            // The first letter is enough to tell the two keys apart: 'e' for element_ids, 'r' for
            // relationship_ids.
            auto& out = key[0] == 'e' ? view.element_ids : view.relationship_ids;
            if (const YAML::Node list = vnode[key]; present(list) && list.IsSequence()) {
                for (std::size_t i = 0; i < list.size(); ++i) out.push_back(text_of(list[i]));
            }
        }
    }
    // No check for presence is needed, as read_property_map returns at once on a missing node.
    read_property_map(vnode["properties"], view.properties);
    if (view.type == ViewType::C4Dynamic) {
        if (const auto it = view.properties.find("c4_dynamic_sequence"); it != view.properties.end()) {
            try {
                check_c4_dynamic_sequence(it->second);
            } catch (const std::exception& e) {
                // Rethrown as a YAML exception so that the error carries the position of the view
                // in the text.
                throw YAML::RepresentationException(vnode.Mark(),
                                                    std::string("Invalid C4 Dynamic sequence: ") + e.what());
            }
        }
    }
    read_view_trivia(vnode, view, warnings);
    if (const YAML::Node list = vnode["regions"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            if (!item.IsMap()) continue;
            ViewRegion region;
            if (const YAML::Node v = item["id"]; present(v)) region.id = text_of(v);
            // Just the type is taken from the result, so an unknown region type adds no warning,
            // in contrast to the type of the view itself.
            if (const YAML::Node v = item["type"]; present(v)) region.type = parse_view_type(text_of(v)).type;
            view.regions.push_back(std::move(region));
        }
    }
    return view;
}

// Gives 16 times the text size, but at least 64 MiB. A 1 MiB text gets 64 MiB, since 16 is below
// the floor; a 10 MiB text gets 160. Sizes whose product would overflow get the largest size_t.
std::size_t alias_expansion_limit(std::size_t text_size) noexcept {
    constexpr std::size_t floor = std::size_t{64} << 20;
    return text_size > (static_cast<std::size_t>(-1) / 16) ? static_cast<std::size_t>(-1)
                                                            : std::max(text_size * 16, floor);
}

// Returns the reason for refusing the text, or an empty string. It parses for events alone and
// builds no tree, so memory does not grow with the expansion it measures.
std::string check_alias_expansion(const std::string& text, std::size_t limit) {
    // An alias needs an asterisk, so text without one skips the extra parse. An asterisk inside an
    // ordinary text merely costs that parse.
    if (text.find('*') == std::string::npos) return {};
    std::istringstream in(text);
    AliasExpansionMeter meter(limit);
    try {
        YAML::Parser parser(in);
        // One document is enough, because YAML::Load also reads just the first one.
        parser.HandleNextDocument(meter);
    } catch (const AliasExpansionMeter::Refused& refused) {
        return refused.message;
    } catch (const YAML::Exception&) {
    }
    // A syntax error ends up here too and counts as no refusal; YAML::Load meets the same error
    // later and reports it.
    return {};
}

namespace {

std::string keys_written_alike_error(const std::string& owner, const std::string& written) {
    return owner + " has two property keys that differ only in bytes that are not UTF-8 (both would read back as '" +
           written + "')";
}

}  // namespace

// Reads by way of a yaml-cpp node tree and reports failures in the result. The document may be
// partly filled when ok is false, so callers must test ok first.
CanonicalReadResult read_canonical_yaml_reference(const std::string& text) {
    CanonicalReadResult result;
    // Moves result out, warnings included, so it must be the last use of result and its value
    // returned straight away.
    auto fail = [&result](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return std::move(result);
    };
    // This must come before anything is copied from the tree. Loaded aliases share one node, but
    // the readers below copy the texts anew for each use, which is where nested aliases would
    // multiply.
    if (std::string refused = check_alias_expansion(text, alias_expansion_limit(text.size())); !refused.empty()) {
        return fail(std::move(refused));
    }
    try {
        const YAML::Node root = YAML::Load(text);
        // A scalar root would throw on the lookups below, so its shape is checked first.
        if (!root.IsMap()) return fail("not a canonical document (missing korvane_document marker)");
        const YAML::Node marker = root["korvane_document"];
        if (!marker.IsDefined() || marker.IsNull() || !marker.IsScalar() || marker.Scalar() != "diagram") {
            return fail("not a canonical document (missing korvane_document marker)");
        }
        if (root["views"].IsDefined()) {
            return fail("unsupported 'views:' array \xE2\x80\x94 canonical documents use a singular 'view:'");
        }
        auto& warnings = result.warnings;
        warn_unknown_fields(root,
                            {"korvane_document", "schema_version", "meta", "elements", "relationships", "view"},
                            "top-level", warnings);
        CanonicalDocument& doc = result.document;
        if (const YAML::Node v = root["schema_version"]; present(v)) doc.schema_version = v.as<std::int32_t>();
        if (const YAML::Node meta = root["meta"]; present(meta)) {
            warn_unknown_fields(meta, {"id", "title", "created", "modified"}, "meta", warnings);
            if (const YAML::Node v = meta["id"]; present(v)) doc.id = text_of(v);
            if (const YAML::Node v = meta["title"]; present(v)) doc.title = text_of(v);
            if (const YAML::Node v = meta["created"]; present(v)) doc.created = text_of(v);
            if (const YAML::Node v = meta["modified"]; present(v)) doc.modified = text_of(v);
        }

        std::unordered_set<std::string> element_ids;
        if (const YAML::Node list = root["elements"]; present(list) && list.IsSequence()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const YAML::Node item = list[i];
                Element element = element_from_yaml(item);
                // Elements without an id share the empty id, so the second of them already fails
                // as a duplicate.
                if (!element_ids.insert(element.id).second) return fail("Duplicate element id: " + element.id);
                if (const auto key = keys_read_back_alike(element.properties)) {
                    return fail(keys_written_alike_error("Element '" + element.id + "'", *key));
                }
                warn_unknown_fields(item, {"id", "type", "name", "description", "tags", "properties", "style"},
                                    "element", warnings, element.id);
                // Moving comes last, since the duplicate, key and warning messages above still use
                // the element's id and properties.
                doc.add_element(std::move(element));
            }
        }
        std::unordered_set<std::string> relationship_ids;
        if (const YAML::Node list = root["relationships"]; present(list) && list.IsSequence()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const YAML::Node item = list[i];
                Relationship rel = relationship_from_yaml(item);
                if (!relationship_ids.insert(rel.id).second) {
                    return fail("Duplicate relationship id: " + rel.id);
                }
                if (const auto key = keys_read_back_alike(rel.properties)) {
                    return fail(keys_written_alike_error("Relationship '" + rel.id + "'", *key));
                }
                warn_unknown_fields(item,
                                    {"id", "type", "source", "target", "label", "direction", "properties"},
                                    "relationship", warnings, rel.id);
                // Needs the complete set of element ids, which is why the elements loop has to
                // finish first.
                note_relationship_ends(rel, element_ids, result);
                doc.add_relationship(std::move(rel));
            }
        }

        // A missing view is not an error on reading, although save_canonical_yaml would refuse to
        // save such a document.
        if (const YAML::Node vnode = root["view"]; present(vnode)) {
            if (!vnode.IsMap()) {
                warnings.push_back("The 'view' field is not a map \xE2\x80\x94 the document has no view and its "
                                   "elements/relationships are orphaned");
                // Elements and relationships read so far are kept and the read counts as
                // successful; the warning alone tells of the lost view.
                result.ok = true;
                return result;
            }
            View view = read_view_map(vnode, warnings);
            if (const auto key = keys_read_back_alike(view.properties)) {
                return fail(keys_written_alike_error("The view", *key));
            }
            doc.add_view(std::move(view));
        }
        result.ok = true;
        return result;
    } catch (const YAML::Exception& e) {
        return fail(std::string("YAML parse error: ") + e.what());
    } catch (const std::exception& e) {
        // Covers exceptions from outside yaml-cpp, so that those derived from std::exception also
        // end as a failed result with the same prefix.
        return fail(std::string("YAML parse error: ") + e.what());
    }
}

// An empty result from the fast reader means it did not handle the text, and the slower reader
// decides. A result it does return is final, even if that reports an error.
CanonicalReadResult read_canonical_yaml(const std::string& text) {
    if (std::optional<CanonicalReadResult> fast = read_canonical_yaml_fast(text)) return std::move(*fast);
    return read_canonical_yaml_reference(text);
}

// Failures to read the file come back in the same result type as parse errors, so callers have one
// place to look. A missing file gets its own wording; other failures use the message of the file
// reader.
CanonicalReadResult read_canonical_yaml_file(const std::string& path) {
    const util::FileReadResult file = util::read_whole_file(path);
    if (!file.ok()) {
        CanonicalReadResult result;
        result.error = file.error == util::FileReadError::not_found ? "Cannot open file: " + path
                                                                    : "File " + path + " " + file.message;
        return result;
    }
    return read_canonical_yaml(file.bytes);
}

// Stricter than write_canonical_yaml: exactly one view is required. The text is produced in full
// before the file is touched, so a refused or failed write leaves the file at path as it was.
CanonicalSaveResult save_canonical_yaml(const CanonicalDocument& document, const std::string& path) {
    CanonicalSaveResult result;
    if (document.views().size() != 1) {
        result.message = view_count_message(document.views().size());
        return result;
    }
    const CanonicalWriteResult written = write_canonical_yaml(document);
    if (!written.ok) {
        result.message = written.message;
        return result;
    }
    const util::FileWriteOutcome outcome = util::write_file_atomic(path, written.text, util::FileModePolicy::keep);
    result.ok = outcome.ok;
    // Copied whatever the outcome, so callers should go by ok and not by whether the message is
    // empty.
    result.message = outcome.error;
    return result;
}

}  // namespace model
