/*
 * The constructor builds the whole element tree and keeps the ids, so a test only has to change
 * the width or open a document and then read the result. set_width and open both finish with a
 * layout pass, and computed sizes are meant to be read after one of them, since the constructor
 * calls for no pass itself. Saves end up in a counter of the fixture instead of a file.
 */
#pragma once

// A laid-out workspace without a window: a root of a chosen width holding
// the editor/preview splitter with its two panes, a toggle row and a
// settings store that counts its saves.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/view_mode.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace app::testing {

// Keeps a reference to the caller's counter, so the counter must be alive at every save. load
// reports nothing stored.
class CountingSettingsStorage final : public ISettingsStorage {
public:
    explicit CountingSettingsStorage(int& saves) : saves_(saves) {}
    bool save(const AppSettings&) override {
        ++saves_;
        return true;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
};

class WorkspaceFixture : public ::testing::Test {
protected:
    WorkspaceFixture() : app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui.set_viewport_size({2000.0f, 800.0f});
        // The constructor body runs after the member initialisers, so saves is already 0 when the
        // storage binds to it.
        app->settings_store.set_storage(std::make_unique<CountingSettingsStorage>(saves));
        ui2::ElementBuilder root_builder;
        root_builder.name("root")
            .width(ui2::Size::fixed(1000.0f))
            .height(ui2::Size::fixed(600.0f))
            .layout(ui2::LayoutDirection::Vertical);
        root = ui.create(std::move(root_builder), 0);
        toggle_parent = ui.create(std::string("tools"), root);
        ui2::ElementBuilder split;
        split.name("split")
            .width(ui2::Size::fill())
            .height(ui2::Size::flex(1.0f))
            .layout(ui2::LayoutDirection::Horizontal)
            .splitter(ui2::SplitterTrait{});
        ViewModeState& view = app->view_mode;
        view.split = ui.create(std::move(split), root);
        ui2::ElementBuilder editor;
        // The preview takes what the editor leaves, at most 1000 - 450 = 550 at first. The two
        // minimum widths add up to 500, so a narrower root cannot satisfy both.
        editor.name("editor").width(ui2::Size::fixed(450.0f)).min_width(200.0f).height(ui2::Size::fill());
        view.editor_pane = ui.create(std::move(editor), view.split);
        ui2::ElementBuilder preview;
        preview.name("preview")
            .width(ui2::Size::flex(1.0f))
            .min_width(300.0f)
            .height(ui2::Size::fill())
            .layout(ui2::LayoutDirection::Horizontal);
        view.preview_pane = ui.create(std::move(preview), view.split);
    }

    void set_width(float width) {
        ui.find_element(root)->width = ui2::Size::fixed(width);
        // The width was written straight into the element, so the root is marked by hand before
        // the pass.
        ui.mark_dirty(root, ui2::Dirty::Layout);
        ui.update_layout();
    }
    void open(const char* path, DocumentContentKind kind = DocumentContentKind::diagram) {
        app->active_path = path;
        app->content_kind = kind;
        // Path and kind must be in the app state by now, as this call is given no document of its
        // own.
        adapt_view_mode_to_document(ui, *app);
        ui.update_layout();
    }
    bool active(std::uint32_t id) const { return ui.find_element(id)->active; }
    const ui2::Element& element(std::uint32_t id) const { return *ui.find_element(id); }
    float editor_width() const { return element(app->view_mode.editor_pane).computed_size.x; }
    ViewMode mode() const { return app->view_mode.mode; }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
    int saves = 0;
    std::uint32_t root = 0;
    std::uint32_t toggle_parent = 0;
};

}  // namespace app::testing
