// The video player: preparing, the output texture following the clip on game time, looping
// and holding, and clips cut from a sprite sheet.

#include "engine/core/EngineContext.h"
#include "engine/render/VideoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteSheet.h"
#include "tests/support/TestGame.h"

namespace {

// Pictures of 2 x 2 texels, each filled with its own red value.
std::vector<Image> Pictures(int count) {
    std::vector<Image> out;
    for (int i = 0; i < count; ++i) {
        Image image(2, 2);
        for (int y = 0; y < 2; ++y) {
            // Picture i gets red (i + 1) * 0.1, so as bytes the first is 0.1 * 255 = 25.5, read
            // back as 26, and the second is 51. No picture is black, so an unfilled texture can't
            // pass for one.
            for (int x = 0; x < 2; ++x) image.Set(x, y, Color(static_cast<float>(i + 1) * 0.1f, 0, 0, 1));
        }
        out.push_back(image);
    }
    return out;
}

struct Video : ::testing::Test {
    HeadlessBackend backend{50, 450, 800};  // 0.02 s per frame
    FrameLoop loop{backend};
    VideoPlayer* video = nullptr;

    void SetUp() override {
        ResetAllServices();
        SpriteSheets::Clear();
        // The builder captures this fixture and sets video, which only points at the component.
        // Until the builder has run, video is null, so the pending load is applied here and each
        // test starts with a usable player.
        SceneManager::Instance().Register("Video", [this](Scene& s) {
            video = &s.CreateObject("Screen").AddComponent<VideoPlayer>();
            // Off, so that a test decides when preparing and playing start; the flag is set before
            // any frame has run.
            video->playOnAwake = false;
            // At 0.02 s a frame, a picture lasts 0.1 s and the three-picture clip 0.3 s, or 15
            // frames. The frame counts in the tests rest on these numbers.
            video->frameRate = 10.0f;  // a picture every 5 frames
            video->SetClip(Pictures(3));
        });
        SceneManager::Instance().LoadScene("Video");
        SceneManager::Instance().ApplyPendingLoad();
    }
    void TearDown() override { EngineContext::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Needs a prepared player, since texture() is null before that. One texel is enough because
    // each picture is a single colour.
    int Red() const { return video->texture()->image().Pixel(1, 1)[0]; }
};

}  // namespace

TEST_F(Video, IsPreparedOnlyAfterPrepareAndItsTextureChangesAsPicturesAdvance) {
    Frames(3);
    EXPECT_FALSE(video->isPrepared());
    EXPECT_EQ(video->texture(), nullptr);

    video->Prepare();
    ASSERT_TRUE(video->isPrepared());
    ASSERT_NE(video->texture(), nullptr);
    EXPECT_EQ(Red(), 26);  // the first picture, before playing
    const std::uint64_t first = video->texture()->version();
    Frames(10);
    EXPECT_EQ(video->texture()->version(), first);  // prepared, not playing

    video->Play();
    // Four frames make 0.08 s, just short of the 0.1 s at which the second picture is due.
    Frames(4);
    EXPECT_EQ(video->frame(), 0);
    EXPECT_EQ(video->texture()->version(), first);
    Frames(1);  // 0.1 s
    EXPECT_EQ(video->frame(), 1);
    EXPECT_GT(video->texture()->version(), first);
    EXPECT_EQ(Red(), 51);
    // Fifteen frames since Play() reach the end of the third picture, so a looping clip is back at
    // picture 0.
    Frames(10);  // 0.3 s: round again
    EXPECT_EQ(video->frame(), 0);
    EXPECT_EQ(Red(), 26);
}

TEST_F(Video, StandsStillAtTimeScaleZeroAndHoldsTheLastPictureWithoutLooping) {
    video->isLooping = false;
    video->Play();  // prepares first
    ASSERT_TRUE(video->isPrepared());
    Frames(5);
    ASSERT_EQ(video->frame(), 1);

    // At scale zero, 100 frames would still be 2 s of real time, enough for 20 pictures, so a
    // player that ignored the game's time scale would be caught here.
    Time::SetScale(0.0f);
    const std::uint64_t version = video->texture()->version();
    Frames(100);
    EXPECT_EQ(video->frame(), 1);
    EXPECT_EQ(video->texture()->version(), version);
    Time::SetScale(1.0f);

    // One second is well past the clip's 0.3 s: without looping it stays on the last picture,
    // index 2, and stops playing by itself.
    Frames(50);
    EXPECT_EQ(video->frame(), 2);
    EXPECT_FALSE(video->isPlaying());
    // Stop() rewinds the texture as well as the frame number, so the first picture's red is
    // checked too.
    video->Stop();
    EXPECT_EQ(video->frame(), 0);
    EXPECT_EQ(Red(), 26);
}

TEST_F(Video, PlayOnAwakePreparesInTheFirstFrame) {
    // Set after the scene is built but before its first frame, which is when the player acts on
    // it.
    video->playOnAwake = true;
    EXPECT_FALSE(video->isPrepared());
    Frames(1);
    EXPECT_TRUE(video->isPrepared());
    EXPECT_TRUE(video->isPlaying());
}

TEST_F(Video, AClipCutFromASpriteSheetSequence) {
    video->SetClip("Animations/example", "glow");  // glow_0 and glow_1, 4 x 4 texels
    EXPECT_FALSE(video->isPrepared());
    video->Prepare();
    ASSERT_TRUE(video->isPrepared());
    const Image& picture = video->texture()->image();
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 4);
    EXPECT_EQ(picture.Pixel(0, 0)[3], 0);  // glow_0's top-left texel is clear
    video->Play();
    Frames(5);
    EXPECT_EQ(video->frame(), 1);
    EXPECT_EQ(video->texture()->image().Pixel(0, 0)[3], 255);  // glow_1's is lit
}

TEST_F(Video, AClipWithoutPicturesLogsOnceAndStaysUnprepared) {
    // Made before SetClip() so that the error is captured whichever later call logs it.
    LogCapture log;
    video->SetClip("Animations/example", "nothing");
    video->playOnAwake = true;  // would try again every frame
    Frames(10);
    EXPECT_FALSE(video->isPrepared());
    EXPECT_EQ(video->texture(), nullptr);
    // An assert, because the next line reads the first entry and needs one to exist.
    ASSERT_EQ(log.CountAtLeast(LogSeverity::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("Animations/example"), std::string::npos);

    video->SetClip(Pictures(2));  // a new clip is tried afresh
    video->Prepare();
    EXPECT_TRUE(video->isPrepared());
}
