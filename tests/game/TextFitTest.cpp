// Every text the game shows fits its label, in English and Japanese, on a small phone, the
// reference screen and a tablet, with the real fonts; and the two tools behind it: a label
// shrinking to fit, and the outline around glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/services/GameServices.h"
#include "game/services/LevelRecord.h"
#include "game/services/SaveManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/InHouseAdsModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/RecordText.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

GameObject& Obj(const std::string& path) { return *SceneManager::Instance().ActiveScene()->Find(path); }

std::string PathOf(const GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The words of a Latin text, split at spaces and line feeds.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A label fits when its lines together are no taller than its box, each line is no wider
// than it, and a Latin text was broken only between words.
void ExpectFits(Text& label, const std::string& where) {
    const RectF box = label.rectTransform()->ScreenRect();
    const std::vector<TextLine>& lines = label.Lines();
    ASSERT_FALSE(lines.empty()) << where;
    const FontFamily family = FontRasterizer::FamilyFor(label.text);
    const int lineHeight = FontRasterizer::Get()->LineHeight(family, label.fontPx());
    const float height = static_cast<float>(label.lineStepPx()) * static_cast<float>(lines.size() - 1) + static_cast<float>(lineHeight);
    EXPECT_LE(height, box.h + 0.5f) << where << ": \"" << label.text << "\" in " << lines.size() << " lines at " << label.fontPx() << " px";
    std::vector<std::string> laidWords;
    for (const TextLine& line : lines) {
        EXPECT_LE(static_cast<float>(line.widthPx), box.w + 0.5f) << where << ": \"" << line.utf8 << "\"";
        for (const std::string& w : Words(line.utf8)) laidWords.push_back(w);
    }
    if (family == FontFamily::Latin) {
        EXPECT_EQ(laidWords, Words(label.text)) << where << ": a word was broken";
    }
}

// Every label with a text on the active objects of the scene.
void ExpectAllShownFit(const std::string& situation) {
    std::vector<GameObject*> stack;
    for (const auto& root : SceneManager::Instance().ActiveScene()->roots()) stack.push_back(root.get());
    int checked = 0;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (const auto& child : o->children()) stack.push_back(child.get());
        Text* label = o->GetComponent<Text>();
        if (!label || !label->enabled || label->text.empty() || !label->rectTransform()) continue;
        ExpectFits(*label, situation + ": " + PathOf(*o));
        ++checked;
    }
    EXPECT_GT(checked, 0) << situation;
}

struct Screen {
    int w, h;
};

}  // namespace

TEST(TextFit, EveryShownTextFitsItsLabelInBothLanguagesOnPhonesAndATablet) {
    const LocalDateTime installed{2026, 12, 1, 10, 0, 0};
    for (const char* language : {"en", "ja"}) {
        for (const Screen screen : {Screen{360, 640}, Screen{450, 800}, Screen{768, 1024}}) {
            SCOPED_TRACE(testing::Message() << language << " " << screen.w << "x" << screen.h);
            TestGame game(screen.w, screen.h, [language, installed] {
                FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
                LocalClock::Fix(installed);
                SystemLanguage::SetOverride(language);
                SavedProgress(4, 4)();
                // The longest record line a level can show, and totals of days of play.
                SaveManager::Instance().Record(4, {3723450, 9999});
                SaveManager::Instance().TotalTimeMs(359999000);
                SaveManager::Instance().TotalDeaths(99999);
            });
            game.WaitForPanel();
            ExpectAllShownFit("stage select");
            auto& score = *Obj("ScoreText").GetComponent<ScoreTextBehaviour>();
            for (const int depth : {0, 43}) {  // "LEVEL:4" and the longest depth, 1 / 8,796,093,022,208
                score.SetScoreText(20, depth);
                ExpectFits(*Obj("ScoreText").GetComponent<Text>(), "score at depth " + std::to_string(depth));
            }
            Obj("DepthText").GetComponent<Text>()->text = "DEPTH 9999/9999";
            ExpectFits(*Obj("DepthText").GetComponent<Text>(), "depth counter");
            ExpectFits(*Obj("ClearBannerCanvas/NewRecord/Text").GetComponent<Text>(), "new record");

            ASSERT_TRUE(game.Click("HelpButton"));
            game.Frames(60);
            ExpectAllShownFit("help");
            ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
            game.Frames(60);

            // The settings window, with the vibration row the browser shows and each language.
            ASSERT_TRUE(game.Click("SettingsButton"));
            game.Frames(2);
            Obj("SettingsWindow/Panel/VibrationToggleRow").SetActive(true);
            for (int choice = 0; choice < 3; ++choice) {
                ExpectAllShownFit("settings, language choice " + std::to_string(choice));
                ASSERT_TRUE(game.Click("SettingsWindow/LanguageButton"));
                game.Frames(2);
            }
            ASSERT_TRUE(game.Click("SettingsWindow/CloseButton"));
            game.Frames(2);

            auto& ui = *Obj("UiController").GetComponent<UiController>();
            ui.ShowEndingWindow();
            game.Frames(60);
            ExpectAllShownFit("ending");
            ASSERT_TRUE(game.Click("EndingWindow/OkButton"));
            game.Frames(2);

            ui.ShowContinueWindow();
            game.Frames(60);
            ExpectAllShownFit("continue");
            ui.ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);
            game.Frames(60);
            ExpectAllShownFit("continue and message");
            ASSERT_TRUE(game.Click("MessageWindow/CloseButton"));
            Obj("ContinueWindow").SetActive(false);

            // Both apps of the in-house window: due a day after they were first listed.
            auto& model = *Obj("InHouseAdsWindow").GetComponent<InHouseAdsModel>();
            model.draw = [] { return 0; };
            ASSERT_FALSE(model.IsShowInHouseAd());  // lists them
            LocalClock::Fix(LocalDateTime::FromSeconds(installed.ToSeconds() + 2 * InHouseAdsModel::_SHOW_INTERVAL_TIME));
            for (int index = 0; index < 2; ++index) {
                ASSERT_TRUE(model.IsShowInHouseAd());
                ASSERT_EQ(model.ShowAdIndex(), index);
                model.Show(nullptr);
                game.Frames(60);
                ExpectAllShownFit("in-house " + std::to_string(index));
                ASSERT_TRUE(game.Click("InHouseAdsWindow/CloseButton"));
                game.Frames(30);
            }
            LocalClock::Fix(std::nullopt);

            // The play hints' texts, in the hint's label.
            Obj("Canvas/PlayHint/Marker").SetActive(true);
            Text& hint = *Obj("Canvas/PlayHint/Marker/Label").GetComponent<Text>();
            for (const int id : {LocalizationManager::HINT_JUMP, LocalizationManager::HINT_STEER}) {
                hint.text = LocalizationManager::Instance().GetText(id);
                game.Frames(1);
                ExpectFits(hint, "play hint " + std::to_string(id));
            }

            // The notices that progress is not kept, in the notice's strip.
            Obj("Canvas/SaveNotice/SaveNoticeText").SetActive(true);
            Text& notice = *Obj("Canvas/SaveNotice/SaveNoticeText/Label").GetComponent<Text>();
            for (const int id : {LocalizationManager::SAVE_FAILING, LocalizationManager::SAVE_NOT_PERMITTED,
                                 LocalizationManager::SAVE_OTHER_COPY, LocalizationManager::SAVE_NO_FOLDER}) {
                notice.text = LocalizationManager::Instance().GetText(id);
                game.Frames(1);
                ExpectFits(notice, "save notice " + std::to_string(id));
            }
        }
    }
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    GameServices::Reset();
    FontRasterizer::Set(nullptr);
}

// ---------------------------------------------------------------------------------------
// Every text id, in both languages: it has its text, and where the game shows it in a label,
// it fits that label.

namespace {

using L = LocalizationManager;

// The texts that are the same in both languages on purpose; every other Japanese text differs
// from its English (a row whose Japanese was left as the English lacks its Japanese).
bool SameInBothLanguages(int id) {
    for (const int same : {L::BUTTON_OK, L::IN_HOUSE_ADS_MOBRA_TITLE, L::SETTINGS_LANGUAGE_EN, L::SETTINGS_LANGUAGE_JA,
                           L::URL_ANDROID_COMPANY, L::URL_ANDROID_MOBRA, L::URL_ANDROID_TIKKAVO, L::URL_ANDROID_PELDRIX}) {
        if (id == same) return true;
    }
    return false;
}

// Where a text is shown: the label, and the line the game puts there (the text itself, or the
// text filled in as the game does, with the longest value it can show).
struct ShownIn {
    int id;
    const char* label;
    std::function<std::string()> line = nullptr;
};

// The longest record line of the stage select that carries a text of the record.
std::function<std::string()> RecordLineWith(int deaths) {
    return [deaths] { return RecordText::RecordLine(LevelRecord{LevelRecord::MAX_TIME_MS - 10, deaths}); };
}

const std::vector<ShownIn>& ShownTexts() {
    static const std::vector<ShownIn> shown = {
        {L::HELP_1, "Canvas/HelpWindow/Panel/Pages/Content/Page1/Text"},
        {L::HELP_2, "Canvas/HelpWindow/Panel/Pages/Content/Page2/Text"},
        {L::HELP_3, "Canvas/HelpWindow/Panel/Pages/Content/Page3/Text"},
        {L::HELP_4, "Canvas/HelpWindow/Panel/Pages/Content/Page4/Text"},
        {L::IN_HOUSE_ADS_BUTTON_CLOSE, "Canvas/InHouseAdsWindow/Frame/Footer/CloseButton/Label"},
        {L::IN_HOUSE_ADS_BUTTON_OK, "Canvas/InHouseAdsWindow/Frame/Footer/OkButton/Label"},
        {L::IN_HOUSE_ADS_MOBRA_TITLE, "Canvas/InHouseAdsWindow/Frame/Header/Title"},
        {L::IN_HOUSE_ADS_MOBRA_SUB_TITLE, "Canvas/InHouseAdsWindow/Frame/Header/SubTitle"},
        {L::IN_HOUSE_ADS_TIKKAVO_TITLE, "Canvas/InHouseAdsWindow/Frame/Header/Title"},
        {L::IN_HOUSE_ADS_TIKKAVO_SUB_TITLE, "Canvas/InHouseAdsWindow/Frame/Header/SubTitle"},
        {L::ERROR_1, "Canvas/MessageWindow/Panel/Text"},
        {L::HELP_TITLE, "Canvas/HelpWindow/Panel/Title"},
        {L::BUTTON_OK, "Canvas/HelpWindow/Panel/CloseButton/Label"},
        {L::BUTTON_OK, "Canvas/MessageWindow/Panel/OkButton/Label"},
        {L::BUTTON_OK, "Canvas/EndingWindow/Panel/OkButton/Label"},
        {L::BUTTON_OK, "Canvas/SettingsWindow/Panel/CloseButton/Label"},
        {L::CONTINUE_AD_BUTTON, "Canvas/ContinueWindow/Panel/AdButton/Label"},
        {L::CONTINUE_CLOSE_BUTTON, "Canvas/ContinueWindow/Panel/CloseButton/Label"},
        {L::TAP_TO_START, "Canvas/TapToStartText"},
        {L::CLEAR_BANNER, "ClearBannerCanvas/ClearBanner/Text"},
        {L::RECORD_BEST, "Canvas/RecordText", RecordLineWith(LevelRecord::MAX_DEATHS)},
        {L::RECORD_DEATHS, "Canvas/RecordText", RecordLineWith(LevelRecord::MAX_DEATHS)},
        {L::RECORD_ONE_DEATH, "Canvas/RecordText", RecordLineWith(1)},
        {L::RECORD_FLAWLESS, "Canvas/RecordText", RecordLineWith(0)},
        {L::NEW_RECORD, "ClearBannerCanvas/NewRecord/Text"},
        {L::ENDING_TITLE, "Canvas/EndingWindow/Panel/Title"},
        {L::ENDING_MESSAGE, "Canvas/EndingWindow/Panel/Message",
         [] { return RecordText::Fill(L::Instance().GetText(L::ENDING_MESSAGE), std::to_string(StageManager::Instance().GetMaxLevel())); }},
        {L::ENDING_TIME, "Canvas/EndingWindow/Panel/TimePlayed/Caption"},
        {L::ENDING_DEATHS, "Canvas/EndingWindow/Panel/Deaths/Caption"},
        {L::HINT_JUMP, "Canvas/PlayHint/Marker/Label"},
        {L::HINT_STEER, "Canvas/PlayHint/Marker/Label"},
        {L::SAVE_FAILING, "Canvas/SaveNotice/SaveNoticeText/Label"},
        {L::SAVE_NOT_PERMITTED, "Canvas/SaveNotice/SaveNoticeText/Label"},
        {L::SAVE_OTHER_COPY, "Canvas/SaveNotice/SaveNoticeText/Label"},
        {L::SAVE_NO_FOLDER, "Canvas/SaveNotice/SaveNoticeText/Label"},
        {L::SETTINGS_TITLE, "Canvas/SettingsWindow/Panel/Title"},
        {L::SETTINGS_MUSIC, "Canvas/SettingsWindow/Panel/MusicToggleRow/Caption"},
        {L::SETTINGS_SOUND, "Canvas/SettingsWindow/Panel/SoundToggleRow/Caption"},
        {L::SETTINGS_VIBRATION, "Canvas/SettingsWindow/Panel/VibrationToggleRow/Caption"},
        {L::SETTINGS_MOTION, "Canvas/SettingsWindow/Panel/MotionToggleRow/Caption"},
        {L::SETTINGS_LANGUAGE, "Canvas/SettingsWindow/Panel/LanguageButtonRow/Caption"},
        {L::SETTINGS_ON, "Canvas/SettingsWindow/Panel/MusicToggleRow/MusicToggle/Label"},
        {L::SETTINGS_OFF, "Canvas/SettingsWindow/Panel/MusicToggleRow/MusicToggle/Label"},
        {L::SETTINGS_LANGUAGE_SYSTEM, "Canvas/SettingsWindow/Panel/LanguageButtonRow/LanguageButton/Label"},
        {L::SETTINGS_LANGUAGE_EN, "Canvas/SettingsWindow/Panel/LanguageButtonRow/LanguageButton/Label"},
        {L::SETTINGS_LANGUAGE_JA, "Canvas/SettingsWindow/Panel/LanguageButtonRow/LanguageButton/Label"},
        {L::SETTINGS_LANGUAGE_NOTE, "Canvas/SettingsWindow/Panel/Note"},
        {L::TURN_UPRIGHT, "TurnScreenCanvas/TurnScreen/Panel/TurnText"},
    };
    return shown;
}

// The texts no label shows: the store addresses, which the in-house window opens.
constexpr int kNotInALabel[] = {L::URL_IOS_COMPANY, L::URL_ANDROID_COMPANY, L::URL_IOS_MOBRA,   L::URL_ANDROID_MOBRA,
                                L::URL_IOS_TIKKAVO, L::URL_ANDROID_TIKKAVO, L::URL_IOS_PELDRIX, L::URL_ANDROID_PELDRIX};

}  // namespace

TEST(TextTable, EveryTextIdHasItsEnglishAndItsJapanese) {
    for (int id = 0; id < L::NUM; ++id) {
        SCOPED_TRACE(testing::Message() << "text id " << id << " \"" << L::TextIn(L::EN, id) << "\"");
        const std::string& en = L::TextIn(L::EN, id);
        const std::string& ja = L::TextIn(L::JA, id);
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ja.empty());
        if (!SameInBothLanguages(id)) {
            EXPECT_NE(ja, en);
        }
    }
    EXPECT_EQ(L::TextIn(L::EN, L::NUM), "");
    EXPECT_EQ(L::TextIn(L::LANGUAGE_NUM, L::HELP_1), "");
}

TEST(TextTable, EveryTextIdIsShownInALabelOrListedAsNot) {
    for (int id = 0; id < L::NUM; ++id) {
        const bool inLabel = std::any_of(ShownTexts().begin(), ShownTexts().end(), [id](const ShownIn& s) { return s.id == id; });
        const bool listed = std::find(std::begin(kNotInALabel), std::end(kNotInALabel), id) != std::end(kNotInALabel);
        EXPECT_TRUE(inLabel != listed) << "text id " << id << " \"" << L::TextIn(L::EN, id) << "\": say where it is shown, or that it is not";
    }
}

TEST(TextTable, EveryTextShownInALabelFitsItInBothLanguagesOnPhonesAndATablet) {
    for (const char* language : {"en", "ja"}) {
        for (const Screen screen : {Screen{360, 640}, Screen{450, 800}, Screen{768, 1024}}) {
            SCOPED_TRACE(testing::Message() << language << " " << screen.w << "x" << screen.h);
            TestGame game(screen.w, screen.h, [language] {
                FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
                SystemLanguage::SetOverride(language);
            });
            game.WaitForPanel();
            for (const ShownIn& shown : ShownTexts()) {
                Text& label = *Obj(shown.label).GetComponent<Text>();
                const std::string before = label.text;
                label.text = shown.line ? shown.line() : L::Instance().GetText(shown.id);
                ASSERT_FALSE(label.text.empty()) << shown.label << ", text id " << shown.id;
                ExpectFits(label, std::string(shown.label) + ", text id " + std::to_string(shown.id));
                label.text = before;
            }
        }
    }
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    GameServices::Reset();
    FontRasterizer::Set(nullptr);
}

// ---------------------------------------------------------------------------------------
// Shrinking to fit and the outline, on a font whose every character is a px x px block.

namespace {

class SquareFont : public FontRasterizer {
public:
    int MeasureWidth(std::string_view utf8, FontFamily, int px) override {
        return static_cast<int>(Utf8::Decode(utf8).size()) * px;
    }
    int LineHeight(FontFamily, int px) override { return px; }
    Image RasterizeLine(std::string_view utf8, FontFamily family, int px) override {
        Image image(MeasureWidth(utf8, family, px), px);
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = 255;
        return image;
    }
};

struct FitFixture : ::testing::Test {
    std::unique_ptr<TestGame> game;
    void SetUp() override {
        game = std::make_unique<TestGame>();
        FontRasterizer::Set(std::make_unique<SquareFont>());
    }
    void TearDown() override {
        FontRasterizer::Set(nullptr);
        game.reset();
    }
    Text& Label(const std::string& utf8, Vec2 size, float fontSize, float minFontSize) {
        GameObject& o = SceneManager::Instance().ActiveScene()->CreateObject("FitLabel", &Obj("Canvas"));
        o.AddComponent<RectTransform>(RectTransformDef::At({0.5f, 0.5f}, {0, 0}, size));
        Text& text = o.AddComponent<Text>(utf8);
        text.fontSize = fontSize;
        text.minFontSize = minFontSize;
        return text;
    }
};

}  // namespace

TEST_F(FitFixture, ALabelTakesTheLargestWholePixelSizeThatFitsButNotBelowItsMinimum) {
    struct Case {
        const char* text;
        Vec2 box;
        float size, min;
        int px;
        std::size_t lines;
    };
    for (const Case c : {
             Case{"てぃっかぼしゅーてぃんぐ", {300, 44}, 30, 18, 25, 1},  // 12 cells: 25 px fill 300 exactly
             Case{"てぃっかぼしゅーてぃんぐ", {300, 44}, 30, 28, 28, 2},  // the minimum wins: two lines, too tall
             Case{"てぃっかぼしゅーてぃんぐ", {300, 44}, 30, 0, 30, 2},   // no fitting
             Case{"てぃっかぼしゅーてぃんぐ", {300, 60}, 30, 10, 30, 2},  // two lines of 30 fit in 60
             Case{"AB CD EF", {130, 60}, 40, 10, 26, 2},                  // two lines of "AB CD" / "EF" at 26 px
             Case{"ABCDEFGH", {100, 100}, 20, 5, 12, 1},                  // a word is not broken to fit
             Case{"OK", {200, 56}, 26, 15, 26, 1},                        // fits as it is
         }) {
        Text& label = Label(c.text, c.box, c.size, c.min);
        game->Frames(1);
        EXPECT_EQ(label.fontPx(), c.px) << c.text << " in " << c.box.x << "x" << c.box.y << " min " << c.min;
        EXPECT_EQ(label.Lines().size(), c.lines) << c.text << " in " << c.box.x << "x" << c.box.y << " min " << c.min;
        SceneManager::Instance().ActiveScene()->Destroy(label.gameObject());
        game->Frames(1);
    }
}

TEST_F(FitFixture, ALongerTextShrinksAndAShorterOneGrowsBackInTheSameLabel) {
    Text& label = Label("LEVEL:1", {420, 60}, 36, 20);
    label.wrap = false;  // as the score text: one line
    game->Frames(1);
    EXPECT_EQ(label.fontPx(), 36);
    label.text = "1 / 8,796,093,022,208";  // 21 cells in 420
    EXPECT_EQ(label.fontPx(), 20);
    label.text = "1 / 1,024";
    EXPECT_EQ(label.fontPx(), 36);
}

TEST(Outline, SurroundsTheGlyphsWithTheOutlineColourAndKeepsTheGlyphsWhite) {
    Image glyphs(4, 2);  // a 2x2 white square at x 1..2, coverage 1; the rest empty
    for (int y = 0; y < 2; ++y) {
        for (int x = 1; x <= 2; ++x) {
            std::uint8_t* p = glyphs.Pixel(x, y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    const Image out = FontRasterizer::WithOutline(glyphs, 2, Color(0, 0, 0, 1));
    ASSERT_EQ(out.width, 8);
    ASSERT_EQ(out.height, 6);
    const auto at = [&](int x, int y) { return out.Pixel(x, y); };
    EXPECT_EQ(at(3, 2)[0], 255);  // a glyph pixel, moved by the radius: white, opaque
    EXPECT_EQ(at(3, 2)[3], 255);
    EXPECT_EQ(at(2, 2)[0], 0);  // beside it: the outline, black, opaque
    EXPECT_EQ(at(2, 2)[3], 255);
    EXPECT_EQ(at(1, 2)[3], 255);  // two pixels out, still inside the radius
    EXPECT_EQ(at(3, 0)[3], 255);  // two above
    EXPECT_EQ(at(0, 2)[3], 0);    // three out: nothing
    EXPECT_LT(at(1, 0)[3], 255);  // the disc's corner is rounded off
    // A half-transparent outline colour keeps the glyphs as they are.
    const Image soft = FontRasterizer::WithOutline(glyphs, 1, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(soft.Pixel(2, 1)[3], 255);
    EXPECT_EQ(soft.Pixel(1, 1)[3], 128);
}

namespace {

// The outline as its definition says, gathered at every pixel: the strongest of coverage ×
// weight over the disc around it. The rasteriser spreads instead; both must give the same bytes.
Image OutlineByGathering(const Image& glyphs, int r, Color outline) {
    Image out(glyphs.width + 2 * r, glyphs.height + 2 * r);
    const auto coverage = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) ? 0.0f : glyphs.Pixel(x, y)[3] / 255.0f;
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float ring = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float w = std::clamp(static_cast<float>(r) + 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
                    if (w > 0) ring = std::max(ring, coverage(x - r + dx, y - r + dy) * w);
                }
            }
            const float ag = coverage(x - r, y - r);
            const float ao = ring * outline.a * (1 - ag);
            const float a = ag + ao;
            if (a <= 0) continue;
            std::uint8_t* p = out.Pixel(x, y);
            const bool inside = x >= r && y >= r && x - r < glyphs.width && y - r < glyphs.height;
            const float rgb[3] = {outline.r, outline.g, outline.b};
            for (int c = 0; c < 3; ++c) {
                const float glyph = inside ? glyphs.Pixel(x - r, y - r)[c] / 255.0f : 0.0f;
                p[c] = static_cast<std::uint8_t>(std::lround(255.0f * (glyph * ag + rgb[c] * ao) / a));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, a)));
        }
    }
    return out;
}

// Glyph-like pictures: solid blocks (wider than the outline, so with a fully covered inside),
// soft edges, single pixels and holes, drawn from a seed.
Image GlyphLike(int width, int height, unsigned seed) {
    Image glyphs(width, height);
    std::mt19937 draw(seed);
    for (int block = 0; block < 6; ++block) {
        const int x0 = static_cast<int>(draw() % static_cast<unsigned>(width));
        const int y0 = static_cast<int>(draw() % static_cast<unsigned>(height));
        const int w = 1 + static_cast<int>(draw() % 14);
        const int h = 1 + static_cast<int>(draw() % 14);
        for (int y = y0; y < std::min(height, y0 + h); ++y) {
            for (int x = x0; x < std::min(width, x0 + w); ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const auto alpha = static_cast<std::uint8_t>(edge && draw() % 2 ? draw() % 256 : 255);
                std::uint8_t* p = glyphs.Pixel(x, y);
                p[0] = static_cast<std::uint8_t>(draw() % 256);
                p[1] = p[2] = 255;
                p[3] = std::max(p[3], alpha);
            }
        }
    }
    glyphs.Pixel(width / 2, height / 2)[3] = 0;  // a hole
    return glyphs;
}

}  // namespace

TEST(Outline, GivesTheSameBytesAsGatheringTheDiscAtEveryPixelInOneGoOrInBands) {
    struct Case {
        int radius;
        Color outline;
    };
    const Case cases[] = {{0, Color(0, 0, 0, 1)}, {1, Color(0, 0, 0, 1)}, {2, Color(0.2f, 0.4f, 0.9f, 0.5f)},
                          {3, Color(1, 0, 0, 1)}, {6, Color(0, 0, 0, 0.8f)}, {9, Color(0, 0, 0, 1)}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const Image glyphs = GlyphLike(37, 23, seed);
            const Image fast = FontRasterizer::WithOutline(glyphs, c.radius, c.outline);
            const Image slow = OutlineByGathering(glyphs, c.radius, c.outline);
            ASSERT_EQ(fast.width, slow.width);
            ASSERT_EQ(fast.height, slow.height);
            EXPECT_TRUE(fast.rgba == slow.rgba) << "radius " << c.radius << ", seed " << seed;
            for (const int rows : {1, 4, 2 * c.radius + 1, 16}) {
                FontRasterizer::Outlining banded(glyphs, c.radius, c.outline);
                while (banded.Step(rows)) {
                }
                EXPECT_TRUE(banded.Take().rgba == slow.rgba) << "radius " << c.radius << ", seed " << seed << ", bands of " << rows;
            }
        }
    }
}
