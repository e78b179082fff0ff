/*
 * Uploads each picture to a GL texture on first use and returns the same entry while the picture
 * lives. Entries are keyed by the picture's address but hold it only weakly, so the cache never
 * keeps a picture alive. collect() and the destructor delete textures, so they need the GL context
 * current.
 */
#include "platform/front/texture_cache.h"

namespace bc::front {

TextureCache::~TextureCache() {
    for (auto& [picture, entry] : entries_) glDeleteTextures(1, &entry.picture.texture);
}

const PictureTexture* TextureCache::get(const std::shared_ptr<Picture>& picture) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return nullptr;
    Entry& entry = entries_[picture.get()];
    // An address can be reused by a new picture after the old one is gone. An expired owner shows
    // that, and also marks an entry just created, whose texture 0 glDeleteTextures ignores.
    if (!entry.owner.expired()) return &entry.picture;
    glDeleteTextures(1, &entry.picture.texture);
    entry.owner = picture;
    entry.picture.tiles = tile_picture(*picture, tile_cell);
    glGenTextures(1, &entry.picture.texture);
    glBindTexture(GL_TEXTURE_2D, entry.picture.texture);
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows from the top, so texture coordinate v = 0 is the picture's top edge, as ImGui expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba().data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return &entry.picture;
}

void TextureCache::collect() {
    std::erase_if(entries_, [](auto& item) {
        if (!item.second.owner.expired()) return false;
        glDeleteTextures(1, &item.second.picture.texture);
        return true;
    });
}

}  // namespace bc::front
