/*
 * Supplies the record label's scale curve, show condition and chime; its pop-in borrows the clear
 * banner's curve.
 */
#include "game/view/RecordFlourishBehaviour.h"

#include <cmath>

#include "game/flow/GameState.h"
#include "game/services/SoundManager.h"
#include "game/view/ClearBannerBehaviour.h"
#include "game/view/SeList.h"

float RecordFlourishBehaviour::ScaleAt(float elapsed) {
    if (elapsed < ClearBannerBehaviour::_POP_SECONDS) return ClearBannerBehaviour::ScaleAt(elapsed);
    // Then a slow sway of 4 %, once every 1.25 s.
    return 1.0f + 0.04f * std::sin(6.2831853f * 0.8f * (elapsed - ClearBannerBehaviour::_POP_SECONDS));
}

bool RecordFlourishBehaviour::_Wanted() const { return _gc && _gc->IsNewRecord(); }

void RecordFlourishBehaviour::_Popped() { SoundManager::Instance().PlaySe(SeList::ID_011, 0.0f); }
