#include "game/flow/GameState.h"
#include "game/view/Look.h"
// Against the direction: a leaf reaches the controller instead of its door.
  #  include "game/flow/GameController.h"
