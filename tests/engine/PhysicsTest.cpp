// The physics layer: merged block outlines, resting contacts that read exactly 0, trigger
// enters after the step, point queries and transforms moved by game code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/StaticBlockGrid.h"
#include "tests/support/TestGame.h"

namespace {

using Cell = StaticBlockGrid::Cell;

// The ground's top edge: cells of row 0 span y -0.5 … 0.5.
constexpr float kGroundTop = 0.5f;
// The character's box; resting, its centre is half its height above the ground (plus skin).
constexpr Vec2 kCharacterSize{1.0f, 1.5f};
constexpr float kHalfHeight = 0.75f;
// A box whose mass leaves the solver a vertical speed of a few 1e-9 at rest.
constexpr Vec2 kUnevenSize{1.0f, 0.77f};

float SignedArea(const std::vector<Vec2>& loop) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec2 a = loop[i];
        const Vec2 b = loop[(i + 1) % loop.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Row 0 from x = -10 to 40, with columns of different depths below it, so that per-block
// boxes would leave a seam at every whole x.
std::vector<Cell> GroundCells() {
    std::vector<Cell> cells;
    for (int x = -10; x <= 40; ++x) {
        const int depth = 1 + ((x + 10) * 3) % 4;
        for (int y = 0; y > -depth; --y) cells.push_back({x, y});
    }
    return cells;
}

// Logs "receiver<-other" for every trigger enter it hears.
class TriggerLog : public Behaviour {
public:
    explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        log_.push_back(gameObject().name() + "<-" + other.gameObject().name());
    }

private:
    std::vector<std::string>& log_;
};

// Runs right at `speed` from its first Update, keeping the vertical speed, as the game does;
// keeps the velocity it read before setting its own (what the last physics step left).
class Runner : public Behaviour {
public:
    explicit Runner(float speed) : speed_(speed) {}
    void Update() override {
        auto* rb = gameObject().GetComponent<Rigidbody2D>();
        seen.push_back(rb->velocity());
        rb->velocity({speed_, rb->velocity().y});
    }
    std::vector<Vec2> seen;

private:
    float speed_;
};

struct PhysicsFixture : ::testing::Test {
    HeadlessBackend backend{50, 450, 800};  // 50 fps: exactly one physics step per frame
    FrameLoop loop{backend};
    std::vector<std::string> log;

    void SetUp() override { ResetAllServices(); }
    void TearDown() override { EngineContext::Reset(); }

    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager::Instance().Register("Physics", std::move(build));
        SceneManager::Instance().LoadScene("Physics");
        SceneManager::Instance().ApplyPendingLoad();
        return *SceneManager::Instance().ActiveScene();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }

    static GameObject& AddGround(Scene& s) {
        GameObject& ground = s.CreateObject("Ground");
        ground.AddComponent<StaticBlockGrid>(GroundCells());
        return ground;
    }
    // A character-like box: gravity scale 2, no rotation.
    static GameObject& AddBox(Scene& s, const std::string& name, Vec2 at, Vec2 size = kCharacterSize) {
        GameObject& box = s.CreateObject(name);
        box.transform().position(Vec3(at, 0.0f));
        box.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 2.0f, .fixedRotation = true});
        box.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size});
        return box;
    }
    static GameObject& AddTrigger(Scene& s, const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& trigger = s.CreateObject(name, parent);
        trigger.transform().position(Vec3(at, 0.0f));
        trigger.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size, .isTrigger = true});
        return trigger;
    }
    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
};

}  // namespace

TEST(PhysicsBlockOutline, TracesTheUnionWithTheSolidOnTheLeft) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        std::vector<float> loopAreas;  // signed, sorted: holes are negative
        std::vector<std::size_t> loopCorners;
    };
    const std::vector<Case> cases = {
        {"one block", {{0, 0}}, {1}, {4}},
        {"a row is one box", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {5}, {4}},
        {"duplicates count once", {{0, 0}, {1, 0}, {0, 0}}, {2}, {4}},
        {"an L", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, {5}, {6}},
        {"a ring has a hole",
         {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
         {-1, 9},
         {4, 4}},
        {"corner-touching blocks stay apart", {{0, 0}, {1, 1}}, {1, 1}, {4, 4}},
        {"rows of different lengths", {{0, 0}, {1, 0}, {2, 0}, {0, -1}, {1, -1}, {0, -2}}, {6}, {8}},
        {"blocks a world apart", {{0, 0}, {1, 0}, {1000000, 0}, {-1000000, 3}}, {1, 1, 2}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaticBlockGrid grid(c.cells);
        std::vector<float> areas;
        std::vector<std::size_t> corners;
        for (const auto& loop : grid.loops()) {
            areas.push_back(SignedArea(loop));
            corners.push_back(loop.size());
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Vec2 a = loop[(i + loop.size() - 1) % loop.size()];
                const Vec2 b = loop[i];
                const Vec2 n = loop[(i + 1) % loop.size()];
                const Vec2 in = b - a;
                const Vec2 out = n - b;
                EXPECT_NE(in.x * out.y - in.y * out.x, 0.0f) << "a corner on a straight run at " << b.x << "," << b.y;
                EXPECT_EQ(b.x - std::floor(b.x), 0.5f);
                EXPECT_EQ(b.y - std::floor(b.y), 0.5f);
            }
        }
        std::sort(areas.begin(), areas.end());
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(areas, c.loopAreas);
        EXPECT_EQ(corners, c.loopCorners);
    }
}

TEST(PhysicsBlockOutline, KnowsItsSolidCellsCloseTogetherAndFarApart) {
    const std::vector<std::vector<Cell>> grids = {
        {{0, 0}, {2, 0}, {0, 1}},
        {{0, 0}, {2, 0}, {0, 1}, {5000000, -5000000}},
    };
    for (const auto& cells : grids) {
        SCOPED_TRACE(cells.size());
        const StaticBlockGrid grid(cells);
        for (const Cell& c : cells) EXPECT_TRUE(grid.IsSolid(c)) << c.x << "," << c.y;
        for (const Cell& c : std::vector<Cell>{{1, 0}, {2, 1}, {-1, 0}, {0, 2}, {3, 0}, {0, -1}, {5000000, 0}}) {
            EXPECT_FALSE(grid.IsSolid(c)) << c.x << "," << c.y;
        }
    }
}

TEST_F(PhysicsFixture, ALandedBoxReadsExactlyZeroVerticalSpeedAndKeepsIt) {
    struct Drop {
        float x;
        float height;  // of the box's bottom above the ground
        Vec2 size;
    };
    // On a block's middle and across a seam between blocks of different depths; short and long falls.
    for (const Drop& drop : {Drop{0.0f, 0.5f, kCharacterSize}, Drop{0.5f, 3.0f, kCharacterSize},
                             Drop{7.5f, 12.0f, kCharacterSize}, Drop{2.0f, 30.0f, kCharacterSize},
                             Drop{0.5f, 3.0f, kUnevenSize}}) {
        SCOPED_TRACE("x " + std::to_string(drop.x) + ", height " + std::to_string(drop.height) + ", box height " +
                     std::to_string(drop.size.y));
        const float half = drop.size.y * 0.5f;
        GameObject* box = nullptr;
        Load([&](Scene& s) {
            AddGround(s);
            box = &AddBox(s, "Box", {drop.x, kGroundTop + half + drop.height}, drop.size);
        });
        Rigidbody2D& rb = Body(*box);
        int stepsSinceTouch = -1;
        for (int step = 0; step < 400 && stepsSinceTouch < 3; ++step) {
            Frames(1);
            if (stepsSinceTouch >= 0) ++stepsSinceTouch;
            if (stepsSinceTouch < 0 && rb.position().y - half < kGroundTop + 0.05f) stepsSinceTouch = 0;
        }
        ASSERT_EQ(stepsSinceTouch, 3) << "never reached the ground";
        EXPECT_EQ(rb.velocity().y, 0.0f);
        const float restY = rb.position().y;
        EXPECT_NEAR(restY, kGroundTop + half, 0.03f);
        for (int step = 0; step < 150; ++step) {
            Frames(1);
            ASSERT_EQ(rb.velocity().y, 0.0f) << "resting step " << step;
            ASSERT_EQ(rb.velocity().x, 0.0f);
        }
        EXPECT_NEAR(rb.position().y, restY, 1e-4f);
        EXPECT_EQ(box->transform().position().y, rb.position().y);
    }
}

TEST_F(PhysicsFixture, RunningAcrossManyBlocksNeverCatchesOrBounces) {
    for (const Vec2 size : {kCharacterSize, kUnevenSize}) {
        SCOPED_TRACE("box height " + std::to_string(size.y));
        HeadlessBackend backend60{60, 450, 800};  // uneven: some frames have no physics step
        FrameLoop loop60{backend60};
        GameObject* box = nullptr;
        Load([&](Scene& s) {
            AddGround(s);
            box = &AddBox(s, "Player", {-8.0f, kGroundTop + size.y * 0.5f + 0.5f}, size);
        });
        Rigidbody2D& rb = Body(*box);
        for (int i = 0; i < 60; ++i) loop60.RunFrame();
        ASSERT_EQ(rb.velocity().y, 0.0f);
        const float restY = rb.position().y;

        Runner& runner = box->AddComponent<Runner>(10.0f);
        loop60.RunFrame();  // Start, then the first Update sets the speed
        const float startX = rb.position().x;
        for (int frame = 1; frame <= 150; ++frame) {  // 2.5 s: 25 units, about 25 block seams
            loop60.RunFrame();
            const Vec2 seen = runner.seen.back();
            ASSERT_EQ(seen, Vec2(10.0f, 0.0f)) << "frame " << frame << ": " << seen.x << ", " << seen.y;
            ASSERT_NEAR(rb.position().y, restY, 1e-3f) << "frame " << frame;
        }
        EXPECT_NEAR(rb.position().x - startX, 25.0f, 0.25f);
    }
}

TEST_F(PhysicsFixture, AJumpSetBeforeTheStepIsNotCancelled) {
    GameObject* box = nullptr;
    Load([&](Scene& s) {
        AddGround(s);
        box = &AddBox(s, "Player", {0.0f, kGroundTop + kHalfHeight});
    });
    Rigidbody2D& rb = Body(*box);
    Frames(20);
    ASSERT_EQ(rb.velocity().y, 0.0f);
    const float restY = rb.position().y;

    rb.velocity({rb.velocity().x, rb.velocity().y + 8.0f});
    EXPECT_EQ(rb.velocity(), Vec2(0.0f, 8.0f));  // read back in the same frame
    Frames(1);
    EXPECT_GT(rb.velocity().y, 7.0f);
    float peak = restY;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, rb.position().y);
    }
    EXPECT_NEAR(peak - restY, 1.6f, 0.15f);  // 8² / (2 × 19.62)
    EXPECT_EQ(rb.velocity().y, 0.0f);        // and down again
}

TEST_F(PhysicsFixture, BodiesComeToLifeWhicheverWayTheyAreMade) {
    struct Way {
        const char* name;
        std::function<GameObject&(Scene&)> make;
    };
    const Vec3 start{3.0f, 5.0f, 2.0f};
    const std::vector<Way> ways = {
        {"collider before rigidbody, moved after",
         [&](Scene& s) -> GameObject& {
             GameObject& o = s.CreateObject("Box");
             o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.0f, 1.5f}});
             o.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 2.0f, .fixedRotation = true});
             o.transform().position(start);
             return o;
         }},
        {"a template attached to the running scene",
         [&](Scene& s) -> GameObject& {
             const ObjectTemplate tmpl = [] {
                 auto o = std::make_unique<GameObject>("Box");
                 o->AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 2.0f, .fixedRotation = true});
                 o->AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.0f, 1.5f}});
                 return o;
             };
             return s.Instantiate(tmpl, start);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scene& scene = Load([](Scene& s) { AddGround(s); });
        GameObject& box = way.make(scene);
        Frames(100);
        EXPECT_EQ(Body(box).velocity().y, 0.0f);
        EXPECT_EQ(box.transform().position().x, 3.0f);
        EXPECT_NEAR(box.transform().position().y, kGroundTop + kHalfHeight, 0.03f);
        EXPECT_EQ(box.transform().position().z, 2.0f);
    }
}

TEST_F(PhysicsFixture, ATriggerReportsEachEntryOnceToBothSides) {
    GameObject* crate = nullptr;  // untagged: triggers hear any collider, not just the character's
    Load([&](Scene& s) {
        AddGround(s);
        AddTrigger(s, "Door", {0.0f, 4.0f}, {4.0f, 0.5f}).AddComponent<TriggerLog>(log);
        crate = &AddBox(s, "Crate", {0.0f, 7.0f});
        crate->AddComponent<TriggerLog>(log);
    });
    const std::vector<std::string> once = {"Door<-Crate", "Crate<-Door"};
    Frames(100);  // falls through the door and comes to rest below it
    EXPECT_EQ(log, once);

    crate->transform().position({0.0f, 7.0f, 0.0f});
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"Door<-Crate", "Crate<-Door", "Door<-Crate", "Crate<-Door"}));
}

TEST_F(PhysicsFixture, AnOverlapThatLastsReportsOnce) {
    struct Case {
        const char* name;
        bool reach;  // the character carries a 3 × 3 reach trigger
        std::vector<std::string> atRest;
        std::vector<std::string> whileRunning;
    };
    const std::vector<Case> cases = {
        // A zone the character runs through on the ground.
        {"through a zone", false, {}, {"Zone<-Player", "Player<-Zone"}},
        // At the ground's left end the reach overlaps two edges of the outline (the top and the
        // end wall) at once, then only the top while the character runs on.
        {"a carried trigger along the ground", true, {"Player<-Ground"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* player = nullptr;
        Load([&](Scene& s) {
            AddGround(s);
            if (!c.reach) AddTrigger(s, "Zone", {5.0f, kGroundTop + 1.0f}, {6.0f, 2.0f}).AddComponent<TriggerLog>(log);
            player = &AddBox(s, "Player", {-9.5f, kGroundTop + kHalfHeight});
            if (c.reach) player->AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {3.0f, 3.0f}, .isTrigger = true});
            player->AddComponent<TriggerLog>(log);
        });
        Frames(10);
        EXPECT_EQ(log, c.atRest);
        log.clear();
        player->AddComponent<Runner>(10.0f);
        Frames(150);  // 3 s: 30 units along the ground
        EXPECT_EQ(log, c.whileRunning);
    }
}

TEST_F(PhysicsFixture, ACallbackThatRemovesAnObjectSilencesItForTheRestOfTheBatch) {
    // Removes the other object at once, as a needle does to the character.
    class Remover : public Behaviour {
    public:
        Remover(std::vector<std::string>& log, bool destroy) : log_(log), destroy_(destroy) {}
        void OnTriggerEnter2D(Collider2D& other) override {
            log_.push_back(gameObject().name() + "<-" + other.gameObject().name());
            if (destroy_) {
                gameObject().scene()->Destroy(other.gameObject());
            } else {
                other.gameObject().SetActive(false);
            }
        }

    private:
        std::vector<std::string>& log_;
        bool destroy_;
    };
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        log.clear();
        Load([&](Scene& s) {
            AddGround(s);
            // Two needles in the same place: the crate enters both in the same step.
            AddTrigger(s, "NeedleA", {0.0f, 3.0f}, {2.0f, 1.0f}).AddComponent<Remover>(log, destroy);
            AddTrigger(s, "NeedleB", {0.0f, 3.0f}, {2.0f, 1.0f}).AddComponent<Remover>(log, destroy);
            AddBox(s, "Crate", {0.0f, 6.0f}).AddComponent<TriggerLog>(log);
        });
        Frames(100);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0] == "NeedleA<-Crate" || log[0] == "NeedleB<-Crate") << log[0];
        // Where the crate was removed, a query sees the needles, no longer the crate.
        const Collider2D* hit = SceneManager::Instance().ActiveScene()->System<PhysicsWorld2D>().OverlapPoint({0, 3});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name().substr(0, 6), "Needle");
    }
}

TEST_F(PhysicsFixture, AnInactiveObjectNeitherTriggersNorIsTriggered) {
    // The door's parent switched off leaves the door inactive without touching the door itself,
    // from before the door's body was made.
    for (const std::string inactive : {"Crate", "Door", "Hinge"}) {
        SCOPED_TRACE(inactive + " inactive");
        log.clear();
        GameObject* crate = nullptr;
        GameObject* door = nullptr;
        GameObject* hinge = nullptr;
        Load([&](Scene& s) {
            AddGround(s);
            hinge = &s.CreateObject("Hinge");
            if (inactive == "Hinge") hinge->SetActive(false);
            door = &AddTrigger(s, "Door", {0.0f, 4.0f}, {4.0f, 0.5f}, hinge);
            door->AddComponent<TriggerLog>(log);
            crate = &AddBox(s, "Crate", {0.0f, 7.0f});
            crate->AddComponent<TriggerLog>(log);
        });
        GameObject& off = inactive == "Crate" ? *crate : inactive == "Door" ? *door : *hinge;
        off.SetActive(false);
        Frames(100);
        EXPECT_TRUE(log.empty());
        EXPECT_NEAR(crate->transform().position().y, &off == crate ? 7.0f : kGroundTop + kHalfHeight, 0.03f)
            << "a disabled body does not fall";

        off.SetActive(true);
        crate->transform().position({0.0f, 7.0f, 0.0f});
        Frames(100);
        EXPECT_EQ(log, (std::vector<std::string>{"Door<-Crate", "Crate<-Door"}));
        EXPECT_NEAR(crate->transform().position().y, kGroundTop + kHalfHeight, 0.03f) << "it fell to the ground";
    }
}

TEST_F(PhysicsFixture, GameCodeMovingATransformIsWhatThePhysicsSees) {
    GameObject* player = nullptr;
    GameObject* piece = nullptr;
    Load([&](Scene& s) {
        AddGround(s);
        player = &AddBox(s, "Player", {0.0f, kGroundTop + kHalfHeight});
        player->AddComponent<TriggerLog>(log);
        piece = &s.CreateObject("Piece");
        piece->transform().position({100.0f, 100.0f, 0.0f});
        AddTrigger(s, "Door", {101.0f, 101.0f}, {2.0f, 2.0f}, piece);
    });
    Rigidbody2D& rb = Body(*player);
    Frames(10);

    // A character placed directly, as the game does at a depth's start point.
    rb.velocity({3.0f, 0.0f});
    player->transform().position({20.0f, 10.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(rb.position().x, 20.0f + 3.0f * 0.02f, 1e-4f);
    EXPECT_LT(rb.position().y, 10.0f);
    EXPECT_GT(rb.position().y, 9.9f);
    EXPECT_EQ(rb.velocity().x, 3.0f);  // the velocity survives the move

    // A trigger moved with its parent onto the resting character.
    rb.velocity({0.0f, 0.0f});
    rb.position({10.0f, kGroundTop + kHalfHeight});
    EXPECT_EQ(player->transform().position().x, 10.0f);
    Frames(20);
    ASSERT_TRUE(log.empty());
    piece->transform().position({9.0f, kGroundTop, 0.0f});  // the door lands on (10, 1.5)
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Player<-Door"}));
}

TEST_F(PhysicsFixture, OverlapPointPrefersTheCharacterThenSolidsThenTriggers) {
    PhysicsWorld2D* world = nullptr;
    Load([&](Scene& s) {
        // Made first, so that only the preference puts the character and the ground before it.
        AddTrigger(s, "Zone", {5.0f, 2.0f}, {6.0f, 4.0f});
        AddGround(s);
        // A ring of rock with an empty middle, placed at a world offset.
        GameObject& rock = s.CreateObject("Rock");
        rock.transform().position({60.0f, 20.0f, 0.0f});
        rock.AddComponent<StaticBlockGrid>(
            std::vector<Cell>{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}});
        AddBox(s, "Player", {5.0f, kGroundTop + kHalfHeight});
        AddTrigger(s, "Hidden", {-5.0f, 5.0f}, {2.0f, 2.0f}).SetActive(false);
        world = &s.System<PhysicsWorld2D>();
    });
    Frames(5);
    struct Probe {
        Vec2 at;
        const char* expected;  // nullptr: nothing there
    };
    const std::vector<Probe> probes = {
        {{5.0f, kGroundTop + kHalfHeight}, "Player"},  // inside the zone too
        {{5.3f, kGroundTop + 0.1f}, "Player"},         // the character's feet, just above the ground
        {{5.0f, 0.2f}, "Ground"},                      // inside the zone too
        {{20.0f, -1.2f}, "Ground"},                    // deep inside a merged block
        {{7.5f, 3.0f}, "Zone"},
        {{20.0f, 5.0f}, nullptr},  // open air
        {{60.0f, 21.0f}, "Rock"},
        {{61.4f, 18.6f}, "Rock"},
        {{60.0f, 20.0f}, nullptr},  // the ring's hole
        {{-5.0f, 5.0f}, nullptr},   // an inactive trigger
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        Collider2D* hit = world->OverlapPoint(p.at);
        if (!p.expected) {
            EXPECT_EQ(hit, nullptr) << hit->gameObject().name();
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name(), p.expected);
    }

    // Switched on and off again: what the query sees follows at once, between steps too.
    Scene& scene = *SceneManager::Instance().ActiveScene();
    GameObject* hidden = scene.Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    ASSERT_NE(world->OverlapPoint({-5.0f, 5.0f}), nullptr);
    EXPECT_EQ(world->OverlapPoint({-5.0f, 5.0f})->gameObject().name(), "Hidden");
    hidden->SetActive(false);
    EXPECT_EQ(world->OverlapPoint({-5.0f, 5.0f}), nullptr);
    hidden->SetActive(true);
    Frames(1);
    scene.Destroy(*hidden);
    EXPECT_EQ(world->OverlapPoint({-5.0f, 5.0f}), nullptr) << "a destroyed object is not found";
    Frames(1);
    EXPECT_EQ(world->OverlapPoint({-5.0f, 5.0f}), nullptr);
}
