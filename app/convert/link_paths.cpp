#include "app/convert/link_paths.hpp"

#include <algorithm>

#include "model/markdown_fences.hpp"

namespace app {

namespace {

std::vector<std::string_view> components_of(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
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

std::string_view parent_folder(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string join_paths(std::string_view folder, std::string_view link) {
    if (folder.empty()) return std::string(link);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out.append(link);
    return out;
}

}  // namespace

std::string normalize_link_path(std::string_view path) {
    if (path.empty()) return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    for (std::string_view part : components_of(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
                continue;
            }
            if (absolute) continue;
        }
        kept.push_back(part);
    }
    if (kept.empty()) return absolute ? "/" : ".";
    return joined(absolute, kept);
}

std::string relative_link_path(std::string_view base, std::string_view target) {
    if (base.empty()) return std::string(target);
    const std::string normal_base = normalize_link_path(base);
    const bool base_absolute = normal_base.front() == '/';
    const bool target_absolute = !target.empty() && target.front() == '/';
    if (base_absolute != target_absolute) return std::string(target);
    const std::vector<std::string_view> from = components_of(normal_base);
    const std::vector<std::string_view> to = components_of(target);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    long count = 0;
    for (std::size_t i = common; i < from.size(); ++i) {
        if (from[i] == "..") {
            --count;
        } else if (from[i] != ".") {
            ++count;
        }
    }
    if (count < 0) return std::string(target);
    if (count == 0 && common == to.size()) return ".";
    std::vector<std::string_view> parts(static_cast<std::size_t>(count), "..");
    parts.insert(parts.end(), to.begin() + static_cast<std::ptrdiff_t>(common), to.end());
    return joined(false, parts);
}

bool link_resolves_to(std::string_view folder, std::string_view link, std::string_view path) {
    if (!link.empty() && link.front() == '/') return false;
    return normalize_link_path(join_paths(folder, link)) == normalize_link_path(path);
}

std::string resolve_link_path(std::string_view source_path, std::string_view target) {
    if (!target.empty() && target.front() == '/') return std::string(target);
    return normalize_link_path(join_paths(parent_folder(source_path), target));
}

}  // namespace app

namespace diagram::markdown {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The span of an inline link target starting at `at` (just after "(").
LinkTarget inline_target(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '<') {
        const std::size_t close = text.find('>', at + 1);
        const std::size_t newline = text.find('\n', at + 1);
        if (close == std::string_view::npos || close > newline) return {at, 0, true};
        return {at + 1, close - at - 1, true};
    }
    int depth = 0;
    std::size_t i = at;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_blank(c)) break;
        if (c == '(') ++depth;
        if (c == ')') {
            if (depth == 0) break;
            --depth;
        }
    }
    return {at, i - at, true};
}

}  // namespace

std::vector<LinkTarget> collect_link_targets(std::string_view text) {
    std::vector<LinkTarget> out;
    const std::vector<model::MarkdownFence> fences = model::scan_markdown_fences(text);
    std::size_t fence = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (fence < fences.size() && fences[fence].close_end < i) ++fence;
        if (fence < fences.size() && i >= fences[fence].open_start) {
            i = fences[fence].closed ? fences[fence].close_end : text.size();
            ++fence;
            continue;
        }
        if (text.compare(i, 7, "[[file:") == 0) {
            const std::size_t close = text.find("]]", i + 7);
            if (close != std::string_view::npos && text.substr(i + 7, close - i - 7).find('\n') == std::string_view::npos) {
                out.push_back({i + 7, close - i - 7, false});
                i = close + 2;
                continue;
            }
        }
        if (text.compare(i, 2, "](") == 0) {
            const LinkTarget target = inline_target(text, i + 2);
            if (target.length > 0) out.push_back(target);
            i = target.start + target.length;
            continue;
        }
        ++i;
    }
    return out;
}

std::string_view link_path_part(std::string_view target) noexcept {
    return target.substr(0, std::min(target.find('#'), target.find('?')));
}

bool is_local_link_target(std::string_view target) noexcept {
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0) return true;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(target[0])) return true;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = target[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return true;
    }
    return false;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string percent_encode_link(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool encode = c <= 0x20 || c == 0x7F || ch == '#' || ch == '%' || ch == '(' || ch == ')' ||
                            ch == '?' || ch == '[' || ch == ']';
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

std::string relative_link_target(std::string_view document_path, std::string_view target_path) {
    const std::size_t slash = document_path.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : document_path.substr(0, slash);
    const std::string path = folder.empty() ? app::normalize_link_path(target_path)
                                            : app::normalize_link_path(app::relative_link_path(folder, target_path));
    return percent_encode_link(path);
}

}  // namespace diagram::markdown
