/*
 * Switches scenes in two stages: LoadScene only records a registered name, and ApplyPendingLoad
 * later destroys the active scene, builds the new one and runs it. One name is held at a time, so
 * the last request before the boundary wins.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

SceneManager& SceneManager::Instance() {
    return EngineContext::Current().scenes.GetOrMake([] { return new SceneManager(); });
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' is not registered.");
        return false;
    }
    pending_ = name;
    return true;
}

bool SceneManager::ApplyPendingLoad() {
    if (pending_.empty()) return false;
    const std::string name = std::move(pending_);
    // A moved-from string has no specified content. Clearing it here, before the build, keeps a
    // LoadScene made by the builder or during Run for the next call.
    pending_.clear();
    active_.reset();
    auto scene = std::make_unique<Scene>(name);
    builders_.at(name)(*scene);
    // Until this point ActiveScene returns null, even inside the builder. It is set before Run, so
    // waking behaviours see their own scene and its generation.
    active_ = std::move(scene);
    ++generation_;
    active_->Run();
    return true;
}

void SceneManager::UnloadActive() {
    active_.reset();
    ++generation_;
    pending_.clear();
}
