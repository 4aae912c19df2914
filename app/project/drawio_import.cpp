/*
 * Turns a draw.io document into a new project with one diagram text per page. The bytes are parsed
 * into pages, each page becomes a canonical document that is printed as Mermaid or PlantUML, and
 * the texts go together to create_project_with_files. A failing step returns early with a message,
 * before ok is set. The names of the pages and of the source file are reduced by file_name_slug,
 * and unique_file_name keeps pages with equal names apart.
 */
#include "app/project/drawio_import.hpp"

#include <cstdint>
#include <filesystem>
#include <utility>

#include "app/convert/written_order_adoption.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/project/project_creation.hpp"
#include "app/project/project_defaults.hpp"
#include "diagram/drawio/drawio_import.hpp"
#include "diagram/parser/line_utils.hpp"
#include "model/bridge/c4_bridge.hpp"
#include "util/read_whole_file.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

// Bytes from 0x80 up belong to UTF-8 multi-byte characters, so letters outside ASCII pass whole,
// while ASCII punctuation, dots and path separators are refused.
bool is_slug_byte(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c >= 0x80;
}

// Continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while a lead byte such as 0xC3
// gives 0xC0.
bool is_utf8_continuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void trim_underscores(std::string& text) {
    while (!text.empty() && text.back() == '_') text.pop_back();
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] == '_') ++lead;
    text.erase(0, lead);
}

// The page's C4 level as the import counts it: 1 container, 2 component,
// 3 dynamic, 4 deployment, anything else context.
std::uint8_t page_level(const diagram::drawio::DrawioPage& page) noexcept {
    return static_cast<std::uint8_t>(page.c4_kind);
}

model::ViewType view_type_for_level(std::uint8_t level) noexcept {
    switch (level) {
        case 1: return model::ViewType::C4Container;
        case 2: return model::ViewType::C4Component;
        case 3: return model::ViewType::C4Dynamic;
        case 4: return model::ViewType::C4Deployment;
        default: return model::ViewType::C4Context;
    }
}

// The file name without its last extension; a leading dot alone is no
// extension.
std::string file_stem(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

// A printed page with the notes its writer raised; both stay empty when the page yields no view.
struct PageText {
    std::string text;
    std::vector<diagram::text::WriteNote> notes;
};

PageText print_page(const diagram::drawio::DrawioPage& page, diagram::text::Dialect dialect, std::mt19937& random) {
    const model::ImportContext context{"Imported View", {}, 0};
    model::CanonicalDocument document =
        model_bridge::c4_diagram_to_model(page.model, context, random, view_type_for_level(page_level(page)));
    if (document.views().empty()) return {};
    // A copy of the id, so it does not depend on the view's storage while the document is worked
    // on.
    const std::string view_id = document.views().front().id;
    // Runs before the print, with the same view and dialect, so that the print works from the
    // adopted order.
    adopt_written_order(document, view_id, dialect, {});
    diagram::text::TextWriteResult printed = print_canonical_text(document, view_id, dialect, {});
    return {std::move(printed.text), std::move(printed.notes)};
}

}  // namespace

// " My Page: v1.2 " gives "My_Page_v12": spaces become underscores, the colon and the dot are
// dropped, and the outer underscores are trimmed.
std::string file_name_slug(std::string_view text) {
    std::string slug;
    for (const char c : text) {
        if (c == ' ') {
            slug.push_back('_');
        } else if (is_slug_byte(static_cast<unsigned char>(c))) {
            slug.push_back(c);
        }
    }
    trim_underscores(slug);
    if (slug.size() > kMaxFileNameSlugBytes) {
        // Backs up from the limit until the byte at the cut starts a character, so no UTF-8
        // sequence is split. If a two-byte character straddles the limit, slug[cut] is its second
        // byte and the cut moves down by one.
        std::size_t cut = kMaxFileNameSlugBytes;
        while (cut > 0 && is_utf8_continuation(slug[cut])) --cut;
        slug.resize(cut);
        // The cut can leave an underscore at the new end.
        trim_underscores(slug);
    }
    return slug.empty() ? "page" : slug;
}

// Names are compared in ASCII lower case but returned as spelled, so two files do not clash on a
// file system that ignores case. The slugs "Main" and "main" with ".mmd" give "Main.mmd" and
// "main_2.mmd". The caller must pass the same set for all names of one folder.
std::string unique_file_name(std::string_view slug, std::string_view extension,
                             std::unordered_set<std::string>& used) {
    std::string name = std::string(slug) + std::string(extension);
    for (int counter = 2; used.count(diagram::parser::to_lower_ascii(name)) != 0; ++counter) {
        name = std::string(slug) + "_" + std::to_string(counter) + std::string(extension);
    }
    used.insert(diagram::parser::to_lower_ascii(name));
    return name;
}

DrawioImportResult import_drawio_project(const std::string& path, const std::string& parent_folder, int notation,
                                         std::mt19937& random, storage::IStorageBackend& backend) {
    DrawioImportResult result;
    util::FileReadResult file = util::read_whole_file(path);
    if (file.error == util::FileReadError::too_large) {
        result.message = path + " " + file.message;
        return result;
    }
    if (!file.ok()) {
        result.message = "Cannot open file: " + path;
        return result;
    }

    diagram::drawio::DrawioImportResult read = diagram::drawio::import_drawio_document(file.bytes);
    // Taken over before the checks, so warnings reach the caller even when the import fails.
    result.warnings = std::move(read.warnings);
    if (!read.ok) {
        result.message = std::move(read.error);
        return result;
    }
    if (read.pages.empty()) {
        result.message = "No pages in " + path;
        return result;
    }

    // Here 1 selects PlantUML and any other value Mermaid, unlike project_defaults, where 1 is
    // Mermaid and 2 is PlantUML. The number is therefore not passed on; notation_for_extension
    // derives the other one from the extension.
    const bool plantuml = notation == 1;
    const diagram::text::Dialect dialect = plantuml ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
    const std::string_view extension = plantuml ? ".puml" : ".mmd";
    std::unordered_set<std::string> used;
    std::vector<project::NewProjectFile> files;
    files.reserve(read.pages.size());
    for (const diagram::drawio::DrawioPage& page : read.pages) {
        PageText printed = print_page(page, dialect, random);
        for (const diagram::text::WriteNote& note : printed.notes) {
            // The notes of all pages end up in one list, so the page name tells them apart.
            result.warnings.push_back(page.name + ": " + note.message);
        }
        files.push_back({unique_file_name(file_name_slug(page.name), extension, used), std::move(printed.text)});
    }

    // Reached only after all pages are printed, so nothing is on disk before this call.
    const project::ValidatedManifest created = project::create_project_with_files(
        parent_folder, file_name_slug(file_stem(path)), files, project::notation_for_extension(extension), backend);
    if (!created.ok) {
        result.message = created.message;
        return result;
    }
    result.project_root = created.root;
    for (const std::string& document : created.manifest.documents) {
        // The manifest lists documents relative to the root; the caller gets them joined with it.
        result.documents.push_back((fs::path(created.root) / document).string());
    }
    result.ok = true;
    return result;
}

}  // namespace app
