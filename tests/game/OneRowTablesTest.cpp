// Lists kept once: the sound-effect table that both the scene's loader and the player read,
// the windows' rows that the trace, the scripts and the scene builder share, and the script
// command table's pointer column.

#include <gtest/gtest.h>

#include <string>

#include "app/ScenePoints.h"
#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "game/view/SeList.h"
#include "game/ui/GameWindows.h"
#include "tests/support/TestGame.h"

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
    EXPECT_EQ(SeList::ID_006, 4);
    EXPECT_EQ(SeList::ID_035, 13);
    EXPECT_EQ(SeList::kCount, 14);
    for (const auto& p : pinned) EXPECT_EQ(std::string(SeList::kTable[p.id].clip), std::string("Sounds/") + p.clip);
    for (int id = 0; id < SeList::kCount; ++id) {
        SCOPED_TRACE(SeList::kTable[id].clip);
        const SeList::SeData& entry = se.Entry(id);
        ASSERT_NE(entry.audioClip, nullptr);
        EXPECT_EQ("Sounds/" + entry.audioClip->name(), SeList::kTable[id].clip);
        EXPECT_EQ(entry.volume, SeList::kTable[id].volume);
        EXPECT_EQ(entry.interval, SeList::kTable[id].interval);
    }
    EXPECT_EQ(se.Entry(SeList::ID_025).interval, 10.0f);
    EXPECT_EQ(se.Entry(SeList::ID_001).volume, 0.2f);
}

TEST(OneRowTables, EveryWindowRowNamesAnObjectOfTheMainSceneAndScriptsFindIt) {
    TestGame game;
    for (const GameWindow& w : game_windows::kAll) {
        SCOPED_TRACE(w.trace);
        ASSERT_NE(ScenePoints::WindowObjectName(w.trace), nullptr);
        EXPECT_STREQ(ScenePoints::WindowObjectName(w.trace), w.object);
        EXPECT_EQ(SceneObject(w.object).name(), w.object);
        EXPECT_TRUE(ScenePoints::IsWindowOpen(w.trace).has_value());
    }
    EXPECT_EQ(ScenePoints::WindowObjectName("shop"), nullptr);
}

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
