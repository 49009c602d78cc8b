// The overlay through the real main scene: the wipe, the level text, the buttons and their
// layout, the help, continue and message windows, and the text table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/GameServices.h"
#include "game/services/SaveManager.h"
#include "game/ui/HelpPictureBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

// Drives the overlay by starting a simulated game, stepping it frame by frame with clicks and
// taps, and reading the result back from the live scene by object path. A test usually picks a
// screen size and saved progress, runs to stage select, acts, steps the frames the effect needs,
// then checks visibility, text, positions or the recorded trace. The path helpers look in
// whichever scene is active at the call, and the component and visibility helpers dereference what
// they find unchecked, so a mistyped path crashes instead of failing an expectation. Font, clock
// scale and language are shared by the whole process, so the tests that change them put them back
// at their end.
GameObject* Obj(const char* path) { return SceneManager::Instance().ActiveScene()->Find(path); }
template <class T>
T& Get(const char* path) {
    return *Obj(path)->GetComponent<T>();
}
// Takes the parents into account: an object that is itself switched on still counts as not shown
// while its window is closed.
bool Shown(const char* path) { return Obj(path)->activeInHierarchy(); }
std::string TextOf(const char* path) { return Get<Text>(path).text; }

// Waits for the phase first and the panel second, because the phase is reached while the wipe may
// still be running. A failed ASSERT here leaves just this helper; the calling test carries on.
void ToStageSelect(TestGame& game) {
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
}

}  // namespace

TEST(TransitionPanel, WipesDiagonalByDiagonalIn58Hundredths) {
    TestGame game;
    ToStageSelect(game);
    auto& panel = Get<TransitionPanelBehaviour>("TransitionPanel");
    EXPECT_FLOAT_EQ(panel.GetEffectTime(), 0.58f);
    EXPECT_FALSE(Shown("TransitionPanel"));  // the first entry uncovered the screen

    game.gc().ToEntryPhase(0.0f, false);
    game.Frames(1);  // the covering wipe starts in this frame's routines
    const long long started = Time::FrameCount();
    panel.Hide();  // a hide during a show is dropped, not postponed
    game.RunUntil([&] { return panel.Tile(17, 0)->activeSelf(); });
    EXPECT_EQ(Time::FrameCount(), started + 1);  // step 0: the bottom-right tile
    // The two corners are 17 columns apart and the wipe takes one step per hundredth of a second.
    // 0.17 s is 10.2 frames at 60 fps, so the tile first appears on frame 11.
    game.RunUntil([&] { return panel.Tile(0, 0)->activeSelf(); });
    EXPECT_EQ(Time::FrameCount(), started + 11);  // step 17 = 0.17 s, first frame at 60 fps after it
    // 0.58 s is 34.8 frames, hence the idle state on frame 35.
    game.RunUntil([&] { return panel.State() == TransitionPanelBehaviour::IDEL; });
    EXPECT_EQ(Time::FrameCount(), started + 35);  // 0.58 s
    // The whole grid of 18 x 40 = 720 tiles must still be on once the panel is idle; a Hide that
    // had merely been postponed would break this.
    for (int i = 0; i < 18; ++i) {
        for (int j = 0; j < 40; ++j) ASSERT_TRUE(panel.Tile(i, j)->activeSelf()) << i << "," << j;
    }
}

// The first and last of the 18 columns have their centres on the edges of the game area, so its
// width spans 17 pitches, not 18. On 800 x 640 the area is 480 wide, which leaves (800 - 480) / 2
// = 160 pixels on the left and a pitch of 480 / 17, about 28.2.
TEST(TransitionPanel, TilesLieOnTheGameAreaWithoutGaps) {
    struct Case {
        int w, h;
        float left;  // pixels: the first column's centre
        float pitch;
    };
    for (const Case c : {Case{360, 800, 0, 360.0f / 17}, Case{480, 640, 0, 480.0f / 17}, Case{800, 640, 160, 480.0f / 17}}) {
        TestGame game(c.w, c.h);
        auto& panel = Get<TransitionPanelBehaviour>("TransitionPanel");
        const Vec2 first = panel.Tile(0, 0)->GetComponent<RectTransform>()->screenPosition();
        const Vec2 last = panel.Tile(17, 0)->GetComponent<RectTransform>()->screenPosition();
        EXPECT_NEAR(first.x, c.left, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(last.x, c.left + 17 * c.pitch, 1e-3f);
        // Rows use the same pitch as columns, counted up from the bottom edge. At 360 x 800 the
        // last row's centre is at 39 * 21.18, about 826, so the grid reaches past the top of the
        // screen.
        EXPECT_NEAR(panel.Tile(0, 39)->GetComponent<RectTransform>()->screenPosition().y, 39 * c.pitch, 1e-3f);
        const RectF a = panel.Tile(3, 5)->GetComponent<RectTransform>()->ScreenRect();
        const RectF b = panel.Tile(4, 5)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(a.x + a.w, b.x, 1e-3f);  // neighbours meet
        EXPECT_NEAR(a.w, c.pitch, 1e-3f);
    }
}

// The share is 1 / 2^depth with thousands separators. Depth 31 already exceeds a signed 32-bit
// integer, so the power needs a wider type. 43 is the last depth with a text; 44 and negative
// depths give an empty string.
TEST(ScoreText, ShowsTheLevelOrTheShareOfTheFall) {
    struct Case {
        int depth;
        const char* text;
    };
    for (const Case c : {Case{1, "1 / 2"}, Case{2, "1 / 4"}, Case{10, "1 / 1,024"}, Case{20, "1 / 1,048,576"},
                         Case{31, "1 / 2,147,483,648"}, Case{42, "1 / 4,398,046,511,104"}, Case{43, "1 / 8,796,093,022,208"},
                         Case{44, ""}, Case{-1, ""}}) {
        EXPECT_EQ(ScoreTextBehaviour::_getDepthScoreText(c.depth), c.text) << c.depth;
    }
    TestGame game(450, 800, SavedProgress(7, 7));
    EXPECT_EQ(TextOf("ScoreText"), "LEVEL:7");
    // One step down switches the same text object from the level to the share for depth 1.
    game.gc().GoToNextDepth();
    EXPECT_EQ(TextOf("ScoreText"), "1 / 2");
}

TEST(UiController, LevelButtonsFollowTheLevelAndWhatIsUnlocked) {
    struct Case {
        int level, unlocked;
        bool prev, next;
    };
    // Previous needs a level above 1, next needs a higher unlocked level. In 20/25 the next button
    // stays hidden although 25 is unlocked, because level 20 is the last that can be selected.
    for (const Case c : {Case{1, 1, false, false}, Case{1, 3, false, true}, Case{3, 3, true, false}, Case{3, 5, true, true},
                         Case{20, 25, true, false}}) {
        TestGame game(450, 800, SavedProgress(c.level, c.unlocked));
        ToStageSelect(game);
        EXPECT_EQ(Shown("PrevButton"), c.prev) << c.level << "/" << c.unlocked;
        EXPECT_EQ(Shown("NextButton"), c.next) << c.level << "/" << c.unlocked;
        EXPECT_TRUE(Shown("HelpButton"));
        EXPECT_TRUE(Shown("TapToStartText"));
    }
}

TEST(UiController, ClickingTheNextButtonSelectsTheNextLevel) {
    TestGame game(450, 800, SavedProgress(1, 3));
    ToStageSelect(game);
    ASSERT_TRUE(game.Click("NextButton"));
    game.Frames(1);
    EXPECT_EQ(game.gc().Level(), 2);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);  // a button is not a screen tap
    EXPECT_EQ(TextOf("ScoreText"), "LEVEL:2");
    ASSERT_TRUE(game.Click("PrevButton"));
    game.Frames(1);
    EXPECT_EQ(game.gc().Level(), 1);
}

// The scale is the smaller of width / 450 and height / 800: 600 / 800 = 0.75 for the wide screen,
// 360 / 450 = 0.8 for the tall one. Offsets in canvas units are multiplied by it, while the bars
// are added in plain pixels. On the wide screen the previous button is thus at 50 * 0.75 + 175 =
// 212.5. Level 2 of 3 keeps both level buttons visible.
TEST(UiController, KeepsTheControlsInsideTheGameArea) {
    // 800 x 600: the game area is 450 wide, 175 pixels of bar on each side.
    TestGame wide(800, 600, SavedProgress(2, 3));
    ToStageSelect(wide);
    const float s = 0.75f;  // pixels per canvas unit
    EXPECT_NEAR(Get<RectTransform>("PrevButton").screenPosition().x, 50 * s + 175, 1e-2f);
    EXPECT_NEAR(Get<RectTransform>("NextButton").screenPosition().x, 800 - 50 * s - 175, 1e-2f);
    EXPECT_NEAR(Get<RectTransform>("ScoreText").screenPosition().y, 600 - 80 * s, 1e-2f);
    // 360 x 1000: the game area is 800 tall, 100 pixels of bar above and below.
    TestGame tall(360, 1000, SavedProgress(2, 3));
    const float t = 0.8f;
    EXPECT_NEAR(Get<RectTransform>("ScoreText").screenPosition().y, 1000 - 80 * t - 100, 1e-2f);
    EXPECT_NEAR(Get<RectTransform>("TapToStartText").screenPosition().y, 135 * t + 100, 1e-2f);
    EXPECT_NEAR(Get<RectTransform>("PrevButton").screenPosition().x, 50 * t, 1e-2f);
    // The bar offset has to be worked out from the original layout each time. Added to the current
    // position instead, a second pass would move the score text from 836 down to 736.
    tall.backend().Resize(360, 1000);  // the same size again: no drift
    tall.Frames(2);
    EXPECT_NEAR(Get<RectTransform>("ScoreText").screenPosition().y, 1000 - 80 * t - 100, 1e-2f);
}

TEST(HelpWindow, PagesPagerAndSliding) {
    TestGame game(450, 800, SavedProgress(1, 1, false, false));
    ToStageSelect(game);
    ASSERT_TRUE(game.Click("HelpButton"));
    game.Frames(1);
    auto& help = Get<HelpWindowBehaviour>("HelpWindow");
    EXPECT_EQ(TextOf("HelpWindow/Pager"), "(1/3)");
    EXPECT_FALSE(Shown("HelpWindow/PrevButton"));
    EXPECT_TRUE(Shown("HelpWindow/NextButton"));
    EXPECT_TRUE(SaveManager::Instance().IsShowedHelp());
    ASSERT_TRUE(game.Click("HelpWindow/NextButton"));
    // The click sets the target at once; the current position follows only as frames run, which is
    // why it is read before the next frame.
    EXPECT_EQ(help.TargetScrollPos().x, -600.0f);
    const float before = help.CurrentScrollPos().x;
    game.Frames(1);
    // From 0 the first frame would reach -100 and the second about -183, so the steps shrink as
    // the page nears its place.
    EXPECT_NEAR(help.CurrentScrollPos().x, before + (-600.0f - before) / 6.0f, 1e-2f);  // one sixth per frame at 60 fps
    help.ReStert(5);  // outside 1 ... 3: the current page again, without sliding
    EXPECT_EQ(help.Page(), 2);
    EXPECT_EQ(help.CurrentScrollPos().x, -600.0f);
    game.Click("HelpWindow/NextButton");
    EXPECT_FALSE(Shown("HelpWindow/NextButton"));
    EXPECT_FALSE(SaveManager::Instance().IsShowedHelp2());  // three pages only before level 3
    ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
    EXPECT_FALSE(Shown("HelpWindow"));
    game.Frames(3);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);  // opened by the button: closing starts nothing
}

namespace {

// What a help picture shows now: where each part is, which frame, how opaque and how large.
struct PictureFrame {
    // Four numbers per part, in child order: x, y, alpha and horizontal scale.
    std::vector<float> values;
    std::vector<const Sprite*> sprites;
    // Compares floats exactly and sprites by address, so the slightest movement or a change of
    // frame makes two snapshots differ.
    bool operator==(const PictureFrame&) const = default;
};

// Expects every direct child to carry both a RectTransform and a UiImage. The sprite pointers are
// kept for comparison only and own nothing.
PictureFrame Snapshot(const GameObject& picture) {
    PictureFrame f;
    for (const auto& part : picture.children()) {
        const Vec2 at = part->GetComponent<RectTransform>()->anchoredPosition();
        const UiImage& image = *part->GetComponent<UiImage>();
        f.values.insert(f.values.end(), {at.x, at.y, image.color.a, part->transform().localScale().x});
        f.sprites.push_back(image.sprite.get());
    }
    return f;
}

std::string PicturePath(int page) { return "HelpWindow/Page" + std::to_string(page) + "/Picture"; }

}  // namespace

// Draws every character as a block and counts the lines it rasterises.
class CountingFont : public FontRasterizer {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the installed font.
    explicit CountingFont(int& rasterized) : rasterized_(rasterized) {}
    // Half the pixel size per byte, not per character: two ASCII letters at 20 px measure 20, and
    // one three-byte Japanese character measures 30.
    int MeasureWidth(std::string_view utf8, FontFamily, int px) override { return static_cast<int>(utf8.size()) * px / 2; }
    int LineHeight(FontFamily, int px) override { return px + 4; }
    Image RasterizeLine(std::string_view utf8, FontFamily family, int px) override {
        // Only rasterising is counted; measuring a text leaves the counter alone.
        ++rasterized_;
        // An empty line would measure 0, so the width is raised to 1 to keep the image from having
        // no columns.
        Image image(std::max(1, MeasureWidth(utf8, family, px)), px);
        std::fill(image.rgba.begin(), image.rgba.end(), 255);
        return image;
    }

private:
    int& rasterized_;
};

// A first tap may come a few frames into stage select (at 4 fps the wipe is over in three):
// the frame that opens the help must find what it shows laid out already.
TEST(HelpWindow, ItsOpeningLaysOutNothingEvenAFewFramesIntoStageSelect) {
    int rasterized = 0;
    // The font goes in through the setup callback because a game starts from a fresh engine. The
    // last argument is the frame rate.
    TestGame game(450, 800, [&rasterized] { FontRasterizer::Set(std::make_unique<CountingFont>(rasterized)); }, 4);
    ToStageSelect(game);
    game.Frames(1);
    game.Tap(100, 400);  // the first tap ever opens the help
    // Read after the tap and before the frame, so the difference is exactly what the opening frame
    // rasterises.
    const int before = rasterized;
    game.Frames(1);
    ASSERT_TRUE(Shown("HelpWindow"));
    EXPECT_EQ(rasterized, before) << "lines rasterised in the frame that opened the help";
    // The pages it does not open on come later, a line a frame, and paging to them is ready.
    game.Frames(60);
    ASSERT_TRUE(game.Click("HelpWindow/NextButton"));
    // Taken after the click, so the check covers the frame that follows it.
    const int paged = rasterized;
    game.Frames(1);
    EXPECT_EQ(rasterized, paged);
    // Removes the font while the counter it refers to still exists.
    FontRasterizer::Set(nullptr);
}

TEST(HelpWindow, EachPageShowsAPictureThatMovesWhileItsPageIsOpenAndStandsStillWhenClosed) {
    // Level 4 is needed for the fourth page; before level 3 the window has three.
    TestGame game(450, 800, SavedProgress(4, 4));
    ToStageSelect(game);
    game.trace().Clear();
    ASSERT_TRUE(game.Click("HelpButton"));
    game.Frames(1);
    for (int page = 1; page <= HelpPictureBehaviour::_PAGE_NUM; ++page) {
        if (page > 1) {
            ASSERT_TRUE(game.Click("HelpWindow/NextButton"));
        }
        // At one sixth per frame, 40 frames leave 600 * (5/6)^40 of the slide, about 0.4 units.
        game.Frames(40);  // the slide settles
        const std::string path = PicturePath(page);
        GameObject* picture = Obj(path.c_str());
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_TRUE(picture->activeInHierarchy()) << path;
        for (int other = 1; other <= HelpPictureBehaviour::_PAGE_NUM; ++other) {
            if (other != page) {
                EXPECT_FALSE(Obj(PicturePath(other).c_str())->activeInHierarchy()) << page << " " << other;
            }
        }
        const auto& behaviour = *picture->GetComponent<HelpPictureBehaviour>();
        EXPECT_EQ(behaviour.Number(), page);
        // Over one loop the character takes many places and frames, and every visible part
        // stays inside the picture, which lies inside the page below its text's top.
        const RectF box = picture->GetComponent<RectTransform>()->ScreenRect();
        const RectF pageBox = Obj(("HelpWindow/Page" + std::to_string(page)).c_str())->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(box.x, pageBox.x - 0.5f);
        EXPECT_LE(box.x + box.w, pageBox.x + pageBox.w + 0.5f);
        EXPECT_GE(box.y, pageBox.y - 0.5f);
        // Screen y runs upwards, so this limits the picture's top edge: in a page 300 pixels tall
        // it may reach 186, leaving the upper 38 percent to the text.
        EXPECT_LE(box.y + box.h, pageBox.y + pageBox.h * 0.62f) << "the text needs the top of the page";
        GameObject& character = *picture->FindChild("Character");
        std::set<std::pair<int, int>> places;
        std::set<const Sprite*> frames;
        PictureFrame last = Snapshot(*picture);
        int changes = 0;
        // The extra frame makes up for the truncation, so the whole loop is covered: 2.5 s would
        // give 151 frames.
        const int loopFrames = static_cast<int>(behaviour.LoopLength() * 60.0f) + 1;
        for (int i = 0; i < loopFrames; ++i) {
            game.Frames(1);
            const PictureFrame now = Snapshot(*picture);
            // Compared with the frame before, not with the start, so a part that moves away and
            // returns counts as changing throughout.
            if (!(now == last)) ++changes;
            last = now;
            const Vec2 at = character.GetComponent<RectTransform>()->anchoredPosition();
            // Cut to whole units, so movement within one unit does not add a place.
            places.insert({static_cast<int>(at.x), static_cast<int>(at.y)});
            frames.insert(character.GetComponent<UiImage>()->sprite.get());
            for (const auto& part : picture->children()) {
                // A part this faint may lie outside the picture, for example while it is faded
                // out.
                if (part->GetComponent<UiImage>()->color.a < 0.05f) continue;
                const RectF r = part->GetComponent<RectTransform>()->ScreenRect();
                ASSERT_GE(r.x, box.x - 1.0f) << path << "/" << part->name() << " at " << i;
                ASSERT_LE(r.x + r.w, box.x + box.w + 1.0f) << path << "/" << part->name() << " at " << i;
                ASSERT_GE(r.y, box.y - 1.0f) << path << "/" << part->name() << " at " << i;
                ASSERT_LE(r.y + r.h, box.y + box.h + 1.0f) << path << "/" << part->name() << " at " << i;
            }
        }
        EXPECT_GT(changes, loopFrames / 4) << path;  // it holds still now and then, not for long
        EXPECT_GE(places.size(), 10u) << path;
        EXPECT_GE(frames.size(), 2u) << path;
    }
    // Every frame the pictures name is in its sheet: nothing was logged as missing.
    for (const auto& log : game.trace().Of("log")) EXPECT_NE(log["severity"], "error") << log.dump();

    // On the game clock: a frozen clock freezes the picture.
    GameObject& shown = *Obj(PicturePath(4).c_str());
    Time::SetScale(0.0f);
    game.Frames(1);
    // Taken after one frame under the zero scale, so both snapshots come from the frozen clock.
    const PictureFrame frozen = Snapshot(shown);
    game.Frames(20);
    EXPECT_EQ(Snapshot(shown), frozen);
    Time::SetScale(1.0f);
    game.Frames(2);

    // Closed, nothing of it runs; reopened, its loop starts afresh.
    ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
    const auto& behaviour = *shown.GetComponent<HelpPictureBehaviour>();
    // Closing deactivates the window without destroying it, so the component can still be read. 90
    // frames are 1.5 s, enough for a loop still running to show in its time.
    const float closedAt = behaviour.LoopTime();
    const PictureFrame closed = Snapshot(shown);
    game.Frames(90);
    EXPECT_FALSE(behaviour.isActiveAndEnabled());
    EXPECT_EQ(behaviour.LoopTime(), closedAt);
    EXPECT_EQ(Snapshot(shown), closed);
    ASSERT_TRUE(game.Click("HelpButton"));
    game.Frames(1);
    EXPECT_TRUE(Obj(PicturePath(4).c_str())->activeInHierarchy());  // the window keeps its page
    EXPECT_LE(behaviour.LoopTime(), 2.0f / 60.0f + 1e-4f);
}

TEST(ContinueWindow, WithoutAnAdTheErrorShowsAndClosingEndsThePlay) {
    TestGame game(450, 800, SavedProgress(3, 3));
    ToStageSelect(game);
    game.Tap(100, 500);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    game.WaitForPanel();
    // With an argument this sets the state: it kills the player, which leads to the continue
    // phase.
    Get<PlayerBehaviour>("Player").IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    game.Frames(1);
    EXPECT_TRUE(Shown("ContinueWindow"));
    EXPECT_EQ(TextOf("ContinueWindow/Title"), "CONTINUE? (1/1)");
    ASSERT_TRUE(game.Click("ContinueWindow/AdButton"));
    EXPECT_TRUE(Shown("MessageWindow"));
    EXPECT_EQ(Get<Text>("MessageWindow/Text").text, LocalizationManager::Instance().GetText(LocalizationManager::ERROR_1));
    ASSERT_TRUE(game.Click("MessageWindow/CloseButton"));
    EXPECT_FALSE(Shown("MessageWindow"));
    EXPECT_TRUE(Shown("ContinueWindow"));
    // Emptied just before closing, so the one analytics event counted below belongs to the end of
    // the play.
    game.trace().Clear();
    ASSERT_TRUE(game.Click("ContinueWindow/CloseButton"));
    EXPECT_FALSE(Shown("ContinueWindow"));
    const auto over = game.trace().Of("analytics");
    ASSERT_EQ(over.size(), 1u);
    // A comparison of text, so key order and spacing matter too. Depth and continue count are 0
    // because the player died at the start and never continued.
    EXPECT_EQ(over[0]["params"].dump(), R"({"level":3,"depth":0,"continue_count":0,"is_continued":false})");
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT, 200));
    EXPECT_EQ(game.gc().Level(), 3);
}

TEST(LocalizationManager, PicksJapaneseOnAJapaneseDeviceAndEnglishOtherwise) {
    struct Case {
        const char* language;
        const char* close;
    };
    for (const Case c : {Case{"ja", "閉じる"}, Case{"en", "CLOSE"}, Case{"fr", "CLOSE"}}) {
        SystemLanguage::SetOverride("");
        SystemLanguage::SetSource(nullptr);
        SystemLanguage::SetOverride(c.language);
        // The language is set before the services are reset, so that the table fetched next is
        // chosen for it. A reference taken before a reset must not be used after it, hence the new
        // one in each round.
        GameServices::Reset();
        const LocalizationManager& t = LocalizationManager::Instance();
        EXPECT_EQ(t.GetText(LocalizationManager::IN_HOUSE_ADS_BUTTON_CLOSE), c.close);
        EXPECT_EQ(t.GetText(LocalizationManager::IN_HOUSE_ADS_MOBRA_TITLE), "MOBRA");
        EXPECT_EQ(t.IsLanguageId(LocalizationManager::JA), std::string(c.language) == "ja");
        EXPECT_EQ(t.GetText(LocalizationManager::NUM), "");
    }
    SystemLanguage::SetOverride("en");
    GameServices::Reset();
    // Copied into strings because the services are reset before the English and Japanese links are
    // compared.
    const std::string enIos = LocalizationManager::Instance().GetText(LocalizationManager::URL_IOS_MOBRA);
    const std::string enAndroid = LocalizationManager::Instance().GetText(LocalizationManager::URL_ANDROID_MOBRA);
    SystemLanguage::SetOverride("ja");
    GameServices::Reset();
    EXPECT_EQ(LocalizationManager::Instance().GetText(LocalizationManager::URL_ANDROID_MOBRA), enAndroid);
    const std::string jaIos = LocalizationManager::Instance().GetText(LocalizationManager::URL_IOS_MOBRA);
    EXPECT_NE(jaIos, enIos);
    // Both links must contain "/app/": without it find returns npos and substr throws.
    EXPECT_EQ(jaIos.substr(jaIos.find("/app/")), enIos.substr(enIos.find("/app/")));  // only the storefront differs
    // Clears the override and source first and resets the services last, so later tests do not
    // inherit a table picked for Japanese.
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    GameServices::Reset();
}
