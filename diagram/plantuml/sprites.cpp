/*
 * Turns sprite statements into grids of gray values and looks them up by name. Each statement is
 * parsed and fully validated on its own, then build_sprite_table gathers the good ones under a
 * limit on total pixel bytes, and find_sprite resolves "$name" references against the finished
 * table. Names are stored without the "$", so both sides have to strip it.
 */
#include "diagram/plantuml/sprites.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <charconv>

namespace diagram::parser::plantuml {

namespace {

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Sprites are shrunk but not enlarged: a height of 16 gives 0.5 when 8 is wanted and 1.0 when 32
// is. The height test avoids dividing by zero.
float SpriteDefinition::scale_for_height(float height_wanted) const noexcept {
    if (height < 1) return 0.0f;
    return std::min(height_wanted / static_cast<float>(height), 1.0f);
}

std::optional<int> parse_positive_int(std::string_view text) noexcept {
    std::size_t digits_from = !text.empty() && text.front() == '-' ? 1 : 0;
    if (digits_from >= text.size()) return std::nullopt;
    for (std::size_t i = digits_from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A minus sign gets past the digit check but fails here, as do zero and numbers too large for
    // an int.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Expects a name, a size and a body, as in "sprite $dot [2x2/16] {", "0F", "F", "}", which gives
// the pixels 0, 15, 15, 0. Any malformed part rejects the whole sprite.
std::optional<SpriteDefinition> parse_sprite_definition(std::string_view statement) {
    if (statement.size() <= 5 || statement.substr(0, 6) != "sprite") return std::nullopt;
    std::string_view rest = util::trim_ascii(statement.substr(6));
    if (rest.empty()) return std::nullopt;
    if (rest.front() == '$') rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    // The name stops at any blank, so that a reference can always find it.
    const std::size_t name_end = rest.find_first_of(" \t\r\n[");
    if (name_end == 0) return std::nullopt;
    SpriteDefinition sprite;
    sprite.name = std::string(rest.substr(0, name_end));

    const std::size_t open = rest.find('[');
    const std::size_t close = rest.find(']');
    const std::size_t body_open = rest.find('{');
    const std::size_t body_close = rest.rfind('}');
    // The brackets must come in this order, or the substr lengths computed below would wrap
    // around.
    if (open == std::string_view::npos || close == std::string_view::npos || body_open == std::string_view::npos ||
        body_close == std::string_view::npos || !(open < close && close < body_open && body_open < body_close))
        return std::nullopt;

    const std::string_view size = rest.substr(open + 1, close - open - 1);
    const std::size_t x = size.find('x');
    const std::size_t slash = size.find('/');
    if (x == std::string_view::npos || slash == std::string_view::npos || slash < x) return std::nullopt;
    const auto width = parse_positive_int(size.substr(0, x));
    const auto height = parse_positive_int(size.substr(x + 1, slash - x - 1));
    // The level count must be a plain number up to the bracket, so "16z" is refused.
    const auto levels = parse_positive_int(size.substr(slash + 1));
    if (!width || !height || !levels || (*levels != 4 && *levels != 8 && *levels != 16)) return std::nullopt;
    // The grid is width x height bytes; refuse sizes that cannot be real.
    if (static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) > kSpriteMaxPixels) return std::nullopt;
    sprite.width = *width;
    sprite.height = *height;
    sprite.gray_levels = *levels;

    // Every row is checked before the grid is allocated.
    std::vector<std::string_view> rows;
    std::string_view body = rest.substr(body_open + 1, body_close - body_open - 1);
    while (!body.empty()) {
        const std::size_t nl = body.find('\n');
        const std::string_view line = util::trim_ascii(body.substr(0, nl));
        body = nl == std::string_view::npos ? std::string_view() : body.substr(nl + 1);
        // Blank lines do not use up a row, so the body may start right after the brace's line
        // break.
        if (line.empty()) continue;
        if (rows.size() >= static_cast<std::size_t>(sprite.height) || line.size() > static_cast<std::size_t>(sprite.width))
            return std::nullopt;
        for (const char c : line) {
            const int v = hex_value(c);
            // A digit must be below the level count: with 4 levels, "3" is the highest allowed.
            if (v < 0 || v >= sprite.gray_levels) return std::nullopt;
        }
        rows.push_back(line);
    }
    // Starting from zeros fills out short rows on the right and missing rows at the bottom.
    sprite.pixels.assign(static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height), 0);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t col = 0; col < rows[row].size(); ++col)
            sprite.pixels[row * static_cast<std::size_t>(sprite.width) + col] =
                static_cast<std::uint8_t>(hex_value(rows[row][col]));
    return sprite;
}

// A later sprite replaces an earlier one of the same name and moves to the end of the table.
// Statements that do not parse are skipped.
std::vector<SpriteDefinition> build_sprite_table(const std::vector<std::string>& statements) {
    std::vector<SpriteDefinition> table;
    std::size_t bytes = 0;
    for (const std::string& statement : statements) {
        auto sprite = parse_sprite_definition(statement);
        if (!sprite) continue;
        std::size_t replaced = 0;
        for (const SpriteDefinition& s : table)
            if (s.name == sprite->name) replaced += s.pixels.size();
        // The old sprite's bytes are credited before anything is erased, so a replacement that
        // does not fit leaves the old one in place. With 300 bytes held, 100 of them replaced by
        // 150, the total tested is 350.
        if (bytes - replaced + sprite->pixels.size() > kSpriteTableMaxBytes) continue;
        std::erase_if(table, [&](const SpriteDefinition& s) { return s.name == sprite->name; });
        bytes = bytes - replaced + sprite->pixels.size();
        table.push_back(std::move(*sprite));
    }
    return table;
}

// The pointer leads into the caller's table and is good only as long as that table is neither
// changed nor destroyed. A reference without "$" finds nothing.
const SpriteDefinition* find_sprite(const SpriteDefinition* table, std::size_t count, std::string_view reference) {
    const std::string_view ref = util::trim_ascii(reference);
    if (ref.empty() || ref.front() != '$') return nullptr;
    const std::string_view name = ref.substr(1);
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].name == name) return &table[i];
    return nullptr;
}

}  // namespace diagram::parser::plantuml
