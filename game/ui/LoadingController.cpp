/*
 * Starts the background load and the ad setup in the first Update, then steps the text by the
 * clock, rewriting it only when its type changes.
 */
#include "game/ui/LoadingController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"

namespace {
constexpr const char* kTexts[4] = {"NOW LOADING...", "NOW LOADING", "NOW LOADING.", "NOW LOADING.."};
}  // namespace

// The mask keeps the index within the four texts for any int.
const char* LoadingController::TextOf(int textType) { return kTexts[textType & 3]; }

void LoadingController::Start() {
    _textType = 0;
    _isFirstTime = true;
    _Show(0);
}

void LoadingController::_Show(int textType) {
    nowLoadingText->text = TextOf(textType);
    _FitToWidestText();
}

void LoadingController::_FitToWidestText() {
    FontRasterizer* fonts = FontRasterizer::Get();
    RectTransform* rect = nowLoadingText->rectTransform();
    if (!fonts || !rect) return;
    const float s = Canvas::ScaleFor(Canvas::CurrentScreen());
    if (s <= 0) return;
    // Measures at the size in screen pixels, then divides by the scale to get canvas units, plus
    // one spare: 300 pixels at scale 2 give a width of 151.
    const int px = std::max(1, static_cast<int>(std::lround(nowLoadingText->fontSize * s)));
    int widest = 0;
    for (int type = 0; type < 4; ++type) widest = std::max(widest, fonts->MeasureWidth(TextOf(type), FontRasterizer::FamilyFor(TextOf(type)), px));
    if (widest > 0) rect->sizeDelta({static_cast<float>(widest) / s + 1.0f, rect->sizeDelta().y});
}

void LoadingController::Update() {
    if (_isFirstTime) {
        SceneManager::Instance().LoadSceneAsync(nextScene);
        AdManager::Instance().Setup();
    }
    // Five steps a second over four texts: at 1.3 s, 6.5 floors to 6, which gives type 2.
    const int t = static_cast<int>(std::floor(Time::Now() * 5.0)) % 4;
    if (t != _textType) {
        _textType = t;
        _Show(t);
    }
    _isFirstTime = false;
}
