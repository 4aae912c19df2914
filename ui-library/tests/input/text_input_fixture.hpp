/*
 * Gives each test a context with one input holding "hello world", and lets it add further inputs.
 * All of them read the same editable flag through a callback, so changing it takes effect on the
 * next query.
 */
#pragma once

// A context with one text input whose editable answer the test sets.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui2/core/context.hpp"

namespace ui2_input_test {

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override { input = add_input("hello world"); }

    ui2::ElementId add_input(std::string_view text) {
        const ui2::ElementId id = ctx.create("input", 0);
        ui2::TextInputTrait t;
        t.buffer.replace_all(text);
        t.editable = [this] { return editable; };
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(t));
        return id;
    }
    // Id 0 means the fixture's main input, so most calls need no argument.
    ui2::TextInputTrait& trait(ui2::ElementId id = 0) { return ctx.trait<ui2::TextInputTrait>(id ? id : input); }
    std::string text(ui2::ElementId id = 0) { return trait(id).buffer.text(); }

    ui2::UIContext ctx;
    ui2::ElementId input = 0;
    bool editable = true;
};

}  // namespace ui2_input_test
