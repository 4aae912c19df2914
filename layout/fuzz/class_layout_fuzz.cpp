/*
 * Runs the class layout check over a fuzz input read as text.
 */
#include "fuzz/layout_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(layout::fuzz::check_class_layout(fuzz_support::as_text(data, size)));
    return 0;
}
