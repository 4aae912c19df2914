/*
 * Builds the chat panel and the account controls as trees of UI elements and stores their ids in
 * ChatUiState, through which the click handlers find them again. The handlers hold references to
 * the UI context and the chat state, so both must outlive the elements. They look up callbacks and
 * typed text at the moment of the click, and a callback that is not set is skipped. Building again
 * overwrites the stored ids and callbacks.
 */
#include "app/chat/chat_panel.hpp"

#include <utility>

#include "app/auth/auth_provider.hpp"
#include "app/bootstrap/font_resources.hpp"
#include "app/settings/app_settings.hpp"
#include "app/shell/shell_colour.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kText = rgb(193, 199, 208);
constexpr glm::vec4 kDimText = rgb(111, 120, 135);
constexpr glm::vec4 kInputBackground = rgb(32, 36, 44);
constexpr glm::vec4 kButtonHovered = rgb(58, 65, 77);
constexpr glm::vec4 kButtonPressed = rgb(50, 56, 67);

ui2::Visual fill(glm::vec4 colour) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1.0f, 1.0f}, colour}; }

// Callers pass unscaled pixel sizes; scaled_px converts them here, so a size must not be scaled
// beforehand.
ui2::TextStyle text_style(const FontResources& fonts, int px, glm::vec4 colour) {
    return {ui2::style_family(fonts.regular), ui2::TextFace::Regular, fonts.scaled_px(px), colour};
}

std::uint32_t add_label(ui2::UIContext& ui, const FontResources& fonts, std::uint32_t parent, const char* id,
                        std::string text, glm::vec4 colour) {
    ui2::ElementBuilder b;
    b.name(id).width(ui2::Size::fill()).height(ui2::Size::fit()).text(std::move(text)).text_style(
        text_style(fonts, 12, colour));
    return ui.create(std::move(b), parent);
}

std::uint32_t add_row(ui2::UIContext& ui, std::uint32_t parent, const char* id) {
    ui2::ElementBuilder b;
    b.name(id).width(ui2::Size::fill()).height(ui2::Size::fit()).layout(ui2::LayoutDirection::Horizontal, 4.0f);
    return ui.create(std::move(b), parent);
}

std::uint32_t add_button(ui2::UIContext& ui, const FontResources& fonts, std::uint32_t parent, const char* id,
                         const char* label, std::function<void()> action) {
    ui2::ButtonTrait button(std::move(action));
    // Zero alpha leaves the button without a visible background until it is hovered or pressed.
    button.normal = fill({0.0f, 0.0f, 0.0f, 0.0f});
    button.hovered = fill(kButtonHovered);
    button.pressed = fill(kButtonPressed);
    button.label = label;
    button.label_style = text_style(fonts, 12, kText);
    ui2::ElementBuilder b;
    b.name(id)
        .size(ui2::Size::fit(), ui2::Size::fixed(24.0f))
        .padding(glm::vec4{8.0f, 0.0f, 8.0f, 0.0f})
        .corner_radius(4.0f)
        .interactable(true)
        .button(std::move(button));
    return ui.create(std::move(b), parent);
}

// The flexible width takes what the fitted buttons of the same row leave over.
std::uint32_t add_input(ui2::UIContext& ui, const FontResources& fonts, std::uint32_t parent, const char* id,
                        const char* placeholder) {
    ui2::ElementBuilder b;
    b.name(id)
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fixed(26.0f))
        .panel_color(kInputBackground)
        .corner_radius(4.0f)
        .text_input(fonts.regular.regular, fonts.scaled_px(12));
    // The placeholder is set on the trait that text_input() has just created in the builder, so
    // this has to follow that call and precede the move into create.
    b.text_input_->placeholder = placeholder;
    return ui.create(std::move(b), parent);
}

// Gives an empty string for id 0, for an element that no longer exists and for one without a text
// input. Click handlers can thus call it with a stored id without checking first.
std::string input_text(ui2::UIContext& ui, std::uint32_t id) {
    auto* input = id != 0 && ui.contains(id) ? ui.try_trait<ui2::TextInputTrait>(id) : nullptr;
    return input != nullptr ? input->buffer.text() : std::string();
}

}  // namespace

// The parent lays its children out vertically, so the order of the create calls is the order on
// screen: notice, messages, diagnostics, key row, compose row. The unnamed parameters have no
// effect on what is built.
void cu_build_chat_panel(ui2::UIContext& ui, const FontResources& fonts, icons::IconRegistry*, ChatUiState& chat,
                         const auth::IAuthProvider*, ChatPanelCallbacks callbacks, const AgentSettings&,
                         bool use_own_key, std::uint32_t parent) {
    // Stored in the chat state and not captured by the buttons, so callbacks replaced later take
    // effect without a rebuild.
    chat.callbacks = std::move(callbacks);
    ui2::ElementBuilder panel;
    panel.name("chat_panel")
        .width(ui2::Size::fill())
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical, 6.0f)
        .padding(8.0f);
    chat.panel = ui.create(std::move(panel), parent);

    // Start value for the toggle button below, which flips it on each click.
    chat.use_own_key = use_own_key;
    chat.sign_in_notice = add_label(ui, fonts, chat.panel, "chat_sign_in_notice", "Sign in to use the AI chat", kDimText);

    ui2::ElementBuilder messages;
    // The list takes the height that the fitted rows leave free, which keeps the compose row at
    // the bottom, and scrolls when the messages need more.
    messages.name("chat_messages")
        .width(ui2::Size::fill())
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical, 4.0f)
        .scroll(1);
    chat.messages = ui.create(std::move(messages), chat.panel);

    chat.diagnostics_row = add_row(ui, chat.panel, "chat_turn_diagnostics");
    // Starts empty and its id is not stored; only the row around it is recorded in the chat state.
    add_label(ui, fonts, chat.diagnostics_row, "chat_turn_diagnostics_text", "", kDimText);

    chat.own_key_row = add_row(ui, chat.panel, "chat_own_key_row");
    chat.own_key_input = add_input(ui, fonts, chat.own_key_row, "chat_own_key_input", "API key");
    // The key is passed on exactly as typed, even when empty, so the callback has to deal with an
    // empty string.
    chat.own_key_save = add_button(ui, fonts, chat.own_key_row, "chat_own_key_save", "Save", [&ui, &chat] {
        if (chat.callbacks.save_own_key) chat.callbacks.save_own_key(input_text(ui, chat.own_key_input));
    });
    chat.own_key_delete = add_button(ui, fonts, chat.own_key_row, "chat_own_key_delete", "Delete", [&chat] {
        if (chat.callbacks.delete_own_key) chat.callbacks.delete_own_key();
    });
    // The state flips before the callback runs, so the callback receives the new value: a first
    // click from false passes true.
    chat.use_own_key_button = add_button(ui, fonts, chat.own_key_row, "chat_use_own_key", "Use own key",
                                         [&chat] {
                                             chat.use_own_key = !chat.use_own_key;
                                             if (chat.callbacks.use_own_key) chat.callbacks.use_own_key(chat.use_own_key);
                                         });

    const std::uint32_t compose = add_row(ui, chat.panel, "chat_compose");
    chat.input = add_input(ui, fonts, compose, "chat_input", "Ask about this diagram");
    chat.send_button = add_button(ui, fonts, compose, "chat_send", "Send", [&ui, &chat] {
        std::string text = input_text(ui, chat.input);
        // Only a truly empty input is dropped; text made of spaces is still sent.
        if (text.empty()) return;
        // This copy must be taken before the next line moves the text away. The message is
        // recorded even when no send callback is set.
        chat.sent.push_back(text);
        if (chat.callbacks.send_message) chat.callbacks.send_message(std::move(text));
    });
}

// Reads the account once while building, so a later sign-in or sign-out does not show until the
// controls are updated or built again.
void build_chat_account_controls(ui2::UIContext& ui, const FontResources& fonts, ChatUiState& chat,
                                 const auth::IAuthProvider* sign_in, std::uint32_t parent) {
    const auth::AuthAccount account = sign_in != nullptr ? sign_in->current_account() : auth::AuthAccount{};
    // The label prefers the account name and falls back to the email address; when signed out it
    // is empty.
    std::string name = account.signed_in ? (account.name.empty() ? account.email : account.name) : std::string();
    ui2::ElementBuilder label;
    label.name("chat_account_label")
        .size(ui2::Size::fit(), ui2::Size::fill())
        .text(std::move(name))
        .text_style(text_style(fonts, 11, kDimText))
        .text_align(ui2::TextAlign::Start, ui2::TextAlign::Centre);
    chat.account_label = ui.create(std::move(label), parent);
    chat.sign_out_button = add_button(ui, fonts, parent, "chat_sign_out", "Sign Out", [] {});
    // The button is built in either case so that its id is valid, and is active only for a
    // signed-in account.
    ui.set_active(chat.sign_out_button, account.signed_in);
}

std::string chat_model_summary(const AgentSettings& agent) { return agent.model; }

}  // namespace app
