/*
 * Writes the router's input scene as JSON for --dump-scene, together with the spacing that
 * produced the layout and the result of the column pass. dump_scene_json first checks that the
 * diagram can be routed and that its spacing was recorded, then builds the scene and adds the
 * metadata. The metadata carries a SHA-256 digest of its own values, so that two dumps can be
 * compared by layout settings. The file is written last, so an earlier refusal leaves it
 * untouched.
 */
#include "app/cli/scene_dump.hpp"

#include <openssl/evp.h>

#include <stdexcept>

#include "app/export/export_file.hpp"
#include "app/pipeline/layout_context.hpp"
#include "layout/pipeline/router_scene.hpp"
#include "lumaret/router/scene_file.hpp"
#include "util/json_text.hpp"

namespace app::cli {

namespace {

// Widening is exact: 0.1f becomes about 0.100000001490116, so the dump and the digest show the
// value that layout really used.
double widened(float value) { return static_cast<double>(value); }

}  // namespace

nlohmann::json column_pass_json(const diagram::layout::ColumnPassStats& report) {
    // An explicit array, so that a pass without moves gives [] and not null.
    nlohmann::json moves = nlohmann::json::array();
    for (const diagram::layout::ColumnMove& move : report.moves) {
        moves.push_back({{"edge", move.edge}, {"row_deltas", move.row_deltas}});
    }
    return {{"exhausted", report.lanes_unsettled}, {"moves", std::move(moves)}, {"rounds", report.lane_passes}};
}

// Returns 64 lower-case hex digits, or nothing if OpenSSL reports a failure.
std::optional<std::string> sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3C gives 3, then c.
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::optional<nlohmann::json> layout_meta_json(const diagram::layout::AppliedSpacing& spacing,
                                               std::string_view engine) {
    nlohmann::json meta{{"edge_label_pad", widened(spacing.edge_label_pad)},
                        {"edge_node_spacing", widened(spacing.edge_node_spacing)},
                        {"engine", std::string(engine)},
                        {"grid_snap", widened(spacing.grid_snap)},
                        {"layer_spacing", widened(spacing.layer_spacing)},
                        {"node_spacing", widened(spacing.node_spacing)}};
    // Present only when tuning was recorded. It is added before hashing, so the digest covers the
    // track values as well.
    if (spacing.tuning) {
        meta["router_tracks"] = {{"clearance", widened(spacing.tuning->clearance)},
                                 {"track_spacing", widened(spacing.tuning->track_spacing)}};
    }
    // The digest is taken over the compact text before its own key is added. To check it, remove
    // layout_sha256 and serialise the rest the same way; any change to a key, a value or the
    // formatting changes the digest.
    std::optional<std::string> digest = sha256_hex(util::dump_json_replacing(meta));
    if (!digest) return std::nullopt;
    meta["layout_sha256"] = std::move(*digest);
    return meta;
}

bool dump_scene_json(const AppState& app, const std::string& path, std::string& error, const std::string& source) {
    const auto* state = graph_state_part(app.diagram_state);
    if (state == nullptr) {
        error = "diagram type not supported by --dump-scene";
        return false;
    }
    if (!diagram::layout::is_lumaret_routable(state->graph)) {
        error = "--dump-scene: " + std::string(diagram::layout::kBarSceneRefusal);
        return false;
    }
    // Without the recorded spacing there is nothing to build the metadata from, so the dump is
    // refused instead of written without it.
    if (!state->layout.applied_spacing) {
        error = "layout did not record applied spacing \xE2\x80\x94 scene has no proven layout identity";
        return false;
    }
    const std::string_view engine = layout::engine_id(app.settings.layout.engine_for(state->kind));
    const std::unique_ptr<layout::IColumnRefitter> refitter = pipeline::make_column_refitter();
    const diagram::layout::SceneDumpOutcome outcome =
        diagram::layout::dump_router_scene(state->graph, state->layout, *refitter);
    if (!outcome.dump) {
        error = "--dump-scene: " + outcome.error;
        return false;
    }
    nlohmann::json document;
    // An exception from the conversion becomes an error text here, so callers see the same false
    // return as for the other refusals.
    try {
        document = lumaret::router::scene_to_json(*outcome.dump);
    } catch (const std::exception& refusal) {
        error = std::string("--dump-scene: ") + refusal.what();
        return false;
    }
    std::optional<nlohmann::json> meta = layout_meta_json(*state->layout.applied_spacing, engine);
    if (!meta) {
        error = "--dump-scene: the layout digest cannot be computed";
        return false;
    }
    if (document.is_null()) document = nlohmann::json::object();
    document["meta"] = std::move(*meta);
    // Both extra keys are added after the digest was computed, so neither the scene nor the column
    // pass affects it.
    document["column_pass"] = column_pass_json(outcome.column_pass);
    error = export_utils::write_export_file(path, util::dump_json_replacing(document, 2) + "\n", source,
                                            export_utils::PipeReader::wait);
    return error.empty();
}

}  // namespace app::cli
