// The controller above the leaves may include its door below them.
#include "game/flow/GameState.h"
