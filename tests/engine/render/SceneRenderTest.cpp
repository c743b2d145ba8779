/*
 * Renders small scenes to a bitmap and compares chosen pixels, or the renderer's counters, with
 * values worked out from the materials, lights and fog. Each test sets up objects and
 * RenderSettings first, then calls Frame(), and only after that reads pixels or stats(), since
 * both describe a rendered frame. World points are turned into pixels with At(), while ColorAt()
 * reads a fixed place on the screen. Cases in a loop share one scene, so each pass has to write
 * again whatever the pass before it changed.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Label3D.h"
#include "tests/engine/render/RenderFixture.h"

namespace ka_test {
namespace {

using SceneRender = RenderFixture;

// The three colours lie far apart compared with the tolerances used below, so one shown in place
// of another fails the test.
const SkyMaterial kSky{"Test", {0.1f, 0.2f, 0.9f, 1}, {0.9f, 0.8f, 0.6f, 1}, {0.3f, 0.1f, 0.05f, 1}};

TEST_F(SceneRender, SkyShowsItsGradientOrTheCameraBackground) {
  struct Case {
    const char* name;
    bool skybox;
    float pitch;  // camera x rotation, degrees; negative looks up
    Color expected;
  };
  const Case cases[] = {
      {"straight up", true, -90, kSky.top},
      {"straight down", true, 90, kSky.bottom},
      {"no skybox", false, 0, {0.25f, 0.5f, 0.75f, 1}},
  };
  // Set ahead of the loop, so the two skybox cases also show that the sky covers the background;
  // only the last case expects to see this colour.
  camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The explicit optional is needed because a SkyMaterial and std::nullopt have no common type
    // for the conditional operator.
    RenderSettings::SetSkybox(c.skybox ? std::optional<SkyMaterial>(kSky) : std::nullopt);
    camera->transform().SetEulerAngles({c.pitch, 0, 0});
    Bitmap b = Frame();
    EXPECT_LT(Diff(b.ColorAt(kW / 2, kH / 2), c.expected), 0.03f);
  }

  // Looking at the horizon: the top of the image leans to the top colour, its middle is horizon.
  RenderSettings::SetSkybox(kSky);
  camera->transform().SetEulerAngles({0, 0, 0});
  Bitmap b = Frame();
  Color top = b.ColorAt(kW / 2, 0), middle = b.ColorAt(kW / 2, kH / 2);
  EXPECT_LT(Diff(middle, kSky.horizon), 0.05f);
  // The upper edge of a level view reaches only part of the way up the gradient, so it is compared
  // with the middle instead of being matched to the top colour itself.
  EXPECT_LT(Diff(top, kSky.top), Diff(middle, kSky.top));
  EXPECT_GT(top.b, middle.b);
}

TEST_F(SceneRender, SunLightsTheFacesTurnedToIt) {
  // A box turned 45 degrees shows two faces: the left one faces -x, the right one +x.
  AddMesh("Box", MeshData::Box({2, 2, 2}), Lit({0.8f, 0.2f, 0.2f, 1}), {0, 0, 6}, {0, 45, 0});
  // The turned box has its near edge at z = 6 - 1.41 = 4.59 and its faces run back at 45 degrees,
  // so at x = -0.5 and 0.5 the surface is at z = 5.09. These points lie just behind it and land
  // well inside each face on screen.
  Vec3 leftFace(-0.5f, 0, 5.2f), rightFace(0.5f, 0, 5.2f);
  struct Case {
    const char* name;
    float sunYaw;       // the sun shines along its rotated +z
    float intensity;
    int brighter;       // -1 left, +1 right, 0 neither
  };
  const Case cases[] = {
      {"sun shining towards +x lights the -x face", 90, 1, -1},
      {"sun shining towards -x lights the +x face", -90, 1, 1},
      {"no sun: ambient alone, both alike", 90, 0, 0},
  };
  // Flat ambient adds the same light to both faces, so a difference between them can only come
  // from the sun.
  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderSettings::SetSun(SunLight{"Sun", {0, c.sunYaw, 0}, {1, 1, 1, 1}, c.intensity});
    Bitmap b = Frame();
    Color l = At(b, leftFace), r = At(b, rightFace);
    // Holds for a face the sun misses as well: ambient alone gives red 0.8 * 0.3 = 0.24 against
    // green 0.2 * 0.3 = 0.06.
    EXPECT_GT(l.r, l.g + 0.05f);  // still the box's red
    if (c.brighter == 0) {
      EXPECT_NEAR(Luma(l), Luma(r), 0.02f);
      EXPECT_NEAR(l.r, 0.8f * 0.3f, 0.03f);  // albedo times the flat ambient
    } else {
      float lit = c.brighter < 0 ? Luma(l) : Luma(r), dark = c.brighter < 0 ? Luma(r) : Luma(l);
      EXPECT_GT(lit, dark + 0.1f);
    }
  }
}

TEST_F(SceneRender, UnlitAndEmissiveSurfacesShowTheirColourInTheDark) {
  // With no sun and black ambient a lit surface gets no light at all, so the green left in the
  // other two cases must be the material's own 0.6.
  RenderSettings::SetSun(std::nullopt);
  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  RenderSettings::SetAmbientLight({0, 0, 0, 1});
  GameObject* box = AddMesh("Box", MeshData::Box({2, 2, 2}), Lit({0.2f, 0.6f, 0.9f, 1}), {0, 0, 5});
  struct Case {
    const char* name;
    bool unlit, emissive;
    float expectedG;
  };
  const Case cases[] = {{"lit", false, false, 0}, {"unlit", true, false, 0.6f}, {"emissive", false, true, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference, not a copy: the flags are changed on the renderer's own material so that the
    // next Frame() draws with them. Both are written in each case, so none carries over.
    Material& m = box->GetComponent<MeshRenderer>()->material;
    m.unlit = c.unlit;
    m.emissive = c.emissive;
    Bitmap b = Frame();
    EXPECT_NEAR(b.ColorAt(kW / 2, kH / 2).g, c.expectedG, 0.02f);
  }
}

TEST_F(SceneRender, SeeThroughSurfaceBlendsWithWhatIsBehindIt) {
  AddMesh("Backdrop", MeshData::Box({20, 20, 0.1f}), Unlit({1, 0, 0, 1}), {0, 0, 8});
  AddMesh("Glass", MeshData::Box({2, 2, 0.1f}), Unlit({0, 0, 1, 0.5f}), {0, 0, 4});
  Bitmap b = Frame();
  Color c = b.ColorAt(kW / 2, kH / 2);
  // Half of the blue glass over the red backdrop: red is 0.5 * 0 + 0.5 * 1 = 0.5, and blue is 0.5
  // * 1 + 0.5 * 0 = 0.5.
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.b, 0.5f, 0.02f);
  // The corner lies outside the small glass but still on the large backdrop, which must keep its
  // full red.
  EXPECT_NEAR(b.ColorAt(5, 5).r, 1.0f, 0.01f);
}

TEST_F(SceneRender, FogBlendsFarObjectsTowardsTheFogColour) {
  Color red{1, 0, 0, 1}, fog{0.2f, 0.4f, 1.0f, 1};
  // Near and far boxes at the same place on screen, left and right of the middle.
  AddMesh("Near", MeshData::Box({1, 1, 1}), Unlit(red), {-1.2f, 0, 5});
  // The near box scaled by 14 and mirrored. The front faces are at z = 4.5 and z = 63, and 1.2 /
  // 4.5 equals 16.8 / 63, so both look equally large and equally far from the middle.
  AddMesh("Far", MeshData::Box({14, 14, 14}), Unlit(red), {16.8f, 0, 70});
  struct Case {
    const char* name;
    bool on;
    FogMode mode;
    float density, start, end;
    float nearAtLeast;  // how much of its own colour the near box keeps
  };
  // Linear fog leaves the near face (4.5) alone, as it is closer than the start at 10, and
  // swallows the far one (63), which is beyond the end at 50. By the usual formulas the near box
  // keeps exp(-0.08 * 4.5) = 0.70 of its colour in the exponential case and exp(-(0.05 * 4.5)^2) =
  // 0.95 in the squared one, while the far box keeps less than 0.01 in both.
  const Case cases[] = {
      {"linear", true, FogMode::Linear, 0, 10, 50, 0.97f},
      {"exponential", true, FogMode::Exponential, 0.08f, 0, 0, 0.55f},
      {"exponential squared", true, FogMode::ExponentialSquared, 0.05f, 0, 0, 0.9f},
      {"off", false, FogMode::Linear, 0, 10, 50, 0.97f},
  };
  RenderSettings::SetFogColor(fog);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All the fog settings are written in each case, even those its mode has no use for, so that
    // no value is left from the case before.
    RenderSettings::SetFog(c.on);
    RenderSettings::SetFogMode(c.mode);
    RenderSettings::SetFogDensity(c.density);
    RenderSettings::SetFogStartDistance(c.start);
    RenderSettings::SetFogEndDistance(c.end);
    Bitmap b = Frame();
    Color nearPx = At(b, {-1.2f, 0, 4.5f}), farPx = At(b, {16.8f, 0, 63});
    EXPECT_GE(nearPx.r, c.nearAtLeast);
    if (c.on)
      EXPECT_LT(Diff(farPx, fog), 0.05f);
    else
      EXPECT_LT(Diff(farPx, red), 0.02f);
    // The background is not fogged.
    EXPECT_LT(Diff(b.ColorAt(kW / 2, 2), {0, 0, 0, 1}), 0.01f);
  }
}

TEST_F(SceneRender, ParticleBurstIsVisibleUntilItsLifetimeEnds) {
  for (ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
    SCOPED_TRACE(static_cast<int>(blend));
    GameObject* fx = GameObject::Create("Burst");
    fx->transform().SetPosition({0, 0, 5});
    ParticleSystem::Settings s;
    s.burstCount = 20;
    s.startLifetime = 0.5f;
    // Without a starting speed the particles do not fly apart, which keeps the middle pixel
    // covered.
    s.startSpeed = 0;
    s.startSize = 1.5f;
    s.startColor = s.endColor = {0, 0.6f, 0.1f, 1};  // no red, so adding them up keeps none
    auto* ps = fx->AddComponent<ParticleSystem>(s);
    fx->AddComponent<ParticleRenderer>(blend);
    ps->Play();
    engine.Step(0.125);
    Bitmap during = Frame();
    EXPECT_EQ(renderer()->stats().particles, 20);
    Color c = during.ColorAt(kW / 2, kH / 2);
    // Green has only a lower bound because additive blending piles up overlapping particles beyond
    // 0.6. Red starts at 0 and must stay there in both modes.
    EXPECT_GT(c.g, 0.5f);
    EXPECT_LT(c.r, 0.02f);
    engine.StepFrames(4, 0.125);  // 0.625 s: every particle has died
    Bitmap after = Frame();
    EXPECT_EQ(renderer()->stats().particles, 0);
    EXPECT_LT(Diff(after.ColorAt(kW / 2, kH / 2), {0, 0, 0, 1}), 0.01f);
    // This burst's object is removed before the next blend mode places its own at the same spot.
    GameObject::Destroy(fx);
    engine.Step(0.125);
  }
}

TEST_F(SceneRender, LabelDrawsItsTextUnlessSomethingIsInFront) {
  AddMesh("Wall", MeshData::Box({6, 4, 0.2f}), Unlit({0.1f, 0.1f, 0.4f, 1}), {0, 0, 8});
  GameObject* go = GameObject::Create("Name");
  auto* label = go->AddComponent<Label3D>();
  label->fontSize = 1.2f;
  label->color = {1, 1, 0.2f, 1};
  struct Case {
    const char* name;
    std::string text;
    float z;
    bool visible;
  };
  const Case cases[] = {
      {"in front of the wall", "HELLO", 6, true},
      {"behind the wall", "HELLO", 10, false},
      {"empty text", "", 6, false},
  };
  // Counts yellow pixels. The wall fails on red and green, and the black background does too; the
  // loose limits still accept letter edges that are partly blended with the wall.
  auto textPixels = [&](const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Color c = b.ColorAt(x, y);
        if (c.r > 0.6f && c.g > 0.6f && c.b < 0.4f) ++n;
      }
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One label serves all the cases, so the empty text also shows that the letters of the earlier
    // cases are gone.
    label->text = c.text;
    go->transform().SetPosition({0, 0, c.z});
    Bitmap b = Frame();
    int n = textPixels(b);
    if (c.visible) {
      EXPECT_GT(n, 40);
      EXPECT_GT(renderer()->stats().glyphs, 0);
      // The wall shows between the letters.
      EXPECT_LT(Diff(b.ColorAt(kW / 2, 28), {0.1f, 0.1f, 0.4f, 1}), 0.02f);
    } else {
      // Only pixels are checked here, not the glyph count: a label behind the wall may be
      // submitted and still be hidden by it.
      EXPECT_EQ(n, 0);
    }
  }
}

// A name over a player stays readable: near the camera its line is held to a share of the
// screen's height, and it fades out before the camera reaches it.
TEST_F(SceneRender, NameLabelsKeepACappedSizeAndFadeNearTheCamera) {
  GameObject* go = GameObject::Create("Name");
  auto* label = go->AddComponent<Label3D>();
  label->text = "HELLO";
  label->fontSize = 2.0f;
  label->color = {1, 1, 0.2f, 1};
  // Measures the height of the text as the number of pixel rows holding at least one yellow pixel.
  // The break makes a row count once however many letters cross it.
  auto rowsWithText = [&](const Bitmap& b) {
    int rows = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Color c = b.ColorAt(x, y);
        if (c.r > 0.6f && c.g > 0.6f && c.b < 0.4f) {
          ++rows;
          break;
        }
      }
    return rows;
  };
  go->transform().SetPosition({0, 0, 6});
  // Measured before the cap is set, as the baseline that the capped height must fall below.
  const int uncapped = rowsWithText(Frame());
  ASSERT_GT(uncapped, 0);

  constexpr float kCap = 0.08f;
  label->maxScreenHeight = kCap;
  const int capped = rowsWithText(Frame());
  EXPECT_GT(capped, 0);
  EXPECT_LT(capped, uncapped);
  // The cap applies to the line height, so the glyphs get half as much again, plus one row for
  // rounding. On an image 100 rows high that would be 0.08 * 100 * 1.5 + 1 = 13 rows.
  EXPECT_LE(capped, static_cast<int>(kCap * kH * 1.5f) + 1) << "a line's glyphs, with their descent";

  label->fadeNear = 3;
  label->fadeFar = 5;
  struct Case {
    const char* name;
    float z;
    bool drawn;
  };
  // With the fade running from 5 down to 3, a label at 4 is partly transparent but still drawn,
  // while one at 2.5 must not be drawn at all.
  const Case cases[] = {{"past the fade", 6, true}, {"inside the fade", 4, true}, {"closer than the fade", 2.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    go->transform().SetPosition({0, 0, c.z});
    // The picture is not needed; the call refreshes the counters read next.
    Frame();
    EXPECT_EQ(renderer()->stats().glyphs > 0, c.drawn);
  }
}

TEST_F(SceneRender, WhatIsDrawnAndHowManyDrawCallsItTakes) {
  // Equal meshes in separate objects share one instanced draw, whatever their colours.
  Material red = Lit({1, 0, 0, 1}), blue = Lit({0, 0, 1, 1});
  std::vector<GameObject*> players;
  for (int i = 0; i < 6; ++i)
    players.push_back(AddMesh("Player", MeshData::Capsule(0.3f, 1.8f), i % 2 ? red : blue, {-2.5f + i, 0, 8}));
  // Shadow casters would add draws of their own and spoil the exact counts below.
  renderer()->options().shadows = false;
  Frame();
  EXPECT_EQ(renderer()->stats().objects, 6);
  EXPECT_EQ(renderer()->stats().drawCalls, 1);

  // A different mesh, an unlit material and a textured one each need their own.
  AddMesh("Box", MeshData::Box({1, 1, 1}), red, {0, 2, 8});
  players[0]->GetComponent<MeshRenderer>()->material.unlit = true;
  players[1]->GetComponent<MeshRenderer>()->material.texture = TextureKind::Stripes;
  Frame();
  EXPECT_EQ(renderer()->stats().objects, 7);
  // One draw for the four capsules left unchanged, and one each for the box, the unlit capsule and
  // the striped capsule.
  EXPECT_EQ(renderer()->stats().drawCalls, 4);

  // Inactive objects, disabled renderers, meshes without a renderer and things behind the camera
  // are not drawn.
  players[2]->SetActive(false);
  players[3]->GetComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* bare = GameObject::Create("NoRenderer");
  bare->AddComponent<MeshFilter>(std::make_shared<const MeshData>(MeshData::Box({1, 1, 1})));
  players[4]->transform().SetPosition({0, 0, -8});
  Frame();
  // Of seven objects, the inactive one, the disabled one and the one behind the camera drop out.
  // Only the last counts as culled; the others, like the mesh without a renderer, are never
  // candidates.
  EXPECT_EQ(renderer()->stats().objects, 4);
  EXPECT_EQ(renderer()->stats().culled, 1);

  // The sky and the shadow pass add theirs.
  RenderSettings::SetSkybox(kSky);
  renderer()->options().shadows = true;
  Frame();
  // The unlit capsule, the striped one, the last plain one and the box take four draws and the sky
  // one, so a total above five needs at least one from the shadow pass.
  EXPECT_GT(renderer()->stats().drawCalls, 4 + 1);
}

TEST_F(SceneRender, ShadowFallsUnderACasterOnlyWhenItCasts) {
  RenderSettings::SetSun(SunLight{"Sun", {90, 0, 0}, {1, 1, 1, 1}, 1});  // straight down
  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  camera->transform().SetPosition({0, 2, -6});
  camera->transform().SetEulerAngles({15, 0, 0});
  AddMesh("Ground", MeshData::PlaneWithOpenings(20, 20, {}), Lit({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
  // The box floats with its underside at y = 1, so the camera, at height 2, can see the ground
  // beneath it. Its shadow reaches 0.5 to each side, which covers the origin but not x = 2.5.
  GameObject* box = AddMesh("Box", MeshData::Box({1, 1, 1}), Lit({0.8f, 0.8f, 0.8f, 1}), {0, 1.5f, 0});
  for (bool casts : {true, false}) {
    SCOPED_TRACE(casts);
    box->GetComponent<MeshRenderer>()->castShadows = casts;
    Bitmap b = Frame();
    // The ground is grey, so its luma equals its channel value: about 0.96 in the sun and 0.16 in
    // shadow.
    float under = Luma(At(b, {0, 0, 0})), open = Luma(At(b, {2.5f, 0, 0}));
    EXPECT_NEAR(open, 0.8f * (1.0f + 0.2f), 0.05f);  // albedo times sun plus ambient
    if (casts)
      EXPECT_NEAR(under, 0.8f * 0.2f, 0.05f);  // ambient only
    else
      EXPECT_NEAR(under, open, 0.02f);
  }
}

TEST_F(SceneRender, AMovedCasterTakesItsWholeShadowAlongAndLeavesNoneBehind) {
  // Only the part of the shadow map under this frame's casters is redrawn: what an earlier frame
  // drew elsewhere must not show, and the new shadow must be whole up to its edges.
  RenderSettings::SetSun(SunLight{"Sun", {90, 0, 0}, {1, 1, 1, 1}, 1});
  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  camera->transform().SetPosition({0, 2, -6});
  camera->transform().SetEulerAngles({15, 0, 0});
  AddMesh("Ground", MeshData::PlaneWithOpenings(20, 20, {}), Lit({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
  GameObject* box = AddMesh("Box", MeshData::Box({1, 1, 1}), Lit({0.8f, 0.8f, 0.8f, 1}), {0, 1.5f, 0});
  // Rendered only to leave a shadow at x = 0 in the shadow map, which the next frame must not
  // show.
  Frame();
  box->transform().SetPosition({-3, 1.5f, 0});
  Bitmap b = Frame();
  const float lit = 0.8f * 1.2f, shaded = 0.8f * 0.2f;
  // The moved box shades x from -3.5 to -2.5. The spots test its old place, its new centre, points
  // 0.1 inside its edges, and points 0.3 outside them.
  struct Spot {
    Vec3 at;
    float luma;
  } spots[] = {{{0, 0, 0}, lit},  {{-3, 0, 0}, shaded}, {{-3.4f, 0, 0}, shaded}, {{-2.6f, 0, 0}, shaded},
               {{-3, 0, 0.4f}, shaded}, {{-3.8f, 0, 0}, lit}, {{-2.2f, 0, 0}, lit}};
  for (const Spot& s : spots) EXPECT_NEAR(Luma(At(b, s.at)), s.luma, 0.05f) << s.at.x << "," << s.at.z;
  // With no caster left the ground is lit everywhere.
  box->GetComponent<MeshRenderer>()->castShadows = false;
  // Looks again where the last frame had its shadow, so a map kept from that frame would be
  // noticed.
  b = Frame();
  EXPECT_NEAR(Luma(At(b, {-3, 0, 0})), lit, 0.05f);
}

TEST_F(SceneRender, AScaledViewIsTheSamePictureDrawnSmallerAndStretchedToTheFrame) {
  AddMesh("Box", MeshData::Box({2, 2, 2}), Unlit({1, 0, 0, 1}), {0, 0, 6});
  AddMesh("Left", MeshData::Box({1, 1, 1}), Unlit({0, 0, 1, 1}), {-4, 0, 8});
  // The reference picture, taken before the loop touches resolutionScale.
  const Bitmap full = Frame();
  for (float scale : {0.5f, 0.7f, 0.0f /* clamped to a quarter */}) {
    SCOPED_TRACE(scale);
    renderer()->options().resolutionScale = scale;
    const Bitmap b = Frame();
    // The scale must change only the inner drawing size. The pixel lookups and the comparison
    // below rely on the frame keeping its width.
    ASSERT_EQ(b.width(), full.width());
    EXPECT_LT(Diff(At(b, {0, 0, 6}), {1, 0, 0, 1}), 0.02f);
    EXPECT_LT(Diff(At(b, {-4, 0, 8}), {0, 0, 1, 1}), 0.02f);
    EXPECT_LT(Diff(b.ColorAt(2, 2), {0, 0, 0, 1}), 0.02f);  // the background, not stale or garbage
    int differ = 0;
    // Each comparison adds 1 for a pixel that clearly differs. Stretching a smaller picture shifts
    // and softens outlines, so up to a tenth of the pixels may do so.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differ += Diff(b.ColorAt(x, y), full.ColorAt(x, y)) > 0.1f;
    EXPECT_LT(differ, kW * kH / 10);  // only along edges
  }
}

TEST_F(SceneRender, NetShowsWhatIsBehindItsCells) {
  AddMesh("Backdrop", MeshData::Box({20, 20, 0.1f}), Unlit({1, 0, 0, 1}), {0, 0, 6});
  Material net = Unlit({1, 1, 1, 1});
  net.texture = TextureKind::Net;
  net.mapping = TextureMapping::Box;
  net.tiling = {2, 2};  // half-metre cells
  net.doubleSided = true;
  AddMesh("Net", MeshData::Box({6, 4, 0.02f}), net, {0, 0, 3});
  Bitmap b = Frame();
  int strings = 0, holes = 0;
  for (int y = 10; y < kH - 10; ++y)
    for (int x = 20; x < kW - 20; ++x) {
      Color c = b.ColorAt(x, y);
      // Strings and backdrop both have full red, so green tells them apart. Blended pixels at a
      // string's edge count as neither.
      if (c.g > 0.9f) ++strings;
      if (c.r > 0.9f && c.g < 0.1f) ++holes;
    }
  EXPECT_GT(strings, 100);
  // Open cells must cover more of the picture than strings, so a net drawn as a solid sheet fails
  // even though it shows plenty of white.
  EXPECT_GT(holes, strings);
}

}  // namespace
}  // namespace ka_test
