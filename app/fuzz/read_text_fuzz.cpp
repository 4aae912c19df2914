/*
 * Turns each fuzz input into text and requires the read-text and then the gantt checks to hold.
 */
#include "fuzz/app_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_support::as_text(data, size);
    fuzz_support::require(app::fuzz::check_read_text(text));
    fuzz_support::require(app::fuzz::check_gantt_text(text));
    return 0;
}
