// Shader compilation and linking, with readable errors.
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// GL's reported length counts the terminating zero, so the buffer can be read as a C string. If
// the length is 0, the buffer still holds one zero byte and the result is an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// Returns a shader the caller must delete. On failure the log is copied out before the shader is
// deleted, because the log goes with it.
GLuint Compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        const std::string log = InfoLog(id_, true);
        // A constructor that throws never gets its destructor run, so the program has to be
        // deleted here.
        glDeleteProgram(id_);
        throw std::runtime_error("shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Use() const { glUseProgram(id_); }

// Asks GL once per name and keeps the answer, including -1 for a uniform the linked program does
// not have. GL ignores writes to location -1, so setting such a uniform does nothing.
int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it == locations_.end()) it = locations_.emplace(name, glGetUniformLocation(id_, name)).first;
    return it->second;
}

// The glUniform calls write to the program in use, so Use() must come before any Set. GL_FALSE
// means no transpose: glm stores matrices by column, as GL expects.
void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec2 value) { glUniform2f(Location(name), value.x, value.y); }
void GlProgram::Set(const char* name, glm::vec3 value) { glUniform3f(Location(name), value.x, value.y, value.z); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }

} // namespace platform
