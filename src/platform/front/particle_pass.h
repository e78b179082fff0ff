#pragma once

#include <vector>

#include "platform/front/gl_program.h"

namespace bc {
class Camera;
class ParticleEffect;
}  // namespace bc

namespace bc::front {

// Every live particle of the layers a camera draws as a soft round quad facing it, farthest
// first, blended over the scene without hiding what lies behind it; one too near the eye thins
// out rather than cover the view.
class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void draw(const std::vector<ParticleEffect*>& effects, const Camera& camera, const Mat4& view,
              const Mat4& projection);

private:
    struct Vertex {
        Vec3 position;
        Vec2 corner;
        Vec4 color;
    };
    struct Quad {
        Vec3 center;
        float half_size;
        Vec4 color;
        float distance;
    };

    // `focal` is the projection's vertical scale, for how large a particle shows.
    static void collect(const ParticleEffect& effect, const Mat4& view, float focal, const Vec3& eye,
                        std::vector<Quad>& out);

    GlProgram program_;
    GLuint vertex_array_ = 0;
    GLuint vertex_buffer_ = 0;
    std::vector<Quad> quads_;
    std::vector<Vertex> vertices_;
};

}  // namespace bc::front
