// The floor a window's memory is read against: a bare SDL window with a GLES 3 context that draws
// a lit triangle with each of N shader programs every frame for S seconds, then prints its peak
// resident memory in MB. Nothing of the game is linked in.
//   bench_bare_window [programs] [seconds]
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

GLuint Program(int i) {
  // Each program differs in a constant, so the driver keeps one compiled copy of each.
  std::string vs = "#version 300 es\nlayout(location = 0) in vec3 aPos;\nout vec3 vNormal;\nvoid main() {\n  vNormal = aPos * " +
                   std::to_string(i + 1) + ".0;\n  gl_Position = vec4(aPos, 1.0);\n}\n";
  std::string fs = "#version 300 es\nprecision highp float;\nin vec3 vNormal;\nuniform vec3 uSun;\nout vec4 fragColor;\n"
                   "void main() {\n  fragColor = vec4(vec3(0.1) + vec3(0.8) * max(dot(normalize(vNormal), uSun), 0.0), 1.0);\n}\n";
  GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
  const char* sources[2] = {vs.c_str(), fs.c_str()};
  GLuint p = glCreateProgram();
  for (int s = 0; s < 2; ++s) {
    glShaderSource(shaders[s], 1, &sources[s], nullptr);
    glCompileShader(shaders[s]);
    glAttachShader(p, shaders[s]);
  }
  glLinkProgram(p);
  for (GLuint s : shaders) glDeleteShader(s);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const int programs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  // Without a display SDL falls back to drivers that show nothing and read every frame back;
  // that is no window to measure, unless such a driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    std::fprintf(stderr, "no display (SDL found only its %s driver)\n", driver);
    SDL_Quit();
    return 1;
  }
  // The same context the game asks for.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no GLES 3 context: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<GLuint> list;
  for (int i = 0; i < programs; ++i) list.push_back(Program(i));
  const float triangle[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnable(GL_DEPTH_TEST);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (GLuint p : list) {
      glUseProgram(p);
      glUniform3f(glGetUniformLocation(p, "uSun"), 0, 0, 1);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
  }
  std::printf("{\"programs\":%d,\"peak_rss_mb\":%.2f}\n", programs, PeakRssMb());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
