/*
 * Feeds each fuzz input to the draw.io reader check and requires success.
 */
#include "fuzz/diagram_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(diagram::fuzz::check_drawio_reader(fuzz_support::as_text(data, size)));
    return 0;
}
