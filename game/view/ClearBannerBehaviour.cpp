#include "game/view/ClearBannerBehaviour.h"

float ClearBannerBehaviour::ScaleAt(float elapsed) {
    if (elapsed <= 0.0f) return 0.0f;
    if (elapsed >= _POP_SECONDS) return 1.0f;
    // An ease-out with a small overshoot (back ease), peaking near 1.1.
    const float p = elapsed / _POP_SECONDS - 1.0f;
    constexpr float c = 1.70158f;
    return 1.0f + (c + 1.0f) * p * p * p + c * p * p;
}
