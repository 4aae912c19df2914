/*
 * Keeps the cards for document links in step with the links in a document and with the files they
 * point to. A refresh walks the link entries, keeps a cached card if path, revision and file time
 * still fit, and otherwise builds a new one by reading the file through the supplied function.
 * Cards not met during the pass are dropped at the end.
 */
#include "app/markdown/doc_link_cache.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/preview/markdown_preview_records.hpp"
#include "diagram/markdown/link_targets.hpp"
#include "model/native_document.hpp"

namespace diagram::markdown {
namespace {

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Uses the error code overload, so a file that is missing or unreadable gives nullopt and not an
// exception. The ticks serve for comparison only.
std::optional<std::uint64_t> last_write_ticks(const std::string& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(std::filesystem::path(path), ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(time.time_since_epoch().count());
}

// A link to a markdown file gets no embedded diagram; the read merely tells whether the file can
// be opened.
DocLinkRenderState plain_link_state(const std::string& resolved_path, const BoundaryReadFn& read) {
    DocLinkRenderState state;
    state.plain_link = true;
    state.path = resolved_path;
    state.name = file_name_of(resolved_path);
    if (read && read(resolved_path)) {
        state.loaded = true;
    } else {
        state.missing = true;
    }
    return state;
}

// Compares in memory first and asks the disk last. The revision counts just for loaded diagrams,
// since the other cards hold nothing that was built under it.
bool stays(const DocLinkRenderState& state, const std::string& resolved_path, const BlockLayoutEnv& env) {
    if (state.path != resolved_path) return false;
    const bool loaded_diagram = state.loaded && !state.plain_link;
    if (loaded_diagram && state.diagram.content && state.diagram.content->revision != env.revision) return false;
    return !doc_link_changed_on_disk(state);
}

}  // namespace

void refresh_doc_link_cards(const std::vector<BlockEntry>& entries, app::MarkdownPreviewCaches& caches,
                            const std::string& document_path, const BoundaryReadFn& read,
                            const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env,
                            const CanonicalRenderFn& render_canonical) {
    // Marks this pass. If it becomes 5, cards met below are stamped 5 and one still at 4 is erased
    // at the end.
    const std::uint64_t generation = ++caches.link_card_mark;
    for (const BlockEntry& entry : entries) {
        if (entry.kind != BlockKind::doc_link) continue;
        const std::string resolved = resolve_link_path(document_path, entry.target);
        auto found = caches.link_cards.find(entry.key);
        if (found != caches.link_cards.end() && stays(found->second, resolved, env)) {
            // The stamp is needed on kept cards too, or the sweep would remove them.
            found->second.last_seen = generation;
            continue;
        }
        DocLinkRenderState state =
            is_markdown_link_target(entry.target)
                ? plain_link_state(resolved, read)
                : build_doc_link_card_state(resolved, read, text_measure, env, render_canonical, document_path);
        state.last_seen = generation;
        caches.link_cards.insert_or_assign(entry.key, std::move(state));
    }
    std::erase_if(caches.link_cards, [generation](const auto& item) { return item.second.last_seen != generation; });
}

DocLinkRenderState build_doc_link_card_state(const std::string& resolved_path, const BoundaryReadFn& read,
                                             const diagram::layout::MetricsFn& text_measure,
                                             const BlockLayoutEnv& env, const CanonicalRenderFn& render_canonical,
                                             std::string_view document_path) {
    DocLinkRenderState state;
    state.path = resolved_path;
    state.name = file_name_of(resolved_path);
    // A document that links to itself is caught before the read, so it is not embedded in itself.
    // The missing flag is set along with it, so readers must test self_reference first.
    if (!resolved_path.empty() && resolved_path == document_path) {
        state.missing = true;
        state.self_reference = true;
        return state;
    }
    std::optional<std::string> text = read ? read(resolved_path) : std::nullopt;
    // A file that is there but gives no card keeps its time: it is read
    // again when it changes, not on every pass.
    if (!text) {
        state.missing = true;
        // A file that does not exist is stored as 0; once it appears its time differs from 0 and
        // the card is built again.
        state.file_time = last_write_ticks(resolved_path).value_or(0);
        return state;
    }
    if (is_yaml_link_target(resolved_path)) {
        // YAML may hold anything, so the text itself must prove to be a native diagram before it
        // is rendered as one.
        if (!model::is_native_diagram_text(*text)) {
            state.not_canonical = true;
            state.file_time = last_write_ticks(resolved_path).value_or(0);
            return state;
        }
        if (!render_canonical) {
            state.missing = true;
            return state;
        }
        state.diagram = render_canonical(*text);
    } else {
        state.diagram = build_render_state(*text, fence_language_for_path(resolved_path), text_measure, env);
    }
    state.loaded = true;
    state.file_time = last_write_ticks(resolved_path).value_or(0);
    return state;
}

// A time that cannot be read counts as no change, so an existing card stays as it is.
bool doc_link_changed_on_disk(const DocLinkRenderState& state) {
    if (state.path.empty()) return false;
    const std::optional<std::uint64_t> now = last_write_ticks(state.path);
    return now && *now != state.file_time;
}

}  // namespace diagram::markdown
