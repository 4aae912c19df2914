#pragma once
// The one Markdown spelling of a label that reads back as the label, and the
// label decoding entry points of the readers built on it.

#include "diagram/mermaid/markdown_label_analysis.hpp"
#include "diagram/mermaid/markdown_label_tokens.hpp"
#include "diagram/text/label_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::mermaid {

// A token list written as the Markdown reader receives it.
struct WrittenLabel {
    std::string text;
    std::vector<std::size_t> offsets;  // per token: where a Text token's own character starts; 0 otherwise
};

WrittenLabel write_label_tokens(const MarkdownLabelTokenList& tokens, bool class_label, LabelMode mode);
// Marks the first punctuation token that the reading takes as markup;
// false when there is none.
bool escape_first_active_punctuation(MarkdownLabelTokenList& tokens, bool class_label, LabelMode mode);

struct CanonicalLabel {
    std::string text;
    bool reads_back = true;
};

CanonicalLabel canonical_markdown_label(std::string_view text, LabelMode mode);
// Class-diagram member and label text as the class reader stores it.
std::string canonical_class_label(std::string_view text);
// Class-diagram member and label text as the class writer writes it.
std::string class_member_label_text(std::string_view text);
AnalysedLabel analyse_class_label(std::string_view text, std::vector<bool>* markers);

// The label in the model's form.
std::string decode_markdown_label(std::string_view text, LabelMode mode);
// The reader's label mode as a mode word: the markdown variants 1 to 3 give
// their variant, markdown_string a Markdown string, anything else variant 0.
LabelMode label_mode_of_text_mode(LabelTextMode mode) noexcept;
CanonicalLabel unescape_label_text(std::string_view text, LabelTextMode mode);
// "\n" as a line feed and '\"' as a quote; every other byte copied.
std::string decode_flowchart_escapes(std::string_view text);
// The inside of a flowchart Markdown string: "\n" and '\"' read first.
CanonicalLabel unescape_flowchart_label(std::string_view text, LabelTextMode mode);

}  // namespace diagram::mermaid
