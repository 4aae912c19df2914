/*
 * Reads, checks and writes the project manifest as YAML, and compares its document list with the
 * files on disk. try_parse_manifest fills typed fields and keeps unknown keys as YAML text in
 * other_fields; manifest_to_yaml puts these back after the known ones, so they survive a load and
 * a save. check_manifest_schema adds the layout and version rules to the parse and reports
 * failures as a message. Layout folders are compared in normalised form, so different spellings of
 * one folder count as equal.
 */
#include "app/project/project_manifest.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include <yaml-cpp/yaml.h>

#include "model/yaml_fast_write.hpp"

namespace fs = std::filesystem;

namespace app::project {

namespace {

// Throws for lists, maps and null values. The throw ends in the catch of try_parse_manifest, so
// one ill-typed text field makes the whole manifest unreadable instead of slipping through as an
// empty string.
std::string scalar_text(const YAML::Node& node) {
    if (!node.IsScalar()) throw std::runtime_error("not a scalar");
    return node.Scalar();
}

// Each folder is optional; one that is not given keeps the value the layout came with.
void read_layout(const YAML::Node& node, model::DeclaredLayout& layout) {
    if (!node.IsMap()) throw std::runtime_error("layout is not a map");
    if (node["model"]) layout.model = scalar_text(node["model"]);
    if (node["documents"]) layout.documents = scalar_text(node["documents"]);
    if (node["dependencies"]) layout.dependencies = scalar_text(node["dependencies"]);
}

// Brings the spellings of a folder to one form: "docs/", "./docs" and "docs/x/.." all give "docs".
// The length test in the loop keeps a lone "/" from becoming empty.
std::string normal_folder(const std::string& folder) {
    std::string text = fs::path(folder).lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Scalars ending in CR and long keys, which the emitter alone writes in a
// form that reads back otherwise.
bool needs_care(const YAML::Node& node, bool key = false) {
    if (node.IsScalar()) {
        const std::string& text = node.Scalar();
        // The length rule applies to keys only and starts at 256 bytes: 255 * 4 + 2 is 1022 and
        // passes, 256 * 4 + 2 is 1026 and does not.
        return (!text.empty() && text.back() == '\r') || (key && text.size() * 4 + 2 > 1024);
    }
    if (node.IsSequence())
        return std::any_of(node.begin(), node.end(), [](const YAML::Node& item) { return needs_care(item); });
    if (node.IsMap())
        for (const auto& item : node)
            if (needs_care(item.first, true) || needs_care(item.second)) return true;
    return false;
}

// Writes a kept value as it was read, quoting the scalars that need it.
void emit_kept(YAML::Emitter& out, const YAML::Node& node) {
    // A subtree without such scalars goes to the emitter whole. Otherwise the walk descends and
    // asks again for each part, so only the branches that hold one are rebuilt by hand.
    if (!needs_care(node)) {
        out << node;
    } else if (node.IsScalar()) {
        model::emit_text(out, node.Scalar());
    } else if (node.IsSequence()) {
        out << YAML::BeginSeq;
        for (const auto& item : node) emit_kept(out, item);
        out << YAML::EndSeq;
    } else {
        out << YAML::BeginMap;
        for (const auto& item : node) {
            out << YAML::Key;
            if (item.first.IsScalar())
                model::emit_map_key(out, item.first.Scalar());
            else
                emit_kept(out, item.first);
            out << YAML::Value;
            emit_kept(out, item.second);
        }
        out << YAML::EndMap;
    }
}

// The comparison is case-sensitive, so "notes.MD" is not a document; YAML files are not either.
bool is_document_name(const fs::path& path) {
    static const std::set<std::string> extensions{".md", ".mmd", ".mermaid", ".puml", ".plantuml"};
    return extensions.count(path.extension().string()) != 0;
}

}  // namespace

// Broken YAML, a schema_version that is no integer or a throw from a helper all end in nullopt, so
// a partly filled manifest does not get out. Keys that are absent leave their fields at the
// defaults.
std::optional<ProjectManifest> try_parse_manifest(std::string_view yaml) {
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        if (!root.IsMap()) return std::nullopt;
        ProjectManifest manifest;
        for (const auto& item : root) {
            const std::string key = scalar_text(item.first);
            const YAML::Node& value = item.second;
            if (key == "schema_version") {
                manifest.schema_version = value.as<int>();
            } else if (key == "id") {
                manifest.id = scalar_text(value);
            } else if (key == "name") {
                manifest.name = scalar_text(value);
            } else if (key == "documents") {
                // A bare "documents:" is null in YAML and counts as an empty list; any other value
                // that is not a list rejects the manifest.
                if (value.IsNull()) continue;
                if (!value.IsSequence()) return std::nullopt;
                for (const auto& document : value) manifest.documents.push_back(scalar_text(document));
            } else if (key == "layout") {
                read_layout(value, manifest.layout);
            } else if (key == "default_view" && value.IsScalar()) {
                // A default_view that is not a scalar does not reach this branch; it is kept with
                // the unknown keys below.
                manifest.default_view = scalar_text(value);
            } else {
                YAML::Emitter out;
                emit_kept(out, value);
                // Kept as emitted text, which manifest_to_yaml loads again when it writes.
                manifest.other_fields.emplace_back(key, out.c_str());
            }
        }
        return manifest;
    } catch (...) {
        return std::nullopt;
    }
}

// Paths are compared as exact text, and only the first matching list entry is replaced. The
// default view is handled apart from the list, because it may name a path that is not listed.
// False means that neither held the old path and nothing changed.
bool ProjectManifest::rename_document(const std::string& old_path, const std::string& new_path) {
    bool changed = false;
    const auto listed = std::find(documents.begin(), documents.end(), old_path);
    if (listed != documents.end()) {
        *listed = new_path;
        changed = true;
    }
    if (default_view == old_path) {
        default_view = new_path;
        changed = true;
    }
    return changed;
}

// An empty string means the layout is valid. Comparisons use the normalised folders and messages
// the raw ones: "data/" and "./data" both become "data" and are refused as equal. Only equality is
// refused, so one folder may lie inside another, as "docs/api" in "docs".
std::string layout_error(const model::DeclaredLayout& layout) {
    const std::string folders[] = {normal_folder(layout.model), normal_folder(layout.documents),
                                   normal_folder(layout.dependencies)};
    const std::string raw[] = {layout.model, layout.documents, layout.dependencies};
    for (int i = 0; i < 3; ++i) {
        // The test for "." is needed because "a/.." passes is_safe_relative_path yet normalises to
        // the project root itself.
        if (!model::is_safe_relative_path(raw[i]) || folders[i] == ".")
            return "Declared layout folder is not a project-relative path: " + raw[i];
        // rfind from position 0 is a prefix test; the slash in it leaves a name such as
        // ".korvane-old" usable.
        if (folders[i] == ".korvane" || folders[i].rfind(".korvane/", 0) == 0)
            return "Declared layout folder lies inside .korvane: " + raw[i];
    }
    if (folders[0] == folders[1] || folders[0] == folders[2] || folders[1] == folders[2])
        return "Declared layout folders must differ";
    return {};
}

// Accepts versions from 1 to newest_schema_version. The parse and the layout come first and share
// one general message, so the text from layout_error is not passed on. The root is left for the
// caller to set, since only the YAML text is known here.
ValidatedManifest check_manifest_schema(std::string_view yaml) {
    ValidatedManifest result;
    auto manifest = try_parse_manifest(yaml);
    if (!manifest || !layout_error(manifest->layout).empty()) {
        result.message = "Project manifest or its declared layout is invalid";
        return result;
    }
    if (manifest->schema_version <= 0) {
        result.message = "Project schema_version is not supported";
        return result;
    }
    if (manifest->schema_version > newest_schema_version) {
        result.message = "Project schema_version " + std::to_string(manifest->schema_version) +
                         " is newer than supported (" + std::to_string(newest_schema_version) + ")";
        return result;
    }
    result.ok = true;
    result.manifest = std::move(*manifest);
    return result;
}

// Known keys come out in a fixed order whatever order they were read in. Free text goes through
// model::emit_text, not straight to the emitter, which would write some scalars in a form that
// reads back differently.
std::string manifest_to_yaml(const ProjectManifest& manifest) {
    YAML::Emitter out;
    out << YAML::BeginMap;
    out << YAML::Key << "schema_version" << YAML::Value << manifest.schema_version;
    out << YAML::Key << "id" << YAML::Value;
    model::emit_text(out, manifest.id);
    out << YAML::Key << "name" << YAML::Value;
    model::emit_text(out, manifest.name);
    out << YAML::Key << "documents" << YAML::Value << YAML::BeginSeq;
    for (const std::string& document : manifest.documents) model::emit_text(out, document);
    out << YAML::EndSeq;
    out << YAML::Key << "layout" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "model" << YAML::Value;
    model::emit_text(out, manifest.layout.model);
    out << YAML::Key << "documents" << YAML::Value;
    model::emit_text(out, manifest.layout.documents);
    out << YAML::Key << "dependencies" << YAML::Value;
    model::emit_text(out, manifest.layout.dependencies);
    out << YAML::EndMap;
    // Left out when empty, so the file does not carry a blank entry.
    if (!manifest.default_view.empty()) {
        out << YAML::Key << "default_view" << YAML::Value;
        model::emit_text(out, manifest.default_view);
    }
    for (const auto& [key, text] : manifest.other_fields) {
        out << YAML::Key;
        model::emit_map_key(out, key);
        out << YAML::Value;
        // The kept text is loaded again so that a list or map is written as structure and not as
        // one quoted string. Text that does not load is written as a plain string, so the key is
        // not lost.
        try {
            emit_kept(out, YAML::Load(text));
        } catch (...) {
            model::emit_text(out, text);
        }
    }
    out << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

// The throwing counterpart of layout_error: the exception carries its message, and a valid layout
// is returned as a copy.
model::DeclaredLayout require_valid_layout(const model::DeclaredLayout& layout) {
    const std::string error = layout_error(layout);
    if (!error.empty()) throw std::runtime_error(error);
    return layout;
}

model::DeclaredLayout require_valid_layout(const model::ProjectFileStore& store) {
    return require_valid_layout(store.layout);
}

// Compares both ways: document files on disk that are not listed, and listed paths that do not
// exist. Both results are relative to the root.
UnlistedDocuments find_unlisted_documents(const std::vector<std::string>& documents, const std::string& root,
                                          const model::DeclaredLayout& layout) {
    std::set<std::string> listed;
    // Normalised so that a listed "./src/a.mmd" matches the "src/a.mmd" that the walk produces.
    for (const std::string& document : documents) listed.insert(fs::path(document).lexically_normal().generic_string());
    const std::string skipped[] = {".korvane", normal_folder(layout.model), normal_folder(layout.dependencies)};

    UnlistedDocuments result;
    std::error_code ec;
    const fs::path base(root);
    // If the root cannot be opened, ec keeps the loop from starting; unlisted stays empty, and the
    // check for missing documents still runs.
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(base).generic_string();
        std::error_code type_ec;
        // A link to a directory is not entered, and it fails the regular-file test further down,
        // so it is not reported either.
        if (it->is_directory(type_ec) && !it->is_symlink(type_ec)) {
            // A folder with its own manifest is a project of its own, so its documents are not
            // counted as unlisted here. Stopping at the folder itself is enough to leave out
            // everything below it.
            const bool nested = fs::exists(it->path() / ".korvane" / "project.yaml", type_ec);
            if (nested || std::find(std::begin(skipped), std::end(skipped), rel) != std::end(skipped))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(type_ec) && is_document_name(it->path()) && listed.count(rel) == 0)
            result.unlisted.push_back(rel);
    }
    // The set is ordered and free of duplicates, so missing needs no sort of its own; unlisted
    // follows directory order and is sorted below.
    for (const std::string& document : listed) {
        std::error_code exists_ec;
        if (!fs::exists(base / document, exists_ec)) result.missing.push_back(document);
    }
    std::sort(result.unlisted.begin(), result.unlisted.end());
    return result;
}

}  // namespace app::project
