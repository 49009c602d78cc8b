// Particle systems: bursts and steady emission, lifetimes, Stop, motion, fading, world and
// local space, fixed storage, and drawing through the render world.

#include "engine/core/EngineContext.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestGame.h"

namespace {

// A puff that lives long and does not move: counts are easy to follow.
ParticleSettings Still() {
    // Tests change only the fields they are about. The 10 s lifetime is longer than the runs that
    // keep it, so in those a count changes through emission alone.
    ParticleSettings s;
    s.ratePerSecond = 0.0f;
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    s.speedMin = s.speedMax = 0.0f;
    s.duration = 1.0f;
    s.looping = false;
    return s;
}

// At 50 frames a second the frame counts below convert directly: Frames(25) is 0.5 s. The backend
// is declared before the loop because the loop is built on it.
struct Particles : ::testing::Test {
    HeadlessBackend backend{50, 64, 64};  // 0.02 s per frame
    FrameLoop loop{backend};
    Scene* scene = nullptr;

    void SetUp() override {
        ResetAllServices();
        SceneManager::Instance().Register("Fx", [](Scene&) {});
        SceneManager::Instance().LoadScene("Fx");
        SceneManager::Instance().ApplyPendingLoad();
        scene = SceneManager::Instance().ActiveScene();
    }
    void TearDown() override { EngineContext::Reset(); }

    // The scene owns the emitter, so the reference holds only until the object or the scene is
    // destroyed. Emitters made in a test's loop pile up in the same scene.
    ParticleSystem& Emitter(const ParticleSettings& settings, Vec3 at = {}) {
        GameObject& o = scene->CreateObject("Emitter");
        o.transform().localPosition(at);
        return o.AddComponent<ParticleSystem>(settings);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};

}  // namespace

TEST_F(Particles, BurstsEmitTheirCountAtTheirTimeOncePerCycle) {
    const struct {
        bool looping;
        // One cycle gives 5 + 7 = 12. A looping system has by then begun its second cycle and
        // fired the burst at 0 again, which makes 17.
        int afterOneCycle;
    } cases[] = {{false, 12}, {true, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.looping);
        ParticleSettings s = Still();
        s.looping = c.looping;
        s.bursts = {{0.0f, 5}, {0.5f, 7}};
        ParticleSystem& p = Emitter(s);
        EXPECT_FALSE(p.isPlaying());
        Frames(3);
        EXPECT_EQ(p.particleCount(), 0);  // nothing before Play

        p.Play();
        Frames(1);
        EXPECT_EQ(p.particleCount(), 5);  // the burst at 0 comes at once
        // The counts stop on either side of each threshold: 24 frames are 0.48 s, just short of
        // the burst at 0.5 s, 26 are 0.52 s, and 52 are 1.04 s, just past the duration. Stopping
        // exactly on one would leave the result to rounding.
        Frames(23);
        EXPECT_EQ(p.particleCount(), 5);  // 0.48 s
        Frames(2);
        EXPECT_EQ(p.particleCount(), 12);  // 0.52 s
        Frames(26);
        EXPECT_EQ(p.particleCount(), c.afterOneCycle);  // 1.04 s: a looping cycle starts again
        EXPECT_EQ(p.isPlaying(), c.looping);
    }
}

TEST_F(Particles, ASteadyRateEmitsThatManyPerSecond) {
    // None of these but the first and last is special to look at, yet all need the fraction
    // carried between frames: at 50 frames a second, 1 per second is 0.02 a frame, 75 is 1.5 and
    // 333 is 6.66. Rounding in each frame would miss the totals.
    for (const float rate : {1.0f, 20.0f, 75.0f, 333.0f}) {
        SCOPED_TRACE(rate);
        ParticleSettings s = Still();
        s.ratePerSecond = rate;
        // Well above the 333 of the fastest case, so that the storage limit does not cut the
        // count.
        s.maxParticles = 1000;
        ParticleSystem& p = Emitter(s);
        p.Play();  // between frames: the next frame's time is the first to count
        Frames(50);  // one second
        EXPECT_NEAR(p.particleCount(), rate, 1.0);
    }
}

TEST_F(Particles, ParticlesEndWithTheirLifetimeAndStopLetsTheLiveOnesFinish) {
    ParticleSettings s = Still();
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.ratePerSecond = 50.0f;  // one per frame
    s.looping = true;
    ParticleSystem& p = Emitter(s);
    p.Play();
    // The 50 frames after the first are twice the lifetime, long enough for births and deaths to
    // balance at 50 per second times 0.5 s, which is 25.
    Frames(1 + 50);
    EXPECT_NEAR(p.particleCount(), 25, 1);  // as many are born as die
    for (const ParticleSystem::Particle& q : p.particles()) EXPECT_LT(q.age, 0.5f);

    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // Read from the system rather than taken as 25, because the check above allows one either way.
    const int live = p.particleCount();
    Frames(1);
    EXPECT_EQ(p.particleCount(), live - 1);  // none is added, the oldest goes
    // With the frame before, 25 frames or 0.5 s have passed since Stop, so even the youngest
    // particle has reached its lifetime.
    Frames(24);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, ASystemThatDoesNotLoopStopsAtTheEndOfItsDuration) {
    ParticleSettings s = Still();
    s.ratePerSecond = 10.0f;
    s.duration = 0.5f;
    ParticleSystem& p = Emitter(s);
    p.Play();
    Frames(1 + 50);
    EXPECT_FALSE(p.isPlaying());
    // Emission covers only the 0.5 s duration: 10 per second gives 5, although the run went on for
    // about another half second.
    EXPECT_NEAR(p.particleCount(), 5, 1);

    p.Play();  // plays again from the start of a cycle
    EXPECT_TRUE(p.isPlaying());
    Frames(1 + 25);
    // The first five live for 10 s and are still there, so the second cycle brings the total to
    // ten.
    EXPECT_NEAR(p.particleCount(), 10, 1);
}

TEST_F(Particles, GravityPullsDownAndSpeedFollowsTheTurnedEmitter) {
    ParticleSettings s = Still();
    s.bursts = {{0.0f, 1}};
    s.gravity = 10.0f;
    ParticleSystem& p = Emitter(s);
    p.Play();
    // The first frame emits the particle and the next 25 age it by 0.5 s. Adding up the steps
    // gives a fall of 1.2 or 1.3, depending on whether position or velocity is stepped first,
    // against the exact 1.25; hence the wide tolerance on the position.
    Frames(1 + 25);
    ASSERT_EQ(p.particleCount(), 1);
    const ParticleSystem::Particle& q = p.particles()[0];
    EXPECT_NEAR(q.velocity.y, -5.0f, 1e-3);            // 10 units/s² for 0.5 s
    EXPECT_NEAR(q.position.y, -1.25f, 0.1f);            // about g t² / 2
    EXPECT_NEAR(q.position.x, 0.0f, 1e-6);

    const struct {
        float rotation;
        float scaleX;
        Vec2 heading;
    } cases[] = {{0, 1, {1, 0}}, {90, 1, {0, 1}}, {0, -1, {-1, 0}}, {180, 1, {-1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + " degrees, x scale " + std::to_string(c.scaleX));
        ParticleSettings d = Still();
        d.bursts = {{0.0f, 3}};
        d.direction = 0.0f;  // along the emitter's x axis
        d.spread = 0.0f;
        d.speedMin = d.speedMax = 2.0f;
        ParticleSystem& e = Emitter(d);
        // The emitter is turned and mirrored before the frame that emits, since the particles are
        // measured right after that frame.
        e.transform().localRotationZ(c.rotation);
        e.transform().localScale({c.scaleX, 1, 1});
        e.Play();
        Frames(1);
        for (const ParticleSystem::Particle& q2 : e.particles()) {
            EXPECT_NEAR(q2.velocity.x, 2 * c.heading.x, 1e-4);
            EXPECT_NEAR(q2.velocity.y, 2 * c.heading.y, 1e-4);
        }
    }
}

TEST_F(Particles, ColourOpacityAndSizeChangeOverALife) {
    ParticleSettings s = Still();
    s.bursts = {{0.0f, 1}};
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.startSize = 1.0f;
    s.endSize = 3.0f;
    ParticleSystem& p = Emitter(s);
    p.Play();
    Frames(1);
    ASSERT_EQ(p.particleCount(), 1);
    // Exact equality holds because a particle has not aged yet in the frame that emits it.
    EXPECT_EQ(p.ColorOf(p.particles()[0]), (Color{1, 0, 0, 1}));
    // 25 frames are half of the 1 s life: red falls from 1 to 0.5, blue rises from 0 to 0.5, and
    // the size is 1 + (3 - 1) * 0.5 = 2.
    Frames(25);
    const Color half = p.ColorOf(p.particles()[0]);
    EXPECT_NEAR(half.r, 0.5f, 1e-4);
    EXPECT_NEAR(half.b, 0.5f, 1e-4);
    EXPECT_NEAR(half.a, 0.5f, 1e-4);
    EXPECT_NEAR(p.SizeOf(p.particles()[0]), 2.0f, 1e-4);
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereEmittedLocalOnesFollow) {
    const struct {
        bool worldSpace;
        float xAfterMove;
    } cases[] = {{true, 1.0f}, {false, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldSpace);
        ParticleSettings s = Still();
        s.bursts = {{0.0f, 4}};
        s.worldSpace = c.worldSpace;
        ParticleSystem& p = Emitter(s, {1, 2, 0});
        p.Play();
        Frames(1);
        // Moved after the emission: particles in world space keep x = 1, while local ones are
        // carried along to x = 4.
        p.transform().localPosition({4, 2, 0});
        Frames(1);
        for (const ParticleSystem::Particle& q : p.particles()) {
            EXPECT_NEAR(p.WorldPositionOf(q).x, c.xAfterMove, 1e-5);
            EXPECT_NEAR(p.WorldPositionOf(q).y, 2.0f, 1e-5);
        }
        // The four particles have no speed and lie on one spot, so the bounds are those of a
        // single one: they begin at 0.75 in world space and at 3.75 in local space.
        const RectF b = p.WorldBounds();  // the square around them, 0.5 across
        EXPECT_NEAR(b.x, c.xAfterMove - 0.25f, 1e-5);
        EXPECT_NEAR(b.w, 0.5f, 1e-5);
    }
}

TEST_F(Particles, StandsStillAtTimeScaleZeroAndWhileInactive) {
    ParticleSettings s = Still();
    s.ratePerSecond = 10.0f;
    s.looping = true;
    s.speedMin = s.speedMax = 1.0f;
    s.playOnAwake = true;
    ParticleSystem& p = Emitter(s);
    Frames(20);
    ASSERT_TRUE(p.isPlaying());  // started on its first update
    // About four particles after 0.4 s at 10 per second. None reaches its 10 s lifetime in this
    // test, so index 0 stays the same particle in the comparisons below.
    const int count = p.particleCount();
    const float y = p.particles()[0].position.y;

    Time::SetScale(0.0f);
    // The frames keep running, so only the scaled time holds the system still; 2 s at full speed
    // would add twenty particles.
    Frames(100);
    EXPECT_EQ(p.particleCount(), count);
    EXPECT_EQ(p.particles()[0].position.y, y);
    Time::SetScale(1.0f);
    p.gameObject().SetActive(false);
    Frames(100);
    EXPECT_EQ(p.particleCount(), count);
    EXPECT_EQ(p.particles()[0].position.y, y);
    p.gameObject().SetActive(true);
    Frames(10);
    EXPECT_GT(p.particleCount(), count);
}

TEST_F(Particles, StorageIsFixedByMaxParticles) {
    ParticleSettings s = Still();
    s.maxParticles = 100;
    s.bursts = {{0.0f, 500}};
    // 20 new particles a frame against lives of 0.05 to 0.3 s keep the system pressed against its
    // limit while places are freed and filled again.
    s.ratePerSecond = 1000.0f;
    s.looping = true;
    s.lifetimeMin = 0.05f;
    s.lifetimeMax = 0.3f;
    s.speedMax = 3.0f;
    ParticleSystem& p = Emitter(s);
    p.Play();
    Frames(1);
    EXPECT_EQ(p.particleCount(), 100);
    // Taken while the storage is full, so any later growth or reallocation would show as a
    // different address.
    const ParticleSystem::Particle* storage = p.particles().data();
    for (int i = 0; i < 3000; ++i) {  // a minute of churn
        loop.RunFrame();
        ASSERT_LE(p.particleCount(), 100);
    }
    EXPECT_EQ(p.particles().data(), storage);  // never moved or grew

    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isPlaying());  // Clear removes particles, not the emission
}

TEST_F(Particles, ABurstIsDrawnWhereTheCameraLooksAndCulledElsewhere) {
    std::string error;
    auto device = SdlRenderDevice::CreateOffscreen(64, 64, error);
    ASSERT_TRUE(device) << error;
    GameObject& cam = scene->CreateObject("Camera");
    cam.transform().localPosition({0, 0, -10});
    // 64 pixels over 10 units are 6.4 pixels a unit, so the 2-unit square covers roughly pixels 26
    // to 38 around the centre and leaves the corner black.
    cam.AddComponent<Camera>().orthographicSize = 5.0f;  // 64 pixels show 10 units

    ParticleSettings s = Still();
    s.bursts = {{0.0f, 8}};
    s.startSize = s.endSize = 2.0f;
    s.startColor = s.endColor = Color{1, 0, 0, 1};
    ParticleSystem& p = Emitter(s);
    RenderWorld& world = scene->System<RenderWorld>();
    Image pixels;
    const auto draw = [&] {
        device->BeginFrame({0, 0, 0, 1});
        world.Draw(*device);
        EXPECT_TRUE(device->ReadPixels(pixels));
    };

    draw();
    EXPECT_EQ(pixels.Pixel(32, 32)[0], 0);  // nothing before Play
    p.Play();
    Frames(1);
    draw();
    // The count goes by system and not by particle: the burst of eight counts as one.
    EXPECT_EQ(world.LastDrawnSprites(), 1);
    EXPECT_EQ(pixels.Pixel(32, 32)[0], 255);  // red at the centre
    EXPECT_EQ(pixels.Pixel(32, 32)[1], 0);
    EXPECT_EQ(pixels.Pixel(2, 2)[0], 0);      // a 2-unit square: about 13 pixels across

    // No frame runs between the move and the drawing, so the picture depends only on the stored
    // particle positions.
    p.transform().localPosition({3, 3, 0});   // world space: the particles stay
    draw();
    EXPECT_EQ(pixels.Pixel(32, 32)[0], 255);
    cam.transform().localPosition({100, 0, -10});  // looking elsewhere: culled
    draw();
    // Zero means that the system was skipped altogether, not merely drawn outside the picture.
    EXPECT_EQ(world.LastDrawnSprites(), 0);
}

TEST_F(Particles, ADestroyedEmitterLeavesTheRenderWorld) {
    std::string error;
    auto device = SdlRenderDevice::CreateOffscreen(64, 64, error);
    ASSERT_TRUE(device) << error;
    scene->CreateObject("Camera").AddComponent<Camera>();
    ParticleSettings s = Still();
    s.bursts = {{0.0f, 3}};
    ParticleSystem& p = Emitter(s);
    p.Play();
    Frames(1);
    RenderWorld& world = scene->System<RenderWorld>();
    device->BeginFrame({0, 0, 0, 1});
    world.Draw(*device);
    // Has to hold first, or the zero at the end would prove nothing about the destruction.
    ASSERT_EQ(world.LastDrawnSprites(), 1);

    // From the end of the next frame the reference p is dangling and must not be used.
    scene->Destroy(p.gameObject());
    Frames(2);  // gone at the end of the first
    device->BeginFrame({0, 0, 0, 1});
    world.Draw(*device);
    EXPECT_EQ(world.LastDrawnSprites(), 0);
}
