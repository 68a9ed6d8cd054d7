// A linked GLSL program with its uniform locations looked up by name.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <unordered_map>

namespace platform {

// Throws std::runtime_error with the compiler's log when a shader does not build.
class GlProgram {
public:
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    void Set(const char* name, const glm::mat4& value);
    void Set(const char* name, glm::vec2 value);
    void Set(const char* name, glm::vec3 value);
    void Set(const char* name, float value);
    void Set(const char* name, int value);

private:
    int Location(const char* name);

    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace platform
