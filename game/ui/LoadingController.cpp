#include "game/ui/LoadingController.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AdManager.h"

namespace {
constexpr const char* kTexts[4] = {"NOW LOADING...", "NOW LOADING", "NOW LOADING.", "NOW LOADING.."};
}  // namespace

const char* LoadingController::TextOf(int textType) { return kTexts[textType & 3]; }

void LoadingController::Start() {
    _textType = 0;
    _isFirstTime = true;
    _Show(0);
}

void LoadingController::_Show(int textType) {
    if (nowLoadingText) nowLoadingText->text = TextOf(textType);
}

void LoadingController::Update() {
    if (_isFirstTime) {
        SceneManager::Instance().LoadSceneAsync(GameScenes::MAIN_SCENE);
        AdManager::Instance().Setup();
    }
    const int t = static_cast<int>(std::floor(Time::Now() * 5.0)) % 4;
    if (t != _textType) {
        _textType = t;
        _Show(t);
    }
    _isFirstTime = false;
}
