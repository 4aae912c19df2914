#include "ui2/text/font_manager.hpp"

#include <iterator>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include "ui2/core/log.hpp"
#include "util/format_placeholder.hpp"
#include "util/hash_combine.hpp"
#include "util/read_whole_file.hpp"

namespace ui2::text {

struct FontManager::Library {
    FT_Library handle = nullptr;
};

namespace {

// Font collections of large scripts run to tens of megabytes.
constexpr std::uint64_t kMaxFontFileBytes = std::uint64_t{256} << 20;

constexpr FontHandle make_handle(std::size_t index) {
    return FontHandle{static_cast<uint32_t>(index), 1};
}

bool size_rejected(int size_px) {
    if (size_px >= 1) return false;
    log::write_line(log::Level::Warn, "FontManager: size_px={} is invalid, ignoring", size_px);
    return true;
}

}  // namespace

std::size_t FontManager::KeyHash::operator()(const MetricsKey& k) const noexcept {
    uint64_t seed = 0;
    util::hash_combine(seed, k.font);
    util::hash_combine(seed, static_cast<uint32_t>(k.size));
    return static_cast<std::size_t>(seed);
}

std::size_t FontManager::KeyHash::operator()(const AdvanceKey& k) const noexcept {
    uint64_t seed = 0;
    util::hash_combine(seed, k.font);
    util::hash_combine(seed, static_cast<uint32_t>(k.size));
    util::hash_combine(seed, k.glyph);
    util::hash_combine(seed, k.flags);
    return static_cast<std::size_t>(seed);
}

std::size_t FontManager::KeyHash::operator()(const KerningKey& k) const noexcept {
    uint64_t seed = 0;
    util::hash_combine(seed, k.font);
    util::hash_combine(seed, static_cast<uint32_t>(k.size));
    util::hash_combine(seed, k.left);
    util::hash_combine(seed, k.right);
    return static_cast<std::size_t>(seed);
}

FontManager::FontManager() : library_(std::make_unique<Library>()) {
    FT_Library lib = nullptr;
    const FT_Error err = FT_Init_FreeType(&lib);
    if (err != 0) {
        log::write_line(log::Level::Error, "FT_Init_FreeType failed: {}", static_cast<int>(err));
        library_->handle = nullptr;
        return;
    }
    library_->handle = lib;
}

FontManager::~FontManager() {
    for (FontRecord& rec : fonts_) {
        if (rec.face != nullptr) FT_Done_Face(rec.face);
        rec.face = nullptr;
    }
    kerning_cache_.clear();
    advance_cache_.clear();
    metrics_cache_.clear();
    sources_.clear();
    name_hints_.clear();
    names_.clear();
    fonts_.clear();
    if (library_ && library_->handle != nullptr) FT_Done_FreeType(library_->handle);
    library_.reset();
}

bool FontManager::has_library() const noexcept { return library_ && library_->handle != nullptr; }

FontHandle FontManager::load_font_file(const std::string& path) {
    if (!has_library()) return {};
    if (auto it = sources_.find(path); it != sources_.end() && is_valid(it->second)) return it->second;

    util::FileReadResult read = util::read_whole_file(path, kMaxFontFileBytes);
    if (!read.ok()) {
        log::write_line(log::Level::Error, "FontManager: failed to open '{}': {}", path, read.message);
        return {};
    }
    if (read.bytes.empty()) {
        log::write_line(log::Level::Error, "FontManager: empty or unreadable '{}'", path);
        return {};
    }
    std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    return create_face(std::move(bytes), nullptr, 0, path, path);
}

FontHandle FontManager::create_face(std::vector<uint8_t> owned, const void* data, std::size_t size,
                                    const std::string& key, const std::string& record_path) {
    const FT_Byte* base = owned.empty() ? static_cast<const FT_Byte*>(data) : owned.data();
    const std::size_t length = owned.empty() ? size : owned.size();
    FT_Face face = nullptr;
    const FT_Error err =
        FT_New_Memory_Face(library_->handle, base, static_cast<FT_Long>(length), 0, &face);
    if (err != 0 || face == nullptr) {
        if (face != nullptr) FT_Done_Face(face);
        log::write_line(log::Level::Error, "FontManager: FT_New_Memory_Face failed for '{}': {}", key,
                    static_cast<int>(err));
        return {};
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    fonts_.push_back(FontRecord{face, record_path, std::move(owned), 0});
    const FontHandle handle = make_handle(fonts_.size() - 1);
    sources_[key] = handle;
    return handle;
}

FontHandle FontManager::load_memory(const std::string& name, const void* data, std::size_t size,
                                    bool copy) {
    if (!has_library() || size == 0) return {};
    if (FontHandle named = font_by_name(name); named.generation != 0) return named;
    const std::string key = "memory:" + name;
    if (auto it = sources_.find(key); it != sources_.end() && is_valid(it->second)) {
        names_[name] = it->second;
        return it->second;
    }
    FontHandle result;
    if (copy) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        result = create_face(std::vector<uint8_t>(bytes, bytes + size), nullptr, 0, key, {});
    } else {
        result = create_face({}, data, size, key, {});
    }
    if (result.generation != 0) names_[name] = result;
    return result;
}

FontHandle FontManager::load_font_memory(const std::string& name, const void* data, std::size_t size) {
    return load_memory(name, data, size, true);
}

FontHandle FontManager::load_font_memory_view(const std::string& name, const void* data,
                                              std::size_t size) {
    return load_memory(name, data, size, false);
}

FontHandle FontManager::register_font_file(const std::string& name, const std::string& path, int hint) {
    if (auto it = names_.find(name); it != names_.end() && is_valid(it->second)) {
        if (hint > 0) name_hints_[name] = hint;
        return it->second;
    }
    const FontHandle loaded = load_font_file(path);
    if (loaded.generation != 0) {
        names_[name] = loaded;
        if (hint > 0) name_hints_[name] = hint;
    }
    return loaded;
}

FontHandle FontManager::font_by_name(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end() || !is_valid(it->second)) return {};
    return it->second;
}

bool FontManager::has_font(const std::string& name) const { return font_by_name(name).generation != 0; }

int FontManager::name_hint(const std::string& name) const {
    auto it = name_hints_.find(name);
    return it == name_hints_.end() ? 0 : it->second;
}

bool FontManager::is_valid(FontHandle font) const { return usable_record(font) != nullptr; }

const FontRecord* FontManager::usable_record(FontHandle font) const {
    if (font.generation == 0 || font.index >= fonts_.size()) return nullptr;
    const FontRecord& rec = fonts_[font.index];
    return rec.face != nullptr ? &rec : nullptr;
}

FontRecord* FontManager::usable_record(FontHandle font) {
    return const_cast<FontRecord*>(static_cast<const FontManager*>(this)->usable_record(font));
}

FT_Face FontManager::face(FontHandle font) const {
    const FontRecord* rec = record(font);
    return rec != nullptr ? rec->face : nullptr;
}

const FontRecord* FontManager::record(FontHandle font) const {
    if (font.generation == 0 || font.index >= fonts_.size()) return nullptr;
    return &fonts_[font.index];
}

std::optional<FontHandle> FontManager::handle_at(std::size_t position) const {
    if (position >= fonts_.size()) return std::nullopt;
    return make_handle(position);
}

FontHandle FontManager::first_font() const {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].face != nullptr) return make_handle(i);
    }
    return {};
}

std::string FontManager::source_path(FontHandle font) const {
    const FontRecord* rec = record(font);
    return rec != nullptr ? rec->path : std::string();
}

std::string FontManager::display_name(FontHandle font) const {
    const FontRecord* rec = usable_record(font);
    if (rec == nullptr || rec->face->family_name == nullptr) return {};
    std::string name = rec->face->family_name;
    if (rec->face->style_name != nullptr) {
        name += ' ';
        name += rec->face->style_name;
    }
    return name;
}

FontDesignMetrics FontManager::design_metrics(FontHandle font) const {
    const FontRecord* rec = usable_record(font);
    if (rec == nullptr) return {};
    const FT_Face f = rec->face;
    return FontDesignMetrics{static_cast<uint32_t>(f->units_per_EM), f->ascender, f->descender,
                             f->height, (f->face_flags & FT_FACE_FLAG_KERNING) != 0};
}

uint32_t FontManager::glyph_index(FontHandle font, uint32_t codepoint) const {
    const FontRecord* rec = usable_record(font);
    if (rec == nullptr) return 0;
    return FT_Get_Char_Index(rec->face, codepoint);
}

void FontManager::set_pixel_size(FontHandle font, int px) {
    FontRecord* rec = usable_record(font);
    if (rec == nullptr || px == rec->current_px) return;
    const FT_Error err = FT_Set_Pixel_Sizes(rec->face, 0, static_cast<FT_UInt>(px));
    if (err != 0) {
        log::write_line(log::Level::Warn, "FontManager: FT_Set_Pixel_Sizes failed ({} px): {}", px,
                    static_cast<int>(err));
        return;
    }
    rec->current_px = px;
}

FontMetrics FontManager::sized_face(FontHandle font, int size_px) {
    if (size_rejected(size_px)) return {};
    FontRecord* rec = usable_record(font);
    if (rec == nullptr) return {};
    const int q = quantize_pixel_size(size_px);
    const MetricsKey key{font.index, q};
    if (auto it = metrics_cache_.find(key); it != metrics_cache_.end()) return it->second;

    set_pixel_size(font, q);
    FT_Face f = rec->face;
    if (f->size == nullptr) return {};
    const FT_Size_Metrics& sm = f->size->metrics;
    FontMetrics m;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = -static_cast<float>(sm.descender) / 64.0f;
    m.line_height = static_cast<float>(sm.height) / 64.0f;
    m.underline_position = -static_cast<float>(FT_MulFix(f->underline_position, sm.y_scale)) / 64.0f;
    if (m.underline_position < 0.01f) m.underline_position = m.descender * 0.5f;
    const float t = static_cast<float>(FT_MulFix(f->underline_thickness, sm.y_scale)) / 64.0f;
    if (t >= 0.01f) {
        m.underline_thickness = t > 1.0f ? t : 1.0f;
    } else {
        const float d = m.descender * 0.15f;
        m.underline_thickness = d > 1.0f ? d : 1.0f;
    }
    m.strikeout_position = m.ascender * 0.35f;
    m.strikeout_thickness = m.underline_thickness;
    fill_extended_metrics(font, f, q, m);
    metrics_cache_.emplace(key, m);
    return m;
}

void FontManager::fill_extended_metrics(FontHandle font, FT_Face f, int q, FontMetrics& m) {
    m.x_height = 0.0f;
    m.cap_height = 0.0f;
    m.space_advance = 0.0f;
    m.average_advance = 0.0f;
    const FT_Size_Metrics& sm = f->size->metrics;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 != nullptr) {
        if (os2->version > 1) {
            m.x_height = static_cast<float>(FT_MulFix(os2->sxHeight, sm.y_scale)) / 64.0f;
            m.cap_height = static_cast<float>(FT_MulFix(os2->sCapHeight, sm.y_scale)) / 64.0f;
        }
        m.average_advance = static_cast<float>(FT_MulFix(os2->xAvgCharWidth, sm.x_scale)) / 64.0f;
    }
    auto glyph_height = [&](uint32_t cp) {
        const FT_UInt g = FT_Get_Char_Index(f, cp);
        if (g == 0 || FT_Load_Glyph(f, g, 0) != 0) return 0.0f;
        return static_cast<float>(f->glyph->metrics.height) / 64.0f;
    };
    if (m.x_height <= 0.01f) m.x_height = glyph_height(0x78);
    if (m.cap_height <= 0.01f) m.cap_height = glyph_height(0x48);
    const FT_UInt space = FT_Get_Char_Index(f, 0x20);
    if (space != 0) m.space_advance = advance(font, space, q, 0);
}

float FontManager::advance(FontHandle font, uint32_t glyph, int size_px, uint32_t load_flags) {
    if (size_rejected(size_px)) return 0.0f;
    FontRecord* rec = usable_record(font);
    if (rec == nullptr) return 0.0f;
    const int q = quantize_pixel_size(size_px);
    const AdvanceKey key{font.index, q, glyph, load_flags};
    if (auto it = advance_cache_.find(key); it != advance_cache_.end()) return it->second;

    set_pixel_size(font, q);
    if (FT_Load_Glyph(rec->face, glyph, static_cast<FT_Int32>(load_flags)) != 0) {
        advance_cache_.emplace(key, 0.0f);
        return 0.0f;
    }
    const float value = static_cast<float>(rec->face->glyph->advance.x) / 64.0f;
    if (advance_cache_.size() > kAdvanceCacheCapacity - 1) {
        const std::size_t count = advance_cache_.size();
        log::write_line(log::Level::Warn, "FontManager: advance cache full ({} entries), evicting 25%", count);
        auto it = advance_cache_.begin();
        for (std::size_t i = 0; i < count / 4 && it != advance_cache_.end(); ++i) it = advance_cache_.erase(it);
    }
    advance_cache_.emplace(key, value);
    return value;
}

float FontManager::kerning(FontHandle font, uint32_t left, uint32_t right, int size_px) {
    if (size_rejected(size_px)) return 0.0f;
    FontRecord* rec = usable_record(font);
    if (rec == nullptr) return 0.0f;
    if ((rec->face->face_flags & FT_FACE_FLAG_KERNING) == 0) return 0.0f;
    const int q = quantize_pixel_size(size_px);
    const KerningKey key{font.index, q, left, right};
    if (auto it = kerning_cache_.find(key); it != kerning_cache_.end()) return it->second;

    set_pixel_size(font, q);
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(rec->face, left, right, FT_KERNING_DEFAULT, &delta) != 0) {
        kerning_cache_.emplace(key, 0.0f);
        return 0.0f;
    }
    const float value = static_cast<float>(delta.x) / 64.0f;
    if (kerning_cache_.size() > kKerningCacheCapacity - 1) {
        const std::size_t count = kerning_cache_.size();
        log::write_line(log::Level::Warn, "FontManager: kerning cache full ({} entries), evicting 25%", count);
        auto it = kerning_cache_.begin();
        for (std::size_t i = 0; i < count / 4 && it != kerning_cache_.end(); ++i) it = kerning_cache_.erase(it);
    }
    kerning_cache_.emplace(key, value);
    return value;
}

}  // namespace ui2::text
