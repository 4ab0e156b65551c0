// A linked GLSL program. Sources are written in the subset GLSL ES 3.00 and desktop GLSL 3.30
// share; the version line (and the default precision on ES) is prepended here.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's message in `why`.
  bool build(std::string_view name, std::string_view vertex, std::string_view fragment,
             std::string& why);
  unsigned id() const { return program_; }
  int uniform(const char* name) const;
  void use() const;

 private:
  unsigned program_ = 0;
};

}  // namespace engine
