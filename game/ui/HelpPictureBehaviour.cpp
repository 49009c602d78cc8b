/*
 * Builds a small scene of UI images for one help page and poses it as a function of time. Build
 * chooses the page, creates the parts and sets the first pose; afterwards Update advances _time
 * and Pose hands it to the page's own pose function. A pose depends on the time alone and not on
 * the frame before, so any moment can be set directly. Positions are in world units from the
 * picture's lower left corner and become canvas units in _Add and _Move.
 */
#include "game/ui/HelpPictureBehaviour.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace {

// Loop lengths in seconds, indexed by page number minus one. The fades in the pose functions are
// timed to end by these, so a shorter loop would cut them off.
constexpr float kLoops[HelpPictureBehaviour::_PAGE_NUM] = {5.0f, 4.2f, 2.8f, 4.6f};

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
// 0 before `from`, 1 after `to`, linear between.
float Ramp(float t, float from, float to) { return Clamp01((t - from) / (to - from)); }
float Lerp(float a, float b, float p) { return a + (b - a) * p; }
Vec2 Lerp(Vec2 a, Vec2 b, float p) { return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p)}; }
float EaseOut(float p) { return 1.0f - (1.0f - p) * (1.0f - p); }
// Visible from `in` (fading in over `fade`) until `out` (fading out over `fade`).
float Shown(float t, float in, float out, float fade = 0.25f) {
    // The smaller ramp wins. With in 0, out 4.3 and fade 0.25, at 4.2 the first ramp is 1 and the
    // second leaves 1 - 0.6 = 0.4.
    return std::min(Ramp(t, in, in + fade), 1.0f - Ramp(t, out - fade, out));
}

// A tile of the stage sheet: the first of `names` that it has, else its first frame that
// starts with `prefix` (the looks change with the content), else the missing-frame placeholder.
SpriteHandle StageTile(std::initializer_list<const char*> names, const std::string& prefix) {
    const auto sheet = SpriteSheets::Load("Sprites/stage");
    for (const char* name : names) {
        if (SpriteHandle s = sheet->Frame(name)) return s;
    }
    for (const std::string& name : sheet->FrameNames()) {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        if (name.rfind(prefix, 0) == 0) return sheet->Frame(name);
    }
    return SpriteSheets::Frame("Sprites/stage", *names.begin());
}

SpriteHandle Icon(const char* name) { return SpriteSheets::Frame("Sprites/help", name); }

}  // namespace

HelpPictureBehaviour& HelpPictureBehaviour::Build(Scene& scene, GameObject& page, int number, RectTransformDef place) {
    place.sizeDelta = _SIZE * _UNIT;
    // Both anchors on one point, so that the size is sizeDelta alone and does not stretch with the
    // page.
    place.anchorMax = place.anchorMin;
    GameObject& root = scene.CreateObject("Picture", &page);
    root.AddComponent<RectTransform>(place);
    auto& picture = root.AddComponent<HelpPictureBehaviour>();
    // The number and the root must be set before _BuildParts, which switches on the one and hangs
    // its parts on the other. The clamp also keeps LoopLength inside its table: a number of 7
    // becomes 4.
    picture._number = std::clamp(number, 1, _PAGE_NUM);
    picture._root = &root;
    picture._BuildParts();
    picture.Pose(0.0f);
    return picture;
}

float HelpPictureBehaviour::LoopLength() const { return kLoops[_number - 1]; }

void HelpPictureBehaviour::OnEnable() {
    _time = 0.0f;
    Pose(0.0f);
}

void HelpPictureBehaviour::Update() {
    // The remainder is kept instead of starting again at zero, so the loop holds its pace: with a
    // length of 2.8, 2.79 plus 0.02 goes on at 0.01.
    _time = std::fmod(_time + Time::Delta(), LoopLength());
    Pose(_time);
}

HelpPictureBehaviour::Part HelpPictureBehaviour::_Add(const std::string& name, const SpriteHandle& sprite, Vec2 at,
                                                      Vec2 pivot) {
    GameObject& o = _root->scene()->CreateObject(name, _root);
    RectTransformDef def = RectTransformDef::At({0, 0}, at * _UNIT, sprite->WorldSize() * _UNIT);
    // The pivot is the point of the sprite that lies on `at`: the feet for a character, a corner
    // for a tile, the tip for the finger.
    def.pivot = pivot;
    Part part;
    part.object = &o;
    part.rect = &o.AddComponent<RectTransform>(def);
    part.image = &o.AddComponent<UiImage>(sprite);
    return part;
}

void HelpPictureBehaviour::_Tile(const SpriteHandle& sprite, int x, int y) {
    _Add("Tile" + std::to_string(_tiles++), sprite, {static_cast<float>(x), static_cast<float>(y)}, {0, 0});
}

void HelpPictureBehaviour::_BuildParts() {
    const auto player = SpriteSheets::Load("Sprites/player");
    _idle = SpriteSheets::Frame("Sprites/player", "idle_0");
    _jump = SpriteSheets::Frame("Sprites/player", "jump_0");
    _fall = SpriteSheets::Frame("Sprites/player", "fall_0");
    _dead = SpriteSheets::Frame("Sprites/player", "dead_0");
    _run = player->Sequence("run");
    // The pose functions take a frame index modulo the size of _run, so it must never be empty.
    if (_run.empty()) _run.push_back(_idle);
    const SpriteHandle needle = StageTile({"needle"}, "needle");
    const Vec2 feet{0.5f, 0.0f};
    const Vec2 centre{0.5f, 0.5f};
    const Vec2 fingertip{4.0f / 12.0f, 1.0f};

    switch (_number) {
        case 1: {
            const SpriteHandle block = StageTile({"block_green"}, "block_");
            // The row fills height 4 to 5, so its top is the ground at 5 that the character's feet
            // stand on.
            for (int x = 1; x < 17; ++x) _Tile(block, x, 4);
            _character = _Add("Character", _idle, {4, 5}, feet);
            _press = _Add("Press", Icon("press"), {6, 3.3f}, centre);
            _arrow = _Add("Arrow", Icon("arrow_right"), {7, 3.3f}, centre);
            _finger = _Add("Finger", Icon("finger"), {6, 3.3f}, fingertip);
            break;
        }
        case 2: {
            // Walls, a platform on a pillar over the centre line, two chutes alike; the right
            // one ends in needles, the left one goes on below.
            const SpriteHandle block = StageTile({"block_stone"}, "block_");
            for (int y = 0; y < 9; ++y) {
                _Tile(block, 3, y);
                _Tile(block, 14, y);
            }
            for (int x = 7; x < 11; ++x) _Tile(block, x, 5);
            // The pillar in columns 8 and 9 leaves a chute in columns 4 to 7 and another in 10 to
            // 13. The platform reaches from 7 to 11, so each chute is open for three columns
            // beside it.
            for (int y = 0; y < 5; ++y) {
                _Tile(block, 8, y);
                _Tile(block, 9, y);
            }
            for (int x = 10; x < 14; ++x) _Tile(needle, x, 0);
            _character = _Add("Character", _idle, {9, 6}, feet);
            _cross = _Add("Cross", Icon("cross"), {12, 2.6f}, centre);
            break;
        }
        case 3: {
            // Two pieces with the same blocks, decorations and shape; the safe side is the
            // same in both.
            const SpriteHandle block = StageTile({"block_purple"}, "block_");
            const SpriteHandle deco = StageTile({"deco_0"}, "deco_");
            // Everything in the second piece lies 11 units further right: the characters at 3.5
            // and 14.5 stand on the middle of their platforms. _PoseSameLook uses the same two
            // centres, so they have to change together.
            for (int origin : {0, 11}) {
                for (int y = 0; y < 7; ++y) {
                    _Tile(block, origin, y);
                    _Tile(block, origin + 6, y);
                }
                for (int x = 2; x < 5; ++x) _Tile(block, origin + x, 4);
                for (int y = 0; y < 4; ++y) _Tile(block, origin + 3, y);
                _Tile(deco, origin + 1, 6);
                _Tile(deco, origin + 5, 6);
            }
            _character = _Add("Character", _idle, {3.5f, 5}, feet);
            _character2 = _Add("Character2", _idle, {14.5f, 5}, feet);
            _arrow = _Add("Arrow", Icon("arrow_right"), {3.5f, 7.8f}, centre);
            _arrow2 = _Add("Arrow2", Icon("arrow_right"), {14.5f, 7.8f}, centre);
            _Add("Equals", Icon("equals"), {9, 3.5f}, centre);
            break;
        }
        default: {
            // The chute's needles, the ad to watch beside it, the character back up.
            const SpriteHandle block = StageTile({"block_red"}, "block_");
            for (int y = 0; y < 9; ++y) {
                _Tile(block, 4, y);
                _Tile(block, 11, y);
            }
            for (int x = 5; x < 11; ++x) _Tile(needle, x, 0);
            _character = _Add("Character", _dead, {8, 0.6f}, feet);
            _arrow = _Add("ArrowUp", Icon("arrow_up"), {9.6f, 2}, centre);
            _ad = _Add("Ad", Icon("ad"), {14.5f, 4.5f}, centre);
            _press = _Add("Press", Icon("press"), {14.2f, 4.3f}, centre);
            _finger = _Add("Finger", Icon("finger"), {14.2f, 4.3f}, fingertip);
            break;
        }
    }
}

void HelpPictureBehaviour::_Move(Part& part, Vec2 at) {
    // Parts that a page does not have stay null, and these three helpers pass over them.
    if (part.rect) part.rect->anchoredPosition(at * _UNIT);
}

void HelpPictureBehaviour::_Look(Part& part, const SpriteHandle& sprite, float alpha) {
    if (!part.image) return;
    // A null sprite means that the image keeps the one it has and only its opacity changes. The
    // size is set again with a new sprite, as frames may differ in size.
    if (sprite && sprite != part.image->sprite) {
        part.image->sprite = sprite;
        part.rect->sizeDelta(sprite->WorldSize() * _UNIT);
    }
    part.image->color = part.image->color.WithAlpha(Clamp01(alpha));
}

void HelpPictureBehaviour::_Scale(Part& part, float scale) {
    if (part.object) part.object->transform().localScale({scale, scale, 1.0f});
}

void HelpPictureBehaviour::Pose(float seconds) {
    // Takes times outside the loop too: a negative one counts as 0, and one past the end wraps
    // round.
    const float t = std::fmod(std::max(0.0f, seconds), LoopLength());
    switch (_number) {
        case 1: _PoseRunAndJump(t); break;
        case 2: _PoseWrongChute(t); break;
        case 3: _PoseSameLook(t); break;
        default: _PoseContinue(t); break;
    }
}

void HelpPictureBehaviour::_PoseFinger(Vec2 tip, float alpha, bool pressed, float pressedFor) {
    // Pressed, the finger sits a little lower and the ring grows out from its tip.
    _Move(_finger, pressed ? tip : Vec2{tip.x, tip.y + 0.35f});
    _Look(_finger, nullptr, alpha);
    _Move(_press, tip);
    // The ring is hidden unless pressed; during a press it fades to half between 0.2 and 0.6
    // seconds, while it grows from half size to 1.2 in the first quarter second.
    _Look(_press, nullptr, pressed ? alpha * (1.0f - 0.5f * Ramp(pressedFor, 0.2f, 0.6f)) : 0.0f);
    _Scale(_press, pressed ? Lerp(0.5f, 1.2f, EaseOut(Ramp(pressedFor, 0.0f, 0.25f))) : 1.0f);
}

void HelpPictureBehaviour::_PoseRunAndJump(float t) {
    // The jump first, as the first level needs it first: 0.5 a tap on the character: it jumps;
    // 2.1 a press beside it, 2.15-2.7 a slide right and a hold: it runs until the finger lifts
    // at 3.9.
    const float ground = 5.0f;
    const float runFrom = 4.0f, runTo = 12.0f;
    const float run = Ramp(t, 2.3f, 3.9f);
    Vec2 at{Lerp(runFrom, runTo, run), ground};
    SpriteHandle frame = _idle;
    // Ten frames a second: at t = 2.5 that is step 25, and with four frames 25 % 4 picks frame 1.
    // Before and after the run the character stands idle.
    if (run > 0.0f && run < 1.0f) frame = _run[static_cast<std::size_t>(t * 10.0f) % _run.size()];
    const float jump = Ramp(t, 0.55f, 1.45f);
    if (jump > 0.0f && jump < 1.0f) {
        // A parabola: 4 * jump * (1 - jump) is 0 at both ends and 1 in the middle, so the feet are
        // 1.6 above the ground at t = 1.0. The jump is over by 1.45, before the run starts at 2.3,
        // so the two never compete for the frame.
        at.y = ground + 1.6f * 4.0f * jump * (1.0f - jump);
        frame = jump < 0.5f ? _jump : _fall;
    }
    _Move(_character, at);
    // Gone at 4.8 in a loop of 5, so the return from the right end to the start is not seen.
    _Look(_character, frame, Shown(t, 0.0f, 4.8f, 0.3f));

    const Vec2 away{6.5f, 2.6f}, onCharacter{runFrom, 5.75f}, start{6.0f, 3.3f}, slid{8.5f, 3.3f};
    Vec2 tip = away;
    bool pressed = false;
    float pressedFor = 0.0f;
    // Each stretch begins at the point where the one before it ended, so the tip moves without a
    // jump at 1.5 and 2.1. The press times are counted from the start of each press and matter
    // only while it is pressed.
    if (t < 1.5f) {
        tip = Lerp(away, onCharacter, EaseOut(Ramp(t, 0.1f, 0.45f)));
        pressed = t >= 0.5f && t < 0.6f;
        pressedFor = t - 0.5f;
    } else if (t < 2.1f) {
        tip = Lerp(onCharacter, start, EaseOut(Ramp(t, 1.5f, 2.0f)));
    } else {
        tip = Lerp(start, slid, EaseOut(Ramp(t, 2.15f, 2.7f)));
        pressed = t < 3.9f;
        pressedFor = t - 2.1f;
    }
    _PoseFinger(tip, Shown(t, 0.0f, 4.3f), pressed, pressedFor);
    // The slide's direction, ahead of the finger while it holds.
    _Move(_arrow, {tip.x + 1.6f + 0.25f * std::sin(t * 9.0f), tip.y});
    _Look(_arrow, nullptr, Shown(t, 2.2f, 3.9f, 0.15f));
}

void HelpPictureBehaviour::_PoseWrongChute(float t) {
    // Idle on the platform, run right off it at 1.0, fall down the right chute onto the
    // needles at about 1.6; then the cross, and the loop again.
    const float top = 6.0f;
    Vec2 at{9.0f, top};
    SpriteHandle frame = _idle;
    // Just past the platform's right end at 11, so the fall starts clear of it.
    const float edge = 11.4f;
    if (t >= 0.6f && t < 1.0f) {
        at.x = Lerp(9.0f, edge, Ramp(t, 0.6f, 1.0f));
        frame = _run[static_cast<std::size_t>(t * 10.0f) % _run.size()];
    } else if (t >= 1.0f) {
        const float air = t - 1.0f;
        // Drifts on to the right as it falls, but no further than 11.9, which it reaches after
        // about 0.42 seconds.
        at.x = std::min(edge + 1.2f * air, 11.9f);
        at.y = top - 0.5f * 25.0f * air * air;
        frame = _fall;
        // The fall covers 12.5 * air * air units, so the 5 units from 6 down to 1 take about 0.63
        // seconds. From then on the height is fixed at 0.6, among the needles, whatever the
        // formula gives.
        if (at.y <= 1.0f) {
            at.y = 0.6f;
            frame = _dead;
        }
    }
    _Move(_character, at);
    _Look(_character, frame, Shown(t, 0.0f, 3.9f, 0.3f));
    const bool dead = frame == _dead;
    _Move(_cross, {at.x, 2.7f});
    _Look(_cross, nullptr, dead ? Shown(t, 1.7f, 3.9f, 0.15f) : 0.0f);
    // The cross starts oversized and shrinks to its normal size in 0.2 seconds, as if stamped on.
    _Scale(_cross, Lerp(1.6f, 1.0f, EaseOut(Ramp(t, 1.7f, 1.9f))));
}

void HelpPictureBehaviour::_PoseSameLook(float t) {
    // The same run in both pieces: right off the platform, down the right chute.
    const float top = 5.0f;
    // One set of times and offsets moves both characters, so the two pieces cannot drift apart.
    for (int i = 0; i < 2; ++i) {
        Part& character = i == 0 ? _character : _character2;
        Part& arrow = i == 0 ? _arrow : _arrow2;
        const float centre = i == 0 ? 3.5f : 14.5f;
        Vec2 at{centre, top};
        SpriteHandle frame = _idle;
        float alpha = Shown(t, 0.0f, 2.8f, 0.3f);
        if (t >= 0.5f && t < 0.8f) {
            at.x = Lerp(centre, centre + 1.9f, Ramp(t, 0.5f, 0.8f));
            frame = _run[static_cast<std::size_t>(t * 10.0f) % _run.size()];
        } else if (t >= 0.8f) {
            const float air = t - 0.8f;
            // In the left piece this is 5.4, inside the gap between the platform's end at 5 and
            // the wall at 6.
            at.x = centre + 1.9f;
            at.y = top - 0.5f * 25.0f * air * air;
            frame = _fall;
            // The fade follows the height here and replaces the timed one: full down to 2, half at
            // 1.25, nothing at 0.5. The character goes on falling below the picture, but unseen.
            alpha = Clamp01((at.y - 0.5f) / 1.5f);
        }
        _Move(character, at);
        _Look(character, frame, alpha);
        // One sway takes 1.4 seconds, exactly half the loop of 2.8, so the arrow does not jump
        // when the loop restarts.
        _Move(arrow, {centre + 0.3f * std::sin(t * 2.0f * 3.14159265f / 1.4f), 7.8f});
    }
}

void HelpPictureBehaviour::_PoseContinue(float t) {
    // Down on the needles; 0.9 the ad is tapped; 1.4-2.4 the character rises over the centre,
    // then blinks while it is back.
    const float low = 0.6f, high = 5.6f;
    const float rise = EaseOut(Ramp(t, 1.4f, 2.4f));
    const bool up = t >= 1.4f;
    Vec2 at{8.0f, Lerp(low, high, rise)};
    // Dead until the rise begins at 1.4, the falling frame while in the air, idle once at the top.
    SpriteHandle frame = up ? (rise < 1.0f ? _fall : _idle) : _dead;
    float alpha = Shown(t, 0.0f, 4.3f, 0.3f);
    // Cuts the time from 2.4 to 3.2 into tenths and dims the odd ones: at 2.55 the tenth is 1, so
    // the opacity drops to 0.3 of its value.
    if (t >= 2.4f && t < 3.2f && static_cast<int>((t - 2.4f) * 10.0f) % 2 == 1) alpha *= 0.3f;
    _Move(_character, at);
    _Look(_character, frame, alpha);
    _Move(_arrow, {9.6f, at.y + 0.9f + 0.2f * std::sin(t * 8.0f)});
    _Look(_arrow, nullptr, Shown(t, 1.3f, 2.9f, 0.2f));

    const Vec2 tip{14.2f, 4.3f};
    const bool pressed = t >= 0.9f && t < 1.1f;
    _PoseFinger(Lerp({16.5f, 2.6f}, tip, EaseOut(Ramp(t, 0.4f, 0.85f))), Shown(t, 0.3f, 1.5f, 0.2f), pressed, t - 0.9f);
    // The second ramp takes back what the first one added, which makes one pulse: 1.4 at rest,
    // 1.61 at t = 1.0 just after the tap, and 1.4 again from 1.2.
    _Scale(_ad, 1.4f * (1.0f + 0.15f * (Ramp(t, 0.9f, 1.0f) - Ramp(t, 1.0f, 1.2f))));
}
