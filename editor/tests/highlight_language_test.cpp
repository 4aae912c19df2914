/*
 * Checks two lookups that turn text into a highlighter language, one from a file path and one from
 * the word after a code fence. Each test walks a table of inputs and expected results. The
 * vocabularies differ: "puml" is known as a path suffix but not as a fence word, so a new language
 * has to be added to each lookup on its own terms.
 */
#include "editor/highlight_language.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

namespace editor {
namespace {

using L = HighlightLanguage;

TEST(SourceLanguageForPath, BySuffix) {
    // Case is ignored and the last suffix decides, so "a.mmd.bak" is plain text although ".mmd"
    // occurs in it. The two-part ".korx.yaml" wins over ".yaml" but needs its leading dot:
    // "korx.yaml" is ordinary Yaml. Dots in directory names do not count.
    const std::pair<std::string_view, L> cases[] = {
        {"", L::PlainText},          {"README", L::PlainText},      {"a.txt", L::PlainText},
        {"a.gz", L::PlainText},      {"a.", L::PlainText},          {".bashrc", L::PlainText},
        {"old.stuff/README", L::PlainText},
        {"a.MMD", L::Mermaid},       {"x/a.korx.yaml", L::Mermaid}, {"X/A.KORX.YAML", L::Mermaid},
        {".korx.yaml", L::Mermaid},  {"korx.yaml", L::Yaml},        {"a.puml", L::Plantuml},
        {"a.plantuml", L::Plantuml}, {"a.pu", L::PlainText},        {"a.json", L::Json},
        {"a.yml", L::Yaml},          {"a.YAML", L::Yaml},           {"a.h", L::Cpp},
        {"a.c", L::Cpp},             {"a.hpp", L::Cpp},             {"a.cxx", L::Cpp},
        {"a.cc", L::Cpp},            {"a.py", L::Python},           {"a.js", L::JavaScript},
        {"a.ts", L::TypeScript},     {"a.sh", L::Bash},             {"a.rs", L::Rust},
        {"a.go", L::Go},             {"a.java", L::Java},           {"a.toml", L::Toml},
        {"a.css", L::Css},           {"a.htm", L::Html},            {"a.html", L::Html},
        {"a.sql", L::Sql},           {"docs/a.md", L::Markdown},    {"dir.d/file", L::PlainText},
        {"a.mmd.bak", L::PlainText},
    };
    for (const auto& [path, language] : cases) EXPECT_EQ(source_language_for_path(path), language) << path;
}

TEST(SourceLanguageForFence, ByBareWord) {
    // The whole word must match apart from case, with no trimming, so " python" and "python x"
    // both fail. An unknown word gives nullopt, which stays distinct from "plaintext", a known
    // word whose language is PlainText.
    const std::pair<std::string_view, std::optional<L>> cases[] = {
        {"mermaid", L::Mermaid},   {"MMD", L::Mermaid},        {"Python", L::Python},
        {"py", L::Python},         {"c++", L::Cpp},            {"C", L::Cpp},
        {"golang", L::Go},         {"JS", L::JavaScript},      {"ts", L::TypeScript},
        {"sh", L::Bash},           {"rs", L::Rust},            {"yml", L::Yaml},
        {"md", L::Markdown},       {"plaintext", L::PlainText}, {"json", L::Json},
        {"text", std::nullopt},    {"", std::nullopt},         {"plantuml", std::nullopt},
        {"puml", std::nullopt},    {" python", std::nullopt},  {"python x", std::nullopt},
        {"pythonx", std::nullopt},
    };
    for (const auto& [word, language] : cases) EXPECT_EQ(source_language_for_fence(word), language) << word;
}

}  // namespace
}  // namespace editor
