#pragma once

// The highlighter interface and the hand-written highlighters: plain text,
// Mermaid, and PlantUML (generic, class-diagram and state-diagram
// configurations). They keep no state between calls, so one instance may
// serve several threads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/plantuml_keywords.hpp"
#include "ui2/render_context/colored_span.hpp"

namespace editor {

class ISyntaxHighlighter {
public:
    virtual ~ISyntaxHighlighter() = default;
    // Spans sorted by start, never overlapping, never empty.
    virtual std::vector<ui2::ColoredSpan> highlight(std::string_view text) = 0;
    // Notice of an edit of the bytes [start, old_end) into [start, new_end)
    // of text; true when the highlighter's kept state took it.
    virtual bool apply_edit(std::string_view text, std::int32_t start, std::int32_t old_end, std::int32_t new_end);
};

class PlainTextHighlighter final : public ISyntaxHighlighter {
public:
    std::vector<ui2::ColoredSpan> highlight(std::string_view text) override;
};

class MermaidHighlighter final : public ISyntaxHighlighter {
public:
    std::vector<ui2::ColoredSpan> highlight(std::string_view text) override;
};

// Length of the Mermaid arrow at pos, 0 for none.
std::size_t mermaid_arrow_length(std::string_view text, std::size_t pos) noexcept;

// A token scanner of the PlantUML highlighters: the length of its token at
// pos (0 for none), setting kind when it matches.
using PlantumlTokenScanner = std::size_t (*)(std::size_t length, const char* text, std::size_t pos,
                                             std::uint8_t& kind);
using PlantumlKeywordSetFn = std::span<const PlantumlKeyword> (*)(std::string_view text);
using PlantumlArrowScanner = std::size_t (*)(std::string_view text, std::size_t pos);

class PlantumlHighlighterBase : public ISyntaxHighlighter {
public:
    std::vector<ui2::ColoredSpan> highlight(std::string_view text) override;

protected:
    PlantumlHighlighterBase(PlantumlKeywordSetFn keywords, PlantumlArrowScanner arrows,
                            const PlantumlTokenScanner* extra_scanners, std::size_t extra_count) noexcept
        : keywords_(keywords), arrows_(arrows), extra_scanners_(extra_scanners), extra_count_(extra_count) {}

private:
    PlantumlKeywordSetFn keywords_;
    PlantumlArrowScanner arrows_;
    const PlantumlTokenScanner* extra_scanners_;
    std::size_t extra_count_;
};

class PlantumlHighlighter final : public PlantumlHighlighterBase {
public:
    PlantumlHighlighter() noexcept;
};

class PlantumlClassHighlighter final : public PlantumlHighlighterBase {
public:
    PlantumlClassHighlighter() noexcept;
};

class PlantumlStateHighlighter final : public PlantumlHighlighterBase {
public:
    PlantumlStateHighlighter() noexcept;
};

// Keyword sets of the three configurations: by the diagram type detected in
// the text, the class diagram's, the state diagram's.
std::span<const PlantumlKeyword> plantuml_keywords_for_text(std::string_view text);
std::span<const PlantumlKeyword> plantuml_class_keywords(std::string_view text);
std::span<const PlantumlKeyword> plantuml_state_keywords(std::string_view text);

// "[*]", "[H]" and "[H*]", kind 5.
std::size_t scan_plantuml_state_marker(std::size_t length, const char* text, std::size_t pos,
                                       std::uint8_t& kind) noexcept;
// A single "{" or "}", kind 5.
std::size_t scan_plantuml_brace(std::size_t length, const char* text, std::size_t pos, std::uint8_t& kind) noexcept;

// 1 plus the number of newline bytes.
int count_lines(std::string_view text) noexcept;

}  // namespace editor
