#pragma once

#include <GL/glew.h>

#include <memory>
#include <unordered_map>

#include "platform/ui/picture.h"

namespace bc::front {

// One GL texture per picture, made when the picture is first drawn and freed once no one
// holds the picture any more. Pictures never change once made, so a texture is never redone.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint get(const std::shared_ptr<Picture>& picture);
    // Frees the textures of pictures that are gone; call once a frame before get().
    void collect();

private:
    struct Entry {
        std::weak_ptr<Picture> owner;
        GLuint texture = 0;
    };

    std::unordered_map<const Picture*, Entry> entries_;
};

}  // namespace bc::front
