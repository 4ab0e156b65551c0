// Compiling and linking GLSL programs, with the driver's log on failure.
#include "engine/render/shader_program.h"

#include "engine/render/gl.h"

namespace engine {

namespace {

// The shaders are written in the common subset of GLSL 3.30 and GLSL ES 3.00.
#if defined(VELMORA_GLES)
constexpr std::string_view kHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
// GLSL wants the version line before all else, so it is handed over ahead of the body, and the
// bodies must not carry one.
constexpr std::string_view kHeader = "#version 330 core\n";
#endif

// The caller owns the shader returned. On failure the shader is already deleted, why holds the log
// and the result is 0.
GLuint compile(GLenum kind, std::string_view body, std::string& why) {
  const GLuint s = glCreateShader(kind);
  const char* parts[] = {kHeader.data(), body.data()};
  // Explicit lengths, because a string_view need not end in a null character.
  const GLint lengths[] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(body.size())};
  glShaderSource(s, 2, parts, lengths);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof log, &n, log);
    why = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader: " + std::string(log, static_cast<std::size_t>(n));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

// Each failure puts the program's name before the message, as in "ui: fragment shader: ...", and
// frees whatever was made before it.
bool ShaderProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          std::string& why) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
  if (!vs) {
    why = std::string(name) + ": " + why;
    return false;
  }
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, why);
  if (!fs) {
    glDeleteShader(vs);
    why = std::string(name) + ": " + why;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader that is still attached is only marked for deletion; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei n = 0;
    glGetProgramInfoLog(program_, sizeof log, &n, log);
    why = std::string(name) + ": link: " + std::string(log, static_cast<std::size_t>(n));
    glDeleteProgram(program_);
    // Back to 0, so the destructor does not delete the name again.
    program_ = 0;
    return false;
  }
  return true;
}

// Gives -1 for a name the linked program does not use; GL silently ignores values set at -1.
int ShaderProgram::uniform(const char* name) const {
  return glGetUniformLocation(program_, name);
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

}  // namespace engine
