#pragma once
// Where icon SVG text comes from: the icon folder installed beside the
// program, one file per icon, and the symbol table in that folder, which
// holds whole icon sets under "emoji-" and "openiconic-" names.

#include <string>
#include <string_view>

namespace app {

// The icon folder beside the running program. Not checked for existence.
std::string find_asset_root();

namespace icons {

// The icon folder, "/", the name and ".svg"; empty unless the name is plain,
// so that no name reaches a file outside the folder.
std::string icon_svg_path(std::string_view name);

// The symbol table's SVG text for a prefixed name, or empty. The table is
// read once per process, at the first prefixed name; the view stays valid
// until the process ends.
std::string_view symbol_svg(std::string_view name);

// Whether a name is one the symbol table is consulted for.
bool is_symbol_name(std::string_view name) noexcept;

// Letters, digits, "-" and "_" only: a name from a document that can reach
// no file outside the icon folder.
bool is_plain_icon_name(std::string_view name) noexcept;

// The symbol table or the icon folder beside the program holds an icon of
// this plain name.
bool icon_is_known(std::string_view name);

// The table held by the text of one symbol table file (an object of names to
// SVG texts; anything else holds nothing), and one look-up in it.
class SymbolTable {
public:
    explicit SymbolTable(std::string_view file_text);
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    std::string_view find(std::string_view name) const;

private:
    struct Members;
    Members* members_;
};

}  // namespace icons
}  // namespace app
