/*
 * Builds raw directive lists from plain texts and reads them back from a view or a list pointer,
 * with a null pointer giving an empty result.
 */
#include "model/bridge/raw_directives.hpp"

#include "diagram/text/stream_key.hpp"

namespace app::bridge {

std::vector<model::RawDirective> make_raw_directives(std::vector<std::string> texts, diagram::text::Dialect dialect) {
    std::vector<model::RawDirective> out;
    out.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Ordinals count from 1, so texts[0] gets directive_ordinal(1).
        out.push_back({diagram::text::directive_ordinal(i + 1), std::move(texts[i]), dialect});
    }
    return out;
}

// The span borrows the view's list and must not outlive it; copy_raw_directives returns an owned
// one.
std::span<const model::RawDirective> raw_directives_of(const model::ResolvedView& view) {
    if (view.raw_directives == nullptr) return {};
    return *view.raw_directives;
}

std::vector<model::RawDirective> copy_raw_directives(const model::ResolvedView& view) {
    if (view.raw_directives == nullptr) return {};
    return *view.raw_directives;
}

std::vector<std::string> raw_directive_ids(const std::vector<model::RawDirective>* directives) {
    std::vector<std::string> ids;
    if (directives == nullptr) return ids;
    ids.reserve(directives->size());
    for (const model::RawDirective& d : *directives) ids.push_back(d.id);
    return ids;
}

}  // namespace app::bridge
