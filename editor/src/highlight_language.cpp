/*
 * Turns a file path, or the word after a Markdown code fence, into a HighlightLanguage. Both
 * lookups lower-case their input and then walk a constant table for an exact match, so the tables
 * must hold lower-case text. They differ on a miss: a path falls back to plain text, while a fence
 * word yields no value and leaves the choice to the caller.
 */
#include "editor/highlight_language.hpp"

#include <array>
#include <string>
#include <utility>

#include "diagram/parser/line_utils.hpp"

namespace editor {

namespace {

using L = HighlightLanguage;

// The array length is written out, so it must grow with the rows: too many rows fail to compile,
// too few leave blank rows at the end.
constexpr std::array<std::pair<std::string_view, HighlightLanguage>, 25> kSuffixes{{
    {".mmd", L::Mermaid},   {".puml", L::Plantuml}, {".plantuml", L::Plantuml}, {".json", L::Json},
    {".yaml", L::Yaml},     {".yml", L::Yaml},      {".cpp", L::Cpp},           {".cxx", L::Cpp},
    {".cc", L::Cpp},        {".c", L::Cpp},         {".h", L::Cpp},             {".hpp", L::Cpp},
    {".py", L::Python},     {".js", L::JavaScript}, {".ts", L::TypeScript},     {".sh", L::Bash},
    {".rs", L::Rust},       {".go", L::Go},         {".java", L::Java},         {".toml", L::Toml},
    {".css", L::Css},       {".html", L::Html},     {".htm", L::Html},          {".sql", L::Sql},
    {".md", L::Markdown},
}};

// No PlantUML entry: a plantuml fence is coloured by the fence's own kind.
constexpr std::array<std::pair<std::string_view, HighlightLanguage>, 28> kFenceWords{{
    {"mermaid", L::Mermaid},       {"mmd", L::Mermaid},  {"json", L::Json},
    {"yaml", L::Yaml},             {"yml", L::Yaml},     {"cpp", L::Cpp},
    {"c++", L::Cpp},               {"c", L::Cpp},        {"python", L::Python},
    {"py", L::Python},             {"javascript", L::JavaScript}, {"js", L::JavaScript},
    {"typescript", L::TypeScript}, {"ts", L::TypeScript}, {"bash", L::Bash},
    {"sh", L::Bash},               {"rust", L::Rust},    {"rs", L::Rust},
    {"go", L::Go},                 {"golang", L::Go},    {"java", L::Java},
    {"toml", L::Toml},             {"css", L::Css},      {"html", L::Html},
    {"sql", L::Sql},               {"markdown", L::Markdown}, {"md", L::Markdown},
    {"plaintext", L::PlainText},
}};

}  // namespace

HighlightLanguage source_language_for_path(std::string_view path) {
    const std::string lower = diagram::parser::to_lower_ascii(path);
    const std::string_view p = lower;
    constexpr std::string_view korx = ".korx.yaml";
    // This test has to come before the suffix table, because the last dot of "a.korx.yaml" would
    // give ".yaml" and pick Yaml.
    if (p.size() >= korx.size() && p.substr(p.size() - korx.size()) == korx) return L::Mermaid;
    const std::size_t dot = p.rfind('.');
    if (dot == std::string_view::npos) return L::PlainText;
    // "notes.v2.JSON" is looked up as ".json"; for "dir.d/readme" the suffix is ".d/readme", which
    // no row holds.
    const std::string_view suffix = p.substr(dot);
    for (const auto& [text, language] : kSuffixes) {
        if (text == suffix) return language;
    }
    return L::PlainText;
}

std::optional<HighlightLanguage> source_language_for_fence(std::string_view word) {
    if (word.empty()) return std::nullopt;
    const std::string lower = diagram::parser::to_lower_ascii(word);
    for (const auto& [name, language] : kFenceWords) {
        if (name == lower) return language;
    }
    // No value means an unknown word; the known word "plaintext" returns PlainText instead.
    return std::nullopt;
}

}  // namespace editor
