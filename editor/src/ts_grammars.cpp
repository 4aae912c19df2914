/*
 * Maps a language number to the tree-sitter grammar function and highlight query it needs. The
 * table is built on the first lookup that gets past the range and handwritten checks, and stays
 * unchanged, so callers may keep the returned pointer. Null means that tree-sitter does not handle
 * the language.
 */
#include <unordered_map>

#include "editor/highlight_language.hpp"
#include "editor/ts_highlighter.hpp"

extern "C" {
// Grammar libraries are C code, hence the C linkage. The table stores the addresses; nothing is
// called in this code.
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_yaml();
const TSLanguage* tree_sitter_cpp();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_bash();
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_go();
const TSLanguage* tree_sitter_java();
const TSLanguage* tree_sitter_toml();
const TSLanguage* tree_sitter_css();
const TSLanguage* tree_sitter_html();
const TSLanguage* tree_sitter_markdown();
}

namespace editor {

namespace queries {
// A const pointer at namespace scope has internal linkage by default, so the definitions must be
// extern as well to link.
extern const char* const json;
extern const char* const yaml;
extern const char* const cpp;
extern const char* const python;
extern const char* const javascript;
extern const char* const typescript;
extern const char* const bash;
extern const char* const rust;
extern const char* const go;
extern const char* const java;
extern const char* const toml;
extern const char* const css;
extern const char* const html;
extern const char* const markdown;
}  // namespace queries

namespace {

std::unordered_map<int, TsGrammarSpec> build_specs() {
    using L = HighlightLanguage;
    auto n = [](L l) { return static_cast<int>(l); };
    // Sql has a row without grammar or query, which the lookup treats like a missing one.
    return {
        {n(L::Json), {&tree_sitter_json, queries::json}},
        {n(L::Yaml), {&tree_sitter_yaml, queries::yaml}},
        {n(L::Cpp), {&tree_sitter_cpp, queries::cpp}},
        {n(L::Python), {&tree_sitter_python, queries::python}},
        {n(L::JavaScript), {&tree_sitter_javascript, queries::javascript}},
        {n(L::TypeScript), {&tree_sitter_typescript, queries::typescript}},
        {n(L::Bash), {&tree_sitter_bash, queries::bash}},
        {n(L::Rust), {&tree_sitter_rust, queries::rust}},
        {n(L::Go), {&tree_sitter_go, queries::go}},
        {n(L::Java), {&tree_sitter_java, queries::java}},
        {n(L::Toml), {&tree_sitter_toml, queries::toml}},
        {n(L::Css), {&tree_sitter_css, queries::css}},
        {n(L::Html), {&tree_sitter_html, queries::html}},
        {n(L::Sql), {nullptr, nullptr}},
        {n(L::Markdown), {&tree_sitter_markdown, queries::markdown}},
    };
}

}  // namespace

const TsGrammarSpec* ts_grammar_spec(int language) {
    // Negative numbers are refused before the cast to the enum.
    if (language < 0 || is_handwritten_language(static_cast<HighlightLanguage>(language))) return nullptr;
    static const std::unordered_map<int, TsGrammarSpec> specs = build_specs();
    const auto it = specs.find(language);
    // A row needs both parts, so callers can use them without a check of their own.
    if (it == specs.end() || !it->second.language || !it->second.query) return nullptr;
    return &it->second;
}

}  // namespace editor
