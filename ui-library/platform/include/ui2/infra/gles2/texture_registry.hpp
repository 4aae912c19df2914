#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "ui2/infra/gles2/gl.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2::infra::gles2 {

// The GL textures of one window behind generation-checked handles, so that a
// handle kept past destroy() resolves to nothing instead of a reused name.
class GLES2TextureRegistry {
public:
    struct Entry {
        uint32_t id = 0;
        uint32_t generation = 0;
        GLuint texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool external = false;  // the GL texture belongs to someone else
    };

    GLES2TextureRegistry() = default;
    ~GLES2TextureRegistry();
    GLES2TextureRegistry(const GLES2TextureRegistry&) = delete;
    GLES2TextureRegistry& operator=(const GLES2TextureRegistry&) = delete;

    // RGBA8, linear, clamped; rgba may be null. The null handle on failure.
    TextureHandle create_texture(int width, int height, const void* rgba);
    TextureHandle register_external(GLuint texture, int width, int height);
    // 0 for a stale or unknown handle.
    GLuint resolve(TextureHandle handle) const;
    const Entry* find(TextureHandle handle) const;
    // Tightly packed RGBA; false unless the rectangle lies inside the texture.
    bool update_region(TextureHandle handle, int x, int y, int width, int height, const void* rgba);
    void destroy(TextureHandle handle);
    void clear();

    std::size_t size() const noexcept { return entries_.size(); }

private:
    std::unordered_map<uint32_t, Entry> entries_;
    uint32_t next_id_ = 1;
};

// A colour texture of the registry with a framebuffer around it.
class GLES2RenderTarget {
public:
    explicit GLES2RenderTarget(GLES2TextureRegistry& registry) : registry_(&registry) {}
    ~GLES2RenderTarget();
    GLES2RenderTarget(const GLES2RenderTarget&) = delete;
    GLES2RenderTarget& operator=(const GLES2RenderTarget&) = delete;

    // Recreates the target unless it already has this size; a size <= 0
    // leaves it empty.
    void resize(int width, int height);
    void bind();
    void unbind();
    static void clear(float r, float g, float b, float a);
    void release();

    GLuint framebuffer() const noexcept { return framebuffer_; }
    TextureHandle color_texture() const noexcept { return color_; }
    int32_t width() const noexcept { return width_; }
    int32_t height() const noexcept { return height_; }

private:
    void create(int width, int height);

    GLES2TextureRegistry* registry_;
    GLuint framebuffer_ = 0;
    TextureHandle color_{};
    int32_t width_ = 0;
    int32_t height_ = 0;
    GLint previous_framebuffer_ = 0;
};

}  // namespace ui2::infra::gles2
