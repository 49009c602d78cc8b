#include "game/play/Leaf.h"
// #include "game/scenes/Builder.h" (a comment, not an include)
// Against the direction: a window includes a scene builder.
#include "game/scenes/Builder.h"
#include "game/nowhere/Thing.h"
