#pragma once

#include <GL/glew.h>

#include <memory>
#include <unordered_map>

#include "platform/front/picture_tiles.h"
#include "platform/ui/picture.h"

namespace bc::front {

// A picture as the GPU holds it, with the runs it draws in.
struct PictureTexture {
    GLuint texture = 0;
    PictureTiles tiles;
};

// One GL texture per picture, made when the picture is first drawn and freed once no one
// holds the picture any more. Pictures never change once made, so a texture is never redone.
class TextureCache {
public:
    // Cells of this many pixels a side: small enough to leave out the clear middle of the scope
    // overlay, large enough to keep its picture to a few hundred rectangles.
    static constexpr int tile_cell = 32;

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the picture, or nullptr for none or a picture without pixels.
    const PictureTexture* get(const std::shared_ptr<Picture>& picture);
    // Frees the textures of pictures that are gone; call once a frame before get().
    void collect();

private:
    struct Entry {
        std::weak_ptr<Picture> owner;
        PictureTexture picture;
    };

    std::unordered_map<const Picture*, Entry> entries_;
};

}  // namespace bc::front
