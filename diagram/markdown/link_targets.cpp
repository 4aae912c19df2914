/*
 * Sorts link targets into local files, elements, anchors, external links and invalid text, and
 * converts between link text and paths. Reading a link cuts the path off at "#" or "?",
 * percent-decodes it, joins it to the folder of the document and folds "." and "..". Writing goes
 * the other way: the path is normalized or made relative first and percent-encoded last.
 * make_link_action builds on both and returns a callback that holds copies of what it needs. Paths
 * are handled as text with "/" separators, without asking the file system, and an empty result
 * means that no usable path came out.
 */
#include "diagram/markdown/link_targets.hpp"

#include <algorithm>
#include <vector>

#include "ui2/md/document.hpp"
#include "util/text.hpp"

namespace diagram::markdown {

namespace {

// Gives -1 for a byte that is no hex digit, so callers must test for >= 0 before they calculate
// with the result.
int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and pass for
// control characters.
bool is_control(unsigned char c) noexcept { return c < 0x20 || c == 0x7F; }

// Empty elements are dropped, so "/a//b/" gives "a" and "b". The leading slash is lost, which is
// why callers test for an absolute path themselves. The views point into path.
std::vector<std::string_view> elements_of(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string joined(bool absolute, const std::vector<std::string_view>& parts) {
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out.append(parts[i]);
    }
    return out;
}

// "a/b.md" gives "a", "/b.md" gives "/" and "b.md" gives an empty view. The root keeps its slash
// so that it differs from having no folder.
std::string_view folder_of(std::string_view path) noexcept {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool ends_with(std::string_view text, std::string_view tail) noexcept {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string_view link_path_part(std::string_view target) noexcept {
    // npos is the largest size_t, so std::min picks whichever mark comes first, and without either
    // mark the whole target is kept.
    return target.substr(0, std::min(target.find('#'), target.find('?')));
}

// Looks for a URL scheme: a leading letter, then letters, digits, "+", "-" or "." up to a colon.
// "mailto:x" is not local, while "a/b:c" is, because the slash ends the search before the colon.
bool is_local_link_target(std::string_view target) noexcept {
    if (target.empty()) return false;
    // A drive path such as "C:/x" has to be recognized first, since the loop below would take "C"
    // for a scheme.
    if (target.size() > 2 && util::is_ascii_letter(target[0]) && target[1] == ':' &&
        (target[2] == '/' || target[2] == '\\')) {
        return true;
    }
    if (!util::is_ascii_letter(target[0])) return true;
    for (std::size_t i = 1; i < target.size(); ++i) {
        const char c = target[i];
        if (c == ':') return false;
        if (!util::is_ascii_alnum(c) && c != '+' && c != '-' && c != '.') return true;
    }
    return true;
}

// Control characters are looked for before trimming, so a tab or line break at either end makes
// the target invalid instead of being trimmed away. Anchors and "el:" come before the local test,
// which would call "#x" local and "el:x" external.
LinkTargetKind classify_link_target(std::string_view target) noexcept {
    if (std::any_of(target.begin(), target.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); })) {
        return LinkTargetKind::invalid;
    }
    const std::string_view trimmed = util::trim_ascii(target);
    if (trimmed.empty()) return LinkTargetKind::invalid;
    if (trimmed.front() == '#') return LinkTargetKind::anchor;
    if (trimmed.size() > 2 && trimmed.substr(0, 3) == "el:") return LinkTargetKind::element;
    return is_local_link_target(trimmed) ? LinkTargetKind::local_file : LinkTargetKind::external;
}

// A "%" without two hex digits stays as it is, so "100%" is unchanged. One decoded control byte
// empties the whole result.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter "A". Skipping both digits afterwards
            // keeps a decoded "%" from being decoded again: "%2541" ends as "%41".
            const auto byte = static_cast<unsigned char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            if (is_control(byte)) return {};
            out += static_cast<char>(byte);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Encodes blanks, control bytes below 0x20 and the marks that would end or split a link
// destination. "%" is among them so that percent_decode gives the same path back. UTF-8 bytes and
// "/" pass through.
std::string percent_encode_link(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool encode = c <= 0x20 || ch == '#' || ch == '%' || ch == '(' || ch == ')' || ch == '?' || ch == '[' ||
                            ch == ']';
        if (!encode) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

// Turns "a/./b/../c" into "a/c". Empty input stays empty, but a path that folds away completely
// becomes "." or "/".
std::string normalize_link_path(std::string_view path) {
    if (path.empty()) return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    for (std::string_view part : elements_of(path)) {
        if (part == ".") continue;
        if (part == "..") {
            // Only a real name can be cancelled by ".."; in "../../x" both steps up must stay.
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
                continue;
            }
            // Nothing lies above the root, so "/../x" becomes "/x".
            if (absolute) continue;
        }
        kept.push_back(part);
    }
    if (kept.empty()) return absolute ? "/" : ".";
    return joined(absolute, kept);
}

// From folder "docs/guide" to "docs/img/a.png" one element is common and one is left to climb out
// of, giving "../img/a.png". An absolute and a relative path have no common start, so that pair
// gives an empty string.
std::string lexically_relative_path(std::string_view target, std::string_view folder) {
    const bool folder_absolute = !folder.empty() && folder.front() == '/';
    const bool target_absolute = !target.empty() && target.front() == '/';
    if (folder_absolute != target_absolute) return {};
    const std::vector<std::string_view> from = elements_of(folder);
    const std::vector<std::string_view> to = elements_of(target);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    // Counts the steps up needed to leave the rest of the folder. A ".." in it takes one back and
    // "." counts for nothing.
    long count = 0;
    for (std::size_t i = common; i < from.size(); ++i) {
        if (from[i] == "..") {
            --count;
        } else if (from[i] != ".") {
            ++count;
        }
    }
    // The folder climbs above the common part, and the name of the folder to come back through is
    // unknown.
    if (count < 0) return {};
    if (count == 0 && common == to.size()) return ".";
    std::vector<std::string_view> parts(static_cast<std::size_t>(count), "..");
    parts.insert(parts.end(), to.begin() + static_cast<std::ptrdiff_t>(common), to.end());
    return joined(false, parts);
}

// A document path without a folder leaves nothing to be relative to, so the target is only
// normalized, and an absolute target then stays absolute.
std::string relative_link_target(std::string_view target_path, std::string_view document_path) {
    const std::string_view folder = folder_of(document_path);
    return percent_encode_link(folder.empty() ? normalize_link_path(target_path)
                                              : lexically_relative_path(target_path, folder));
}

std::string resolve_link_path(std::string_view document_path, std::string_view target) {
    // The cut comes before decoding, so "%23" in a file name becomes "#" without starting a
    // fragment.
    const std::string path = percent_decode(link_path_part(target));
    if (path.empty()) return {};
    if (path.front() == '/') return path;
    const std::string_view folder = folder_of(document_path);
    if (folder.empty()) return normalize_link_path(path);
    std::string joined_path(folder);
    if (joined_path.back() != '/') joined_path += '/';
    joined_path += path;
    // "../img/a.png" in "docs/guide.md" is joined to "docs/../img/a.png" and folded to
    // "img/a.png".
    return normalize_link_path(joined_path);
}

// Takes a folder where resolve_link_path takes a document, and hands a target with a scheme back
// unchanged.
std::string resolve_local_link(std::string_view target, std::string_view base_folder) {
    if (!is_local_link_target(target)) return std::string(target);
    const std::string path = percent_decode(link_path_part(target));
    if (path.empty()) return {};
    if (path.front() == '/' || base_folder.empty()) return normalize_link_path(path);
    std::string joined_path(base_folder);
    if (joined_path.back() != '/') joined_path += '/';
    joined_path += path;
    return normalize_link_path(joined_path);
}

// Tests the path part, so "a.mmd#top" counts too. The endings are case-sensitive.
bool is_diagram_link_target(std::string_view target) noexcept {
    const std::string_view path = link_path_part(target);
    return ends_with(path, ".mmd") || ends_with(path, ".puml") || ends_with(path, ".yaml");
}

bool is_markdown_link_target(std::string_view target) noexcept { return ends_with(link_path_part(target), ".md"); }

bool is_yaml_link_target(std::string_view target) noexcept { return ends_with(link_path_part(target), ".yaml"); }

bool is_data_uri(std::string_view reference) noexcept {
    return reference.size() > 4 && reference.substr(0, 5) == "data:";
}

// Expects a plain path: a fragment is not cut off here. Endings without a fence language give an
// empty view.
std::string_view fence_language_for_path(std::string_view path) noexcept {
    if (ends_with(path, ".mmd")) return "mermaid";
    if (ends_with(path, ".puml")) return "plantuml";
    return {};
}

namespace {

// The pointer refers into block and is null unless the block is a paragraph with exactly one run.
const ui2::md::InlineRun* single_run(const ui2::md::Block& block) noexcept {
    const auto* paragraph = std::get_if<ui2::md::ParagraphBlock>(&block.as_variant());
    if (paragraph == nullptr || paragraph->runs.size() != 1) return nullptr;
    return &paragraph->runs.front();
}

}  // namespace

bool is_doc_link_paragraph(const ui2::md::Block& block) noexcept {
    const ui2::md::InlineRun* run = single_run(block);
    const auto* link = run ? std::get_if<ui2::md::LinkSpan>(run) : nullptr;
    // The local test keeps out web addresses that happen to end in ".md" or ".yaml".
    return link != nullptr && is_local_link_target(link->url) &&
           (is_diagram_link_target(link->url) || is_markdown_link_target(link->url));
}

bool is_image_paragraph(const ui2::md::Block& block) noexcept {
    const ui2::md::InlineRun* run = single_run(block);
    return run != nullptr && std::holds_alternative<ui2::md::ImageSpan>(*run);
}

// Returns an empty action when the target cannot be resolved or the callback for its kind is not
// set, so callers have to test the result before running it.
LinkAction make_link_action(std::string_view target, std::string_view document_path, const OpenLink& open_file,
                            const OpenLink& open_url, const OpenLink& open_element, const OpenAnchor& open_anchor) {
    const std::string_view trimmed = util::trim_ascii(target);
    switch (classify_link_target(target)) {
        case LinkTargetKind::local_file: {
            std::string path = resolve_link_path(document_path, target);
            if (path.empty()) return {};
            const std::size_t hash = target.find('#');
            // Without open_anchor the fragment is dropped and the file is opened by open_file
            // instead.
            if (hash != std::string_view::npos && open_anchor) {
                return [open_anchor, path = std::move(path), anchor = percent_decode(target.substr(hash + 1))] {
                    open_anchor(path, anchor);
                };
            }
            if (open_file) return [open_file, path = std::move(path)] { open_file(path); };
            return {};
        }
        case LinkTargetKind::element:
            if (!open_element) return {};
            return [open_element, id = percent_decode(trimmed.substr(3))] { open_element(id); };
        case LinkTargetKind::anchor:
            if (!open_anchor) return {};
            // document_path is copied into a string because the action may run after the view has
            // become invalid.
            return [open_anchor, path = std::string(document_path), anchor = percent_decode(trimmed.substr(1))] {
                open_anchor(path, anchor);
            };
        case LinkTargetKind::external: {
            if (!open_url) return {};
            std::optional<std::string> link = util::normalize_external_link(target);
            if (!link) return {};
            return [open_url, url = std::move(*link)] { open_url(url); };
        }
        case LinkTargetKind::invalid:
            break;
    }
    return {};
}

}  // namespace diagram::markdown
