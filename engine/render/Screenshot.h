#pragma once
// Screenshots: a request is taken by the next frame that is drawn, as a PNG of exactly
// what that frame shows.

#include <string>

class RenderDevice;
struct Image;

class Screenshot {
public:
    // Asks for the next drawn frame to be written to `path`; every path asked before that
    // frame gets the same picture.
    static void Request(const std::string& path);
    static bool IsRequested();
    // Forgets the requests (a run that cannot draw).
    static void Cancel();
    // Called by backends after drawing a frame and before showing it.
    static void CaptureIfRequested(RenderDevice& device);
    // Writes an image as an 8-bit RGBA PNG; false (with a logged error) when it cannot.
    static bool WritePng(const Image& image, const std::string& path);
};
