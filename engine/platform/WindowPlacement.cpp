/*
 * Carries the window's size, place and fullscreen state between the settings store and the
 * displays. Load replaces bad values with defaults, FittedTo returns a copy adjusted to the given
 * displays, and Save puts the values into the store in memory, leaving the file to the store's own
 * saving. A place counts only when both x and y are set.
 */
#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <climits>

#include "engine/platform/SettingsStore.h"

namespace {

bool SideInBounds(int side) { return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide; }

// The area of the window's top strip (its grip) that lies on `d`.
long long GripOn(const WindowPlacement& p, const PlacementRect& d) {
    // Both x and y must be set here. The sums are made in long long so that large coordinates
    // cannot overflow an int.
    const long long left = std::max<long long>(*p.x, d.x);
    const long long right = std::min<long long>(static_cast<long long>(*p.x) + p.width, static_cast<long long>(d.x) + d.w);
    const long long top = std::max<long long>(*p.y, d.y);
    const long long bottom = std::min<long long>(static_cast<long long>(*p.y) + WindowPlacement::kGrip,
                                                 static_cast<long long>(d.y) + d.h);
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

}  // namespace

WindowPlacement WindowPlacement::Load(const SettingsStore& store, int width, int height) {
    WindowPlacement p;
    const int w = store.GetInt(KEY_WIDTH, 0);
    const int h = store.GetInt(KEY_HEIGHT, 0);
    // Width and height stand or fall together: a saved 1280 x 100 gives both defaults, not a mix.
    const bool sized = SideInBounds(w) && SideInBounds(h);
    p.width = sized ? w : width;
    p.height = sized ? h : height;
    if (store.HasKey(KEY_X) && store.HasKey(KEY_Y)) {
        const int x = store.GetInt(KEY_X, INT_MIN);
        const int y = store.GetInt(KEY_Y, INT_MIN);
        // Beyond any desktop (or not an integer): no saved place.
        if (x > -kMaxSide * 4 && x < kMaxSide * 4 && y > -kMaxSide * 4 && y < kMaxSide * 4) {
            p.x = x;
            p.y = y;
        }
    }
    p.fullscreen = store.GetInt(KEY_FULLSCREEN, 0) == 1;
    return p;
}

void WindowPlacement::Save(SettingsStore& store) const {
    store.SetInt(KEY_WIDTH, width);
    store.SetInt(KEY_HEIGHT, height);
    if (x && y) {
        store.SetInt(KEY_X, *x);
        store.SetInt(KEY_Y, *y);
    }
    store.SetInt(KEY_FULLSCREEN, fullscreen ? 1 : 0);
}

WindowPlacement WindowPlacement::FittedTo(const std::vector<PlacementRect>& displays) const {
    WindowPlacement p = *this;
    if (displays.empty()) return p;
    const PlacementRect* on = &displays.front();  // a centred window opens on the first
    if (p.x && p.y) {
        long long best = 0;
        const PlacementRect* found = nullptr;
        for (const PlacementRect& d : displays) {
            const long long grip = GripOn(p, d);
            // Starting from 0, a display that the grip does not touch is never chosen; on a tie
            // the earlier display stays.
            if (grip > best) {
                best = grip;
                found = &d;
            }
        }
        if (found) {
            on = found;
        } else {
            p.x.reset();
            p.y.reset();
        }
    }
    // The size is settled before the place, since the clamps below use it. A display smaller than
    // kMinSide still gets a window of kMinSide.
    p.width = std::min(p.width, std::max(on->w, kMinSide));
    p.height = std::min(p.height, std::max(on->h, kMinSide));
    if (p.x && p.y) {
        // On a display at 0 and 1920 wide, a 1280 wide window saved at 900 moves to 640. The inner
        // max keeps the upper bound from falling below the lower, which std::clamp requires.
        p.x = std::clamp(*p.x, on->x, std::max(on->x, on->x + on->w - p.width));
        p.y = std::clamp(*p.y, on->y, std::max(on->y, on->y + on->h - p.height));
    }
    return p;
}
