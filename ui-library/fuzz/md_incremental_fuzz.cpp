/*
 * Runs the incremental Markdown check on each fuzzer input and requires its findings to hold.
 */
#include "fuzz/ui2_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(ui2::fuzz::check_md_incremental(fuzz_support::as_text(data, size)));
    return 0;
}
