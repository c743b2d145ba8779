#pragma once
// The patterns materials draw with, made in memory. Each is a mask the shader colours with the
// material: red picks color2 over color, green draws lineColor over both, alpha is coverage. The
// solid masks (stripes, checker, pitch, football) hold red and green only, half the memory of four
// channels; a texture without alpha reads as opaque. Row y of a mask holds v = (y + 0.5) / height,
// so the images upload to textures as they are.
#include "engine/render/BallPattern.h"
#include "engine/render/Bitmap.h"

namespace engine {

class ProceduralTexture {
 public:
  ProceduralTexture() = delete;

  static Bitmap Stripes(int size = 64);  // two bands along v
  static Bitmap Checker(int size = 64);  // 2 x 2 squares
  // A pitch of the given size in metres (x across, z along v): `bands` mown bands along its
  // length, touchlines, halfway line, centre circle and spot, penalty and goal boxes at both ends.
  // The longer side gets maxSize pixels.
  static Bitmap Pitch(float width, float length, int bands, int maxSize = 1024);
  // A football on sphere uvs (u around the y axis, v from the bottom pole to the top): the faces
  // of a truncated icosahedron, pentagons in red, seams in green. Height is width / 2.
  static Bitmap Football(int width = 512);
  // Any football layout on the same sphere uvs: patches in red, seams and stripes in green.
  static Bitmap Football(const BallPattern& pattern, int width = 512);
  // One net cell: strings along its edges, clear inside. Strings stay at least a pixel wide, so
  // smaller versions (mip levels) keep the net visible from afar.
  static Bitmap Net(int size = 64);
  // Particle sprites, one channel: a soft disc in the left cell, a square in the right one.
  static Bitmap ParticleSheet(int cell = 32);
};

}  // namespace engine
