#include "game/services/Ads.h"
// Against the direction: the looks lie below the play field.
#include "game/play/Leaf.h"
