/*
 * Wraps the world's drawing in a device frame; without a scene or a RenderWorld the frame is still
 * begun, captured and shown.
 */
#include "engine/render/SceneDrawer.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"

void SceneDrawer::DrawFrame(Scene* scene, RenderDevice& device) {
    device.BeginFrame(Color(0, 0, 0, 1));
    if (scene) {
        if (RenderWorld* world = scene->FindSystem<RenderWorld>()) world->Draw(device);
    }
    Screenshot::CaptureIfRequested(device);
    device.EndFrame();
}
