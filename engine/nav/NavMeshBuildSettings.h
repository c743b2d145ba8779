#pragma once
// How the ground is voxelised into a navigation mesh and which agent it is eroded for.
namespace engine {

struct NavMeshBuildSettings {
  float cellSize = 0.2f;       // m, horizontal voxel size
  float cellHeight = 0.1f;     // m, vertical voxel size
  float agentRadius = 0.5f;    // m, the walkable area keeps this far from edges and holes
  float agentHeight = 2.0f;    // m, clearance needed under overhangs
  float agentMaxClimb = 0.4f;  // m, steps up to this height are walkable
  float agentMaxSlope = 45.0f; // degrees
  float minRegionArea = 2.0f;  // m², isolated patches smaller than this are dropped
  float mergeRegionArea = 16.0f;  // m², regions smaller than this merge into neighbours
  float maxEdgeLength = 12.0f;    // m, longer border edges are split
};

}  // namespace engine
