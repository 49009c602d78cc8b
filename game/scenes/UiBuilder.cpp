#include "game/scenes/UiBuilder.h"

#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Define.h"
#include "game/play/ControllerUiBehaviour.h"
#include "game/play/EffectTapBehaviour.h"
#include "game/play/ScreenBehaviour.h"
#include "game/ui/AdOverlayBehaviour.h"
#include "game/ui/BlinkTextBehaviour.h"
#include "game/ui/ButtonInk.h"
#include "game/ui/ContinueWindowBehaviour.h"
#include "game/ui/EndingWindowBehaviour.h"
#include "game/ui/GameWindows.h"
#include "game/ui/HelpPictureBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/InHouseAdsController.h"
#include "game/ui/InHouseAdsModel.h"
#include "game/ui/LoadingController.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/MessageWindowBehaviour.h"
#include "game/ui/PlayHintBehaviour.h"
#include "game/ui/SaveNoticeBehaviour.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/SettingsWindowBehaviour.h"
#include "game/ui/StoreCatalogue.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "game/ui/UiController.h"

namespace {

// The UI's pixel frames (resources/Sprites/ui.sprite): one texel is kTexel canvas units,
// near the world's own texel on a phone, so windows and buttons share its pixel scale.
const char* const kUiSheet = "Sprites/ui";
constexpr float kTexel = 5.0f;
const Color kWhite = Color::Hex(0xffffff);
// The dark border of the texts that lie over the world, canvas units.
constexpr float kHudOutline = 2.0f;
// TAP TO START lies over the stage's blocks, some of them pale (ice, sand): a wider, opaque
// border keeps it at 4.5:1 against them at 360 x 640 (3 px there).
constexpr float kTapOutline = 4.0f;
const Color kTapOutlineColor = Color(0.04f, 0.04f, 0.08f, 1.0f);

// Anchored to a point of the parent with the pivot at its own centre: `position` is where
// its centre lies from that point.
RectTransformDef Centred(Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransformDef def = RectTransformDef::At(anchor, position, size);
    def.pivot = {0.5f, 0.5f};
    return def;
}

// The button that MakeButton put on `o`.
Button& ButtonOf(GameObject& o) { return *o.GetComponent<Button>(); }

GameObject& Node(Scene& scene, GameObject* parent, const std::string& name, const RectTransformDef& def) {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponent<RectTransform>(def);
    return o;
}

Text& Label(GameObject& o, const std::string& text, float size, HorizontalAlign h = HorizontalAlign::Center,
            VerticalAlign v = VerticalAlign::Middle) {
    auto& label = o.AddComponent<Text>(text);
    label.fontSize = size;
    label.horizontalAlign = h;
    label.verticalAlign = v;
    label.color = kWhite;
    label.minFontSize = 0.6f * size;  // a longer translation shrinks rather than overflows
    return label;
}

// A label's text in the chosen language.
const std::string& Localized(int textId) { return LocalizationManager::Instance().GetText(textId); }

UiImage& Fill(GameObject& o, Color color) {
    auto& image = o.AddComponent<UiImage>();
    image.color = color;
    return image;
}

// A pixel frame of the UI sheet drawn as a 9-slice with `border` texels on each side.
UiImage& Frame(GameObject& o, const std::string& frame, UiSlice border) {
    return o.AddComponent<UiImage>(SpriteSheets::Frame(kUiSheet, frame), border);
}

// A button: a framed plate (`style`: button_blue, button_green or button_stone, each with its
// pressed face) with a centred label; `onClick` is its listener.
GameObject& MakeButton(Scene& scene, GameObject& parent, const std::string& name, const RectTransformDef& def,
                       const std::string& caption, float fontSize, std::function<void()> onClick,
                       const std::string& style = "button_blue") {
    GameObject& b = Node(scene, &parent, name, def);
    const UiImage& plate = Frame(b, style, UiSlice::Uniform(2, kTexel));
    auto& button = b.AddComponent<Button>();
    button.sprites = {plate.sprite, SpriteSheets::Frame(kUiSheet, style + "_pressed")};
    button.colors.pressed = Color(1, 1, 1, 1);  // the pressed face shows it
    if (onClick) button.onClick.AddListener(std::move(onClick));
    Text& label = Label(Node(scene, &b, "Label", RectTransformDef::Stretch()), caption, fontSize);
    button_ink::Dress(label, style);
    return b;
}

// A window: a dimmed backdrop over the whole screen, the safe area's insets included, and a
// panel centred on the canvas; returns the panel. Both take the pointer, so no press reaches
// what lies under an open window.
GameObject& MakeWindow(Scene& scene, GameObject& canvas, const char* name, Vec2 panelSize, GameObject*& window) {
    window = &Node(scene, &canvas, name, RectTransformDef::Stretch());
    Fill(Node(scene, window, "Backdrop", RectTransformDef::WholeScreen()), Color(0, 0, 0, 0.55f)).raycastTarget = true;
    GameObject& panel = Node(scene, window, "Panel", RectTransformDef::At({0.5f, 0.5f}, {0, 0}, panelSize));
    Frame(panel, "window", UiSlice::Uniform(3, kTexel)).raycastTarget = true;
    return panel;
}

void BuildHelpWindow(Scene& scene, GameObject& canvas, UiController& ui) {
    GameObject* window = nullptr;
    GameObject& panel = MakeWindow(scene, canvas, game_windows::HELP.object, {400, 560}, window);
    auto& help = window->AddComponent<HelpWindowBehaviour>();
    Label(Node(scene, &panel, "Title", Centred({0.5f, 1}, {0, -40}, {360, 50})), Localized(LocalizationManager::HELP_TITLE), 30);
    GameObject& clip = Node(scene, &panel, "Pages", Centred({0.5f, 0.5f}, {0, 10}, {360, 380}));
    clip.AddComponent<RectMask>();  // the page sliding in or out is cut at the strip's edges
    GameObject& content = Node(scene, &clip, "Content", RectTransformDef::At({0, 0.5f}, {0, 0}, {360, 380}));
    help.content = content.GetComponent<RectTransform>();
    Wire<GameObject>* lists[] = {&help.helpList1, &help.helpList2, &help.helpList3, &help.helpList4};
    Wire<Text>* texts[] = {&help.help1Text, &help.help2Text, &help.help3Text, &help.help4Text};
    for (int i = 0; i < 4; ++i) {
        GameObject& page = Node(scene, &content, "Page" + std::to_string(i + 1),
                                RectTransformDef::At({0, 0.5f}, {HelpWindowBehaviour::_SCROLL_SIZE_BY_PAGE * static_cast<float>(i), 0}, {360, 380}));
        // The text from the top, its picture below it, above the pager.
        Text& text = Label(Node(scene, &page, "Text", RectTransformDef::Stretch()), "", 20, HorizontalAlign::Left, VerticalAlign::Top);
        text.lineSpacing = 1.3f;
        *texts[i] = &text;
        HelpPictureBehaviour::Build(scene, page, i + 1, RectTransformDef::At({0.5f, 0}, {0, 30}, {}));
        *lists[i] = &page;
    }
    help.pagerText = &Label(Node(scene, &panel, "Pager", Centred({0.5f, 0}, {0, 100}, {200, 40})), "(1/3)", 22);
    help.prevButton = &MakeButton(scene, panel, "PrevButton", Centred({0, 0}, {60, 100}, {70, 60}), "<", 28,
                                  [&help] { help.OnClickPrevButton(); });
    help.nextButton = &MakeButton(scene, panel, "NextButton", Centred({1, 0}, {-60, 100}, {70, 60}), ">", 28,
                                  [&help] { help.OnClickNextButton(); });
    MakeButton(scene, panel, "CloseButton", Centred({0.5f, 0}, {0, 45}, {200, 60}), Localized(LocalizationManager::BUTTON_OK), 26,
               [&help] { help.OnClickCloseButton(); });
    window->SetActive(false);
    ui.helpWindow = window;
}

void BuildContinueWindow(Scene& scene, GameObject& canvas, UiController& ui) {
    GameObject* window = nullptr;
    GameObject& panel = MakeWindow(scene, canvas, game_windows::CONTINUE.object, {380, 300}, window);
    auto& cont = window->AddComponent<ContinueWindowBehaviour>();
    cont.uiController = &ui;
    cont.titleText = &Label(Node(scene, &panel, "Title", Centred({0.5f, 1}, {0, -55}, {340, 60})), "CONTINUE?", 32);
    cont.adButton = &MakeButton(scene, panel, "AdButton", Centred({0.5f, 0.5f}, {0, -10}, {260, 70}), Localized(LocalizationManager::CONTINUE_AD_BUTTON), 30, nullptr,
                                "button_green");
    MakeButton(scene, panel, "CloseButton", Centred({0.5f, 0}, {0, 50}, {200, 60}), Localized(LocalizationManager::CONTINUE_CLOSE_BUTTON), 22,
               [&cont] { cont.OnClickCloseButton(); }, "button_stone");
    window->SetActive(false);
    ui.continueWindow = window;
}

void BuildMessageWindow(Scene& scene, GameObject& canvas, UiController& ui) {
    GameObject* window = nullptr;
    GameObject& panel = MakeWindow(scene, canvas, game_windows::MESSAGE.object, {380, 300}, window);
    auto& message = window->AddComponent<MessageWindowBehaviour>();
    // It opens over the continue window: that one is dimmed well behind it and does not
    // show through its panel.
    window->FindChild("Backdrop")->GetComponent<UiImage>()->color.a = 0.75f;
    panel.GetComponent<UiImage>()->color.a = 1.0f;
    message.messageText = &Label(Node(scene, &panel, "Text", Centred({0.5f, 1}, {0, -95}, {340, 150})), "", 22);
    message.okButton = &ButtonOf(MakeButton(scene, panel, "OkButton", Centred({0.5f, 0}, {0, 50}, {200, 60}),
                                            Localized(LocalizationManager::BUTTON_OK), 26, nullptr));
    message.closeButton = &ButtonOf(MakeButton(scene, panel, "CloseButton", Centred({1, 1}, {-38, -38}, {60, 60}), "\u00D7", 32,
                                               nullptr, "button_stone"));
    window->SetActive(false);
    ui.messageWindow = window;
}

void BuildStageSelectControls(Scene& scene, GameObject& canvas, UiController& ui) {
    GameObject& score = Node(scene, &canvas, "ScoreText", Centred({0.5f, 1}, UiController::_SCORE_TEXT_POS, {420, 60}));
    Text& scoreLabel = Label(score, "LEVEL:1", 36);
    scoreLabel.wrap = false;  // the longest depth shrinks onto one line
    scoreLabel.outlineWidth = kHudOutline;  // over the logo and the bricks
    score.AddComponent<ScoreTextBehaviour>();
    ui.scoreText = &score;
    ui.prevButton = &MakeButton(scene, canvas, "PrevButton", Centred({0, 0.5f}, UiController::_PREV_BUTTON_POS, {64, 96}), "<", 40,
                                [&ui] { ui.OnClickPrevButton(); });
    ui.nextButton = &MakeButton(scene, canvas, "NextButton", Centred({1, 0.5f}, UiController::_NEXT_BUTTON_POS, {64, 96}), ">", 40,
                                [&ui] { ui.OnClickNextButton(); });
    ui.helpButton = &MakeButton(scene, canvas, "HelpButton", Centred({1, 1}, UiController::_HELP_BUTTON_POS, {64, 64}), "?", 36,
                                [&ui] { ui.OnClickHelpButton(); });
    ui.settingsButton = &MakeButton(scene, canvas, "SettingsButton", Centred({1, 1}, UiController::_SETTINGS_BUTTON_POS, {64, 64}),
                                    "\u2699", 36, [&ui] { ui.OnClickSettingsButton(); });
    GameObject& tap = Node(scene, &canvas, "TapToStartText", Centred({0.5f, 0}, UiController::_TAP_TO_START_TEXT_POS, {420, 50}));
    Text& tapLabel = Label(tap, Localized(LocalizationManager::TAP_TO_START), 30);
    tapLabel.wrap = false;
    tapLabel.outlineWidth = kTapOutline;  // over the bricks
    tapLabel.outlineColor = kTapOutlineColor;
    auto& blink = tap.AddComponent<BlinkTextBehaviour>();
    blink.blink_speed = 5.0f;
    // Between 40 % and full opacity: at its faintest it still reads over pale blocks.
    blink.blink_base = 0.7f;
    blink.blink_range = 0.3f;
    ui.tapToStartText = &tap;
}

// The gold of the clear banner and the stars.
const Color kGold = Color::Hex(0xffe45c);

// The level's record under the level text (stage select), the depth counter under the score
// text (play) and the button that opens the ending again, top left (stage select, once the
// game is finished).
void BuildFinishingControls(Scene& scene, GameObject& canvas, UiController& ui) {
    GameObject& record = Node(scene, &canvas, "RecordText", Centred({0.5f, 1}, UiController::_RECORD_TEXT_POS, {420, 32}));
    Text& recordLabel = Label(record, "", 22);
    recordLabel.wrap = false;
    recordLabel.outlineWidth = kHudOutline;  // over the sky and the logo's edge
    recordLabel.color = kGold;
    ui.recordText = &record;
    // The flawless mark, put just after the line's end by the UI controller.
    Text& star = Label(Node(scene, &record, "Star", Centred({0.5f, 0.5f}, {0, 0}, {36, 36})), "\u2605", 26);
    star.outlineWidth = kHudOutline;
    star.color = kGold;
    star.gameObject().SetActive(false);
    GameObject& depth = Node(scene, &canvas, "DepthText", Centred({0.5f, 1}, UiController::_DEPTH_TEXT_POS, {300, 32}));
    Text& depthLabel = Label(depth, "", 22);
    depthLabel.wrap = false;
    depthLabel.outlineWidth = kHudOutline;
    depth.SetActive(false);
    ui.depthText = &depth;
    ui.endingButton = &MakeButton(scene, canvas, "EndingButton", Centred({0, 1}, UiController::_ENDING_BUTTON_POS, {64, 64}), "\u2605", 36,
                                  [&ui] { ui.OnClickEndingButton(); }, "button_green");
    ui.endingButton->FindChild("Label")->GetComponent<Text>()->color = kGold;
    ui.endingButton->SetActive(false);
}

// A label under a row's centre: `caption` on the left half and its value on the right.
Text& TotalRow(Scene& scene, GameObject& panel, const char* name, float y, int captionId) {
    GameObject& row = Node(scene, &panel, name, Centred({0.5f, 1}, {0, y}, {340, 40}));
    Label(Node(scene, &row, "Caption", RectTransformDef::At({0, 0}, {0, 0}, {210, 40})), Localized(captionId), 22,
          HorizontalAlign::Left);
    Text& value = Label(Node(scene, &row, "Value", RectTransformDef::At({1, 0}, {0, 0}, {130, 40})), "", 24,
                        HorizontalAlign::Right);
    value.color = kGold;
    return value;
}

void BuildEndingWindow(Scene& scene, GameObject& canvas, UiController& ui) {
    using L = LocalizationManager;
    GameObject* window = nullptr;
    GameObject& panel = MakeWindow(scene, canvas, game_windows::ENDING.object, {400, 480}, window);
    auto& ending = window->AddComponent<EndingWindowBehaviour>();
    ending.title = &Node(scene, &panel, "Title", Centred({0.5f, 1}, {0, -62}, {370, 60}));
    Text& title = Label(*ending.title, Localized(L::ENDING_TITLE), 34);
    title.color = kGold;
    title.outlineWidth = 2;
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 56.0f;
        const float y = -122.0f + (i % 2 == 0 ? 0.0f : -10.0f);  // a gentle zigzag
        Text& star = Label(Node(scene, &panel, "Star" + std::to_string(i + 1), Centred({0.5f, 1}, {x, y}, {50, 50})), "\u2605",
                           i == 2 ? 40.0f : 32.0f);
        star.color = kGold;
        ending.stars.push_back(&star);
    }
    ending.messageText = &Label(Node(scene, &panel, "Message", Centred({0.5f, 1}, {0, -200}, {350, 64})), "", 22);
    ending.timeText = &TotalRow(scene, panel, "TimePlayed", -270, L::ENDING_TIME);
    ending.deathsText = &TotalRow(scene, panel, "Deaths", -318, L::ENDING_DEATHS);
    ending.okButton = &ButtonOf(MakeButton(scene, panel, "OkButton", Centred({0.5f, 0}, {0, 52}, {200, 60}), Localized(L::BUTTON_OK), 26, nullptr));
    window->SetActive(false);
    ui.endingWindow = window;
}

// The window's data of a promoted app: its pictures and the ids of its texts.
InHouseAdsModel::_AdData Catalogue(const StoreCatalogue::PromotedApp& app) {
    InHouseAdsModel::_AdData ad;
    const std::string sheet = "Sprites/inhouse";
    ad.iconSp = SpriteSheets::Frame(sheet, std::string(app.pictures) + "_icon");
    ad.titleTextKey = app.title.id;
    ad.subTitleTextKey = app.subTitle.id;
    ad.urlIosTextKey = app.store.ios.id;
    ad.urlAndroidTextKey = app.store.androidId;
    ad.mainSpAry = SpriteSheets::Load(sheet)->Sequence(app.pictures);
    return ad;
}

void BuildInHouseWindow(Scene& scene, GameObject& canvas) {
    GameObject& window = Node(scene, &canvas, game_windows::INHOUSE.object, RectTransformDef::Stretch());
    window.SetActive(false);  // hidden until the ad manager shows it
    // Blocks the game behind it, under the notch too.
    Fill(Node(scene, &window, "Backdrop", RectTransformDef::WholeScreen()), Color::Hex(0x0b1024, 0.97f)).raycastTarget = true;
    GameObject& frame = Node(scene, &window, "Frame", Centred({0.5f, 0.5f}, {0, 0}, {450, 800}));
    auto& model = window.AddComponent<InHouseAdsModel>();
    for (const StoreCatalogue::PromotedApp& app : StoreCatalogue::kApps) model._adDataAry.push_back(Catalogue(app));
    GameObject& carousel = Node(scene, &frame, "Carousel", Centred({0.5f, 0.5f}, {0, 10}, {250, 444}));
    carousel.AddComponent<RectMask>();  // the next screenshot waits outside, unseen
    GameObject& first = Node(scene, &carousel, "MainImage01", RectTransformDef::At({0, 1}, {0, 0}, {250, 444}));
    GameObject& second = Node(scene, &carousel, "MainImage02", RectTransformDef::At({0, 1}, {0, 0}, {250, 444}));
    for (GameObject* image : {&first, &second}) image->AddComponent<UiImage>();
    model._mainImage01 = &first;
    model._mainImage02 = &second;

    RectTransformDef headerDef = RectTransformDef::At({0.5f, 1}, {0, 0}, {450, 140});
    GameObject& header = Node(scene, &frame, "Header", headerDef);
    model._headerArea = header.GetComponent<RectTransform>();
    Frame(header, "bar", UiSlice{0, 3, 0, 3, kTexel});
    model._appIconImage = &Node(scene, &header, "Icon", Centred({0, 0.5f}, {70, 0}, {96, 96})).AddComponent<UiImage>();
    model._appTitleText = &Label(Node(scene, &header, "Title", RectTransformDef::At({0, 1}, {135, -20}, {300, 44})), "", 30,
                                 HorizontalAlign::Left);
    model._appSubTitleText = &Label(Node(scene, &header, "SubTitle", RectTransformDef::At({0, 1}, {135, -66}, {300, 60})), "", 18,
                                    HorizontalAlign::Left, VerticalAlign::Top);

    GameObject& footer = Node(scene, &frame, "Footer", RectTransformDef::At({0.5f, 0}, {0, 0}, {450, 120}));
    model._footerArea = footer.GetComponent<RectTransform>();
    Frame(footer, "bar", UiSlice{0, 3, 0, 3, kTexel});
    model._closeButton = &MakeButton(scene, footer, "CloseButton", Centred({0.5f, 0.5f}, {-105, 0}, {180, 60}), "CLOSE", 24,
                                     nullptr, "button_stone");
    model._okButton = &MakeButton(scene, footer, "OkButton", Centred({0.5f, 0.5f}, {105, 0}, {180, 60}), "OPEN", 24, nullptr,
                                  "button_green");
    scene.CreateObject("InHouseAdsController").AddComponent<InHouseAdsController>()._InHouseAdsModel = &model;
}

// A canvas of its own over everything else: the stand-in network's shown ad.
void BuildAdOverlay(Scene& scene) {
    GameObject& root = Node(scene, nullptr, "AdOverlayCanvas", RectTransformDef::Stretch());
    root.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& overlay = Node(scene, &root, "AdOverlay", RectTransformDef::Stretch());
    // The ad takes every press, under the notch too.
    Fill(Node(scene, &overlay, "Backdrop", RectTransformDef::WholeScreen()), Color::Hex(0xf2f2f2)).raycastTarget = true;
    auto& behaviour = root.AddComponent<AdOverlayBehaviour>();
    behaviour.panel = &overlay;
    Text& title = Label(Node(scene, &overlay, "Title", Centred({0.5f, 0.5f}, {0, 60}, {420, 60})), "Advertisement", 36);
    title.color = Color::Hex(0x303030);
    GameObject& banner = Node(scene, &overlay, "Banner", Centred({0.5f, 0.5f}, {0, -40}, {320, 120}));
    Fill(banner, Color::Hex(0xffb347));
    Label(Node(scene, &banner, "Text", RectTransformDef::Stretch()), "YOUR AD HERE", 30).color = Color::Hex(0x5a2d00);
    Text& countdown = Label(Node(scene, &overlay, "Countdown", Centred({0, 1}, {45, -45}, {60, 50})), "", 30);
    countdown.color = Color::Hex(0x303030);
    behaviour.countdownText = &countdown;
    behaviour.closeButton = &ButtonOf(MakeButton(scene, overlay, "CloseButton", Centred({1, 1}, {-45, -45}, {60, 60}), "\u00D7", 32,
                                                 nullptr, "button_stone"));
}

// The stick: an outlined track with a chevron at each end and the knob's ring, all pale; the
// stick dims them while no finger is down (ControllerUiBehaviour::SetHeld).
GameObject& BuildStick(Scene& scene, GameObject& canvas) {
    constexpr float kStickTexel = 3.0f;
    GameObject& stick = Node(scene, &canvas, "ControllerUi", Centred({0.5f, 0.5f}, {0, 0}, {216, 36}));
    Frame(stick, "stick_track", UiSlice::Uniform(2, kStickTexel)).color = Color(1, 1, 1, 0.6f);
    for (const char* side : {"left", "right"}) {
        const std::string frame = std::string("stick_arrow_") + side;
        const float x = side[0] == 'l' ? 18.0f : -18.0f;
        GameObject& arrow = Node(scene, &stick, side[0] == 'l' ? "ArrowLeft" : "ArrowRight",
                                 Centred({side[0] == 'l' ? 0.0f : 1.0f, 0.5f}, {x, 0}, {5 * kStickTexel, 7 * kStickTexel}));
        arrow.AddComponent<UiImage>(SpriteSheets::Frame(kUiSheet, frame)).color = Color(1, 1, 1, 0.7f);
    }
    GameObject& knob = Node(scene, &stick, "TopSp", Centred({0.5f, 0.5f}, {0, 0}, {12 * 4.0f, 12 * 4.0f}));
    knob.AddComponent<UiImage>(SpriteSheets::Frame(kUiSheet, "stick_knob")).color = Color(1, 1, 1, 0.85f);
    stick.AddComponent<ControllerUiBehaviour>().topSp = knob.GetComponent<RectTransform>();
    stick.SetActive(false);
    return stick;
}

// The play hints over the world, under the windows: a finger, its press ring, two arrows and
// a text, all decoration (no raycast target), so the tap they ask for reaches the character.
void BuildPlayHint(Scene& scene, GameObject& canvas) {
    GameObject& root = Node(scene, &canvas, "PlayHint", RectTransformDef::Stretch());
    auto& hint = root.AddComponent<PlayHintBehaviour>();
    hint.marker = &Node(scene, &root, "Marker", Centred({0, 0}, {0, 0}, {1, 1}));
    // The icons at 4 canvas units per texel: a finger about as tall as the character.
    constexpr float kIconTexel = 4.0f;
    auto icon = [&](const char* name, const char* frame, Vec2 pivot) -> GameObject& {
        const SpriteHandle sprite = SpriteSheets::Frame("Sprites/help", frame);
        RectTransformDef def = Centred({0.5f, 0.5f}, {0, 0}, sprite->WorldSize() * (kIconTexel * 8.0f));
        def.pivot = pivot;
        GameObject& o = Node(scene, hint.marker, name, def);
        o.AddComponent<UiImage>(sprite);
        return o;
    };
    hint.arrowLeft = &icon("ArrowLeft", "arrow_left", {0.5f, 0.5f});
    hint.arrowRight = &icon("ArrowRight", "arrow_right", {0.5f, 0.5f});
    hint.press = &icon("Press", "press", {0.5f, 0.5f});
    hint.finger = &icon("Finger", "finger", {4.0f / 12.0f, 1.0f});
    GameObject& text = Node(scene, hint.marker, "Label", Centred({0.5f, 0.5f}, {0, 0}, {400, 44}));
    Text& label = Label(text, "", 26);
    label.wrap = false;
    label.outlineWidth = kHudOutline;  // over the world
    label.color = Color::Hex(0xffd84a);
    hint.label = &label;
}

// The notice that progress is not being kept: a dark strip with one line, low on the screen,
// away from the play area's middle; decoration only, so every press goes through it.
void BuildSaveNotice(Scene& scene, GameObject& canvas) {
    GameObject& root = Node(scene, &canvas, "SaveNotice", RectTransformDef::Stretch());
    auto& notice = root.AddComponent<SaveNoticeBehaviour>();
    GameObject& strip = Node(scene, &root, "SaveNoticeText", Centred({0.5f, 0}, {0, 28}, {420, 30}));
    Fill(strip, Color(0, 0, 0, 0.6f));
    Text& label = Label(Node(scene, &strip, "Label", RectTransformDef::Stretch()), "", 15);
    label.wrap = false;
    label.color = Color::Hex(0xffd0a0);
    notice.panel = &strip;
    notice.label = &label;
}

// A canvas of its own over everything, the ad included: while a phone is held sideways it
// covers the whole screen and takes every press, and asks for the phone to be turned upright
// (the phone on its side, an arrow, the phone upright, and the text), in a window's frame.
void BuildTurnScreen(Scene& scene, UiController& ui) {
    GameObject& root = Node(scene, nullptr, "TurnScreenCanvas", RectTransformDef::Stretch());
    root.AddComponent<Canvas>().sortingOrder = 20;
    GameObject& screen = Node(scene, &root, "TurnScreen", RectTransformDef::Stretch());
    Fill(Node(scene, &screen, "Backdrop", RectTransformDef::WholeScreen()), Color::Hex(0x0b1024)).raycastTarget = true;
    GameObject& panel = Node(scene, &screen, "Panel", Centred({0.5f, 0.5f}, {0, 0}, {760, 600}));
    Frame(panel, "window", UiSlice::Uniform(3, kTexel));
    // The icons at 11 canvas units per texel: the upright phone 165 units tall.
    constexpr float kIconTexel = 11.0f;
    auto icon = [&](const char* name, const char* frame, float x, float alpha) {
        const SpriteHandle sprite = SpriteSheets::Frame("Sprites/help", frame);
        GameObject& o = Node(scene, &panel, name, Centred({0.5f, 1}, {x, -170}, sprite->WorldSize() * (kIconTexel * 8.0f)));
        o.AddComponent<UiImage>(sprite).color = Color(1, 1, 1, alpha);
    };
    icon("Sideways", "phone_sideways", -200, 0.55f);
    icon("Arrow", "arrow_right", 0, 1.0f);
    icon("Upright", "phone", 200, 1.0f);
    Text& text = Label(Node(scene, &panel, "TurnText", Centred({0.5f, 0}, {0, 150}, {680, 180})), Localized(LocalizationManager::TURN_UPRIGHT), 56);
    text.minFontSize = 32;
    screen.SetActive(false);
    ui.turnScreen = &screen;
}

}  // namespace

// The settings window's layout, canvas units: rows from the top of the panel, one step apart,
// each a caption on the left and its button on the right.
constexpr float kSettingsFirstRow = -115.0f;
constexpr float kSettingsRowStep = 74.0f;
constexpr Vec2 kSettingsToggle{150, 60};

// One row of the settings window at `y`: the caption and its button `name`.
GameObject& SettingsRow(Scene& scene, GameObject& panel, const char* name, float y, int captionId,
                        std::function<void()> onClick) {
    GameObject& row = Node(scene, &panel, std::string(name) + "Row", Centred({0.5f, 1}, {0, y}, {350, kSettingsToggle.y}));
    Label(Node(scene, &row, "Caption", RectTransformDef::At({0, 0}, {0, 0}, {190, kSettingsToggle.y})), Localized(captionId), 22,
          HorizontalAlign::Left);
    return MakeButton(scene, row, name, Centred({1, 0.5f}, {-kSettingsToggle.x * 0.5f, 0}, kSettingsToggle), "", 22,
                      std::move(onClick));
}

void BuildSettingsWindow(Scene& scene, GameObject& canvas, UiController& ui) {
    using L = LocalizationManager;
    // Vibration has a row only where the device can vibrate; the panel fits the rows it has.
    const int rows = Haptics::kAvailable ? 5 : 4;
    const float height = -kSettingsFirstRow + kSettingsRowStep * static_cast<float>(rows - 1) + 190.0f;
    GameObject* window = nullptr;
    GameObject& panel = MakeWindow(scene, canvas, game_windows::SETTINGS.object, {400, height}, window);
    auto& settings = window->AddComponent<SettingsWindowBehaviour>();
    Label(Node(scene, &panel, "Title", Centred({0.5f, 1}, {0, -45}, {360, 50})), Localized(L::SETTINGS_TITLE), 30);
    float y = kSettingsFirstRow;
    const auto next = [&y] { return std::exchange(y, y - kSettingsRowStep); };
    settings.musicToggle = &SettingsRow(scene, panel, "MusicToggle", next(), L::SETTINGS_MUSIC, [&settings] { settings.OnClickMusicToggle(); });
    settings.soundToggle = &SettingsRow(scene, panel, "SoundToggle", next(), L::SETTINGS_SOUND, [&settings] { settings.OnClickSoundToggle(); });
    settings.vibrationToggle = &SettingsRow(scene, panel, "VibrationToggle", Haptics::kAvailable ? next() : 0.0f, L::SETTINGS_VIBRATION,
                                            [&settings] { settings.OnClickVibrationToggle(); });
    if (!Haptics::kAvailable) settings.vibrationToggle->parent()->SetActive(false);
    settings.motionToggle = &SettingsRow(scene, panel, "MotionToggle", next(), L::SETTINGS_MOTION, [&settings] { settings.OnClickMotionToggle(); });
    settings.languageButton = &SettingsRow(scene, panel, "LanguageButton", next(), L::SETTINGS_LANGUAGE,
                                           [&settings] { settings.OnClickLanguageButton(); });
    Text& note = Label(Node(scene, &panel, "Note", Centred({0.5f, 1}, {0, y + 16.0f}, {350, 44})), Localized(L::SETTINGS_LANGUAGE_NOTE), 18);
    note.color = Color::Hex(0xd8dcf0);
    MakeButton(scene, panel, "CloseButton", Centred({0.5f, 0}, {0, 50}, {200, 60}), Localized(L::BUTTON_OK), 26,
               [&settings] { settings.OnClickCloseButton(); });
    window->SetActive(false);
    ui.settingsWindow = window;
}

PlayHintBehaviour& UiBuilder::PlayHint(GameObject& canvas) {
    return *canvas.FindChild("PlayHint")->GetComponent<PlayHintBehaviour>();
}

void UiBuilder::BuildLoading(Scene& scene, const char* nextScene) {
    GameObject& canvas = Node(scene, nullptr, "Canvas", RectTransformDef::Stretch());
    canvas.AddComponent<Canvas>();
    Fill(Node(scene, &canvas, "Backdrop", RectTransformDef::WholeScreen()), Color::Hex(0x0b1024));
    GameObject& text = Node(scene, &canvas, "NowLoadingText", Centred({0.5f, 0.5f}, {0, 0}, {400, 60}));
    Text& label = Label(text, LoadingController::TextOf(0), 30, HorizontalAlign::Left);
    label.minFontSize = 0;
    label.wrap = false;  // LoadingController narrows it to its widest text, centred
    auto& loading = scene.CreateObject("LoadingController").AddComponent<LoadingController>();
    loading.nowLoadingText = &label;
    loading.nextScene = nextScene;
}

void UiBuilder::RegisterTemplates() {
    const std::string folder = Define::PATH_PREFABS;
    Resources::RegisterTemplate(folder + "Ui/BlackTile", [] {
        auto tile = std::make_unique<GameObject>("BlackTile");
        tile->AddComponent<RectTransform>(RectTransformDef::At({0, 0}, {0, 0}, {20, 20})).pivot({0.5f, 0.5f});
        auto& image = tile->AddComponent<UiImage>();
        image.color = Color(0, 0, 0, 1);
        image.raycastTarget = true;  // the wipe blocks the presses it covers
        return tile;
    });
    Resources::RegisterTemplate(folder + "Ui/EffectTap", [] {
        // Its pivot is its centre, which the screen behaviour puts under the finger.
        auto ripple = std::make_unique<GameObject>("EffectTap");
        ripple->AddComponent<RectTransform>(Centred({0, 0}, {0, 0}, {1, 1}));
        auto ring = std::make_unique<GameObject>("Ring");
        ring->AddComponent<RectTransform>(Centred({0.5f, 0.5f}, {0, 0}, {50, 50}));
        auto& image = ring->AddComponent<UiImage>(SpriteSheets::Frame("Sprites/ui", "ripple"));
        image.color = Color(1, 1, 1, 0.8f);
        GameObject& r = ripple->AddChild(std::move(ring));
        ripple->AddComponent<EffectTapBehaviour>().e04 = &r;
        return ripple;
    });
}

GameObject& UiBuilder::Build(Scene& scene, UiController& ui) {
    GameObject& canvas = Node(scene, nullptr, "Canvas", RectTransformDef::Stretch());
    canvas.AddComponent<Canvas>();
    auto& screen = canvas.AddComponent<ScreenBehaviour>();
    screen.effectTapPrefab = Resources::LoadTemplate(std::string(Define::PATH_PREFABS) + "Ui/EffectTap");
    screen.controllerUi = &BuildStick(scene, canvas);
    BuildPlayHint(scene, canvas);
    BuildStageSelectControls(scene, canvas, ui);
    BuildFinishingControls(scene, canvas, ui);  // under the windows
    BuildHelpWindow(scene, canvas, ui);
    BuildContinueWindow(scene, canvas, ui);
    BuildMessageWindow(scene, canvas, ui);
    BuildEndingWindow(scene, canvas, ui);
    BuildSettingsWindow(scene, canvas, ui);
    BuildInHouseWindow(scene, canvas);
    BuildSaveNotice(scene, canvas);  // over the windows, under the wipe
    GameObject& panel = Node(scene, &canvas, "TransitionPanel", RectTransformDef::Stretch());
    panel.AddComponent<TransitionPanelBehaviour>();
    ui.transitionPanel = &panel;
    BuildAdOverlay(scene);
    BuildTurnScreen(scene, ui);
    return canvas;
}
