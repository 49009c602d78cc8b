#pragma once
// The drawing side of a scene: its cameras, its sprites and the overlays drawn over them
// (the UI canvas). Draw() renders one frame: every active camera in depth order, each
// drawing the visible sprites of its layers far to near, then the overlays.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"

#include "engine/render/WorldDrawable.h"

class Camera;

// Something drawn over the cameras' pictures, in screen pixels.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderDevice& device) = 0;
    // Overlays draw in ascending order.
    virtual int OverlayOrder() const { return 0; }
};

class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene&) {}

    void Add(Camera& camera);
    void Remove(Camera& camera);
    // A drawable that never moves (`isStatic`) is kept in a grid of cells, so that drawing
    // costs what is on screen; its bounds are taken when it is first drawn. One that is not
    // `awake` (its object inactive) is left out of each frame's pass until it wakes.
    void Add(WorldDrawable& drawable, bool isStatic = false, bool awake = true);
    void Remove(WorldDrawable& drawable);
    // A drawable's object became active or inactive in the hierarchy: an inactive one costs
    // a frame nothing. Ignored for a drawable this world does not hold.
    void SetAwake(WorldDrawable& drawable, bool awake);
    void AddOverlay(RenderOverlay& overlay);
    void RemoveOverlay(RenderOverlay& overlay);

    void Draw(RenderDevice& device);
    // Drawables drawn by the last Draw (all cameras).
    int LastDrawnSprites() const { return lastDrawn_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    static constexpr float kCellSize = 16.0f;
    void DrawCamera(RenderDevice& device, const Camera& camera, Vec2 screen);
    void Collect(const RectF& view, unsigned mask);
    void InsertPendingStatic();
    void Enlist(WorldDrawable& drawable);
    void Delist(WorldDrawable& drawable);
    static std::int64_t CellKey(int cx, int cy) { return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy); }

    std::vector<Camera*> cameras_;
    std::vector<WorldDrawable*> dynamic_;
    std::vector<WorldDrawable*> pendingStatic_;
    std::unordered_map<std::int64_t, std::vector<WorldDrawable*>> cells_;
    std::unordered_map<const WorldDrawable*, std::vector<std::int64_t>> staticCells_;
    std::vector<RenderOverlay*> overlays_;
    std::vector<WorldDrawable*> visible_;
    std::uint64_t stamp_ = 0;
    int lastDrawn_ = 0;
};
