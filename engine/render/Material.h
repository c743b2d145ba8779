#pragma once
// How a mesh looks: a base colour, an optional procedural pattern mixed from two colours, and
// a few switches. Plain data, copied freely; the renderer shares one texture per pattern.
#include "engine/core/Math.h"
#include "engine/render/BallPattern.h"

namespace engine {

// Procedural patterns. Each picks between `color` and `color2`; Pitch also draws its lines in
// `lineColor` and Net cuts holes between its strings.
enum class TextureKind {
  None,
  Stripes,   // bands along v: `tiling.y` pairs of color/color2 over the surface
  Pitch,     // mown bands (color/color2) with touchlines, halfway line, centre circle, boxes
  Football,  // pentagon patches (color2) on panels (color) with dark seams; for spheres
  Net,       // strings in color on see-through cells; `tiling` sets the cells per mapped unit
  Checker,   // squares of color/color2
};

// Where the pattern's coordinates come from.
enum class TextureMapping {
  MeshUV,    // the mesh's own uvs
  BoundsXZ,  // the mesh's x/z extent stretched over 0..1 (a whole pitch under one image)
  Box,       // metres in object space projected along the face's main axis (boxes, nets)
};

struct Material {
  Color color{1, 1, 1, 1};  // alpha below 1 draws the surface blended, after the solid ones
  TextureKind texture = TextureKind::None;
  Color color2{0.2f, 0.2f, 0.2f, 1};
  Color lineColor{0.95f, 0.95f, 0.95f, 1};
  TextureMapping mapping = TextureMapping::MeshUV;
  Vec2 tiling{1, 1};
  Vec2 offset{0, 0};
  int stripes = 10;                 // Pitch: number of mown bands along its length
  bool unlit = false;               // its colour as is, no sun or ambient (still fogged)
  bool emissive = false;            // lit, plus its own colour on top: it glows
  bool doubleSided = false;         // drawn from behind too (nets, flat signs)
  BallPattern ball;                 // Football: the panel layout and stripes
  float shine = 0;                  // 0..1: strength of the sun's highlight on the surface

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
