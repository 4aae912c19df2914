#pragma once

// The find and replace bar of a text input. The bar's own controls only
// change its search or leave a request in its state; the host calls the
// handle's operations every frame, which carry the requests out against the
// searched input (the target), paint the matches into it and update the
// counter.
//
// Host, every frame, after the UI system's update: reset_for_document when
// the document changed, set_replace_enabled, open_find or open_replace when
// its own menu asked, update, then sync with the target's text after taking
// over a changed text; handle_keys when its own shortcuts let the keys
// through.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/text_search_model.hpp"

namespace ui2 {

class UIContext;
class UIInput;
namespace input {
class IUIInputSource;
}

struct FindReplaceConfig {
    FontHandle font{};
    int32_t font_size = 13;
    glm::vec4 match_color{1.0f, 0.8f, 0.0f, 0.25f};
    glm::vec4 current_match_color{1.0f, 0.55f, 0.0f, 0.55f};
    glm::vec4 background_color{0.1f, 0.1f, 0.13f, 1.0f};
    glm::vec4 text_color{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 button_color{0.18f, 0.18f, 0.22f, 1.0f};         // at rest; an option that is off
    glm::vec4 button_active_color{0.25f, 0.25f, 0.32f, 1.0f};  // hovered or pressed; an option that is on
    float height = 64.0f;  // while the replace row is hidden
};

// A step between matches asked for by a key or a button.
enum class MatchStep : int32_t { Previous = -1, None = 0, Next = 1 };

enum class ReplaceKind : int32_t { Current = 0, All = 1 };

// The bar's state, kept with the bar element and erased with it.
struct FindBarState {
    TextSearchModel search;
    FindReplaceConfig config;
    ElementId case_button = 0;
    ElementId word_button = 0;
    uint64_t synced_generation = 0;  // search generation shown by highlights, counter and find field
    bool highlights_synced = false;  // false forces the next sync
    uint64_t revealed_generation = ~uint64_t{0};  // search generation last scrolled into view
    bool close_requested = false;
    bool find_requested = false;
    MatchStep navigate_request = MatchStep::None;
    int32_t saved_anchor = 0;  // the target's selection when the bar was opened from it
    int32_t saved_caret = 0;
    ElementId replace_row = 0;
    ElementId toggle_button = 0;
    ElementId replace_button = 0;
    ElementId replace_all_button = 0;
    bool replace_enabled = true;  // cleared by the host for read-only documents
    bool replace_row_shown = false;
    bool toggle_requested = false;
    ReplaceKind replace_kind = ReplaceKind::Current;
    bool replace_requested = false;
    uint64_t replace_revision = 0;  // the target's text revision when the replace was asked for
};

struct FindReplaceBar {
    ElementId bar = 0;
    ElementId find_input = 0;
    ElementId match_count = 0;
    ElementId target = 0;
    ElementId replace_input = 0;

    bool valid() const noexcept { return bar != 0; }

    // Null once the bar element is gone.
    FindBarState* state(UIContext& ctx) const;

    void set_replace_enabled(UIContext& ctx, bool enabled) const;
    // Keeps query and options, forgets everything tied to the old text.
    void reset_for_document(UIContext& ctx) const;
    // Takes the target's text into the search; when anything shown changed,
    // repaints the highlights, the counter and the option toggles.
    void sync(UIContext& ctx, const std::string& target_text) const;
    void navigate(UIContext& ctx, UIInput& input, bool backwards) const;
    // Shows the bar and focuses the find field; a one-line selection of the
    // focused target becomes the query.
    void open_find(UIContext& ctx, UIInput& input) const;
    void open_replace(UIContext& ctx, UIInput& input) const;
    // Hides the bar and gives the target the last match, or the selection it
    // was opened from.
    void close(UIContext& ctx, UIInput& input) const;
    // The editor's shortcuts; true when the keys were taken.
    bool handle_keys(UIContext& ctx, UIInput& input, const input::IUIInputSource& keys) const;
    // Carries out the requests of the bar's controls, once each.
    void update(UIContext& ctx, UIInput& input) const;
    void replace_current(UIContext& ctx, std::string_view replacement) const;
    // Every match at once, as one undo step.
    void replace_all(UIContext& ctx, std::string_view replacement) const;
    void set_visible(UIContext& ctx, bool visible) const;
};

// Builds the bar, hidden, as a child of parent; an invalid handle when the
// parent does not exist. The target may get its text input later, but only
// a target that has one when the bar is built passes F3 to the bar.
FindReplaceBar find_replace_bar(UIContext& ctx, ElementId parent, ElementId target, const FindReplaceConfig& config);

// Replace row, bar height and the enabled state of the replace buttons from
// the state.
void refresh_bar(UIContext& ctx, ElementId bar, FindBarState& state);

}  // namespace ui2
