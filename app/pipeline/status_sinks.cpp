/*
 * Copies status text into the bound message, or drops it when that is null.
 */
#include "app/pipeline/status_sinks.hpp"

namespace app {

void UiStatusSink::set_status(std::string_view text) {
    if (status_message_ != nullptr) status_message_->set(std::string(text));
}

}  // namespace app
