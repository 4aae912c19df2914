/*
 * Gives SVG text a private set of fonts taken from the built-in font specs. collect_svg_font_faces
 * flattens the specs into entries of family name, file and style; build_font_config turns those
 * entries into fontconfig rules, adds the files and makes the result the process's current
 * configuration. register_svg_fonts runs that work once and has to come before text is drawn.
 * resolve_svg_font_file reads the same specs but answers a single lookup by family and style,
 * without touching fontconfig.
 */
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "ui2/assets/asset_path.hpp"
#include "ui2/assets/svg_raster.hpp"
#include "ui2/core/log.hpp"
#include "ui2/text/font_file.hpp"
#include "util/symbol_binder.hpp"

namespace ui2::assets {
namespace {

// Escapes in one pass over the input, so the ampersands it writes are not escaped again.
// Apostrophes pass unchanged, which XML allows in the element text where the results are placed.
std::string xml_text(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// decltype takes the types from the header without using the functions, so this table creates no
// link-time dependency on fontconfig.
struct FontconfigApi {
    decltype(&FcConfigCreate) config_create = nullptr;
    decltype(&FcConfigParseAndLoadFromMemory) parse_and_load_from_memory = nullptr;
    decltype(&FcConfigAppFontAddFile) app_font_add_file = nullptr;
    decltype(&FcConfigSetCurrent) set_current = nullptr;
    decltype(&FcConfigDestroy) destroy = nullptr;
};

// fontconfig is loaded with the first SVG drawing, the only user of its
// configuration (librsvg, itself loaded on first use, finds it loaded).
// Every call resolved, or none.
std::optional<FontconfigApi> load_fontconfig() {
    // dlopen returns the same instance for a library that is already loaded, so a configuration
    // set through these pointers is shared with other users of that instance. Nothing here closes
    // it, which keeps the pointers valid.
    void* so = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (so == nullptr) return std::nullopt;
    util::SymbolBinder bind(so);
    FontconfigApi api;
    bind(api.config_create, "FcConfigCreate");
    bind(api.parse_and_load_from_memory, "FcConfigParseAndLoadFromMemory");
    bind(api.app_font_add_file, "FcConfigAppFontAddFile");
    bind(api.set_current, "FcConfigSetCurrent");
    bind(api.destroy, "FcConfigDestroy");
    if (!bind.complete()) return std::nullopt;
    return api;
}

// A configuration of its own: no system fonts, no configuration files. Each
// font file answers to the names its faces are listed under; a pattern that
// names nothing known ends with the fallback faces' name.
int build_font_config() {
    const std::optional<FontconfigApi> fc = load_fontconfig();
    if (!fc) {
        log::write_line(log::Level::Warn, "svg fonts: fontconfig cannot be loaded");
        return 0;
    }
    const std::vector<SvgFontFace> faces = svg_font_faces();
    FcConfig* config = fc->config_create();
    if (!config) return 0;
    std::string fallback_family;
    if (const text::FontSpec* spec = default_font_spec(text::builtin_font_specs()); spec && spec->no_load == 0) {
        fallback_family = std::string(spec->family);
    }
    std::vector<std::string> paths;
    // Remembers the outcome per path, so a file listed under several names is read once and enters
    // paths once; a file without bytes still warns for each entry that names it.
    std::map<std::string, bool> readable;
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    std::set<std::pair<std::string, std::string>> seen_name;
    for (const SvgFontFace& face : faces) {
        const std::string path = asset_path(face.file);
        auto [at, fresh] = readable.try_emplace(path, false);
        if (fresh && !text::read_font_file(path).empty()) {
            at->second = true;
            paths.push_back(path);
        }
        if (!at->second) {
            log::write_line(log::Level::Warn, "svg fonts: no bytes for {} (family '{}')", face.file, face.family);
            continue;
        }
        // An entry with an empty family stands for the fallback face and takes the default spec's
        // name.
        const std::string family = face.family.empty() ? fallback_family : face.family;
        // Without the set, two entries with the same file and family would append that name twice.
        if (family.empty() || !seen_name.insert({path, family}).second) continue;
        // The test compares the scanned file's path, so the rule must carry the same string that
        // is later passed to app_font_add_file.
        xml += "<match target=\"scan\"><test name=\"file\"><string>" + xml_text(path) +
               "</string></test><edit name=\"family\" mode=\"append\"><string>" + xml_text(family) +
               "</string></edit></match>";
    }
    if (!fallback_family.empty()) {
        xml += "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>" +
               xml_text(fallback_family) + "</string></edit></match>";
    }
    xml += "</fontconfig>";
    int registered = 0;
    // Scan rules act while a file is being added, so the XML has to be loaded before the first
    // font file. If it does not parse, no file is added and the count stays 0, yet the
    // configuration still becomes current.
    if (fc->parse_and_load_from_memory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)) {
        for (const std::string& path : paths) {
            if (fc->app_font_add_file(config, reinterpret_cast<const FcChar8*>(path.c_str()))) ++registered;
        }
    }
    fc->set_current(config);
    fc->destroy(config);  // the current configuration keeps its own reference
    return registered;
}

}  // namespace

// Adds up to four entries, one for each style that yields a file name; styles without one are
// skipped.
void append_svg_font_faces(std::vector<SvgFontFace>& faces, const text::FontSpec& spec, const std::string& family) {
    static constexpr text::FaceStyle kStyles[] = {{text::FontWeight::Regular, text::FontSlant::Upright},
                                                  {text::FontWeight::Bold, text::FontSlant::Upright},
                                                  {text::FontWeight::Regular, text::FontSlant::Italic},
                                                  {text::FontWeight::Bold, text::FontSlant::Italic}};
    for (const text::FaceStyle style : kStyles) {
        const std::string_view file = text::find_face_file(spec, style).file;
        if (file.empty()) continue;
        faces.push_back({family, std::string(file), style.weight == text::FontWeight::Bold,
                         style.italic == text::FontSlant::Italic});
    }
}

std::vector<SvgFontFace> collect_svg_font_faces(std::span<const text::FontSpec> specs) {
    std::vector<SvgFontFace> faces;
    auto add_name = [&](const text::FontSpec& spec, std::string_view name) {
        if (name.empty()) return;
        const std::string written(name);
        append_svg_font_faces(faces, spec, written);
        // The normalized spelling is listed as well when it differs, so the face is found under
        // both forms.
        const std::string lower = text::normalized_family_name(name);
        if (lower != written) append_svg_font_faces(faces, spec, lower);
    };
    for (const text::FontSpec& spec : specs) {
        if (spec.no_load != 0) continue;
        add_name(spec, spec.family);
        for (std::string_view alias : spec.aliases) add_name(spec, alias);
    }
    // These last entries list the default spec's files under an empty family, which marks them as
    // the fallback. A default spec flagged no_load adds none.
    if (const text::FontSpec* spec = default_font_spec(specs); spec && spec->no_load == 0) {
        append_svg_font_faces(faces, *spec, "");
    }
    return faces;
}

std::vector<SvgFontFace> svg_font_faces() { return collect_svg_font_faces(text::builtin_font_specs()); }

const text::FontSpec* default_font_spec(std::span<const text::FontSpec> specs) {
    return text::find_spec_by_role(specs, text::FontRole::ui);
}

// Returns the file as the spec names it, not passed through asset_path, and an empty string when
// there is neither a match nor a default spec.
std::string resolve_svg_font_file(std::string_view families, bool bold, bool italic) {
    const std::span<const text::FontSpec> specs = text::builtin_font_specs();
    const text::FontSpec* spec = text::find_spec_by_family(specs, families);
    if (!spec) {
        log::write_line(log::Level::Warn, "svg: unrecognised font-family '{}', falling back to the default UI face",
                        families);
        spec = default_font_spec(specs);
        if (!spec) return {};
    }
    const text::FaceStyle style{bold ? text::FontWeight::Bold : text::FontWeight::Regular,
                                italic ? text::FontSlant::Italic : text::FontSlant::Upright};
    return std::string(text::find_face_file(*spec, style).file);
}

int register_svg_fonts() {
    // Concurrent first callers wait until the one run has finished. Its result is kept even when
    // it is 0, so a failed setup is not tried again.
    static std::once_flag once;
    static int registered = 0;
    std::call_once(once, [] { registered = build_font_config(); });
    return registered;
}

}  // namespace ui2::assets
