/*
 * Checks the YAML readers, the undo of commands and node media on arbitrary text, and gathers
 * these with the field checks in one table. Every check has the same shape, from text to Findings,
 * so a caller can pick one from kReaderChecks by name and needs no knowledge of what it tests. The
 * YAML checks share a round trip through the writer, and the command check compares written text
 * to see whether a document came back unchanged.
 */
#pragma once

// The promises of the canonical YAML readers, checked on any input. Shared by
// the fuzz targets beside this file and the regression test that reads every
// fixture under tests/data/fuzz/<reader>/.

#include "fuzz/field_reader_checks.hpp"
#include "fuzz/fuzz_support.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/deletion_commands.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_geometry_commands.hpp"
#include "model/yaml_fast.hpp"
#include "model/bridge/node_media.hpp"

#include <cmath>

#include <array>
#include <string>
#include <string_view>

namespace model::fuzz {

using fuzz_support::Findings;

inline std::string describe(const CanonicalReadResult& r) {
    return r.ok ? "read" : "refused (" + r.error + ")";
}

// A document that was read writes; its text reads back, and writes again
// to the same text (writing settles ranks and spellings once).
inline void check_round_trip(Findings& f, const CanonicalReadResult& r) {
    // Refused input and documents with several views are left out; a document without a view is
    // still checked.
    if (!r.ok || r.document.views().size() > 1) return;
    const CanonicalWriteResult written = write_canonical_yaml(r.document);
    f.expect(written.ok, "a document that was read does not write: " + written.message);
    if (!written.ok) return;
    // Always read_canonical_yaml here, whichever reader produced r, as callers pass results of the
    // fast and of the full reader.
    const CanonicalReadResult back = read_canonical_yaml(written.text);
    f.expect(back.ok, "written text does not read back: " + back.error);
    if (!back.ok) return;
    const CanonicalWriteResult again = write_canonical_yaml(back.document);
    // Compares the two written texts and not the input, whose spelling may differ from what the
    // writer produces.
    f.expect(again.ok && again.text == written.text, "written text reads back as another document");
}

// The fast reader either gives the full reader's result or steps aside.
inline Findings check_canonical_yaml_fast(std::string_view input) {
    Findings f;
    const std::string text(input);
    const std::optional<CanonicalReadResult> fast = read_canonical_yaml_fast(text);
    // No result means that the fast reader stepped aside, which is permitted for any input and
    // leaves nothing to compare.
    if (!fast) return f;
    const CanonicalReadResult full = read_canonical_yaml_reference(text);
    f.expect(fast->ok == full.ok, "fast reader " + describe(*fast) + ", full reader " + describe(full));
    // When one reader accepts and the other refuses, the comparisons below would only repeat that
    // one difference.
    if (!f.empty()) return f;
    f.expect(fast->error == full.error, "the readers' errors differ");
    f.expect(fast->warnings == full.warnings, "the readers' warnings differ");
    f.expect(fast->unresolved_endpoints == full.unresolved_endpoints, "the readers' unresolved ends differ");
    // Compared after a refusal as well, so both readers must also leave equal documents behind
    // when they fail.
    f.expect(fast->document == full.document, "the readers' documents differ");
    check_round_trip(f, *fast);
    return f;
}

inline Findings check_canonical_yaml(std::string_view input) {
    Findings f;
    const CanonicalReadResult r = read_canonical_yaml_reference(std::string(input));
    f.expect(r.ok || !r.error.empty(), "refused without an error");
    check_round_trip(f, r);
    return f;
}

// A document that was read takes a deletion, an update and a move: each
// applies, reverts to the same text and applies again to the same text.
inline Findings check_command_undo(std::string_view input) {
    Findings f;
    CanonicalReadResult r = read_canonical_yaml_reference(std::string(input));
    if (!r.ok || r.document.views().size() > 1) return f;
    // A reference, not a copy: the commands below change the document that was read, and each one
    // builds on what the previous one left.
    CanonicalDocument& doc = r.document;
    // Records a failed write but still returns the text, so the calling sequence runs on and the
    // loop stops at its end.
    const auto text = [&f](const CanonicalDocument& document) {
        const CanonicalWriteResult written = write_canonical_yaml(document);
        f.expect(written.ok, "a changed document does not write: " + written.message);
        return written.text;
    };
    using Make = std::unique_ptr<command::ICanonicalCommand> (*)(const CanonicalDocument&);
    // The lambdas capture nothing and so convert to plain function pointers. Each returns null
    // when the document lacks what its command needs; if the deletion removes the sole element,
    // the update that follows is skipped.
    const Make makers[] = {
        [](const CanonicalDocument& d) -> std::unique_ptr<command::ICanonicalCommand> {
            if (d.elements().empty()) return nullptr;
            return std::make_unique<command::DeleteElementsCommand>(std::vector<std::string>{d.elements().front().id}, d);
        },
        [](const CanonicalDocument& d) -> std::unique_ptr<command::ICanonicalCommand> {
            if (d.elements().empty()) return nullptr;
            const Element& last = d.elements().back();
            // A copy, since last refers into the document and has to keep the old state for the
            // command. Both the name and a property change, so undo has to restore two kinds of
            // data.
            Element after = last;
            after.name += " 2";
            after.properties.slot("members") = "[]";
            return std::make_unique<command::UpdateElementCommand>(last.id, last, std::move(after));
        },
        [](const CanonicalDocument& d) -> std::unique_ptr<command::ICanonicalCommand> {
            if (d.views().empty() || d.views().front().element_ids.empty()) return nullptr;
            const View& view = d.views().front();
            const std::string& id = view.element_ids.front();
            command::NodeEntries before;
            // An entry is put into before only if the node has one. An empty before thus records
            // that there was no layout, and the revert is expected to return to that state.
            if (const auto found = view.layout.nodes.find(id); found != view.layout.nodes.end()) {
                before.emplace(id, found->second);
            }
            NodeLayout moved;
            moved.x = 12;
            moved.y = 34;
            moved.has_position = true;
            moved.origin = GeometryOrigin::Stored;
            return std::make_unique<command::MoveNodesCommand>(view.id, std::move(before),
                                                               command::NodeEntries{{id, moved}});
        },
    };
    for (const Make make : makers) {
        const std::unique_ptr<command::ICanonicalCommand> command = make(doc);
        if (!command) continue;
        try {
            // Order matters: the text is taken before and after the first apply, then compared
            // after the revert and after the second apply. The command stays applied at the end,
            // so the next maker sees the changed document.
            const std::string before = text(doc);
            command->apply(doc);
            const std::string after = text(doc);
            command->revert(doc);
            f.expect(text(doc) == before, [&] { return command->label() + " does not revert to the text before"; });
            command->apply(doc);
            f.expect(text(doc) == after, [&] { return command->label() + " does not apply again to the same text"; });
        } catch (const std::exception& error) {
            f.expect(false, command->label() + " threw: " + error.what());
        }
        // After a finding the document may be in a state no command meant to leave, so later
        // results would say little.
        if (!f.empty()) break;
    }
    return f;
}

struct ReaderCheck {
    std::string_view name;
    // A plain function pointer, so a check must be a free function or a lambda without captures.
    Findings (*check)(std::string_view text);
};

// Any text as a node's Mermaid shape data, and as an activity node's label:
// the label stays, and media, when made, has a finite positive size, at
// most the limit without a measured image, and no icon prefix.
inline Findings check_node_media(std::string_view text) {
    Findings f;
    // Gives every source the size 200 by 50, so the measured passes need no image to load.
    const app::model_bridge::MeasureImage measured = [](const std::string&) { return std::pair{200.0f, 50.0f}; };
    // Four passes per text: as shape data and as a label, each without and with a way to measure.
    // The element and node are new in each pass, so nothing carries over.
    for (const bool as_label : {false, true}) {
        for (const bool measure : {false, true}) {
            Element element;
            diagram::DiagramNode node;
            if (as_label) {
                node.label = std::string(text);
            } else {
                element.properties["mermaid_shape_data"] = std::string(text);
            }
            // A default-constructed MeasureImage is empty and tells the call that it cannot
            // measure.
            app::model_bridge::apply_node_media(node, element, as_label, measure ? measured
                                                                               : app::model_bridge::MeasureImage());
            f.expect(!as_label || node.label == text, "the label was changed");
            if (!node.media) continue;
            const diagram::NodeMedia& m = *node.media;
            // The comparisons with zero already reject NaN, but infinity would pass them, so
            // isfinite is needed too.
            const bool finite = std::isfinite(m.width) && std::isfinite(m.height) && m.width > 0 && m.height > 0;
            f.expect(finite, "media without a finite positive size");
            if (!measure) f.expect(m.width <= 2048 && m.height <= 2048, "media above the size limit");
            f.expect(!m.is_icon || !m.source.starts_with("lucide:"), "an icon keeps its prefix");
        }
    }
    return f;
}

// The size is written out, so it has to change along with the rows. One row too many does not
// compile, but one too few would leave an entry with an empty name and a null function pointer.
inline constexpr std::array<ReaderCheck, 8> kReaderChecks{{
    {"node_media", &check_node_media},
    {"object_field_edit", &check_object_field_edit},
    {"object_field_value", &check_object_field_value},
    {"stored_collection", &check_stored_collection},
    {"source_evidence", &check_source_evidence},
    {"canonical_yaml_fast", &check_canonical_yaml_fast},
    {"canonical_yaml", &check_canonical_yaml},
    {"command_undo", &check_command_undo},
}};

}  // namespace model::fuzz
