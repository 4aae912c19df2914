#pragma once

// The promises of the application's reading entry, checked on any input over
// several document paths. Shared by the fuzz targets beside this file and the
// regression test that reads every fixture under tests/data/fuzz/<reader>/.
//
// The input is the document, then optionally NUL and the text of each file
// an include line may reach; an include target picks a file by its length.

#include "app/bootstrap/dotenv.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/icon_sources.hpp"
#include "app/cli/export_pipeline.hpp"
#include "app/desktop/recent_files.hpp"
#include "app/desktop/recent_projects.hpp"
#include "app/edits/merge_reading.hpp"
#include "app/export/external_url.hpp"
#include "app/export/svg_export.hpp"
#include "app/export/project_import.hpp"
#include "app/export/truetype_font.hpp"
#include "app/printing/canonicalize.hpp"
#include "app/export/truetype_subset.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/project/project_manifest.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "app/settings/app_settings.hpp"
#include "app/reading/read_text.hpp"
#include "app/rebuild/edit_batch.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/markdown_reader_checks.hpp"
#include "fuzz/shell_reader_checks.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/diagram_edit_commands.hpp"
#include "model/id_allocator.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "util/json.hpp"

#include <pugixml.hpp>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::fuzz {

using fuzz_support::Findings;

inline constexpr std::array<const char*, 4> kDocumentPaths{"doc.mmd", "doc.puml", "doc.md", "doc.txt"};

struct FuzzDocument {
    std::string text;
    std::vector<std::string> files;
    fuzz_support::TextFacts facts;

    explicit FuzzDocument(std::string_view input)
        : text(input.substr(0, input.find('\0'))), facts(text) {
        std::size_t end = input.find('\0');
        while (end != std::string_view::npos) {
            const std::size_t start = end + 1;
            end = input.find('\0', start);
            files.emplace_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        }
    }

    diagram::parser::IncludeResolver resolver() const {
        if (files.empty()) return {};
        return [this](std::string_view target, std::string_view) -> std::optional<diagram::parser::ResolvedInclude> {
            return diagram::parser::ResolvedInclude{std::string(target), files[target.size() % files.size()]};
        };
    }
};

inline void check_diagnostics(Findings& f, const std::vector<diagram::parser::ParseError>& diagnostics,
                              const fuzz_support::TextFacts& text, const std::string& path) {
    for (const diagram::parser::ParseError& d : diagnostics) {
        const auto where = [&](std::string_view what) {
            return std::string(what) + " (" + path + " line " + std::to_string(d.line) + ")";
        };
        f.expect(d.line <= text.lines, [&] { return where("diagnostic past the last line"); });
        f.expect(d.column >= 0, [&] { return where("diagnostic with a negative column"); });
        f.expect(d.end_line == 0 || (d.end_line >= d.line && d.end_line <= text.lines),
                 [&] { return where("diagnostic ends outside the text"); });
        f.expect(!d.message.empty(), [&] { return where("diagnostic without a message"); });
        f.expect(!text.utf8 || d.from_include != 0 || fuzz_support::is_valid_utf8(d.message),
                 [&] { return where("diagnostic message is not UTF-8"); });
    }
}

inline void check_line_map(Findings& f, const LineMap& map, const fuzz_support::TextFacts& text, const std::string& what) {
    for (const auto& entry : map) {
        const int line = entry.first;
        f.expect(line >= 0 && line < text.lines, [&] { return what + " outside the text: " + std::to_string(line); });
    }
}

// The kind of a text: a Mermaid kind or Unknown, the same over its lines,
// and unchanged by a comment line put before a text without front matter.
inline void check_diagram_kind(Findings& f, const std::string& text) {
    const diagram::DiagramType kind = detect_diagram_kind(text);
    f.expect(static_cast<int>(kind) <= static_cast<int>(diagram::DiagramType::C4Deployment),
             [&] { return "detected kind past the Mermaid kinds: " + std::to_string(static_cast<int>(kind)); });
    const diagram::parser::LineIndex lines(text);
    const diagram::parser::FrontMatter front = diagram::parser::read_front_matter(lines);
    f.expect(detect_diagram_kind(lines, front) == kind, [] { return std::string("detection over lines differs"); });
    if (front.line_count == 0 && !front.unterminated) {
        f.expect(detect_diagram_kind("%% c\n" + text) == kind,
                 [] { return std::string("a leading comment line changes the detected kind"); });
    }
}

inline Findings check_read_text(std::string_view input) {
    Findings f;
    const FuzzDocument doc(input);
    check_diagram_kind(f, doc.text);
    const diagram::parser::IncludeResolver resolver = doc.resolver();
    for (const char* path : kDocumentPaths) {
        std::mt19937 random(1);
        ReadingOptions options;
        options.document_path = path;
        const TextReading r = read_and_adopt_text(doc.text, path, options, random, resolver);
        check_diagnostics(f, r.diagnostics, doc.facts, path);
        check_line_map(f, r.element_lines, doc.facts, std::string(path) + " element line");
        check_line_map(f, r.relationship_lines, doc.facts, std::string(path) + " relationship line");
        // Included statements are lines of the text with its includes spliced in.
        const std::int32_t lines =
            std::max(doc.facts.lines, static_cast<std::int32_t>(r.lines.size()));
        f.expect(std::is_sorted(r.included_statement_lines.begin(), r.included_statement_lines.end()),
                 [&] { return std::string(path) + ": included lines out of order"; });
        for (int line : r.included_statement_lines) {
            f.expect(line >= 1 && line <= lines, [&] { return std::string(path) + ": included line outside the text"; });
        }
        if (r.document && r.document->views().size() == 1) {
            const model::CanonicalWriteResult written = model::write_canonical_yaml(*r.document);
            f.expect(written.ok, [&] { return std::string(path) + ": the document read does not write: " + written.message; });
            if (written.ok) {
                const model::CanonicalReadResult back = model::read_canonical_yaml(written.text);
                f.expect(back.ok, [&] { return std::string(path) + ": the written document does not read back: " + back.error; });
                f.expect(!back.ok || model::write_canonical_yaml(back.document).text == written.text,
                         [&] { return std::string(path) + ": the written document reads back otherwise"; });
            }
        }
        if (!f.empty()) break;
    }
    return f;
}

// A gantt text read in either dialect: diagnostics inside the text, the
// trivia's key table pointing into its entries, and the same reading twice.
inline Findings check_gantt_text(std::string_view input) {
    Findings f;
    const FuzzDocument doc(input);
    for (const diagram::text::Dialect dialect : {diagram::text::Dialect::mermaid, diagram::text::Dialect::plantuml}) {
        const std::string name = dialect == diagram::text::Dialect::plantuml ? "plantuml gantt" : "mermaid gantt";
        const GanttReading first = read_gantt_text(doc.text, dialect);
        check_diagnostics(f, first.diagnostics, doc.facts, name);
        const diagram::text::Trivia& trivia = first.model.trivia;
        for (const auto& entry : trivia.positions_by_key) {
            const std::string& key = entry.first;
            for (const std::size_t at : entry.second) {
                f.expect(at < trivia.entries.size() && trivia.entries[at].key == key,
                         [&] { return name + ": trivia key '" + key + "' points past its entry"; });
            }
        }
        const GanttReading again = read_gantt_text(doc.text, dialect);
        f.expect(again.diagnostics.size() == first.diagnostics.size() &&
                     again.model.sections.size() == first.model.sections.size() &&
                     gantt_reading_is_usable(again) == gantt_reading_is_usable(first),
                 [&] { return name + ": a second reading differs"; });
    }
    for (const char* path : kDocumentPaths) {
        const bool gantt = is_gantt_source(doc.text, path);
        const diagram::DiagramType kind = diagram::parser::plantuml::has_plantuml_extension(path) ? diagram::parser::plantuml::detect_diagram_type(doc.text)
                                                                       : detect_diagram_kind(doc.text);
        f.expect(gantt == (kind == diagram::DiagramType::Gantt || kind == diagram::DiagramType::PlantumlGantt),
                 [&] { return std::string(path) + ": the gantt check and the kind detection differ"; });
    }
    return f;
}

inline Findings check_check_text(std::string_view input) {
    Findings f;
    const FuzzDocument doc(input);
    const diagram::parser::IncludeResolver resolver = doc.resolver();
    for (const char* path : kDocumentPaths) {
        const TextCheck first = check_text(doc.text, path, resolver);
        check_diagnostics(f, first.diagnostics, doc.facts, path);
        check_line_map(f, first.element_lines, doc.facts, std::string(path) + " element line");
        check_line_map(f, first.relationship_lines, doc.facts, std::string(path) + " relationship line");
        const TextCheck again = check_text(doc.text, path, resolver);
        f.expect(again.diagnostics.size() == first.diagnostics.size() && again.has_document == first.has_document &&
                     again.element_lines == first.element_lines,
                 [&] { return std::string(path) + ": a second check differs"; });
        if (!f.empty()) break;
    }
    return f;
}

// A font from outside: reading never goes past its bytes (the sanitizers
// watch that), and the subset of an accepted font is itself accepted, maps
// what the font maps and sums to the file checksum constant.
inline Findings check_truetype_font(std::string_view input) {
    Findings f;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const auto font = export_utils::ttf::parse_font(bytes);
    if (!font) return f;
    std::vector<std::uint32_t> code_points;
    for (std::uint32_t cp : {0x20u, 0x41u, 0x61u, 0xE9u, 0x2588u, 0xFFFFu, 0x1F600u}) {
        if (font->glyph_for(cp) != 0) code_points.push_back(cp);
    }
    for (std::uint32_t g = 0; g < font->glyph_count() && g < 4096; ++g) {
        const auto data = font->glyph_data(static_cast<std::uint16_t>(g));
        for (std::size_t at : export_utils::ttf::component_glyph_offsets(data)) {
            f.expect(at < data.size() + 2, "component offset past the glyph");
        }
    }
    const std::vector<std::uint8_t> subset = export_utils::ttf::subset_font(*font, code_points);
    const auto again = export_utils::ttf::parse_font(subset);
    // A subset whose glyphs all lack outlines has an empty "glyf", which the
    // reader refuses as it would in any font.
    std::vector<std::uint16_t> seeds{0};
    for (std::uint32_t cp : code_points) seeds.push_back(font->glyph_for(cp));
    bool outlines = false;
    for (std::uint16_t g : export_utils::ttf::glyph_closure(*font, seeds)) outlines |= !font->glyph_data(g).empty();
    f.expect(again.has_value() || !outlines, "the subset of an accepted font is refused");
    if (!again) return f;
    for (std::uint32_t cp : code_points) f.expect(again->glyph_for(cp) != 0, "the subset lost a mapped code point");
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < subset.size(); i += 4) sum += export_utils::ttf::read_u32(subset, i);
    f.expect(subset.size() % 4 == 0 && sum == 0xB1B0AFBAu, "the subset's checksum adjustment is wrong");
    return f;
}

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

// A project manifest from outside: reading and checking never throw, an
// accepted manifest passes its own schema check, and what it writes reads
// back to the same text.
inline Findings check_project_manifest(std::string_view input) {
    Findings f;
    try {
        const auto manifest = project::try_parse_manifest(input);
        const project::ValidatedManifest checked = project::check_manifest_schema(input);
        f.expect(!checked.ok || manifest.has_value(), "a manifest passes its check but does not read");
        if (!manifest) return f;
        const std::string written = project::manifest_to_yaml(*manifest);
        const auto again = project::try_parse_manifest(written);
        f.expect(again.has_value(), "a written manifest does not read back");
        if (again) f.expect(project::manifest_to_yaml(*again) == written, "a written manifest reads back changed");
    } catch (...) {
        f.expect(false, "manifest reading threw");
    }
    return f;
}

// Canonicalizing never throws; a refused diagram file comes back unchanged,
// and a canonical text canonicalizes to itself with no refusal.
inline Findings check_canonicalize(std::string_view input) {
    Findings f;
    const FuzzDocument doc(input);
    const diagram::parser::IncludeResolver resolver = doc.resolver();
    for (const char* path : {"doc.mmd", "doc.md", "doc.yaml", "doc.txt"}) {
        const std::string where = std::string(" (") + path + ")";
        try {
            const CanonicalizeResult first = canonicalize_document_text(doc.text, path, resolver);
            if (!first.refusals.empty()) {
                f.expect(std::string_view(path) == "doc.md" || first.text == doc.text,
                         [&] { return "a refused text was changed" + where; });
                continue;
            }
            const CanonicalizeResult again = canonicalize_document_text(first.text, path, resolver);
            f.expect(again.refusals.empty(), [&] { return "the canonical text is refused" + where; });
            f.expect(again.text == first.text, [&] { return "the canonical text canonicalizes otherwise" + where; });
        } catch (...) {
            f.expect(false, [&] { return "canonicalizing threw" + where; });
        }
        if (!f.empty()) break;
    }
    return f;
}

// An archive read from bytes: opening and the entry scan never throw, and
// every entry the scan accepts is a safe relative name inside the staging
// folder, within the size limits.
inline Findings check_project_archive(std::string_view input) {
    Findings f;
    try {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(input.data(), input.size(), 0, &error);
        if (source == nullptr) return f;
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive == nullptr) {
            zip_source_free(source);
            zip_error_fini(&error);
            return f;
        }
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        if (count >= 0 && static_cast<std::size_t>(count) <= export_utils::max_archive_entries) {
            const std::string staging = "/korvane-fuzz/archive.zip_import_staging";
            const export_utils::ImportEntriesResult scan =
                export_utils::scan_archive_entries(archive, static_cast<std::uint64_t>(count), staging);
            f.expect(scan.ok == scan.message.empty(), "scan message does not match its result");
            std::uint64_t total = 0;
            for (const export_utils::ImportEntry& entry : scan.ok ? scan.entries : std::vector<export_utils::ImportEntry>{}) {
                f.expect(entry.target.rfind(staging + "/", 0) == 0, "an accepted entry lies outside the staging folder");
                f.expect(entry.target.find("/../") == std::string::npos, "an accepted entry climbs out");
                f.expect(entry.name.find('\\') == std::string::npos, "an accepted entry has a backslash");
                f.expect(entry.size <= export_utils::max_entry_bytes, "an accepted entry is over the size limit");
                total += entry.size;
            }
            f.expect(total <= export_utils::max_archive_bytes, "accepted entries pass the archive limit");
        }
        zip_discard(archive);
        zip_error_fini(&error);
    } catch (...) {
        f.expect(false, "archive reading threw");
    }
    return f;
}

// A .env text: every taken key is non-empty, holds no control byte, names no program,
// no layout service address and no sign-in credential.
inline Findings check_dotenv(std::string_view input) {
    Findings f;
    try {
        const DotenvReading reading = read_dotenv_text(input);
        for (const auto& [key, value] : reading.entries) {
            f.expect(!key.empty() && !holds_control_byte(key), "a taken key is empty or holds a control byte");
            f.expect(key.find('=') == std::string::npos, "a taken key holds '='");
            f.expect(!names_program_to_run(key), "a taken key names a program");
            f.expect(!names_layout_service_address(key), "a taken key sets the layout service's address");
            f.expect(!names_sign_in_credential(key), "a taken key sets a sign-in credential");
            f.expect(value.find('\n') == std::string::npos, "a value spans lines");
        }
    } catch (...) {
        f.expect(false, ".env reading threw");
    }
    return f;
}

// A recent-files text: lines neither empty nor broken, and written back
// they read as the same list.
inline Findings check_recent_files(std::string_view input) {
    Findings f;
    try {
        const std::vector<std::string> paths = project::recent_files_from_text(input);
        for (const std::string& path : paths) {
            f.expect(!path.empty(), "an empty recent file");
            f.expect(path.find('\n') == std::string::npos, "a recent file spans lines");
        }
        f.expect(project::recent_files_from_text(project::recent_files_to_text(paths)) == paths,
                 "recent files change when written back");
    } catch (...) {
        f.expect(false, "recent files reading threw");
    }
    return f;
}

// A recent-projects text: no exception, no entry without an id, and what
// is read writes back to the same list.
inline Findings check_recent_projects(std::string_view input) {
    Findings f;
    try {
        const std::optional<std::vector<project::RecentProject>> entries = project::parse_recent_projects_json(input);
        f.expect(entries.has_value() || project::recent_projects_from_json(input).empty(),
                 "a rejected file gives entries");
        if (entries) {
            for (const project::RecentProject& entry : *entries) f.expect(!entry.id.empty(), "an entry without id");
            const std::optional<std::string> written = project::recent_projects_to_json(*entries);
            f.expect(written.has_value(), "read entries cannot be written");
            if (written) {
                f.expect(project::parse_recent_projects_json(*written) == entries,
                         "recent projects change when written back");
            }
        }
    } catch (...) {
        f.expect(false, "recent projects reading threw");
    }
    return f;
}

// A settings text: no exception, a record read keeps its ranges, and what
// it writes reads back and writes the same text again.
inline Findings check_settings(std::string_view input) {
    Findings f;
    try {
        const std::optional<AppSettings> read = settings_from_json(input);
        if (!read) return f;
        const auto mode = static_cast<std::int32_t>(read->panels.view_mode);
        f.expect(mode >= 0 && mode <= 2, "a view mode out of range");
        f.expect(read->layout.elk_timeout_ms > 0, "a timeout that is not above 0");
        for (const layout::LayoutEngineKind engine : read->layout.engine_by_type) {
            const auto code = static_cast<std::int32_t>(engine);
            f.expect(code >= 0 && code <= 9, "an engine out of range");
        }
        f.expect(read->project_setup_dismissed_roots.size() <= kMaxDismissedRoots, "too many dismissed roots");
        for (const std::string& root : read->project_setup_dismissed_roots) {
            f.expect(root.size() <= kMaxDismissedRootBytes, "an oversized dismissed root");
        }
        const std::string written = settings_to_json(*read);
        const std::optional<AppSettings> again = settings_from_json(written);
        f.expect(again.has_value(), "written settings do not read");
        if (again) f.expect(settings_to_json(*again) == written, "settings change when written back");
    } catch (...) {
        f.expect(false, "settings reading threw");
    }
    return f;
}

// An icon symbol table: no exception; a name gives text exactly when the
// file is one JSON object whose member of that name is a string.
inline Findings check_icon_symbols(std::string_view input) {
    Findings f;
    try {
        const icons::SymbolTable table(input);
        const nlohmann::json value = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
        if (value.is_object()) {
            int looked = 0;
            for (auto member = value.begin(); member != value.end() && ++looked <= 64; ++member) {
                const std::string& name = member.key();
                const std::string_view found = table.find(name);
                f.expect(member->is_string() ? found == member->get_ref<const std::string&>() : found.empty(),
                         [&] { return "the table's text for '" + name + "' is not its member's"; });
            }
        } else {
            f.expect(table.find("emoji-smile").empty() && table.find("").empty(), "a table that is no object gives text");
        }
    } catch (...) {
        f.expect(false, "the symbol table reading threw");
    }
    return f;
}

// The icon SVG rewrite over any text: no exception, values found inside
// their quotes, nothing rewritten without room for the margin, and only
// numbers of the point-decimal kind written in.
inline Findings check_icon_svg(std::string_view input) {
    Findings f;
    try {
        for (std::size_t at = input.find('='); at != std::string_view::npos && at < 4096;
             at = input.find('=', at + 1)) {
            const std::size_t name = at > 4 ? at - 4 : 0;
            const auto span = icons::find_svg_attribute_value(input.data(), input.size(), name, at - name);
            if (!span) continue;
            f.expect(span->first >= 1 && span->first <= span->second && span->second < input.size() &&
                         (input[span->first - 1] == '"' || input[span->first - 1] == '\'') &&
                         input[span->second] == input[span->first - 1],
                     "an attribute value outside its quotes");
        }
        const auto letters = [](std::string_view text) {
            std::string kept;
            for (const char c : text) {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ',') kept += c;
            }
            return kept;
        };
        for (const int px : {2, 3, 10, 16, 32}) {
            for (const int inset : {0, 1, 2}) {
                const icons::PreparedSvg prepared = icons::prepare_icon_svg(input.data(), input.size(), px, inset);
                if (!prepared.rewritten) continue;
                f.expect(px > 2 && 2 * inset < px, "rewritten without room for the margin");
                const std::string_view out(prepared.text.data(), prepared.text.size());
                // Numbers are written as digits, point, sign and exponent: the
                // letters and commas left are the input's (fewer when a view
                // box's extra words are replaced).
                const std::string before = letters(input), after = letters(out);
                std::size_t next = 0;
                bool subsequence = true;
                for (const char c : after) {
                    if (c == 'e') continue;
                    next = before.find(c, next);
                    if (next == std::string::npos) {
                        subsequence = false;
                        break;
                    }
                    ++next;
                }
                f.expect(subsequence, [&] {
                    return "the rewrite at " + std::to_string(px) + " px, inset " + std::to_string(inset) +
                           " wrote letters or commas of its own";
                });
            }
        }
    } catch (...) {
        f.expect(false, "the icon SVG rewrite threw");
    }
    return f;
}

// The files of a FuzzDocument, picked by the length of the path asked for.
class FuzzFiles final : public IFileProvider {
public:
    explicit FuzzFiles(const FuzzDocument& doc) : doc_(doc) {}
    std::optional<FileRecord> read_file(const std::string& path) override {
        if (doc_.files.empty()) return std::nullopt;
        return FileRecord{path, path.substr(path.rfind('/') + 1), doc_.files[path.size() % doc_.files.size()], false};
    }

private:
    const FuzzDocument& doc_;
};

// One font stack for every input: the faces are loaded and measured once,
// as the program does for its one export.
inline std::unique_ptr<ui2::text::HeadlessTextStack>& export_fonts() {
    static std::unique_ptr<ui2::text::HeadlessTextStack> fonts;
    return fonts;
}

// The whole export road in memory: reading, layout and the SVG. Nothing
// throws, an export that succeeds is an SVG document, one that fails says
// why, and every diagnostic points at a line of the text. A text opening
// with "@" is read as PlantUML, any other as Mermaid; the layout server is
// never reached.
inline Findings check_export(std::string_view input) {
    Findings f;
    const FuzzDocument doc(input);
    const std::string path = doc.text.starts_with('@') ? "/fuzz/doc.puml" : "/fuzz/doc.mmd";
    std::unique_ptr<AppState> app = make_app_state();
    if (export_fonts()) app->fonts = std::move(export_fonts());
    try {
        app->reading_host.file_provider = std::make_unique<FuzzFiles>(doc);
        app->active_path = path;
        app->document_text.text = doc.text;
        // The engines the command line lays out with.
        cli::prepare_export_state(*app, std::nullopt);
        load_active_document(*app, path);
        if (cli::export_reaches_elk(*app, std::nullopt)) app->settings.layout.force_engine(layout::LayoutEngineKind::dagre);
        layout_active_document(*app, restore_document_layout(*app, path));
        check_diagnostics(f, app->document_status.diagnostics, doc.facts, path);
        const export_utils::SvgExportResult svg = export_utils::export_diagram_to_svg_string(*app, false);
        if (svg.ok()) {
            pugi::xml_document written;
            f.expect(written.load_buffer(svg.svg.data(), svg.svg.size()) &&
                         std::string_view(written.document_element().name()) == "svg",
                     "the exported SVG is no SVG document");
        } else {
            f.expect(!svg.message.empty() && svg.svg.empty(), "a failed export without a reason");
        }
    } catch (const std::exception& e) {
        f.add(std::string("the export threw: ") + e.what());
    } catch (...) {
        f.add("the export threw");
    }
    export_fonts() = std::move(app->fonts);
    return f;
}

// Where ids fail to resolve or repeat in a document; empty when none do.
inline std::string document_id_fault(const model::CanonicalDocument& document) {
    if (document.has_duplicate_element_ids()) return "an element id repeats";
    if (document.has_duplicate_relationship_ids()) return "a relationship id repeats";
    for (const model::View& view : document.views()) {
        for (const std::string& id : view.element_ids) {
            if (document.find_element(id) == nullptr) return "view " + view.id + " lists a missing element " + id;
        }
        for (const std::string& id : view.relationship_ids) {
            const model::Relationship* relationship = document.find_relationship(id);
            if (relationship == nullptr) return "view " + view.id + " lists a missing relationship " + id;
            if (document.find_element(relationship->source) == nullptr ||
                document.find_element(relationship->target) == nullptr) {
                return "relationship " + id + " of view " + view.id + " has a missing end";
            }
        }
    }
    return {};
}

// The text before the first NUL read, then the rest merged into its view:
// the merge never throws, and a document whose ids were sound stays so.
inline Findings check_merge_reading(std::string_view input) {
    Findings f;
    const std::size_t split = input.find('\0');
    const std::string first_text(input.substr(0, split));
    const std::string second_text(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    try {
        std::mt19937 random(1);
        ReadingOptions options;
        options.document_path = "doc.mmd";
        TextReading first = read_and_adopt_text(first_text, "doc.mmd", options, random, {});
        const TextReading second = read_and_adopt_text(second_text, "doc.mmd", options, random, {});
        if (!first.document || !second.document || first.document->views().empty()) return f;
        if (!document_id_fault(*first.document).empty()) return f;
        const std::string view_id = first.document->views().front().id;
        for (int round = 0; round < 2 && f.empty(); ++round) {
            merge_reading_into_view(*second.document, *first.document, view_id, 0, random, {});
            const std::string fault = document_id_fault(*first.document);
            f.expect(fault.empty(), [&] { return "after merge " + std::to_string(round + 1) + ": " + fault; });
        }
    } catch (...) {
        f.add("the merge threw");
    }
    return f;
}

// A link text: an accepted link is trimmed, has a lower-case scheme of the
// four allowed, holds no blank, control byte or backslash, and is accepted
// again unchanged.
inline Findings check_external_url(std::string_view input) {
    Findings f;
    try {
        const std::optional<std::string> url = normalize_external_url(input);
        if (!url) return f;
        f.expect(url->starts_with("http://") || url->starts_with("https://") || url->starts_with("mailto:") ||
                     url->starts_with("tel:"),
                 "an accepted link has another scheme");
        f.expect(std::none_of(url->begin(), url->end(),
                              [](char c) { return static_cast<unsigned char>(c) < 33 || c == 127 || c == '\\'; }),
                 "an accepted link holds a blank, a control byte or a backslash");
        f.expect(normalize_external_url(*url) == url, "an accepted link is not accepted again unchanged");
    } catch (...) {
        f.expect(false, "the link check threw");
    }
    return f;
}

// A small flowchart view: a and b joined by ab, a in group g; or, as an
// activity view, a, b and the condition cond without the group.
inline model::CanonicalDocument diagram_edit_fixture(bool activity) {
    model::CanonicalDocument document;
    document.id = "doc";
    model::View view;
    view.id = "v";
    model::insert_or_assign_property(view.properties, "direction", "TB");
    for (const char* id : {"a", "b", activity ? "cond" : "g"}) {
        model::Element element;
        element.id = id;
        element.name = std::string("Node ") + id;
        document.add_element(element);
        view.element_ids.emplace_back(id);
    }
    document.add_relationship({"ab", model::RelationshipKind::Flow, "a", "b", "", "", {}});
    view.relationship_ids.emplace_back("ab");
    if (activity) {
        model::PropertyMap& cond = document.find_mutable_element("cond")->properties;
        model::insert_or_assign_property(cond, "activity_role", "if-cond");
        model::insert_or_assign_property(view.properties, "puml_subtype", "activity");
    } else {
        model::mark_as_group(*document.find_mutable_element("g"));
        document.add_relationship({"ga", model::RelationshipKind::Composition, "g", "a", "", "", {}});
        view.relationship_ids.emplace_back("ga");
    }
    document.add_view(std::move(view));
    return document;
}

inline std::string canonical_yaml_or_error(const model::CanonicalDocument& document) {
    const model::CanonicalWriteResult written = model::write_canonical_yaml(document);
    return written.ok ? written.text : "error: " + written.message;
}

// A diagram edit in JSON: read or refused with a message; applied, it leaves
// the caller's document alone, fails empty-handed or yields a command that
// replays and reverts to the texts it reports.
inline Findings check_diagram_edit(std::string_view input) {
    Findings f;
    try {
        const model::command::DiagramEditReading reading = model::command::read_diagram_edit_commands(input);
        f.expect(reading.error.empty() != reading.commands.empty(), "a reading has both or neither commands and error");
        if (!reading.error.empty()) return f;
        for (const bool activity : {false, true}) {
            const model::CanonicalDocument document = diagram_edit_fixture(activity);
            const std::string before = canonical_yaml_or_error(document);
            for (const DiagramEditFormat format : {DiagramEditFormat::MermaidFlowchart,
                                                   DiagramEditFormat::PlantumlActivity,
                                                   DiagramEditFormat::KorvaneYaml}) {
                const DiagramEditOutcome outcome =
                    apply_diagram_edit(document, "v", format, reading.commands, model::make_id_generator(document, nullptr));
                f.expect(canonical_yaml_or_error(document) == before, "the batch changed the caller's document");
                if (!outcome.error.empty()) {
                    f.expect(outcome.command == nullptr && outcome.before.empty() && outcome.after.empty() &&
                                 outcome.document == model::CanonicalDocument{},
                             "a failed batch returns a result");
                    continue;
                }
                if (outcome.command == nullptr) {
                    f.add("a batch without a command");
                    continue;
                }
                f.expect(outcome.command->label() == "Edit diagram", "the batch command has another label");
                f.expect(outcome.before == before, "the batch's before text is not the document's");
                const std::string edited = canonical_yaml_or_error(outcome.document);
                f.expect(edited != before, "a batch that changes nothing succeeded");
                if (format == DiagramEditFormat::KorvaneYaml) {
                    f.expect(outcome.after == edited, "the after text is not the edited document");
                }
                model::CanonicalDocument replayed = document;
                outcome.command->apply(replayed);
                f.expect(canonical_yaml_or_error(replayed) == edited, "replaying the batch gives another document");
                outcome.command->revert(replayed);
                f.expect(canonical_yaml_or_error(replayed) == before, "reverting the batch does not restore the document");
            }
        }
    } catch (const std::exception& error) {
        f.expect(false, std::string("the diagram edit threw: ") + error.what());
    } catch (...) {
        f.expect(false, "the diagram edit threw");
    }
    return f;
}

// Canonical YAML laid out in every rebuild mode, each over the state the one
// before left: nothing throws, and every drawn box and route point is finite.
inline Findings check_canonical_layout(std::string_view input) {
    Findings f;
    const std::string path = "/fuzz/doc.yaml";
    std::unique_ptr<AppState> app = make_app_state();
    app->settings.layout.engine_by_type.fill(layout::LayoutEngineKind::dagre);
    try {
        app->active_path = path;
        app->document_text.text = std::string(input);
        load_active_document(*app, path);
        for (const ViewRebuildMode mode :
             {ViewRebuildMode::full, ViewRebuildMode::geometry_only, ViewRebuildMode::restore}) {
            const DiagramState previous = app->diagram_state;
            layout_active_document(*app, LayoutRestoreRecord{mode == ViewRebuildMode::restore}, &previous, mode);
            const FlowchartState* state = graph_state_part(app->diagram_state);
            if (state == nullptr) continue;
            for (const auto& [id, box] : state->layout.nodes) {
                f.expect(std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) &&
                             std::isfinite(box.height),
                         "a drawn node box is not finite");
            }
            for (const auto& [id, route] : state->layout.edge_routes) {
                for (const glm::vec2 point : route) {
                    f.expect(std::isfinite(point.x) && std::isfinite(point.y), "a route point is not finite");
                }
            }
        }
    } catch (const std::exception& e) {
        f.add(std::string("the layout threw: ") + e.what());
    } catch (...) {
        f.add("the layout threw");
    }
    return f;
}

inline constexpr std::array<ReaderCheck, 21> kReaderChecks{{
    {"export", &check_export},
    {"read_text", &check_read_text},
    {"canonicalize", &check_canonicalize},
    {"check_text", &check_check_text},
    {"truetype_font", &check_truetype_font},
    {"project_manifest", &check_project_manifest},
    {"project_archive", &check_project_archive},
    {"dotenv", &check_dotenv},
    {"recent_files", &check_recent_files},
    {"recent_projects", &check_recent_projects},
    {"settings", &check_settings},
    {"icon_symbols", &check_icon_symbols},
    {"icon_svg", &check_icon_svg},
    {"merge_reading", &check_merge_reading},
    {"external_url", &check_external_url},
    {"gantt_text", &check_gantt_text},
    {"diagram_edit", &check_diagram_edit},
    {"canonical_layout", &check_canonical_layout},
    {"overrides_json", &check_overrides_json},
    {"web_settings", &check_web_settings},
    {"markdown_blocks", &check_markdown_blocks},
}};

}  // namespace app::fuzz
