// Drawing between physics steps: the fraction of a step the frame loop leaves over, bodies
// drawn on the line between their last two steps at any frame rate, teleports that snap, and
// the sprite drawn at the blended place while game logic reads the stepped one.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestGame.h"

namespace {

// A frame loop at `fps` over a scene built by `build`, from a fresh clock.
struct Loop {
    HeadlessBackend backend;
    FrameLoop loop;

    Loop(int fps, std::function<void(Scene&)> build) : backend(fps, 450, 800), loop(backend) {
        ResetAllServices();
        SceneManager::Instance().Register("Interpolation", std::move(build));
        SceneManager::Instance().LoadScene("Interpolation");
        SceneManager::Instance().ApplyPendingLoad();
    }
    ~Loop() { EngineContext::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};

// A body without gravity, moving at `velocity` from `at`.
Rigidbody2D& AddMover(Scene& scene, const std::string& name, Vec2 at, Vec2 velocity) {
    GameObject& o = scene.CreateObject(name);
    o.transform().position(Vec3(at, 0.0f));
    auto& rb = o.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 0.0f, .fixedRotation = true});
    rb.velocity(velocity);
    return rb;
}

// Steps of 0.02 s taken by game time `now` (as the frame loop counts them, 1 µs tolerance).
int StepsBy(double now) { return static_cast<int>(std::floor((now + 1e-6) / Time::kFixedDelta)); }

// Keeps the pivot of every quad drawn.
class PivotRecorder : public RenderDevice {
public:
    std::vector<Vec2> pivots;
    int Width() const override { return 450; }
    int Height() const override { return 800; }
    void BeginFrame(Color) override {}
    void SetClip(const RectI*) override {}
    void Fill(const RectF&, Color) override {}
    void Draw(const TextureQuad& quad) override { pivots.push_back(quad.pivot); }
    bool ReadPixels(Image&) override { return false; }
    void EndFrame() override {}
};

}  // namespace

TEST(Interpolation, TheFractionIsTheGameTimeLeftOverAfterTheFrameSteps) {
    for (const int fps : {30, 50, 60, 90, 120, 144, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        Loop run(fps, [](Scene&) {});
        for (int frame = 1; frame <= 2 * fps; ++frame) {
            run.Frames(1);
            const double leftover = Time::Now() - StepsBy(Time::Now()) * static_cast<double>(Time::kFixedDelta);
            ASSERT_NEAR(Time::FixedAlpha(), std::max(0.0, leftover) / Time::kFixedDelta, 1e-4) << "frame " << frame;
            ASSERT_GE(Time::FixedAlpha(), 0.0f);
            ASSERT_LE(Time::FixedAlpha(), 1.0f);
        }
    }
    // At 60 Hz the fraction walks down a sixth per frame and a step is taken in five of six.
    Loop run(60, [](Scene&) {});
    std::vector<float> alphas;
    for (int i = 0; i < 7; ++i) {
        run.Frames(1);
        alphas.push_back(Time::FixedAlpha());
    }
    const std::vector<float> expected{5 / 6.0f, 4 / 6.0f, 3 / 6.0f, 2 / 6.0f, 1 / 6.0f, 0.0f, 5 / 6.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-4f) << i;
    // Paused, the fraction (and so the picture) stands still.
    Time::SetScale(0.0f);
    run.Frames(2);
    const float paused = Time::FixedAlpha();
    run.Frames(3);
    EXPECT_EQ(Time::FixedAlpha(), paused);
}

TEST(Interpolation, ABodyIsDrawnOnItsPathOneStepBehindGameTimeAtAnyFrameRate) {
    const Vec2 start{2.0f, 1.0f};
    const Vec2 v{5.0f, -3.0f};
    for (const int fps : {30, 50, 60, 90, 120, 144, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        Rigidbody2D* rb = nullptr;
        Loop run(fps, [&](Scene& s) { rb = &AddMover(s, "Mover", start, v); });
        const Transform& t = rb->transform();
        Vec2 lastDrawn = start;
        float minStep = 1e9f, maxStep = 0.0f;
        for (int frame = 1; frame <= fps; ++frame) {
            run.Frames(1);
            const double now = Time::Now();
            const int steps = StepsBy(now);
            // Game logic sees exactly the stepped position.
            ASSERT_NEAR(t.position().x, start.x + v.x * Time::kFixedDelta * steps, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(rb->position().y, start.y + v.y * Time::kFixedDelta * steps, 1e-4f) << "frame " << frame;
            if (steps == 0) {
                ASSERT_EQ(t.drawnPosition().xy(), start);
                continue;
            }
            // Drawn on the straight path, exactly one step behind game time.
            const Vec2 drawn = t.drawnPosition().xy();
            const float behind = static_cast<float>(now) - Time::kFixedDelta;
            ASSERT_NEAR(drawn.x, start.x + v.x * behind, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(drawn.y, start.y + v.y * behind, 1e-4f) << "frame " << frame;
            if (steps >= 2) {
                const float step = drawn.x - lastDrawn.x;
                minStep = std::min(minStep, step);
                maxStep = std::max(maxStep, step);
            }
            lastDrawn = drawn;
        }
        // Every frame moves by the same distance: the speed over the frame rate.
        EXPECT_NEAR(minStep, v.x / fps, 1e-4f);
        EXPECT_NEAR(maxStep, v.x / fps, 1e-4f);
    }
}

TEST(Interpolation, APositionSetDirectlyIsDrawnThereAtOnceAndMovesOnFromThere) {
    struct Case {
        const char* how;
        std::function<void(Rigidbody2D&, Vec2)> set;
    };
    const Vec2 v{6.0f, 0.0f};
    const std::vector<Case> cases{
        {"the transform's position", [](Rigidbody2D& rb, Vec2 p) { rb.transform().position(Vec3(p, 0.0f)); }},
        {"the transform's local position", [](Rigidbody2D& rb, Vec2 p) { rb.transform().localPosition(Vec3(p, 0.0f)); }},
        {"the body's position", [](Rigidbody2D& rb, Vec2 p) { rb.position(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Rigidbody2D* rb = nullptr;
        Loop run(60, [&](Scene& s) { rb = &AddMover(s, "Mover", {0, 0}, v); });
        run.Frames(9);  // mid-step: the fraction is 1/2, the drawing half a step behind
        const Transform& t = rb->transform();
        ASSERT_NEAR(Time::FixedAlpha(), 0.5f, 1e-4f);
        ASSERT_GT(std::fabs(t.drawnPosition().x - t.position().x), 0.05f);

        const Vec2 far{100.0f, 40.0f};
        c.set(*rb, far);
        EXPECT_EQ(t.drawnPosition().xy(), far);  // not a blend from the old place
        float last = far.x;
        for (int frame = 1; frame <= 12; ++frame) {
            run.Frames(1);
            const float x = t.drawnPosition().x;
            ASSERT_GE(x, far.x) << "frame " << frame << ": drawn back toward the old place";
            ASSERT_LE(x - last, v.x / 60.0f + 1e-4f) << "frame " << frame;
            last = x;
        }
        EXPECT_NEAR(t.drawnPosition().y, far.y, 1e-4f);
    }
}

TEST(Interpolation, AChildIsDrawnWithItsBodyAndAHiddenBodyReturnsWhereItIs) {
    Rigidbody2D* rb = nullptr;
    GameObject* child = nullptr;
    Loop run(60, [&](Scene& s) {
        rb = &AddMover(s, "Mover", {0, 0}, {6.0f, 0.0f});
        child = &s.CreateObject("Hat", &rb->gameObject());
        child->transform().localPosition({0.0f, 1.0f, 0.0f});
    });
    run.Frames(9);
    const Transform& body = rb->transform();
    const Vec3 offset = child->transform().drawnPosition() - body.drawnPosition();
    EXPECT_NEAR(offset.x, 0.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 1.0f, 1e-5f);

    // Inactive, the body stops; shown again it is drawn where it stands, not half a step back.
    rb->gameObject().SetActive(false);
    run.Frames(3);
    rb->gameObject().SetActive(true);
    rb->velocity({0, 0});
    EXPECT_EQ(body.drawnPosition(), body.position());
    run.Frames(3);
    EXPECT_EQ(body.drawnPosition(), body.position());
}

TEST(Interpolation, TheSpriteIsDrawnAtTheBlendedPlace) {
    Rigidbody2D* rb = nullptr;
    Camera* camera = nullptr;
    Loop run(60, [&](Scene& s) {
        GameObject& eye = s.CreateObject("Camera");
        eye.transform().position({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        rb = &AddMover(s, "Mover", {-2, 0}, {6.0f, 0.0f});
        rb->gameObject().AddComponent<SpriteRenderer>();
    });
    PivotRecorder device;
    RenderWorld& world = SceneManager::Instance().ActiveScene()->System<RenderWorld>();
    for (int frame = 1; frame <= 12; ++frame) {
        run.Frames(1);
        device.pivots.clear();
        world.Draw(device);
        ASSERT_EQ(device.pivots.size(), 1u);
        const Vec2 expected = camera->WorldToScreenPoint(rb->transform().drawnPosition(), {450, 800});
        EXPECT_NEAR(device.pivots[0].x, expected.x, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(device.pivots[0].y, expected.y, 1e-3f) << "frame " << frame;
    }
    EXPECT_NE(rb->transform().drawnPosition(), rb->transform().position());
}
