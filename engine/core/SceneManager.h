#pragma once
// Loads scenes by name from registered builders. A load never happens in the middle of a
// frame: the requested scene is built at the next frame boundary and replaces the current
// one there (the old scene is destroyed first, then the new one starts running).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Scene.h"

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Instance();

    // Registers the builder of the scene called `name` (replacing an earlier one).
    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Requests `name`; it replaces the current scene at the next frame boundary.
    // Returns false (and logs an error) for an unknown name.
    bool LoadScene(const std::string& name);
    // The same request, made from inside a running scene: the current scene keeps running
    // until the boundary, so a loading screen stays on screen until the new scene is ready.
    bool LoadSceneAsync(const std::string& name) { return LoadScene(name); }

    // Frame loop: applies a pending load. Returns true when the scene changed.
    bool ApplyPendingLoad();
    Scene* ActiveScene() const { return active_.get(); }
    // Grows with every scene that is loaded: tells a cached reference from a stale one even
    // when a new scene lands at the address of the old.
    std::uint64_t Generation() const { return generation_; }
    // Destroys the current scene (at shutdown).
    void UnloadActive();

private:
    std::unordered_map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::string pending_;
    std::uint64_t generation_ = 0;
};
