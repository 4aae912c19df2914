/*
 * Resolves icon names to SVG text or to an SVG file path below the asset root. Names with one of
 * two fixed prefixes are looked up in a JSON table that is read once and shared by later lookups;
 * icon_is_known tries that table first and then a file on disk. The path builder and icon_is_known
 * both check the characters first, so a name with a slash or a dot never becomes part of a path.
 */
#include "app/bootstrap/icon_sources.hpp"

#include <algorithm>
#include <filesystem>

#include "ui2/assets/asset_path.hpp"
#include "util/json.hpp"
#include "util/read_whole_file.hpp"

namespace app {

// The build installs its assets in one folder beside the programs.
std::string find_asset_root() { return ui2::assets::asset_path("icons"); }

namespace icons {

std::string icon_svg_path(std::string_view name) {
    if (!is_plain_icon_name(name)) return {};
    return find_asset_root() + "/" + std::string(name) + ".svg";
}

bool is_symbol_name(std::string_view name) noexcept {
    return name.starts_with("emoji-") || name.starts_with("openiconic-");
}

bool is_plain_icon_name(std::string_view name) noexcept {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool icon_is_known(std::string_view name) {
    if (!is_plain_icon_name(name)) return false;
    if (!symbol_svg(name).empty()) return true;
    std::error_code error;
    // The error_code form reports a failed check as false instead of throwing, so an unreadable
    // folder makes the icon unknown.
    return std::filesystem::exists(icon_svg_path(name), error);
}

struct SymbolTable::Members {
    nlohmann::json value;
};

SymbolTable::SymbolTable(std::string_view file_text) : members_(new Members) {
    // Strict, without exceptions: a malformed file is a discarded value.
    members_->value = nlohmann::json::parse(file_text.begin(), file_text.end(), nullptr, false);
}

SymbolTable::~SymbolTable() { delete members_; }

// The view points into the parsed table, so it must not outlive this object. A malformed file, an
// unknown name and a value that is not a string all give an empty view.
std::string_view SymbolTable::find(std::string_view name) const {
    const nlohmann::json& table = members_->value;
    if (!table.is_object()) return {};
    const auto member = table.find(name);
    if (member == table.end() || !member->is_string()) return {};
    return member->get_ref<const std::string&>();
}

std::string_view symbol_svg(std::string_view name) {
    if (!is_symbol_name(name)) return {};
    // Built on the first call with a prefixed name and kept until the program ends, which keeps
    // the returned views valid. Later changes to the file are not seen.
    static const SymbolTable table = [] {
        // An unreadable file holds nothing, like an empty one.
        const util::FileReadResult file = util::read_whole_file(find_asset_root() + "/plantuml-symbols.json");
        return SymbolTable(file.bytes);
    }();
    return table.find(name);
}

}  // namespace icons
}  // namespace app
