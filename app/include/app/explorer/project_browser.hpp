#pragma once

// The Project section's browser of the open project's model.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

class ProjectBrowser {
public:
    // Builds the browser into the container: an empty list until a project
    // model is shown.
    void build(AppState& app, ui2::UIContext& ui, std::uint32_t container);

    std::uint32_t container() const noexcept { return container_; }
    std::uint32_t list() const noexcept { return list_; }

private:
    std::uint32_t container_ = 0;
    std::uint32_t list_ = 0;
};

}  // namespace app
