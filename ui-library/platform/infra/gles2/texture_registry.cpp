/*
 * Owns the GL textures of the renderer behind handles and builds offscreen render targets on top
 * of them. The registry maps a handle's index to an entry and checks the generation before use, so
 * an unknown handle resolves to 0 or does nothing. A render target gets its colour texture from
 * the registry and attaches it to a framebuffer; its registry must outlive it, since release gives
 * the texture back. Calls that reach GL, the destructors included, need the right context to be
 * current.
 */
#include "ui2/infra/gles2/texture_registry.hpp"

#include <cstdio>
#include <string>

#include "ui2/core/log.hpp"

namespace ui2::infra::gles2 {

namespace {

void set_texture_parameters() {
    // The default minifying filter reads mipmaps. With level 0 alone uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GLES2TextureRegistry::~GLES2TextureRegistry() { clear(); }

// Expects tightly packed RGBA bytes, four per pixel. A null rgba allocates storage with undefined
// contents, which is how render targets use it. Failure gives an invalid handle.
TextureHandle GLES2TextureRegistry::create_texture(int width, int height, const void* rgba) {
    if (width <= 0 || height <= 0) return {};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return {};
    glBindTexture(GL_TEXTURE_2D, texture);
    set_texture_parameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The earlier binding is not restored, so callers must rebind their own texture on this unit.
    glBindTexture(GL_TEXTURE_2D, 0);
    // Ids count upwards and are not handed back by destroy, so an old handle misses the map
    // instead of reaching a newer texture.
    const uint32_t id = next_id_++;
    entries_[id] = Entry{id, 1, texture, width, height, false};
    return TextureHandle{id, 1};
}

// The caller keeps ownership: destroy and clear forget an external texture without deleting it.
TextureHandle GLES2TextureRegistry::register_external(GLuint texture, int width, int height) {
    if (texture == 0 || width <= 0 || height <= 0) return {};
    const uint32_t id = next_id_++;
    entries_[id] = Entry{id, 1, texture, width, height, true};
    return TextureHandle{id, 1};
}

// The pointer is valid until its entry is erased, so it must not be kept across destroy or clear.
const GLES2TextureRegistry::Entry* GLES2TextureRegistry::find(TextureHandle handle) const {
    if (!handle.valid()) return nullptr;
    const auto it = entries_.find(handle.index);
    if (it == entries_.end() || it->second.generation != handle.generation) return nullptr;
    return &it->second;
}

GLuint GLES2TextureRegistry::resolve(TextureHandle handle) const {
    const Entry* entry = find(handle);
    return entry ? entry->texture : 0;
}

bool GLES2TextureRegistry::update_region(TextureHandle handle, int x, int y, int width, int height,
                                         const void* rgba) {
    const Entry* entry = find(handle);
    if (!entry || width <= 0 || height <= 0 || rgba == nullptr || x < 0 || y < 0) return false;
    // 64-bit sums: x + width must not wrap past the check.
    if (int64_t{x} + width > entry->width || int64_t{y} + height > entry->height) return false;
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GLES2TextureRegistry::destroy(TextureHandle handle) {
    const Entry* entry = find(handle);
    if (!entry) return;
    // The GL name has to be read before the erase, which ends the life of entry.
    if (!entry->external) glDeleteTextures(1, &entry->texture);
    entries_.erase(handle.index);
}

void GLES2TextureRegistry::clear() {
    for (auto& [id, entry] : entries_) {
        if (!entry.external) glDeleteTextures(1, &entry.texture);
    }
    entries_.clear();
}

GLES2RenderTarget::~GLES2RenderTarget() { release(); }

// Call this outside a bind and unbind pair, because create ends with framebuffer 0 bound. An equal
// size keeps the contents; after a failed attempt framebuffer_ is 0, so the same size is tried
// again. A zero or negative size just releases.
void GLES2RenderTarget::resize(int width, int height) {
    if (framebuffer_ != 0 && width == width_ && height == height_) return;
    release();
    if (width > 0 && height > 0) create(width, height);
}

void GLES2RenderTarget::create(int width, int height) {
    color_ = registry_->create_texture(width, height, nullptr);
    if (!color_.valid()) {
        log::write_line(log::Level::Error, "GLES2RenderTarget: failed to create color texture {}x{}", width, height);
        return;
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, registry_->resolve(color_), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // The size is recorded on success alone, so it stays 0 by 0 after a failure.
        width_ = width;
        height_ = height;
        return;
    }
    // The formatter has no hex specification: the digits go in as text.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(status));
    log::write_line(log::Level::Error, "GLES2RenderTarget: framebuffer incomplete, status=0x{}", std::string(hex));
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    registry_->destroy(color_);
    color_ = {};
}

void GLES2RenderTarget::bind() {
    if (framebuffer_ == 0) return;
    // Each target remembers what was bound before it, so different targets can nest if they unbind
    // in reverse order. Binding the same target twice would overwrite the saved value.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GLES2RenderTarget::unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer_));
    previous_framebuffer_ = 0;
}

void GLES2RenderTarget::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLES2RenderTarget::release() {
    // The framebuffer goes first, then the texture attached to it. The members are zeroed, so a
    // second call does nothing.
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    if (color_.valid()) registry_->destroy(color_);
    color_ = {};
    width_ = 0;
    height_ = 0;
}

}  // namespace ui2::infra::gles2
