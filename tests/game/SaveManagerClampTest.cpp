// Stored values out of their ranges are clamped once when the store is opened, with one
// warning each, before anything computes with them.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MotionPreference.h"
#include "engine/platform/SettingsStore.h"
#include "game/services/AdManager.h"
#include "game/services/SaveManager.h"
#include "tests/support/TestGame.h"

namespace {

TEST(SaveManagerClamp, StoredValuesComeIntoTheirRangesWithOneWarningEach) {
    struct Case {
        const char* key;
        std::string stored;  // JSON
        std::string after;   // JSON, as stored after the clamp
        bool warned;
    };
    const Case cases[] = {
        {"add_point", "2147483647", "1000000", true},
        {"add_point", "-2147483648", "0", true},
        {"add_point", "1000000", "1000000", false},
        {"add_point", "0", "0", false},
        {"add_point", "\"lots\"", "\"lots\"", false},          // not a number: reads as the default
        {"add_point", "4294967296", "4294967296", false},      // beyond 32 bits: reads as the default
        {"is_showed_help", "7", "0", true},
        {"is_showed_help", "-1", "0", true},
        {"is_showed_help", "1", "1", false},
        {"is_showed_help2", "2", "0", true},
        {"is_showed_help2", "0", "0", false},
        // Levels into 1 ... MAX_LEVEL; fitting them to the tables is the game controller's.
        {"current_level", "2147483647", "9999", true},
        {"current_level", "-2147483648", "1", true},
        {"current_level", "9999", "9999", false},
        {"current_level", "1", "1", false},
        {"unlocked_level", "0", "1", true},
        {"unlocked_level", "10000", "9999", true},
        {"unlocked_level", "4294967296", "4294967296", false},  // beyond 32 bits: reads as the default
        {"hint_jump_count", "-4", "0", true},
        {"hint_jump_count", "99", "3", true},  // learned, counted no further
        {"hint_jump_count", "3", "3", false},
        {"hint_steer_count", "2147483647", "3", true},
        {"hint_steer_count", "0", "0", false},
        {"hint_steer_count", "\"many\"", "\"many\"", false},  // not a number: reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        ResetAllServices();
        SettingsStore& store = SettingsStore::Instance();
        ASSERT_TRUE(store.LoadFromText("{\"" + std::string(c.key) + "\": " + c.stored + "}"));
        LogCapture log;
        SaveManager::Instance().ClampStoredValues();
        EXPECT_EQ(log.Entries().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
            EXPECT_NE(log.Entries()[0].text.find(c.key), std::string::npos) << log.Entries()[0].text;
        }
        EXPECT_EQ(store.ToText(), "{\"" + std::string(c.key) + "\":" + c.after + "}\n");
    }
}

TEST(SaveManagerClamp, AdPointsStayInRangeWhateverIsWrittenOrStored) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    save.AdPoint(INT_MAX);
    EXPECT_EQ(save.AdPoint(), SaveManager::MAX_AD_POINT);
    save.AdPoint(INT_MIN);
    EXPECT_EQ(save.AdPoint(), 0);
    // A value put in the store behind the manager's back still reads within the range, so the
    // clear's sum (points + 30 per depth) cannot overflow.
    SettingsStore::Instance().SetInt(SaveManager::KEY_AD_POINT, INT_MAX);
    EXPECT_EQ(save.AdPoint(), SaveManager::MAX_AD_POINT);
    EXPECT_LE(SaveManager::MAX_AD_POINT, INT_MAX - 30 * 10000 - AdManager::SHOW_INTERSTITIAL_AD_POINT);
}

}  // namespace

// The player's settings: a flag reads as stored only when it is 0 or 1, a language only when
// it is "", "en" or "ja"; anything else is put right at opening (a flag removed, so that it
// reads as its default; a language back to the system's) with one warning.
TEST(SaveManagerClamp, SettingsReadAsStoredOnlyWhenTheyAreTheirOwnValues) {
    struct Case {
        const char* key;
        std::string stored;  // JSON
        std::string after;   // the store's text after the clamp
        bool warned;
        std::string reads;   // what the getter then returns ("1"/"0" for a flag)
    };
    const Case cases[] = {
        {"music_on", "0", "{\"music_on\":0}", false, "0"},
        {"music_on", "1", "{\"music_on\":1}", false, "1"},
        {"music_on", "2", "{}", true, "1"},
        {"sound_on", "-1", "{}", true, "1"},
        {"sound_on", "\"0\"", "{}", true, "1"},  // a text is not a flag
        {"sound_on", "0.0", "{}", true, "1"},
        {"vibration_on", "0", "{\"vibration_on\":0}", false, "0"},
        {"vibration_on", "true", "{}", true, "1"},
        {"motion_reduced", "1", "{\"motion_reduced\":1}", false, "1"},
        {"motion_reduced", "2147483647", "{}", true, "0"},  // the desktop asks for no less motion
        {"motion_reduced", "null", "{}", true, "0"},
        {"language", "\"ja\"", "{\"language\":\"ja\"}", false, "ja"},
        {"language", "\"en\"", "{\"language\":\"en\"}", false, "en"},
        {"language", "\"\"", "{\"language\":\"\"}", false, ""},
        {"language", "\"fr\"", "{\"language\":\"\"}", true, ""},
        {"language", "\"JA\"", "{\"language\":\"\"}", true, ""},
        {"language", "7", "{\"language\":\"\"}", true, ""},
        {"language", "[\"ja\"]", "{\"language\":\"\"}", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        ResetAllServices();
        SettingsStore& store = SettingsStore::Instance();
        ASSERT_TRUE(store.LoadFromText("{\"" + std::string(c.key) + "\": " + c.stored + "}"));
        // The getters read within bounds before the clamp too.
        const SaveManager& save = SaveManager::Instance();
        const auto reading = [&] {
            const std::string key = c.key;
            if (key == "language") return save.Language();
            const bool on = key == "music_on"       ? save.IsMusicOn()
                            : key == "sound_on"     ? save.IsSoundOn()
                            : key == "vibration_on" ? save.IsVibrationOn()
                                                    : save.IsMotionReduced();
            return std::string(on ? "1" : "0");
        };
        EXPECT_EQ(reading(), c.reads);
        LogCapture log;
        SaveManager::Instance().ClampStoredValues();
        EXPECT_EQ(log.Entries().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(log.Entries()[0].text.find(c.key), std::string::npos) << log.Entries()[0].text;
        }
        EXPECT_EQ(store.ToText(), c.after + "\n");
        EXPECT_EQ(reading(), c.reads);
    }
}

// A store without any setting is today's game: music, effects and vibration on, full motion,
// the system's language; and what is set is what reads back.
TEST(SaveManagerClamp, SettingsDefaultToTheFullGameAndReadBackWhatIsSet) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    EXPECT_TRUE(save.IsMusicOn());
    EXPECT_TRUE(save.IsSoundOn());
    EXPECT_TRUE(save.IsVibrationOn());
    EXPECT_FALSE(save.IsMotionReduced());
    EXPECT_EQ(save.Language(), "");
    save.IsMusicOn(false);
    save.IsSoundOn(false);
    save.IsVibrationOn(false);
    save.IsMotionReduced(true);
    save.Language("xx");  // not a language of the game: the system's
    EXPECT_EQ(SettingsStore::Instance().ToText(),
              "{\"language\":\"\",\"motion_reduced\":1,\"music_on\":0,\"sound_on\":0,\"vibration_on\":0}\n");
    save.Language("ja");
    EXPECT_EQ(save.Language(), "ja");
}

// The system's wish for less motion (the page's prefers-reduced-motion, reported whenever it
// changes) is the default of the setting; a choice the player saved wins over it either way.
TEST(SaveManagerClamp, ReducedMotionDefaultsToTheSystemsWishAndASavedChoiceWins) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    EXPECT_FALSE(save.IsMotionReduced());  // nothing reported: full motion, as on the desktop
    MotionPreference::SetPrefersReduced(true);
    EXPECT_TRUE(save.IsMotionReduced());
    save.IsMotionReduced(false);
    EXPECT_FALSE(save.IsMotionReduced());
    MotionPreference::SetPrefersReduced(false);
    save.IsMotionReduced(true);
    EXPECT_TRUE(save.IsMotionReduced());
    ResetAllServices();
}
