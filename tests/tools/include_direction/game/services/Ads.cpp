// Against the direction: a service calls up into a window.
#include "game/ui/Window.h"
