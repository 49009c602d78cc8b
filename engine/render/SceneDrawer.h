#pragma once
// Draws the active scene into a device: one full frame, cleared to black, with a screenshot
// taken before it is shown when one was requested.

class RenderDevice;
class Scene;

class SceneDrawer {
public:
    static void DrawFrame(Scene* scene, RenderDevice& device);
};
