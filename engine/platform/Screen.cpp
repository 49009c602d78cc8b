#include "engine/platform/Screen.h"

#include "engine/core/EngineContext.h"

int Screen::Width() { return EngineContext::Current().installed.screenWidth; }
int Screen::Height() { return EngineContext::Current().installed.screenHeight; }
void Screen::Set(int width, int height) {
    EngineContext::Installed& installed = EngineContext::Current().installed;
    installed.screenWidth = width;
    installed.screenHeight = height;
}
