#pragma once

// The text last written for the document in the editor, and the timer that
// writes that document a second after it became unsaved.

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

struct AppState;

struct AutosaveState {
    static constexpr float kDelaySeconds = 1.0f;

    float seconds = 0.0f;  // counted while armed
    bool armed = false;
    std::uint32_t saved_hash = 0;  // of saved_text
    std::string saved_text;        // the text last written for the editor's document
    bool saved_known = false;      // saved_text and saved_hash hold
    // An outside change of the active document's file waits for a decision.
    bool external_change_pending = false;
    // A failed write was reported and nothing was written since.
    bool failure_reported = false;

    void remember_saved(std::string_view text);
    // The text stays; only its validity goes.
    void forget_saved() noexcept { saved_known = false; }
    // True while nothing written is known.
    bool differs_from_saved(std::string_view text) const noexcept;

    // Counts dt while armed; arms with dt when not armed and start holds.
    void tick(bool start, float dt) noexcept;
    bool is_due() const noexcept { return armed && seconds >= kDelaySeconds; }
    void reset_timer() noexcept {
        armed = false;
        seconds = 0.0f;
    }
};

// Once per frame: settles the save status, then writes the editor's
// document once the timer falls due and the document may be edited. dt is
// the frame's time while the timer is armed, else 0.
void step_autosave(AppState& app, float dt);

// One automatic write of the editor's document; true when it was written.
bool autosave_editor_document(AppState& app);

// Once the backend settled the last write of the active document: clears
// the unsaved mark and turns a "Saving: " status into the outcome.
void refresh_save_status(AppState& app);

}  // namespace app
