// Against the direction: flow's bases lie below the game controller.
#include "game/flow/GameController.h"
#include "game/services/Ads.h"
