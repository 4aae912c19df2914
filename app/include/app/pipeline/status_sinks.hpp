#pragma once

// Where the document pipeline reports its one line of status: the window's
// status message, or nowhere.

#include <string>
#include <string_view>

#include "ui2/runtime/reactive.hpp"

namespace app {

class IPipelineStatusSink {
public:
    virtual void set_status(std::string_view text) = 0;
    virtual ~IPipelineStatusSink() = default;
};

// The command line's sink: drops every text.
class NullStatusSink final : public IPipelineStatusSink {
public:
    void set_status(std::string_view) override {}
};

// Writes the status message value; an unchanged text notifies nobody.
class UiStatusSink final : public IPipelineStatusSink {
public:
    explicit UiStatusSink(ui2::Value<std::string>* status_message) noexcept : status_message_(status_message) {}
    void set_status(std::string_view text) override;

private:
    ui2::Value<std::string>* status_message_;  // not owned
};

}  // namespace app
