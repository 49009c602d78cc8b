#pragma once
// The delayed action: a routine that runs a callback once, after a wait in seconds of game
// time, in a later frame (timing rules in engine/core/Routine.h). Start it on a behaviour:
//   StartRoutine(Proc::DELAY_METHID(1.0f, [this] { ... }));

#include <functional>

#include "engine/core/Routine.h"

class Proc {
public:
    static Routine DELAY_METHID(float waitTime, std::function<void()> action);
};
