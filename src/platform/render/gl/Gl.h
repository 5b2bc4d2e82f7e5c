#pragma once
// The one include of the OpenGL API. Everything drawn uses only what OpenGL ES 3.0 also has,
// and shaders are written without a version line: CompileProgram prepends it, so switching
// kGlslEs turns every shader into GLSL ES 3.00 for a phone or browser port.
#include <string>
#include <vector>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace hl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGlslEs = true;  // WebGL 2
#else
inline constexpr bool kGlslEs = false;
#endif

// The first lines of every shader: the version, and on ES the default precisions.
inline const char* GlslHeader(bool es = kGlslEs) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

namespace gl_detail {

inline GLuint CompileStage(GLenum stage, const char* body, std::string& error, bool es) {
    GLuint shader = glCreateShader(stage);
    const char* sources[2] = {GlslHeader(es), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace gl_detail

// Compiles and links a program from two shader bodies (no version line). Returns 0 and sets
// `error` to the driver's log when a stage does not compile or the program does not link.
// `es` picks the dialect (tests check that every shader is also valid GLSL ES 3.00).
inline GLuint CompileProgram(const char* vertexBody, const char* fragmentBody, std::string& error,
                             bool es = kGlslEs) {
    GLuint vs = gl_detail::CompileStage(GL_VERTEX_SHADER, vertexBody, error, es);
    if (vs == 0) return 0;
    GLuint fs = gl_detail::CompileStage(GL_FRAGMENT_SHADER, fragmentBody, error, es);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("shader program does not link: ") + log.data();
    glDeleteProgram(program);
    return 0;
}

}  // namespace hl
