#pragma once

// Double-bracket wiki links ("[[el:id]]", "[[file:path]]", "[[Page]]") and
// the link destinations of a Markdown text. Code, HTML blocks and comments
// are skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::markdown {

enum class WikiLinkKind : std::int32_t { wiki_element = 0, wiki_file = 1, wiki_name = 2 };

struct WikiTarget {
    WikiLinkKind kind = WikiLinkKind::wiki_name;
    std::string target;
};

struct WikiLink {
    std::uint64_t start = 0;  // offset of the first "[" in the whole text
    std::uint64_t end = 0;    // offset just after the closing "]]"
    WikiLinkKind kind = WikiLinkKind::wiki_name;
    std::string target;
};

// A destination inside the scanned text (which must outlive it). Markdown
// links are raw (percent-encoded); file wiki links are plain paths.
struct LinkReference {
    std::string_view target;
    bool markdown_link = false;
};

// The text between "[[" and "]]"; no value when it is no link.
std::optional<WikiTarget> parse_wiki_target(std::string_view inside);
// Appends the wiki links and link references of the text in text order;
// a null output is not collected.
void scan_links(std::string_view text, std::vector<WikiLink>* links, std::vector<LinkReference>* references);
std::vector<WikiLink> find_wiki_links(std::string_view text);
std::vector<LinkReference> find_link_references(std::string_view text);
// Every wiki link replaced by a Markdown link "[label](destination)".
std::string rewrite_wiki_links(std::string_view text);

}  // namespace diagram::markdown
