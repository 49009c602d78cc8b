#include "game/ui/PlayHintBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/InputManager.h"
#include "game/play/PlayerBehaviour.h"
#include "game/play/StepProbe.h"
#include "game/services/SaveManager.h"
#include "game/ui/LocalizationManager.h"

namespace {

// The character's drawn centre and the top of its head above its feet, world units (its
// 12-texel sprite at 8 texels per unit).
constexpr float kCentreY = 0.75f;
constexpr float kHeadY = 1.5f;
// The hint fades in over this long, seconds.
constexpr float kFadeIn = 0.2f;
constexpr float kJumpLoop = 1.1f;
constexpr float kSteerLoop = 2.4f;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Ramp(float t, float from, float to) { return Clamp01((t - from) / (to - from)); }
float EaseOut(float p) { return 1.0f - (1.0f - p) * (1.0f - p); }
Vec2 Lerp(Vec2 a, Vec2 b, float p) { return {a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p}; }

void Move(const PlayHintBehaviour::Part& o, Vec2 at) { o.Get<RectTransform>().anchoredPosition(at); }
void Fade(const PlayHintBehaviour::Part& o, float alpha) {
    UiImage& image = o.Get<UiImage>();
    image.color = image.color.WithAlpha(Clamp01(alpha));
}
void Scale(const PlayHintBehaviour::Part& o, float s) { o->transform().localScale({s, s, 1.0f}); }

}  // namespace

const char* PlayHintBehaviour::HintName(int hint) { return hint == PlayHintRules::JUMP ? "jump" : "steer"; }

void PlayHintBehaviour::Start() {
    AbstractBehaviour::Start();
    const SaveManager& save = SaveManager::Instance();
    _rules.emplace(save.HintJumpCount(), save.HintSteerCount(), SaveManager::HINT_LEARNED_COUNT);
    marker->SetActive(false);
}

void PlayHintBehaviour::Update() {
    if (!_gc || !_rules) return;
    _Apply(_rules->Step(_Sense()));
    if (_rules->Shown() == PlayHintRules::NONE) return;
    _time += Time::Delta();
    _Place();
}

PlayHintRules::Sense PlayHintBehaviour::_Sense() const {
    const InputManager& input = InputManager::Instance();
    PlayHintRules::Sense s;
    s.dt = Time::Delta();
    s.inPlay = _gc->Phase() == phase::PLAY;
    s.alive = !player->IsDead();
    const int state = player->State();
    s.grounded = !player->IsJump() && (state == PlayerBehaviour::IDLE || state == PlayerBehaviour::RUN);
    s.runKey = input.IsKeyEvent(InputManager::KEY_LEFT | InputManager::KEY_RIGHT);
    s.jumpKey = input.IsKeyEvent(InputManager::KEY_JUMP);
    const Vec3 feet = player->transform().position();
    s.x = feet.x;
    if (s.runKey && s.inPlay) {
        // Left wins over right, as it does for the character.
        const float dir = input.IsKeyEvent(InputManager::KEY_LEFT) ? -1.0f : 1.0f;
        const Scene* scene = gameObject().scene();
        const auto* physics = scene ? scene->FindSystem<PhysicsWorld2D>() : nullptr;
        s.stepAhead = physics && StepProbe::IsJumpableStep(*physics, feet.xy(), dir);
    }
    return s;
}

void PlayHintBehaviour::_Apply(const PlayHintRules::Change& change) {
    SaveManager& save = SaveManager::Instance();
    // Written only when a count grows, and it stops growing at the learned count.
    if (change.jumped) save.HintJumpCount(_rules->JumpCount());
    if (change.steered) save.HintSteerCount(_rules->SteerCount());
    if (change.hidden != PlayHintRules::NONE) {
        marker->SetActive(false);
        if (Trace::Enabled()) Trace::Emit("hint", {{"name", HintName(change.hidden)}, {"shown", false}});
    }
    if (change.shown != PlayHintRules::NONE) {
        _time = 0.0f;
        const int text = change.shown == PlayHintRules::JUMP ? LocalizationManager::HINT_JUMP : LocalizationManager::HINT_STEER;
        label->text = LocalizationManager::Instance().GetText(text);
        marker->SetActive(true);
        if (Trace::Enabled()) Trace::Emit("hint", {{"name", HintName(change.shown)}, {"shown", true}});
    }
}

void PlayHintBehaviour::_Place() {
    RectTransform& rect = marker.Get<RectTransform>();
    const Vec3 feet = player->transform().drawnPosition();
    const Vec2 centre = mainCamera->WorldToScreenPoint({feet.x, feet.y + kCentreY, feet.z});
    const Vec2 aside = mainCamera->WorldToScreenPoint({feet.x + 1.0f, feet.y + kCentreY, feet.z});
    const float pixelsPerUnit = Canvas::PixelsPerUnit();
    rect.screenPosition(centre);
    // Canvas units per world unit, so the parts keep their places at the character.
    const float unit = (aside.x - centre.x) / pixelsPerUnit;
    _Pose(_time, unit);
    // The text above the head, kept inside the screen's width.
    auto* labelRect = label->gameObject().GetComponent<RectTransform>();
    const float half = 0.5f * labelRect->size().x;
    const float x = centre.x / pixelsPerUnit;
    const float width = Canvas::SizeFor(Canvas::CurrentScreen()).x;
    const float placed = width > 2.0f * half ? std::clamp(x, half, width - half) : 0.5f * width;
    labelRect->anchoredPosition({placed - x, (kHeadY - kCentreY) * unit + 34.0f});
    label->color = label->color.WithAlpha(Ramp(_time, 0.0f, kFadeIn));
}

void PlayHintBehaviour::_Pose(float t, float unit) {
    if (_rules->Shown() == PlayHintRules::JUMP) {
        _PoseJump(std::fmod(t, kJumpLoop), unit);
    } else {
        _PoseSteer(std::fmod(t, kSteerLoop), unit);
    }
    const float alpha = Ramp(t, 0.0f, kFadeIn);
    const bool steer = _rules->Shown() == PlayHintRules::STEER;
    // The two ways the character can go, nudging outwards beside it.
    const float nudge = 6.0f * std::sin(t * 7.0f);
    const float side = 0.6f * unit + 34.0f + nudge;
    Move(arrowLeft, {-side, 0.0f});
    Move(arrowRight, {side, 0.0f});
    Fade(arrowLeft, steer ? alpha : 0.0f);
    Fade(arrowRight, steer ? alpha : 0.0f);
}

void PlayHintBehaviour::_PoseJump(float t, float unit) {
    // From beside and below, onto the character, a press, back.
    const Vec2 rest{0.6f * unit + 20.0f, -0.8f * unit - 30.0f};
    const Vec2 on{0.0f, 0.0f};
    const float in = EaseOut(Ramp(t, 0.0f, 0.3f));
    const float out = Ramp(t, 0.6f, 0.9f);
    const bool pressed = t >= 0.3f && t < 0.6f;
    _PoseFinger(Lerp(Lerp(rest, on, in), rest, out), pressed, t - 0.3f, Ramp(_time, 0.0f, kFadeIn));
}

void PlayHintBehaviour::_PoseSteer(float t, float unit) {
    // A press below the character, a slide to the right and a hold; then the same to the left.
    const float half = 0.5f * kSteerLoop;
    const float dir = t < half ? 1.0f : -1.0f;
    const float u = std::fmod(t, half);
    const Vec2 base{0.0f, -kCentreY * unit - 34.0f};
    const float slide = EaseOut(Ramp(u, 0.2f, 0.6f));
    const bool pressed = u >= 0.1f && u < 0.95f;
    const Vec2 tip{base.x + dir * (1.2f * unit + 30.0f) * slide, base.y};
    const float alpha = Ramp(_time, 0.0f, kFadeIn) * (1.0f - Ramp(u, 0.95f, 1.15f));
    _PoseFinger(tip, pressed, u - 0.1f, alpha);
}

void PlayHintBehaviour::_PoseFinger(Vec2 tip, bool pressed, float pressedFor, float alpha) {
    // Lifted, the finger stands a little off its tip's point; pressed, a ring grows from it.
    Move(finger, pressed ? tip : Vec2{tip.x + 4.0f, tip.y - 8.0f});
    Fade(finger, alpha);
    Move(press, tip);
    Fade(press, pressed ? alpha * (1.0f - 0.6f * Ramp(pressedFor, 0.1f, 0.35f)) : 0.0f);
    Scale(press, pressed ? 0.5f + 0.8f * EaseOut(Ramp(pressedFor, 0.0f, 0.25f)) : 1.0f);
}
