#include "engine/platform/MainLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

struct PageLoop {
    MainLoop::Frame frame;
    MainLoop::Finished finished;
};

void RunPageFrame(void* arg) {
    auto* loop = static_cast<PageLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->finished();
    delete loop;
}

}  // namespace

void MainLoop::Run(Frame frame, Finished finished) {
    // Frame rate 0: one frame per animation frame of the page, so at the display's rate.
    emscripten_set_main_loop_arg(RunPageFrame, new PageLoop{std::move(frame), std::move(finished)}, 0, false);
}

#else

void MainLoop::Run(Frame frame, Finished finished) {
    while (frame()) {
    }
    finished();
}

#endif
