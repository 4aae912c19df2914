#include "editor/highlight_language.hpp"

#include <array>
#include <string>
#include <utility>

namespace editor {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

using L = HighlightLanguage;

constexpr std::array<std::pair<std::string_view, HighlightLanguage>, 25> kSuffixes{{
    {".mmd", L::Mermaid},   {".puml", L::Plantuml}, {".plantuml", L::Plantuml}, {".json", L::Json},
    {".yaml", L::Yaml},     {".yml", L::Yaml},      {".cpp", L::Cpp},           {".cxx", L::Cpp},
    {".cc", L::Cpp},        {".c", L::Cpp},         {".h", L::Cpp},             {".hpp", L::Cpp},
    {".py", L::Python},     {".js", L::JavaScript}, {".ts", L::TypeScript},     {".sh", L::Bash},
    {".rs", L::Rust},       {".go", L::Go},         {".java", L::Java},         {".toml", L::Toml},
    {".css", L::Css},       {".html", L::Html},     {".htm", L::Html},          {".sql", L::Sql},
    {".md", L::Markdown},
}};

}  // namespace

HighlightLanguage language_for_path(std::string_view path) {
    const std::string lower = lowered(path);
    const std::string_view p = lower;
    constexpr std::string_view korx = ".korx.yaml";
    if (p.size() >= korx.size() && p.substr(p.size() - korx.size()) == korx) return L::Mermaid;
    const std::size_t dot = p.rfind('.');
    if (dot == std::string_view::npos) return L::PlainText;
    const std::string_view suffix = p.substr(dot);
    for (const auto& [text, language] : kSuffixes) {
        if (text == suffix) return language;
    }
    return L::PlainText;
}

}  // namespace editor
