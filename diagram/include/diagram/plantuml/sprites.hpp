#pragma once

// Grey-level sprites defined in PlantUML text ("sprite $name [WxH/L] {...}").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::plantuml {

struct SpriteDefinition {
    std::string name;  // without "$"
    int width = 1;
    int height = 1;
    int gray_levels = 16;  // 4, 8 or 16
    std::vector<std::uint8_t> pixels;  // width x height, row by row from the top

    // The scale that fits the sprite to a line height_wanted tall; sprites
    // are shrunk, never enlarged. 0 for a sprite without rows.
    float scale_for_height(float height_wanted) const noexcept;
};

// Largest grid of one sprite, and of all the sprites of one table.
inline constexpr std::size_t kSpriteMaxPixels = std::size_t{4096} * 4096;
inline constexpr std::size_t kSpriteTableMaxBytes = std::size_t{32} << 20;

std::optional<int> parse_positive_int(std::string_view text) noexcept;
std::optional<SpriteDefinition> parse_sprite_definition(std::string_view statement);
// A later definition of a name replaces the earlier one, moving to the end.
// A sprite that would take the table past kSpriteTableMaxBytes is left out.
std::vector<SpriteDefinition> build_sprite_table(const std::vector<std::string>& statements);
// Reference "$name", blanks around it allowed.
const SpriteDefinition* find_sprite(const SpriteDefinition* table, std::size_t count, std::string_view reference);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// The sprites defined by a list of directive texts: one per name, a later
// definition replacing an earlier one. Other directives are passed over.
inline std::vector<parser::plantuml::SpriteDefinition> collect_sprites(const std::vector<std::string>& directives) {
    return parser::plantuml::build_sprite_table(directives);
}

}  // namespace diagram::plantuml
