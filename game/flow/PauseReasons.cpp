/*
 * Stores reasons as bits; dropping AD while FOCUS remains returns false.
 */
#include "game/flow/PauseReasons.h"

bool PauseReasons::Set(Reason reason, bool on) {
    const bool before = Paused();
    bits_ = on ? (bits_ | reason) : (bits_ & ~static_cast<unsigned>(reason));
    return Paused() != before;
}
