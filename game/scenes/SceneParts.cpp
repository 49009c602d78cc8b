/*
 * Assembles the world's objects from components, with small helpers for sprites, emitters and
 * particle presets. A builder typically creates the child objects first and then stores references
 * to them in the behaviour that drives them. One-off visuals such as the diamond's bursts, the
 * banners and the death flash start inactive or disabled, ready for their behaviours. The cameras
 * and the background depend on the same layer constant, and the death feedback needs a character
 * and a main camera that are already built.
 */
#include "game/scenes/SceneParts.h"

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Define.h"
#include "game/play/DeathFeedbackBehaviour.h"
#include "game/play/DiamondBehaviour.h"
#include "game/play/EffectCrackerBehaviour.h"
#include "game/play/PlayerBehaviour.h"
#include "game/ui/LocalizationManager.h"
#include "game/view/AnimStateChangeBehaviour.h"
#include "game/view/BackgroundBehaviour.h"
#include "game/view/BackgroundCameraBehaviour.h"
#include "game/view/BlinkBehaviour.h"
#include "game/view/CameraShakeBehaviour.h"
#include "game/view/ClearBannerBehaviour.h"
#include "game/view/Effect01Behaviour.h"
#include "game/view/Effect02Behaviour.h"
#include "game/view/Effect03Behaviour.h"
#include "game/view/EffectContinueBehaviour.h"
#include "game/view/MainCameraBehaviour.h"
#include "game/view/RecordFlourishBehaviour.h"

#include <string>

namespace {

constexpr const char* kItems = "Sprites/items";

SpriteRenderer& AddSprite(GameObject& o, const char* sheet, const char* frame) {
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = SpriteSheets::Frame(sheet, frame);
    return s;
}

// The settings are taken by value and moved into the component, so a caller can go on using or
// changing its own copy. Callers fetch the ParticleSystem back from the returned object.
GameObject& Emitter(Scene& scene, GameObject* parent, const char* name, ParticleSettings settings) {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponent<ParticleSystem>(std::move(settings));
    return o;
}

// A base preset for a steady glitter in all directions; callers change their copy of it. At 24
// particles a second living at most 0.9 seconds, about 22 are alive at once. The end colour has
// zero alpha, so that particles fade out instead of vanishing abruptly.
ParticleSettings Sparkles() {
    ParticleSettings s;
    s.ratePerSecond = 24;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 0.9f;
    s.speedMin = 1.0f;
    s.speedMax = 3.0f;
    s.spread = 360;
    s.radius = 0.6f;
    s.startSize = 0.3f;
    s.endSize = 0.05f;
    s.startColor = Color::Hex(0xfff6a0);
    s.endColor = Color::Hex(0xffc040, 0.0f);
    s.sprite = SpriteSheets::Frame(kItems, "spark");
    return s;
}

// With a rate of zero, the particles come from the single burst of 40 at time 0, which fits under
// the limit of 60. The end colour is the start colour with zero alpha, so the confetti keeps its
// hue while it fades.
ParticleSettings CrackerBurst(Color colour) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 1.5f;
    s.ratePerSecond = 0;
    s.bursts = {{0.0f, 40}};
    s.maxParticles = 60;
    s.lifetimeMin = 1.0f;
    s.lifetimeMax = 1.6f;
    s.speedMin = 10.0f;
    s.speedMax = 18.0f;
    s.spread = 40;
    s.gravity = 12.0f;
    s.startSize = 0.45f;
    s.endSize = 0.2f;
    s.startColor = colour;
    s.endColor = colour.WithAlpha(0.0f);
    return s;
}

// Built as a child of the character so that it moves along with it. The height of 0.75 is close to
// the middle of the character's box, which reaches from 0 to 1.4.
GameObject& BuildContinueEffect(Scene& scene, GameObject& player) {
    GameObject& effect = scene.CreateObject("EffectContinue", &player);
    effect.transform().localPosition({0, 0.75f, -1});
    auto& behaviour = effect.AddComponent<EffectContinueBehaviour>();
    behaviour.p01 = Emitter(scene, &effect, "Sparkles1", Sparkles()).GetComponent<ParticleSystem>();
    // The second emitter narrows the preset to a stream around 90 degrees. Its gravity has the
    // opposite sign to that of the crackers and the death sparks, so it pulls the other way.
    ParticleSettings rising = Sparkles();
    rising.direction = 90;
    rising.spread = 30;
    rising.gravity = -2;
    behaviour.p02 = Emitter(scene, &effect, "Sparkles2", rising).GetComponent<ParticleSystem>();
    // Pointers to the three named fields, so that the loop can fill them by index; their order
    // decides which star goes to which field.
    EffectContinueBehaviour::Circler* circlers[] = {&behaviour.e01, &behaviour.e02, &behaviour.e03};
    for (int i = 0; i < 3; ++i) {
        GameObject& c = scene.CreateObject("Circler", &effect);
        AddSprite(c, kItems, "star");
        auto& e = c.AddComponent<Effect03Behaviour>();
        e.centerPos = {0, 0};
        // Radii of 1.2, 1.5 and 1.8 with speeds of 3, 4 and 5 keep the three stars on separate
        // circles and out of step with each other.
        e.radius = 1.2f + 0.3f * i;
        e.speed = 3.0f + i;
        e.scale = 1.0f;
        c.SetActive(false);
        *circlers[i] = &c;
    }
    return effect;
}

}  // namespace

GameObject& SceneParts::BuildPlayer(Scene& scene) {
    GameObject& player = scene.CreateObject("Player");
    player.tag(Define::TAG_PLAYER);
    Rigidbody2D::Def body;
    body.gravityScale = PlayerBehaviour::_GRAVITY_SCALE;
    // Keeps collisions from tipping the character over.
    body.fixedRotation = true;
    player.AddComponent<Rigidbody2D>(body);
    BoxCollider2D::Def box;
    box.size = {0.8f, 1.4f};
    // Half the box's height, so the box spans 0 to 1.4 and the object's position lies at the feet.
    // Changing the height means changing this offset as well, or the character would float or
    // sink. The width of 0.8 leaves 0.1 free on either side of a column one unit wide.
    box.offset = {0.0f, 0.7f};
    player.AddComponent<BoxCollider2D>(box);
    AddSprite(player, "Sprites/player", "idle_0");
    player.AddComponent<Animator>(AnimationController::Load("Animations/player"));
    auto& blink = player.AddComponent<BlinkBehaviour>();
    blink.blink_speed = 25.0f;
    // Added now but switched off, so the character does not blink from the start.
    blink.enabled(false);
    auto& behaviour = player.AddComponent<PlayerBehaviour>();
    behaviour.effectContinue = BuildContinueEffect(scene, player).GetComponent<EffectContinueBehaviour>();
    return player;
}

// The caller passes the centre and length of a run of diamond cells, so one diamond serves the
// whole run: for two cells the trigger is 2 units wide. Only the box follows the width; the sprite
// keeps its own size.
GameObject& SceneParts::BuildDiamond(Scene& scene, GameObject& piece, Vec2 local, float width) {
    GameObject& diamond = scene.CreateObject("Diamond", &piece);
    diamond.transform().localPosition({local.x, local.y, Define::Z_ORDER_MAIN_STAGE_FRONT_ANIM});
    BoxCollider2D::Def box;
    box.size = {width, 1.0f};
    // A trigger reports the character's entry without blocking its way.
    box.isTrigger = true;
    diamond.AddComponent<BoxCollider2D>(box);
    AddSprite(diamond, kItems, "diamond");
    auto& behaviour = diamond.AddComponent<DiamondBehaviour>();
    GameObject& e1 = scene.CreateObject("Effect01", &diamond);
    e1.transform().localPosition({0, 0, 2});
    AddSprite(e1, kItems, "burst").color = Color::Hex(0xfff0a0, 0.8f);
    e1.AddComponent<Effect01Behaviour>();
    // Inactive until needed; the behaviour reaches it through the effect01 reference set below.
    e1.SetActive(false);
    GameObject& e2 = scene.CreateObject("Effect02", &diamond);
    e2.transform().localPosition({0, 0, 1});
    AddSprite(e2, kItems, "burst").color = Color::Hex(0xffa040, 0.7f);
    e2.AddComponent<Effect02Behaviour>();
    e2.SetActive(false);
    // The same sparkles over a wider area: a radius of 1.5 in place of 0.6, and 40 a second, which
    // makes at most about 36 alive at once.
    ParticleSettings glitter = Sparkles();
    glitter.radius = 1.5f;
    glitter.ratePerSecond = 40;
    behaviour.effect01 = &e1;
    behaviour.effect02 = &e2;
    behaviour.particle01 = Emitter(scene, &diamond, "Glitter", glitter).GetComponent<ParticleSystem>();
    return diamond;
}

// Each cracker has three emitters, one per colour, so the colour array, the emitter array and the
// loop's count must stay the same length.
void SceneParts::BuildCrackers(Scene& scene) {
    const Color colours[3] = {Color::Hex(0xff5a5a), Color::Hex(0x5ad0ff), Color::Hex(0xffe45c)};
    for (int side : {EffectCrackerBehaviour::LEFT, EffectCrackerBehaviour::RIGHT}) {
        GameObject& cracker = scene.CreateObject(side == EffectCrackerBehaviour::LEFT ? "CrackerLeft" : "CrackerRight");
        auto& behaviour = cracker.AddComponent<EffectCrackerBehaviour>();
        behaviour.type = side;
        Wire<ParticleSystem>* emitters[] = {&behaviour.p01, &behaviour.p02, &behaviour.p03};
        for (int i = 0; i < 3; ++i) {
            ParticleSettings s = CrackerBurst(colours[i]);
            // The two angles mirror each other about 90 degrees, 15 to either side, so that the
            // left and right bursts lean towards each other.
            s.direction = side == EffectCrackerBehaviour::LEFT ? 75.0f : 105.0f;
            // Staggers the colours with minimum speeds of 10, 12 and 14, all still below the
            // maximum of 18.
            s.speedMin += 2.0f * i;
            *emitters[i] = Emitter(scene, &cracker, "Burst", s).GetComponent<ParticleSystem>();
        }
    }
}

// The background camera has the lower depth and clears with a colour; the main camera then draws
// over its picture.
SceneParts::Cameras SceneParts::BuildCameras(Scene& scene) {
    GameObject& background = scene.CreateObject("BackgroundCamera");
    background.transform().localPosition({0, 0, Define::Z_ORDER_BG_CAMERA});
    auto& bgCamera = background.AddComponent<Camera>();
    bgCamera.depth = 0;
    // The mask has one bit per layer: layer 1 gives 2 here, and the main camera's layer 0 gives 1.
    // The masks share no bit, so neither camera draws the other's world.
    bgCamera.cullingMask = 1u << BACKGROUND_LAYER;
    bgCamera.clearWithColor = true;
    bgCamera.backgroundColor = Color::Hex(0x0b1024);
    background.AddComponent<BackgroundCameraBehaviour>();

    GameObject& main = scene.CreateObject("MainCamera");
    main.transform().localPosition({18, -84, Define::Z_ORDER_MAIN_CAMERA});
    auto& camera = main.AddComponent<Camera>();
    camera.depth = 1;
    camera.cullingMask = 1u << 0;
    main.AddComponent<MainCameraBehaviour>();
    return {&main, &background};
}

void SceneParts::BuildDeathFeedback(Scene& scene, GameObject& player, GameObject& mainCamera) {
    auto& shake = mainCamera.AddComponent<CameraShakeBehaviour>();
    mainCamera.AddComponent<CameraShakeBehaviour::Restore>().shake = &shake;
    GameObject& flashObject = scene.CreateObject("DeathFlash", &mainCamera);
    // A child's position is relative to the camera, so the camera's own depth is subtracted:
    // adding it back puts the flash at Z_ORDER_MAIN_FLASH in the world.
    flashObject.transform().localPosition({0, 0, Define::Z_ORDER_MAIN_FLASH - Define::Z_ORDER_MAIN_CAMERA});
    auto& flash = flashObject.AddComponent<SpriteRenderer>();
    flash.size = {4.0f * Define::GAME_AREA_FIX_X, 4.0f * Define::GAME_AREA_MAX_Y};  // past the view's edges
    flash.color = Color::Hex(0xff3030, 0.0f);
    // Starts disabled as well as fully transparent, so nothing shows before the first death.
    flash.enabled = false;

    ParticleSettings s;
    s.looping = false;
    s.duration = 0.5f;
    s.ratePerSecond = 0;
    // One burst of 28 with no steady rate, under the limit of 40; the last spark is gone after
    // 0.75 seconds.
    s.bursts = {{0.0f, 28}};
    s.maxParticles = 40;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.75f;
    s.speedMin = 4.0f;
    s.speedMax = 10.0f;
    s.direction = 90;
    s.spread = 150;
    s.radius = 0.3f;
    s.gravity = 16.0f;
    s.startSize = 0.35f;
    s.endSize = 0.1f;
    s.startColor = Color::Hex(0xffffff);
    s.endColor = Color::Hex(0xff3a2a, 0.0f);
    s.sprite = SpriteSheets::Frame(kItems, "spark");
    // Has no parent, unlike the flash, so the sparks stay at their place in the world while the
    // camera shakes.
    GameObject& sparks = Emitter(scene, nullptr, "DeathSparks", s);

    GameObject& o = scene.CreateObject("DeathFeedback");
    auto& feedback = o.AddComponent<DeathFeedbackBehaviour>();
    feedback.player = player.GetComponent<PlayerBehaviour>();
    feedback.flash = &flash;
    feedback.sparks = sparks.GetComponent<ParticleSystem>();
    feedback.shake = &shake;
}

void SceneParts::BuildClearBanner(Scene& scene) {
    GameObject& root = scene.CreateObject("ClearBannerCanvas");
    root.AddComponent<RectTransform>(RectTransformDef::Stretch());
    root.AddComponent<Canvas>().sortingOrder = -1;  // under the game's UI and its wipe
    GameObject& banner = scene.CreateObject("ClearBanner", &root);
    RectTransformDef place = RectTransformDef::At({0.5f, 0.7f}, {0, 0}, {360, 96});
    // With the pivot at its middle, the banner is centred on the anchor point, 0.7 of the way up
    // the canvas.
    place.pivot = {0.5f, 0.5f};
    banner.AddComponent<RectTransform>(place);
    auto& ribbon = banner.AddComponent<UiImage>();
    ribbon.color = Color::Hex(0x1d2540, 0.85f);
    GameObject& label = scene.CreateObject("Text", &banner);
    label.AddComponent<RectTransform>(RectTransformDef::Stretch());
    auto& text = label.AddComponent<Text>(LocalizationManager::Instance().GetText(LocalizationManager::CLEAR_BANNER));
    text.fontSize = 60;
    text.horizontalAlign = HorizontalAlign::Center;
    text.verticalAlign = VerticalAlign::Middle;
    text.color = Color::Hex(0xffe45c);
    text.outlineWidth = 3;
    banner.SetActive(false);
    // The behaviour sits on the root, which stays active here, and not on the banner that it has
    // to bring out of its inactive state.
    root.AddComponent<ClearBannerBehaviour>().banner = &banner;

    // Under the banner: a new record's flourish.
    GameObject& record = scene.CreateObject("NewRecord", &root);
    // The offset counts from the same anchor as the banner. The banner reaches 48 below it and
    // this plate starts at 92 - 32 = 60, which leaves a gap of 12; a taller banner or plate needs
    // a larger offset.
    RectTransformDef under = RectTransformDef::At({0.5f, 0.7f}, {0, -92}, {360, 64});
    under.pivot = {0.5f, 0.5f};
    record.AddComponent<RectTransform>(under);
    auto& plate = record.AddComponent<UiImage>();
    plate.color = Color::Hex(0x1d2540, 0.85f);
    GameObject& recordLabel = scene.CreateObject("Text", &record);
    recordLabel.AddComponent<RectTransform>(RectTransformDef::Stretch());
    auto& recordText = recordLabel.AddComponent<Text>(LocalizationManager::Instance().GetText(LocalizationManager::NEW_RECORD));
    recordText.fontSize = 36;
    recordText.minFontSize = 24;
    recordText.horizontalAlign = HorizontalAlign::Center;
    recordText.verticalAlign = VerticalAlign::Middle;
    recordText.color = Color::Hex(0x7cf0ff);
    recordText.outlineWidth = 3;
    record.SetActive(false);
    root.AddComponent<RecordFlourishBehaviour>().label = &record;
}

void SceneParts::BuildBackground(Scene& scene) {
    GameObject& root = scene.CreateObject("Background");
    auto& behaviour = root.AddComponent<BackgroundBehaviour>();
    // The heights, depths and layer references are read with the same index, so entry i of each
    // array must describe the same layer.
    const float heights[6] = {BackgroundBehaviour::BG_0_POS_Y, BackgroundBehaviour::BG_1_POS_Y, BackgroundBehaviour::BG_2_POS_Y,
                              BackgroundBehaviour::BG_3_POS_Y, BackgroundBehaviour::BG_4_POS_Y, BackgroundBehaviour::BG_5_POS_Y};
    const float depths[6] = {Define::Z_ORDER_BG_d0, Define::Z_ORDER_BG_d1, Define::Z_ORDER_BG_d2,
                             Define::Z_ORDER_BG_d3, Define::Z_ORDER_BG_d4, Define::Z_ORDER_BG_d5};
    Wire<GameObject>* layers[6] = {&behaviour.Bg0, &behaviour.Bg1, &behaviour.Bg2, &behaviour.Bg3, &behaviour.Bg4, &behaviour.Bg5};
    for (int i = 0; i < 6; ++i) {
        GameObject& layer = scene.CreateObject("Bg" + std::to_string(i), &root);
        layer.transform().localPosition({0, heights[i], depths[i]});
        layer.transform().localScale({7.0f, 1.5f, 1.0f});  // wider than the widest screen the camera shows
        auto& sprite = AddSprite(layer, "Sprites/background", i == 5 ? "sky" : "hills");
        // Puts the sprite in the background camera's mask; on layer 0 the main camera would draw
        // it instead.
        sprite.layer = BACKGROUND_LAYER;
        // Tints the layers step by step towards blue: layer 0 is plain white, and layer 5 has red
        // 0.6 and green 0.7 with blue still at 1.
        sprite.color = Color(1.0f - 0.08f * i, 1.0f - 0.06f * i, 1.0f, 1.0f);
        *layers[i] = &layer;
    }
}

// The paths must match those that ViewController looks up. Each factory returns a new object that
// its caller owns, built without a scene.
void SceneParts::RegisterViewTemplates() {
    const std::string folder = Define::PATH_PREFABS;
    Resources::RegisterTemplate(folder + "View/TitleLogo", [] {
        auto logo = std::make_unique<GameObject>("TitleLogo");
        AddSprite(*logo, "Sprites/logo", "logo").isStatic = true;
        return logo;
    });
    // Only a picture of the character: it has an animation but no body, collider or
    // PlayerBehaviour, so it neither falls nor sets off triggers.
    Resources::RegisterTemplate(folder + "View/DummyPlayer", [] {
        auto dummy = std::make_unique<GameObject>("DummyPlayer");
        AddSprite(*dummy, "Sprites/player", "idle_0");
        dummy->AddComponent<Animator>(AnimationController::Load("Animations/dummy"));
        dummy->AddComponent<AnimStateChangeBehaviour>().frequency = 4;
        return dummy;
    });
}
