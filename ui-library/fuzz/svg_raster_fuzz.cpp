#include "fuzz/ui2_reader_checks.hpp"

#include "ui2/assets/svg_raster.hpp"

// Fontconfig keeps its caches to the end of the process; librsvg keeps the
// entity values of documents it refuses.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set up the libraries' process-wide state before the first input.
    static const char kWarmUp[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><text y=\"8\">a</text>"
        "<image width=\"4\" height=\"4\" href=\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' "
        "width='2' height='2'/%3E\"/></svg>";
    ui2::assets::register_svg_fonts();
    ui2::assets::rasterize_svg(reinterpret_cast<const std::uint8_t*>(kWarmUp), sizeof kWarmUp - 1, 0, 1.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::require(ui2::fuzz::check_svg_raster(fuzz_support::as_text(data, size)));
    return 0;
}
