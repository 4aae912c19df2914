/*
 * Works out what each file tab shows: a label that is as short as it can be while telling open
 * files apart, a tooltip and a coloured badge. Labels are computed from the whole list of paths,
 * since opening one file can lengthen the label of another. A refresh then writes the results onto
 * the existing tabs by index. Shared documents are recognised by a path prefix, which is replaced
 * by a readable marker.
 */
#include "app/canvas/file_tab_labels.hpp"

#include <cstddef>
#include <filesystem>
#include <map>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/project/document_paths.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSharedSuffix = " \xC2\xB7 shared";

// One tab's label in progress: the path split into components, and how many of them, counted from
// the end, are shown.
struct LabelParts {
    std::vector<std::string> components;
    // A view is enough here because it is either empty or points at a constant with static
    // lifetime.
    std::string_view suffix;
    std::size_t depth = 1;
};

std::string label_at_depth(const LabelParts& parts) {
    const std::size_t count = parts.components.size();
    // With components src, a, x.md and depth 2, the loop starts at index 1 and gives a/x.md. A
    // path with no components yields just the suffix.
    const std::size_t shown = parts.depth < count ? parts.depth : count;
    std::string label;
    for (std::size_t i = count - shown; i < count; ++i) {
        if (!label.empty()) label += '/';
        label += parts.components[i];
    }
    label += parts.suffix;
    return label;
}

// Badge colours by document family.
struct BadgeStyle {
    std::string_view icon;
    glm::vec4 badge;
    glm::vec4 text;
};
constexpr BadgeStyle kMarkdownBadge{"file-text", {0.2f, 0.192f, 0.247f, 1.0f}, {0.773f, 0.714f, 0.878f, 1.0f}};
constexpr BadgeStyle kImageBadge{"image", {0.227f, 0.192f, 0.157f, 1.0f}, {0.878f, 0.765f, 0.604f, 1.0f}};
constexpr BadgeStyle kDiagramBadge{"network", {0.176f, 0.239f, 0.337f, 1.0f}, {0.812f, 0.886f, 0.984f, 1.0f}};
constexpr BadgeStyle kOtherBadge{"file", {0.165f, 0.188f, 0.231f, 1.0f}, {0.604f, 0.647f, 0.706f, 1.0f}};

// Comparisons are exact, so the extension must arrive in lower case with its dot. Unlisted ones
// get the generic text but keep the diagram colours.
std::string_view diagram_badge_text(const std::string& extension) {
    if (extension == ".mmd") return "MMD";
    if (extension == ".wsd") return "WSD";
    if (extension == ".yaml") return "KORX";
    if (extension == ".puml" || extension == ".plantuml") return "PUML";
    if (extension == ".pu") return "PU";
    return "DOC";
}

ui2::TabBadge make_badge(std::string_view text, const BadgeStyle& style, ui2::IIconProvider* icons) {
    ui2::TabBadge badge;
    badge.text = std::string(text);
    badge.background = style.badge;
    badge.foreground = style.text;
    badge.icons = icons;
    badge.icon = std::string(style.icon);
    return badge;
}

}  // namespace

std::optional<std::string_view> shared_path_remainder(std::string_view path) {
    // A path equal to the bare prefix is not treated as shared, so a returned remainder is never
    // empty. The result is a view into the caller's string and must not outlive it.
    if (path.size() <= kSharedDocumentPrefix.size() || !path.starts_with(kSharedDocumentPrefix)) return std::nullopt;
    return path.substr(kSharedDocumentPrefix.size());
}

std::vector<std::string> split_path_components(std::string_view path) {
    std::vector<std::string> components;
    for (const fs::path& part : fs::path(path)) {
        std::string text = part.generic_string();
        // Drops the root and the empty part left by a trailing slash, so /a/b/ gives a and b.
        if (text.empty() || text == "/") continue;
        components.push_back(std::move(text));
    }
    return components;
}

std::vector<std::string> file_tab_labels(const std::vector<std::string>& paths) {
    std::vector<LabelParts> parts;
    parts.reserve(paths.size());
    for (const std::string& path : paths) {
        if (const std::optional<std::string_view> shared = shared_path_remainder(path)) {
            parts.push_back({split_path_components(*shared), kSharedSuffix});
        } else {
            parts.push_back({split_path_components(path), {}});
        }
    }
    std::vector<std::string> labels(parts.size());
    // Each pass rebuilds all labels and lengthens those that collide. For src/a/x.md and
    // src/b/x.md, the first pass gives x.md twice, the second a/x.md and b/x.md, and nothing grows
    // after that. The final pass changes no depth, so the labels it wrote are current.
    for (bool grew = true; grew;) {
        grew = false;
        std::map<std::string, std::vector<std::size_t>> by_label;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            labels[i] = label_at_depth(parts[i]);
            by_label[labels[i]].push_back(i);
        }
        for (const auto& [label, members] : by_label) {
            if (members.size() < 2) continue;
            for (std::size_t i : members) {
                // The cap guarantees an end: identical paths stop at full length and keep equal
                // labels. With x.md and a/x.md, the first stays as it is and only the second
                // grows.
                if (parts[i].depth < parts[i].components.size()) {
                    ++parts[i].depth;
                    grew = true;
                }
            }
        }
    }
    return labels;
}

std::string file_tab_tooltip(const std::string& path, const std::string& root, const std::string& project_name) {
    if (const std::optional<std::string_view> shared = shared_path_remainder(path)) {
        return "Shared \xC2\xB7 " + std::string(*shared);
    }
    if (root.empty()) return path;
    // Purely textual, with no disk access. Root /p and path /p/src/a.md give src/a.md, while
    // /q/a.md gives ../q/a.md, which the next check turns back into the full path.
    const std::string relative = fs::path(path).lexically_relative(fs::path(root)).generic_string();
    if (relative.empty() || relative == "." || relative.starts_with("..")) return path;
    if (project_name.empty()) return relative;
    return project_name + " \xC2\xB7 " + relative;
}

ui2::TabBadge file_tab_badge(const std::string& path, ui2::IIconProvider* icons) {
    const std::string extension = lowercase_extension(path);
    if (extension == ".md") return make_badge("MD", kMarkdownBadge, icons);
    if (is_image_path(path)) return make_badge("IMG", kImageBadge, icons);
    if (is_yaml_or_plantuml_path(path)) return make_badge(diagram_badge_text(extension), kDiagramBadge, icons);
    return make_badge("DOC", kOtherBadge, icons);
}

ui2::TabConfig make_file_tab_config(const std::string& path, ui2::IIconProvider* icons) {
    ui2::TabConfig tab;
    tab.label = fs::path(path).filename().string();
    tab.closable = true;
    tab.badge = file_tab_badge(path, icons);
    // The full path serves as id because file names alone can repeat; the label set above is only
    // a starting value until labels are refreshed together.
    tab.id = path;
    return tab;
}

void refresh_file_tab_labels(ui2::UIContext& ui, AppState& app) {
    const std::uint32_t bar = app.file_tabs.tab_bar;
    if (bar == 0 || !ui.contains(bar) || !ui2::is_tab_bar(ui, bar)) return;
    const std::vector<std::uint32_t> tabs = ui2::tab_bar_pill_ids(ui, bar);
    const std::vector<std::string> labels = file_tab_labels(app.file_tabs.paths);
    const std::string project_name = project_display_name(app);
    // Tabs and paths are matched by position, so both lists must be in the same order. Taking the
    // smaller count keeps the indexing in range when their lengths differ.
    const std::size_t count = labels.size() < tabs.size() ? labels.size() : tabs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const std::string& path = app.file_tabs.paths[i];
        if (const std::uint32_t label = ui2::tab_bar_label_id(ui, bar, index); label != 0) {
            ui.set_label_text(label, labels[i]);
        }
        // Only a tab that already has a badge gets a new one.
        if (ui2::tab_bar_badge_id(ui, bar, index) != 0) {
            ui2::tab_bar_set_badge(ui, bar, index, file_tab_badge(path, app.icon_registry));
        }
        ui2::TooltipTrait tooltip;
        tooltip.text = file_tab_tooltip(path, app.project_root, project_name);
        ui.set_trait(tabs[i], std::move(tooltip));
    }
}

}  // namespace app
