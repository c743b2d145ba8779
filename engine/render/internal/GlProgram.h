#pragma once
// A linked GLSL program with its uniform locations looked up by name once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs one line with the compiler's first message.
  bool Build(const std::string& name, const std::string& vertex, const std::string& fragment);
  bool valid() const { return id_ != 0; }
  void Reset();
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  GLint Location(const char* uniform);

  void Set(const char* u, int v) { glUniform1i(Location(u), v); }
  void Set(const char* u, float v) { glUniform1f(Location(u), v); }
  void Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
  void Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
  void Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
  void Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
