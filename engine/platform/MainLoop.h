#pragma once
// Drives frames for as long as the game runs. A desktop process simply loops; a browser page
// must give control back after every frame, so there each frame runs from the page's
// animation-frame callback and Run returns at once. Either way `frame` runs once per frame
// until it returns false, and then `finished` runs once.

#include <functional>

class MainLoop {
public:
    using Frame = std::function<bool()>;
    using Finished = std::function<void()>;

    static void Run(Frame frame, Finished finished);
    // True in the browser: Run returns before the last frame, and the page may be closed or
    // reloaded at any moment without a frame to hear of it.
    static constexpr bool kInBrowser =
#ifdef __EMSCRIPTEN__
        true;
#else
        false;
#endif
};
