// The image decoder's implementation, compiled once for the library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace ui2::assets::detail {
// The decoder keeps its last failure per thread and never clears it.
void clear_decoder_reason() noexcept { stbi__g_failure_reason = nullptr; }
}  // namespace ui2::assets::detail
