/*
 * Feeds fuzz bytes, viewed as text, to the shared Markdown fence check.
 */
#include "fuzz/editor_reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(editor::fuzz::check_markdown_fences(fuzz_support::as_text(data, size)));
    return 0;
}
