/*
 * Answers whether unrecognised content is tolerated in a document, from its format, view kind and
 * dialect. Markdown passes whatever its view kind is.
 */
#include "app/pipeline/document_kind_info.hpp"

namespace app {

bool unrecognised_tolerated(const DocumentKindInfo& info) noexcept {
    if (info.source == DocumentFormat::Markdown) return true;
    switch (info.view_kind) {
        case model::ViewType::Generic:
        case model::ViewType::C4Context:
        case model::ViewType::C4Container:
        case model::ViewType::C4Component:
        case model::ViewType::C4Dynamic:
        case model::ViewType::C4Deployment:
        case model::ViewType::ClassDiagram:
        case model::ViewType::StateDiagram:
        case model::ViewType::SequenceDiagram:
            return true;
        // The one kind where the dialect decides.
        case model::ViewType::ERDiagram:
            return info.dialect != diagram::text::Dialect::plantuml;
        // View kinds not listed above are strict, including any added later.
        default:
            return false;
    }
}

}  // namespace app
