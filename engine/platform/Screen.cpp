#include "engine/platform/Screen.h"

namespace {
int g_width = 450;
int g_height = 800;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::Set(int width, int height) {
    g_width = width;
    g_height = height;
}
