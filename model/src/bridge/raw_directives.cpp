#include "model/bridge/raw_directives.hpp"

namespace app::model_bridge {

std::vector<model::RawDirective> copy_raw_directives(const model::ResolvedView& view) {
    if (view.raw_directives == nullptr) return {};
    return *view.raw_directives;
}

}  // namespace app::model_bridge
