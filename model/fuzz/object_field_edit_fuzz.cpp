/*
 * Fuzzes object field edits: the input bytes, as text, must pass the check.
 */
#include "fuzz/model_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(model::fuzz::check_object_field_edit(fuzz_support::as_text(data, size)));
    return 0;
}
