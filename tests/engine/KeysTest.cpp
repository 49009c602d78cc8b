// The keys: queued presses and releases become per-frame edges, one per key and frame, and
// scripts name them as SDL does.

#include "engine/input/Keys.h"
#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

TEST(Keys, APressAndReleaseQueuedAtOnceAreSeenInTwoFramesAndOtherKeysAreNotHeldBack) {
    EngineContext::Reset();
    Keys::QueueDown(Key::Space);
    Keys::QueueUp(Key::Space);
    Keys::QueueDown(Key::Left);  // another key's edge in the same frame goes through...
    Keys::BeginFrame();
    EXPECT_TRUE(Keys::GetDown(Key::Space));
    EXPECT_TRUE(Keys::Get(Key::Space));
    EXPECT_FALSE(Keys::GetUp(Key::Space));
    EXPECT_FALSE(Keys::GetDown(Key::Left));  // ...but not past the held-back release before it
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::GetDown(Key::Space));
    EXPECT_FALSE(Keys::Get(Key::Space));
    EXPECT_TRUE(Keys::GetUp(Key::Space));
    EXPECT_TRUE(Keys::GetDown(Key::Left));
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::GetUp(Key::Space));
    EXPECT_FALSE(Keys::GetDown(Key::Left));
    EXPECT_TRUE(Keys::Get(Key::Left));
}

TEST(Keys, APressWhileHeldOrAReleaseWhileUpIsNoEdge) {
    EngineContext::Reset();
    Keys::QueueUp(Key::Right);  // a release of a key never pressed (a pad pulled out)
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::GetUp(Key::Right));
    Keys::QueueDown(Key::Right);
    Keys::BeginFrame();
    Keys::QueueDown(Key::Right);
    Keys::QueueDown(Key::Right);
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::GetDown(Key::Right));
    EXPECT_TRUE(Keys::Get(Key::Right));
    // And a context of its own: a fresh one holds nothing.
    EngineContext::Reset();
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::Get(Key::Right));
}

TEST(Keys, NamesAreSdlsWithoutRegardToCaseOrSpaces) {
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"Left", Key::Left},       {"right", Key::Right},   {"SPACE", Key::Space}, {"Return", Key::Return},
        {"Escape", Key::Escape},   {"F11", Key::F11},       {"a", Key::A},         {"Left Alt", Key::LeftAlt},
        {"LeftAlt", Key::LeftAlt}, {"Enter", std::nullopt}, {"", std::nullopt},    {" ", std::nullopt},
        {"PadA", std::nullopt},  // the gamepad's buttons are not keyboard names
    };
    for (const auto& c : cases) EXPECT_EQ(Keys::FromName(c.name), c.key) << "'" << c.name << "'";
}
