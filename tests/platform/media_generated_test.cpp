#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/media/audio_clip.h"
#include "platform/media/mesh.h"
#include "platform/ui/picture.h"

namespace bc {
namespace {

// Pictures, clips and meshes made on first use tell what game logic needs at once, make their
// data at the first read only, once however often and by whichever copy it is read, and count it.
TEST(MediaGenerated, PicturesClipsAndMeshesAreMadeOnceAtTheirFirstRead) {
    int paints = 0, syntheses = 0, generations = 0;
    const auto picture = Picture::painted_on_first_use(2, 1, [&] {
        ++paints;
        return Picture::Pixels(8, 255);
    }, "dots");
    const AudioClip clip = AudioClip::synthesised_on_first_use("tone", 22050, 44100, [&] {
        ++syntheses;
        return AudioClip::Samples(22050, 0.5f);
    });
    const Bounds box = Bounds::from_min_max(Vec3(0.0f), Vec3(1.0f));
    const auto mesh = Mesh::generated_on_first_use(box, [&] {
        ++generations;
        MeshData data;
        data.positions = {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f)};
        data.indices = {0, 1, 2};
        return data;
    });

    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->height(), 1);
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    EXPECT_EQ(mesh->bounds().max(), Vec3(1.0f));
    EXPECT_FALSE(picture->painted() || clip.synthesised() || mesh->generated());
    EXPECT_EQ(paints + syntheses + generations, 0);

    const std::uint64_t painted = Picture::pictures_painted();
    const std::uint64_t synthesised = AudioClip::clips_synthesised();
    const std::uint64_t generated = Mesh::meshes_generated();
    const AudioClip copy = clip;
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(picture->rgba().size(), 8u);
        EXPECT_EQ(copy.samples().size(), 22050u);
        EXPECT_EQ(clip.samples().size(), 22050u);
        EXPECT_EQ(mesh->data().indices.size(), 3u);
    }
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(syntheses, 1);
    EXPECT_EQ(generations, 1);
    EXPECT_TRUE(picture->painted() && clip.synthesised() && mesh->generated());
    EXPECT_EQ(Picture::pictures_painted(), painted + 1);
    EXPECT_EQ(AudioClip::clips_synthesised(), synthesised + 1);
    EXPECT_EQ(Mesh::meshes_generated(), generated + 1);
}

// A generator that makes other than it promised is refused at the read, and the data stays
// unmade, so the next read tries again rather than handing out a wrong size.
TEST(MediaGenerated, DataOtherThanPromisedIsRefusedAndTriedAgain) {
    int paints = 0, syntheses = 0;
    const auto picture = Picture::painted_on_first_use(2, 2, [&] {
        ++paints;
        return Picture::Pixels(15);
    }, "short");
    const AudioClip clip = AudioClip::synthesised_on_first_use("cut", 100, 44100, [&] {
        ++syntheses;
        return AudioClip::Samples(99);
    });
    for (int read = 1; read <= 2; ++read) {
        EXPECT_THROW(picture->rgba(), std::invalid_argument);
        EXPECT_THROW(clip.samples(), std::logic_error);
        EXPECT_FALSE(picture->painted());
        EXPECT_FALSE(clip.synthesised());
        EXPECT_EQ(paints, read);
        EXPECT_EQ(syntheses, read);
    }
    EXPECT_THROW(Picture::painted_on_first_use(-1, 2, [] { return Picture::Pixels{}; }), std::invalid_argument);
}

}  // namespace
}  // namespace bc
