#include "diagram/markdown/html_fragment.hpp"

#include "diagram/text/html_char_ref.hpp"
#include "diagram/text/html_tokenizer.hpp"
#include "diagram/mermaid/label_spelling_rich.hpp"

#include <algorithm>
#include <vector>

namespace diagram::markdown {
namespace {

bool is_void(std::string_view name) {
    return name == "br" || std::find(html::kVoidTags.begin(), html::kVoidTags.end(), name) != html::kVoidTags.end();
}

bool self_closing(std::string_view tag) {
    return tag.size() >= 2 && tag[tag.size() - 2] == '/' && tag.back() == '>';
}

}  // namespace

std::string normalise_html_fragment(std::string_view fragment) {
    if (fragment.find('<') == std::string_view::npos) return std::string(fragment);
    std::string out;
    out.reserve(fragment.size() + 16);
    std::vector<std::string> open;
    for (const html::Token& t : html::tokenize(fragment)) {
        switch (t.kind) {
            case html::TokenKind::text: html::append_escaped_text(t.text, out); break;
            case html::TokenKind::start_tag:
                out += t.text;
                if (!is_void(t.name) && !self_closing(t.text)) open.push_back(t.name);
                break;
            case html::TokenKind::end_tag: {
                const auto it = std::find(open.rbegin(), open.rend(), t.name);
                if (it == open.rend()) break;
                const std::size_t keep = static_cast<std::size_t>(open.rend() - it) - 1;
                while (open.size() > keep) {
                    out += "</" + open.back() + ">";
                    open.pop_back();
                }
                break;
            }
            default: out += t.text; break;
        }
    }
    while (!open.empty()) {
        out += "</" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

}  // namespace diagram::markdown
