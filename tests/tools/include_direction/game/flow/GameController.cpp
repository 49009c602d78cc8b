#include "game/flow/GameController.h"
#include "game/ui/Window.h"
#include "game/play/Leaf.h"
