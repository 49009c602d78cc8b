#pragma once
// Turns the stage pieces into scene objects on the start-point grid: one baked picture of
// the blocks and needles per piece, the merged solid outline of its blocks, needle, camera
// and door triggers, invisible marker tiles, animated back decorations and the diamond.

class GameObject;
class Scene;
class StagePiece;

class StageBuilder {
public:
    // Builds every piece of the library under a "Stage" object; returns it.
    static GameObject& BuildAll(Scene& scene);
    // Builds one piece under `parent`, its start point at the piece's grid position.
    static GameObject& BuildPiece(Scene& scene, const StagePiece& piece, GameObject& parent);
};
