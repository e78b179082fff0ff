#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

#include "platform/engine/math.h"

namespace bc::front {

// A linked vertex and fragment shader. Throws std::runtime_error with the driver's log when
// either does not compile or they do not link.
class GlProgram {
public:
    GlProgram(const char* vertex_source, const char* fragment_source);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    void set(const char* name, float value);
    void set(const char* name, int value);
    void set(const char* name, const Vec3& value);
    void set(const char* name, const Vec4& value);
    void set(const char* name, const glm::mat3& value);
    void set(const char* name, const Mat4& value);

private:
    GLint location(const char* name);

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace bc::front
