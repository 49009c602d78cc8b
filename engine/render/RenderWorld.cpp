/*
 * Keeps the lists of what a scene can draw and renders one frame from them. Moving drawables sit
 * in a flat list that is scanned whole for each camera, while static ones wait in a pending list
 * until the next Draw files them into grid cells by their bounds. Draw then takes the cameras in
 * depth order; each one collects what its view and mask let through, sorts it and draws it, and
 * the overlays follow last. The lists hold bare pointers, so whatever is added has to be removed
 * before it is destroyed.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlaps(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void RenderWorld::Add(Camera& camera) { cameras_.push_back(&camera); }
void RenderWorld::Remove(Camera& camera) { Erase(cameras_, &camera); }

void RenderWorld::Add(WorldDrawable& drawable, bool isStatic, bool awake) {
    drawable.added_ = true;
    drawable.static_ = isStatic;
    drawable.awake_ = awake;
    // Collect raises stamp_ before using it, so 0 never matches a pass; a mark left from earlier
    // could hide the drawable for one pass.
    drawable.collected_ = 0;
    if (isStatic) {
        pendingStatic_.push_back(&drawable);
    } else if (awake) {
        Enlist(drawable);
    }
}

void RenderWorld::Remove(WorldDrawable& sprite) {
    if (!sprite.added_) return;
    Delist(sprite);
    Erase(pendingStatic_, &sprite);
    // A static drawable still pending has no entry here. Otherwise its recorded keys lead straight
    // to its cells, even if its bounds have changed since.
    if (auto it = staticCells_.find(&sprite); it != staticCells_.end()) {
        for (std::int64_t key : it->second) Erase(cells_[key], &sprite);
        staticCells_.erase(it);
    }
    sprite.added_ = false;
}

void RenderWorld::SetAwake(WorldDrawable& drawable, bool awake) {
    if (!drawable.added_ || drawable.awake_ == awake) return;
    drawable.awake_ = awake;
    if (drawable.static_) return;  // its cells hold it either way
    if (awake) {
        Enlist(drawable);
    } else {
        Delist(drawable);
    }
}

// The moving drawables are kept in no order (a pass sorts what it takes), so that one joins
// or leaves in constant time: the last takes the place of the one that leaves.
void RenderWorld::Enlist(WorldDrawable& drawable) {
    // slot_ must equal the index in dynamic_, as Delist relies on it; the test keeps a drawable
    // from being listed twice.
    if (drawable.slot_ != WorldDrawable::kNoSlot) return;
    drawable.slot_ = dynamic_.size();
    dynamic_.push_back(&drawable);
}

void RenderWorld::Delist(WorldDrawable& drawable) {
    const std::size_t slot = drawable.slot_;
    if (slot == WorldDrawable::kNoSlot) return;
    WorldDrawable* last = dynamic_.back();
    dynamic_[slot] = last;
    last->slot_ = slot;
    dynamic_.pop_back();
    // This has to come last: when the drawable is itself the last entry, the lines above have just
    // written its old slot back.
    drawable.slot_ = WorldDrawable::kNoSlot;
}

void RenderWorld::AddOverlay(RenderOverlay& overlay) { overlays_.push_back(&overlay); }
void RenderWorld::RemoveOverlay(RenderOverlay& overlay) { Erase(overlays_, &overlay); }

void RenderWorld::InsertPendingStatic() {
    // Static sprites are placed by the time they are first drawn; their bounds are taken then.
    for (WorldDrawable* s : pendingStatic_) {
        const RectF b = s->WorldBounds();
        auto& keys = staticCells_[s];
        // Rounding down rather than towards zero keeps negative cells distinct: x = -3 falls in
        // cell -1, not 0. Bounds from x = 10 with width 10 cover cells 0 and 1.
        for (int cx = static_cast<int>(std::floor(b.x / kCellSize)); cx <= static_cast<int>(std::floor((b.x + b.w) / kCellSize)); ++cx) {
            for (int cy = static_cast<int>(std::floor(b.y / kCellSize)); cy <= static_cast<int>(std::floor((b.y + b.h) / kCellSize)); ++cy) {
                cells_[CellKey(cx, cy)].push_back(s);
                keys.push_back(CellKey(cx, cy));
            }
        }
    }
    pendingStatic_.clear();
}

void RenderWorld::Collect(const RectF& view, unsigned mask) {
    visible_.clear();
    ++stamp_;
    const auto take = [&](WorldDrawable* s) {
        // The layer is used as a bit number, so it must lie from 0 to 31. Cells are coarser than
        // the view, so static drawables need the overlap test too.
        if (!(mask & (1u << s->DrawLayer())) || !s->IsVisible() || !Overlaps(s->WorldBounds(), view)) return;
        visible_.push_back(s);
    };
    for (WorldDrawable* s : dynamic_) take(s);
    for (int cx = static_cast<int>(std::floor(view.x / kCellSize)); cx <= static_cast<int>(std::floor((view.x + view.w) / kCellSize)); ++cx) {
        for (int cy = static_cast<int>(std::floor(view.y / kCellSize)); cy <= static_cast<int>(std::floor((view.y + view.h) / kCellSize)); ++cy) {
            const auto cell = cells_.find(CellKey(cx, cy));
            if (cell == cells_.end()) continue;
            for (WorldDrawable* s : cell->second) {
                if (s->collected_ == stamp_) continue;  // a sprite spanning several cells is taken once
                // Marked before the tests, so one that is turned down is not tested again in its
                // other cells.
                s->collected_ = stamp_;
                take(s);
            }
        }
    }
    // std::sort does not keep the order of equals, so drawOrder() settles equal z and keeps
    // overlapping sprites from swapping between frames.
    std::sort(visible_.begin(), visible_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        const float za = a->DrawZ();
        const float zb = b->DrawZ();
        if (za != zb) return za > zb;  // far first: the smaller z is drawn later
        return a->drawOrder() < b->drawOrder();
    });
}

void RenderWorld::DrawCamera(RenderDevice& device, const Camera& camera, Vec2 screen) {
    const RectF px = camera.PixelRect(screen);
    const RectI clip{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
                     static_cast<int>(std::lround(px.w)), static_cast<int>(std::lround(px.h))};
    device.SetClip(&clip);
    if (camera.clearWithColor) device.Fill(px, camera.backgroundColor);
    Collect(camera.WorldRect(screen), camera.cullingMask);
    for (const WorldDrawable* s : visible_) s->DrawWorld(device, camera, screen);
    lastDrawn_ += static_cast<int>(visible_.size());
}

void RenderWorld::Draw(RenderDevice& device) {
    // Comes before the cameras, since Collect finds static drawables only through the cells.
    InsertPendingStatic();
    lastDrawn_ = 0;
    const Vec2 screen{static_cast<float>(device.Width()), static_cast<float>(device.Height())};
    // Sorting a copy leaves cameras_ in the order of adding, which the stable sort then keeps for
    // equal depths.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : order) {
        if (camera->gameObject().activeInHierarchy()) DrawCamera(device, *camera, screen);
    }
    // The last camera's clip is still set and would cut the overlays off at its rectangle.
    device.SetClip(nullptr);
    std::vector<RenderOverlay*> overlays = overlays_;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const RenderOverlay* a, const RenderOverlay* b) { return a->OverlayOrder() < b->OverlayOrder(); });
    for (RenderOverlay* overlay : overlays) overlay->DrawOverlay(device);
}
