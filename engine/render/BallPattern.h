#pragma once
// The panel layout of a football, as a pure function of the direction from the ball's centre, so
// the 3D texture and any flat picture of the same ball are drawn from one source.
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class BallPanels {
  Classic,   // pentagons and hexagons of a truncated icosahedron
  Segments,  // `count` wedges from pole to pole, alternating
  Bands,     // `count` rings from pole to pole, alternating
  Checker,   // `count` wedges crossed with `count / 2` rings
};

struct BallPattern {
  BallPanels panels = BallPanels::Classic;
  int count = 6;    // wedges or rings, for the patterns that have them
  int stripes = 0;  // rings around the equator, drawn in the seam colour over the panels

  friend bool operator==(const BallPattern&, const BallPattern&) = default;
};

// What the ball shows in one direction (y up): patch is 1 on the second-colour panels, seam is
// the coverage of the seam colour (seams and stripes). Both in 0..1.
struct BallSample {
  float patch = 0;
  float seam = 0;
};

BallSample SampleBallPattern(const BallPattern& pattern, const Vec3& dir);

// A whole football look: the layout, its three colours and its gloss. As a sprite name
// ("football:" then the fields) it is the picture the UI draws of that ball.
struct BallLook {
  BallPattern pattern;
  Color panel{1, 1, 1, 1};
  Color patch{0.1f, 0.1f, 0.12f, 1};
  Color seam{0.2f, 0.2f, 0.2f, 1};
  float shine = 0;

  friend bool operator==(const BallLook&, const BallLook&) = default;
};

std::string BallLookSprite(const BallLook& look);
// False (and out untouched) unless the name is one BallLookSprite wrote.
bool ParseBallLookSprite(const std::string& sprite, BallLook& out);

}  // namespace engine
