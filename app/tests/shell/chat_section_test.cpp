/*
 * Checks the AI chat section: its own-key controls, from the button click to the web request, and
 * the lifetime of its settings window state. A recording fetcher takes the place of the network
 * and never answers, so only what is sent can be observed. The section works with or without a
 * settings client; connect() supplies one.
 */
#include "app/shell/chat_section.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/chat/chat_panel.hpp"
#include "app/chat/chat_settings_ui.hpp"
#include "app/shell/web_user_settings.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"

namespace app {
namespace {

class RecordingFetcher final : public web::IWebFetcher {
public:
    void fetch(const std::string& url, const std::string& method, std::string body, std::string, Completion,
               int) override {
        // An empty body still leaves the space after the URL, which is why the DELETE text below
        // ends in one. The completion is dropped, so no reply ever changes the UI.
        requests.push_back(method + " " + url + " " + body);
    }
    std::vector<std::string> requests;
};

class ChatSectionTest : public ::testing::Test {
protected:
    ChatSectionTest() : app(make_app_state()) {
        panel = ui.create(std::string("section_ai"), 0);
        header = ui.create(std::string("ai_actions"), 0);
    }
    void connect() {
        app->web_user_settings = std::make_unique<WebUserSettings>("https://settings.invalid", &fetcher, nullptr);
    }
    void click(const char* name) {
        // The null check leaves only this helper, not the calling test: a fatal assertion returns
        // from the function it stands in.
        auto* button = ui.try_trait<ui2::ButtonTrait>(ui.find_id(name));
        ASSERT_NE(button, nullptr) << name;
        button->on_click();
    }
    void type(std::uint32_t input, const std::string& text) {
        // Fills the buffer directly, which is enough because the save button reads the text when
        // it is clicked.
        ui.try_trait<ui2::TextInputTrait>(input)->buffer.replace_all(text);
    }

    ui2::UIContext ui;
    // Declared before the app state and so destroyed after it, because the settings client in
    // there holds a pointer to this fetcher.
    RecordingFetcher fetcher;
    std::unique_ptr<AppState> app;
    std::uint32_t panel = 0;
    std::uint32_t header = 0;
};

TEST_F(ChatSectionTest, OwnKeyControlsReachTheSettingsClient) {
    connect();
    app->settings.agent.show_turn_diagnostics = true;
    build_chat_section(ui, *app, panel, header);
    const ChatUiState& chat = app->chat_ui;
    EXPECT_TRUE(chat.show_turn_diagnostics);
    // The id is checked first: a row that was never built would have id 0, and there would be no
    // element to look up.
    for (std::uint32_t hidden : {chat.own_key_row, chat.diagnostics_row, chat.sign_in_notice}) {
        ASSERT_NE(hidden, 0u);
        EXPECT_FALSE(ui.find_element(hidden)->active);
    }
    click("chat_own_key_save");
    EXPECT_TRUE(fetcher.requests.empty()) << "an empty key sends nothing";
    type(chat.own_key_input, "sk-1");
    click("chat_own_key_save");
    click("chat_own_key_delete");
    click("chat_use_own_key");
    ASSERT_EQ(fetcher.requests.size(), 3u);
    // The POST requests are matched by prefix because a body follows the URL. The DELETE has none
    // and can be compared whole.
    EXPECT_EQ(fetcher.requests[0].rfind("POST https://settings.invalid/api/v1/settings/openai_key", 0), 0u);
    EXPECT_EQ(fetcher.requests[1], "DELETE https://settings.invalid/api/v1/settings/openai_key ");
    EXPECT_EQ(fetcher.requests[2].rfind("POST https://settings.invalid/api/v1/settings/use_own_key", 0), 0u);
    EXPECT_NE(fetcher.requests[2].find("true"), std::string::npos);
}

TEST_F(ChatSectionTest, WithoutAClientTheOwnKeyControlsDoNothing) {
    build_chat_section(ui, *app, panel, header);
    type(app->chat_ui.own_key_input, "sk-1");
    click("chat_own_key_save");
    click("chat_own_key_delete");
    click("chat_use_own_key");
    // The callbacks are also called directly, past the buttons, so each one has to cope with a
    // missing client by itself.
    const ChatPanelCallbacks callbacks = make_own_key_callbacks(*app);
    callbacks.save_own_key("sk-2");
    callbacks.delete_own_key();
    callbacks.use_own_key(false);
    EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(ChatSectionTest, ABuildAgainReplacesTheSettingsWindowState) {
    build_chat_section(ui, *app, panel, header);
    // A weak pointer watches the first state without keeping it alive; a shared one would make the
    // check for its release fail.
    const std::weak_ptr<ChatSettingsUI> first = app->chat_ui.settings_ui;
    // Copied out as a plain id, since the state that holds it is gone after the second build while
    // the button remains in the UI.
    const std::uint32_t first_button = app->chat_ui.settings_ui->settings_button;
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(first_button)->text, "AI chat settings");
    build_chat_section(ui, *app, panel, header);
    EXPECT_TRUE(first.expired()) << "the first one is released";
    ASSERT_NE(app->chat_ui.settings_ui, nullptr);
    // The first build's button opens the window the state holds now.
    ui.try_trait<ui2::ButtonTrait>(first_button)->on_click();
    // The old button acts on the new state, so its handler has to look the state up when clicked.
    // One that had kept the first object would either hold it alive or point to something already
    // released.
    EXPECT_TRUE(app->chat_ui.settings_ui->open);
}

}  // namespace
}  // namespace app
