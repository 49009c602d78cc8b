// Lists kept once: the sound-effect table that both the scene's loader and the player read,
// the windows' rows that the trace, the scripts and the scene builder share, the script
// command table's pointer column, the phases' rows and the catalogue's promoted apps.

#include <gtest/gtest.h>

#include <string>

#include "app/ScenePoints.h"
#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameController.h"
#include "game/ui/GameWindows.h"
#include "game/ui/InHouseAdsModel.h"
#include "game/ui/StoreCatalogue.h"
#include "game/view/SeList.h"
#include "tests/support/TestGame.h"

// Two kinds of check work together: the pinned rows and numbers hold the order of the table, and
// the loop holds each entry of the scene's SeList to its row.
TEST(OneRowTables, EveryEffectRowIsLoadedUnderItsIdWithItsVolumeAndInterval) {
    TestGame game;
    const SeList& se = SceneComponent<SeList>("Sound");
    // The ids are the rows' order, and the trace's "se" events carry them: they must not move.
    const struct {
        int id;
        const char* clip;
    } pinned[] = {{SeList::ID_001, "se_001"}, {SeList::ID_006, "se_006"}, {SeList::ID_015, "se_015"},
                  {SeList::ID_025, "se_025"}, {SeList::ID_035, "se_035"}};
    EXPECT_EQ(SeList::ID_001, 0);
    // The number in an id's name is not its index, since the names have gaps: ID_006 is row 4, and
    // ID_035 is row 13, the last of the 14.
    EXPECT_EQ(SeList::ID_006, 4);
    EXPECT_EQ(SeList::ID_035, 13);
    EXPECT_EQ(SeList::kCount, 14);
    for (const auto& p : pinned) EXPECT_EQ(std::string(SeList::kTable[p.id].clip), std::string("Sounds/") + p.clip);
    for (int id = 0; id < SeList::kCount; ++id) {
        SCOPED_TRACE(SeList::kTable[id].clip);
        const SeList::SeData& entry = se.Entry(id);
        // An ASSERT, because the next line dereferences the clip.
        ASSERT_NE(entry.audioClip, nullptr);
        // The clip's own name has no folder while the table's has, so the prefix is put back
        // before comparing.
        EXPECT_EQ("Sounds/" + entry.audioClip->name(), SeList::kTable[id].clip);
        EXPECT_EQ(entry.volume, SeList::kTable[id].volume);
        EXPECT_EQ(entry.interval, SeList::kTable[id].interval);
    }
    // The loop compares the entries with the table only, so a wrong value in the table itself
    // would pass there; these literals pin two of them.
    EXPECT_EQ(se.Entry(SeList::ID_025).interval, 10.0f);
    EXPECT_EQ(se.Entry(SeList::ID_001).volume, 0.2f);
}

TEST(OneRowTables, EveryWindowRowNamesAnObjectOfTheMainSceneAndScriptsFindIt) {
    TestGame game;
    for (const GameWindow& w : game_windows::kAll) {
        SCOPED_TRACE(w.trace);
        // Checked for null first, so that a trace name the lookup does not know ends the test here
        // with its trace shown.
        ASSERT_NE(ScenePoints::WindowObjectName(w.trace), nullptr);
        EXPECT_STREQ(ScenePoints::WindowObjectName(w.trace), w.object);
        EXPECT_EQ(SceneObject(w.object).name(), w.object);
        // Only asks that the window is known to the scripts; whether it is open or closed does not
        // matter here.
        EXPECT_TRUE(ScenePoints::IsWindowOpen(w.trace).has_value());
    }
    EXPECT_EQ(ScenePoints::WindowObjectName("shop"), nullptr);
}

// Parses each line twice, alone and between two commands that need no pointer, so an answer taken
// from just the first or the last command of a script would fail for the pointer rows.
TEST(OneRowTables, APointerCommandAnywhereMakesAScriptUseThePointer) {
    const struct {
        const char* line;
        bool pointer;
    } cases[] = {
        {"down 1 2", true}, {"move 1 2", true}, {"up", true}, {"tap 1 2", true}, {"click HelpButton", true},
        {"tap-player", true}, {"wait 1", false}, {"frames 2", false}, {"until phase PLAY", false},
        {"expect phase PLAY", false}, {"expect level 1", false}, {"expect depth 0", false},
        {"expect window help open", false}, {"screenshot a.png", false}, {"quit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto alone = ScriptParser::Parse(std::string(c.line) + "\n", error);
        ASSERT_TRUE(alone) << error;
        EXPECT_EQ(alone->UsesPointer(), c.pointer);
        const auto amid = ScriptParser::Parse(std::string("wait 1\n") + c.line + "\nquit\n", error);
        ASSERT_TRUE(amid) << error;
        EXPECT_EQ(amid->UsesPointer(), c.pointer);
    }
}

TEST(OneRowTables, EveryPhaseRowIsItsIdUnderTheNameTheTraceAndTheScriptsUse) {
    // The trace's "phase" events and the scripts carry these names: they must not change.
    const char* const names[] = {"ENTRY", "STAGE_SELECT", "PLAY", "CONTINUE", "CLEAR"};
    // The loop below uses one id as the index into both lists, so their lengths must agree before
    // it starts.
    ASSERT_EQ(std::size(names), GameController::kPhases.size());
    for (int id = 0; id < phase::COUNT; ++id) {
        SCOPED_TRACE(names[id]);
        // A phase's id doubles as its position in kPhases, so a row inserted or moved without
        // renumbering fails here.
        EXPECT_EQ(GameController::kPhases[static_cast<std::size_t>(id)].id, id);
        EXPECT_STREQ(GameController::PhaseName(id), names[id]);
        std::string error;
        // For id 2 the script is "expect phase PLAY" and then "until phase PLAY": both commands
        // must accept the name, though only the first one's parsed name is compared below.
        const auto script = ScriptParser::Parse(std::string("expect phase ") + names[id] + "\nuntil phase " + names[id] + "\n", error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->commands[0].name, names[id]);
    }
    // The values just outside both ends of the range: the name lookup answers with a printable
    // "?", the row lookup with null.
    for (const int notAPhase : {-1, phase::COUNT}) {
        EXPECT_STREQ(GameController::PhaseName(notAPhase), "?");
        EXPECT_EQ(GameController::FindPhase(notAPhase), nullptr);
    }
}

TEST(OneRowTables, EveryPromotedAppRowIsInTheInHouseWindowInCatalogueOrderWithItsPictures) {
    TestGame game;
    const InHouseAdsModel& model = SceneComponent<InHouseAdsModel>("InHouseAdsWindow");
    // Both lists are indexed by the same i below, so a difference in length has to stop the test
    // first.
    ASSERT_EQ(model._adDataAry.size(), StoreCatalogue::kApps.size());
    for (std::size_t i = 0; i < StoreCatalogue::kApps.size(); ++i) {
        const StoreCatalogue::PromotedApp& app = StoreCatalogue::kApps[i];
        const InHouseAdsModel::_AdData& ad = model._adDataAry[i];
        SCOPED_TRACE(app.pictures);
        EXPECT_EQ(ad.titleTextKey, app.title.id);
        EXPECT_EQ(ad.subTitleTextKey, app.subTitle.id);
        EXPECT_EQ(ad.urlIosTextKey, app.store.ios.id);
        EXPECT_EQ(ad.urlAndroidTextKey, app.store.androidId);
        ASSERT_NE(ad.iconSp, nullptr);
        EXPECT_EQ(ad.iconSp->name, std::string(app.pictures) + "_icon");  // not the placeholder of a missing frame
        // With an empty list the loop over the screenshots would check nothing and pass.
        ASSERT_FALSE(ad.mainSpAry.empty());
        for (const SpriteHandle& screenshot : ad.mainSpAry) EXPECT_NE(screenshot, nullptr);
    }
    // The index is the app's key in the store of last showing times.
    EXPECT_STREQ(StoreCatalogue::kApps[0].pictures, "mobra");
    EXPECT_STREQ(StoreCatalogue::kApps[1].pictures, "tikkavo");
}
