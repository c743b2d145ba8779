#pragma once
// GLSL ES 3.00 sources of the renderer's programs. The mesh program comes in variants chosen by
// #defines (LIT, TEX, CUTOUT, SHADOW, FOG) so each draw runs only the work it needs.
namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
