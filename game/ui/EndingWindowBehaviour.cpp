/*
 * Drives the ending window from a single clock. OnEnable sets _elapsed to zero, Update adds the
 * frame's game time, and _Animate turns it into the title's scale and the stars' opacity through
 * two functions that depend on their arguments alone. Setup fills the texts and leaves the clock
 * untouched.
 */
#include "game/ui/EndingWindowBehaviour.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/RecordText.h"
#include "game/ui/WindowTrace.h"
#include "game/view/SeList.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kSwayHz = 0.5f;
constexpr float kSway = 0.04f;
}  // namespace

float EndingWindowBehaviour::TitleScaleAt(float elapsed) {
    if (elapsed <= 0.0f) return 0.0f;
    if (elapsed < _POP_SECONDS) {
        // An ease-out with a small overshoot, as the clear banner pops.
        const float p = elapsed / _POP_SECONDS - 1.0f;
        constexpr float c = 1.70158f;
        // Here p runs from -1 to 0, so the scale goes from 0 to 1. Half way, p = -0.5 gives 1 -
        // 0.338 + 0.425, about 1.09: already past full size.
        return 1.0f + (c + 1.0f) * p * p * p + c * p * p;
    }
    // The sine starts at zero as the pop ends, so the scale carries on from 1 without a jump.
    return 1.0f + kSway * std::sin(kTwoPi * kSwayHz * (elapsed - _POP_SECONDS));
}

float EndingWindowBehaviour::StarAlphaAt(float elapsed, int index) {
    const float phase = static_cast<float>(index) * 1.3f;
    return 0.675f + 0.325f * std::sin(kTwoPi * _TWINKLE_HZ * elapsed + phase);
}

void EndingWindowBehaviour::Awake() {
    okButton->onClick.AddListener([this] { OnClickCloseButton(); });
}

void EndingWindowBehaviour::OnEnable() {
    WindowTrace::Changed(game_windows::ENDING, true);
    _elapsed = 0.0f;
    // Posed at once, so a reopened window starts from scale 0 and not from its last pose.
    _Animate();
    SoundManager::Instance().PlaySe(SeList::ID_016, 0.0f);  // the fanfare
}

void EndingWindowBehaviour::OnDisable() { WindowTrace::Changed(game_windows::ENDING, false); }

void EndingWindowBehaviour::Update() {
    _elapsed += Time::Delta();
    _Animate();
}

void EndingWindowBehaviour::_Animate() {
    const float s = TitleScaleAt(_elapsed);
    title->transform().localScale({s, s, 1.0f});
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i]->color.a = StarAlphaAt(_elapsed, static_cast<int>(i));
    }
}

void EndingWindowBehaviour::Setup(int levels, int totalTimeMs, int totalDeaths) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    messageText->text = RecordText::Fill(texts.GetText(LocalizationManager::ENDING_MESSAGE), std::to_string(levels));
    timeText->text = RecordText::TotalTimeText(totalTimeMs);
    deathsText->text = std::to_string(totalDeaths);
}
