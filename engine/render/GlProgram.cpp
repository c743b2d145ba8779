/*
 * Compiles a vertex and a fragment source, links them and keeps the program together with a cache
 * of its uniform locations. A rebuild replaces the old program only once the new one has linked,
 * so a failed build leaves the former one in use. Cached locations belong to one linked program
 * and are dropped whenever the id changes.
 */
#include "engine/render/internal/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte is kept, so an object without a log reads as an empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  std::size_t nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error("Renderer: shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + InfoLog(s, false));
    glDeleteShader(s);
    // GL never names a shader 0, so Build can take it as failure.
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() { Reset(); }

void GlProgram::Reset() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
}

bool GlProgram::Build(const std::string& name, const std::string& vertex, const std::string& fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  // Skipped when the vertex stage failed, so one bad build logs one error.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders here and frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("Renderer: shader " + name + " does not link: " + InfoLog(p, true));
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  locations_.clear();
  return true;
}

GLint GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A name the program lacks gives -1, which is cached too; glUniform calls ignore that location.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
