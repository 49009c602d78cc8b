// Scene objects, the behaviour lifecycle and the frame order.

#include "engine/core/EngineContext.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

namespace {

// One log for all recorders, so the order between different objects can be checked. It outlives
// each test, and the fixture therefore empties it before the next.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes "name.Callback" to the shared log at each lifecycle call. The order defaults to 0; a
// lower one runs earlier.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string who, int order = 0) : who_(std::move(who)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Calls().push_back(who_ + ".Awake"); }
    void OnEnable() override { Calls().push_back(who_ + ".OnEnable"); }
    void Start() override { Calls().push_back(who_ + ".Start"); }
    void Update() override { Calls().push_back(who_ + ".Update"); }
    void FixedUpdate() override { Calls().push_back(who_ + ".Fixed"); }
    void OnDisable() override { Calls().push_back(who_ + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(who_ + ".OnDestroy"); }

private:
    std::string who_;
    int order_;
};

// Runs scenes without a window. The backend is declared before the loop because members are built
// in that order and the loop is constructed from it.
struct SceneFixture : ::testing::Test {
    HeadlessBackend backend{50, 450, 800};  // 50 fps: exactly one physics step per frame
    FrameLoop loop{backend};
    void SetUp() override {
        ResetAllServices();
        Calls().clear();
    }
    void TearDown() override { EngineContext::Reset(); }
    // LoadScene merely queues the scene, which would otherwise be switched in at the next frame
    // boundary. Applying it here runs the build at once, so a test can look at the state before
    // any frame. The returned scene is good until another load replaces it.
    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager::Instance().Register("T", std::move(build));
        SceneManager::Instance().LoadScene("T");
        SceneManager::Instance().ApplyPendingLoad();
        return *SceneManager::Instance().ActiveScene();
    }
};

}  // namespace

TEST_F(SceneFixture, AwakeWaitsForTheBuildThenStartBeforeUpdateByExecutionOrder) {
    Load([](Scene& s) {
        s.CreateObject("late").AddComponent<Recorder>("late", 10);
        s.CreateObject("a").AddComponent<Recorder>("a");
        GameObject& hidden = s.CreateObject("hidden");
        hidden.AddComponent<Recorder>("hidden");
        // Switched off after its behaviour was added but still within the build, which is early
        // enough to keep it from waking.
        hidden.SetActive(false);
        s.CreateObject("b").AddComponent<Recorder>("b");
        EXPECT_TRUE(Calls().empty());  // nothing wakes while the scene is being built
    });
    // Waking follows creation, so "late" comes first in spite of its order of 10; the execution
    // order counts from Start on. Each object gets its Awake and OnEnable together before the next
    // one wakes.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late.Awake", "late.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                                                 "b.OnEnable"}));
    Calls().clear();
    loop.RunFrame();
    // All Starts come before the first Update, and equal orders keep their creation order. No
    // FixedUpdate shows up yet, because the physics part of the frame was over before these had
    // started.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Start", "b.Start", "late.Start", "a.Update", "b.Update",
                                                 "late.Update"}));
}

TEST_F(SceneFixture, BehavioursThatComeAndGoWhileRunningTakeTheirPlaceInTheOrder) {
    Scene& scene = Load([](Scene& s) {
        s.CreateObject("late").AddComponent<Recorder>("late", 10);
        s.CreateObject("a").AddComponent<Recorder>("a");
        s.CreateObject("b").AddComponent<Recorder>("b");
    });
    loop.RunFrame();
    scene.CreateObject("later").AddComponent<Recorder>("later", 10);
    scene.CreateObject("c").AddComponent<Recorder>("c");
    // Made last but with the lowest order, so it has to move ahead of behaviours that are already
    // running.
    scene.CreateObject("early").AddComponent<Recorder>("early", -5);
    scene.Destroy(*scene.Find("b"));
    loop.RunFrame();  // b's last frame
    // The frame before also held the Starts and b's removal; the order is read from a settled
    // frame.
    Calls().clear();
    loop.RunFrame();
    std::vector<std::string> updates;
    for (const std::string& call : Calls()) {
        // FixedUpdate calls are in the log as well and are left out here.
        if (call.ends_with(".Update")) updates.push_back(call);
    }
    // Order -5, then 0, then 10. Within an order the newcomer follows those already there: c after
    // a, later after late.
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "a.Update", "c.Update", "late.Update", "later.Update"}));
}

TEST_F(SceneFixture, AnInactiveObjectWakesAtItsFirstActivation) {
    Scene& scene = Load([](Scene& s) {
        GameObject& parent = s.CreateObject("parent");
        parent.SetActive(false);
        s.CreateObject("child", &parent).AddComponent<Recorder>("child");
    });
    loop.RunFrame();
    EXPECT_TRUE(Calls().empty());
    scene.Find("parent")->SetActive(true);
    // Waking happens inside SetActive, without a frame in between. Start is absent, as it waits
    // for the next frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    Calls().clear();
    scene.Find("parent")->SetActive(false);
    scene.Find("parent")->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));  // Awake only once
}

TEST_F(SceneFixture, ObjectsCreatedInARunningSceneWakeAtOnceAndStartNextFrame) {
    Scene& scene = Load([](Scene&) {});
    // Makes sure that the scene is past its first frame before the object is added.
    loop.RunFrame();
    scene.CreateObject("new").AddComponent<Recorder>("new");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
    Calls().clear();
    loop.RunFrame();
    // Physics steps come before Start in a frame, so the first FixedUpdate is a frame later.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"new.Start", "new.Update"}));
    Calls().clear();
    loop.RunFrame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"new.Fixed", "new.Update"}));
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrame) {
    Scene& scene = Load([](Scene& s) {
        GameObject& doomed = s.CreateObject("doomed");
        doomed.AddComponent<Recorder>("doomed");
        s.CreateObject("kid", &doomed).AddComponent<Recorder>("kid");
    });
    loop.RunFrame();
    Calls().clear();
    scene.Destroy(*scene.Find("doomed"));
    EXPECT_EQ(scene.Find("doomed"), nullptr);  // gone for lookups at once
    EXPECT_TRUE(Calls().empty());               // but no callbacks inside the caller's call
    // Does by hand what the end of a frame would do, so the callbacks can be seen apart from those
    // of a frame.
    scene.FlushDestroys();
    // Children go before their parent, so a child's OnDestroy can still count on the parent being
    // there. Each behaviour is disabled before it is destroyed.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"kid.OnDisable", "kid.OnDestroy", "doomed.OnDisable",
                                                 "doomed.OnDestroy"}));
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneFixture, LookupByTagAndByNameOrPath) {
    Scene& scene = Load([](Scene& s) {
        GameObject& window = s.CreateObject("HelpWindow");
        s.CreateObject("CloseButton", &window);
        GameObject& other = s.CreateObject("ContinueWindow");
        GameObject& deep = s.CreateObject("Panel", &other);
        s.CreateObject("CloseButton", &deep).tag("Special");
        window.SetActive(false);
    });
    EXPECT_EQ(scene.Find("HelpWindow/CloseButton")->parent()->name(), "HelpWindow");
    // A path step matches a descendant at any depth: the button sits under Panel, which the path
    // leaves out. The next lookup starts from Panel, which is no root, and the one before finds a
    // button inside an inactive window.
    EXPECT_EQ(scene.Find("ContinueWindow/CloseButton")->parent()->name(), "Panel");
    EXPECT_EQ(scene.Find("Panel/CloseButton")->tag(), "Special");
    EXPECT_EQ(scene.FindWithTag("Special")->name(), "CloseButton");
    EXPECT_EQ(scene.Find("HelpWindow/Nothing"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Missing"), nullptr);
}

TEST_F(SceneFixture, ASceneLoadReplacesTheOldSceneAtTheFrameBoundary) {
    SceneManager::Instance().Register("Second", [](Scene& s) { s.CreateObject("s").AddComponent<Recorder>("second"); });
    Scene& first = Load([](Scene& s) { s.CreateObject("f").AddComponent<Recorder>("first"); });
    loop.RunFrame();
    Calls().clear();
    SceneManager::Instance().LoadSceneAsync("Second");
    EXPECT_EQ(SceneManager::Instance().ActiveScene(), &first);  // still running until the boundary
    loop.RunFrame();
    // The switch comes at the start of the frame: the old scene gets no further Update, and the
    // new one wakes, starts and updates within the same frame. The reference first is dead from
    // here on.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.OnDisable", "first.OnDestroy", "second.Awake",
                                                 "second.OnEnable", "second.Start",
                                                 "second.Update"}));
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->name(), "Second");
    // A name that was not registered is refused by the return value.
    EXPECT_FALSE(SceneManager::Instance().LoadScene("Nowhere"));
}

TEST_F(SceneFixture, PhysicsStepsFollowGameTime) {
    int steps = 0;
    class Counter : public Behaviour {
    public:
        explicit Counter(int& n) : n_(n) {}
        void FixedUpdate() override { ++n_; }
        int& n_;
    };
    // At 60 frames a second a frame is shorter than a 0.02 s step, so some frames have no step:
    // about five steps fall on six frames. The fixture's own loop would hide this, with one step
    // to each frame.
    HeadlessBackend sixty(60, 450, 800);
    FrameLoop loop60(sixty);
    Load([&steps](Scene& s) { s.CreateObject("c").AddComponent<Counter>(steps); });
    for (int i = 0; i < 60; ++i) loop60.RunFrame();
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
    // Frames go on but game time stands still, so no time gathers for a further step.
    Time::SetScale(0.0f);
    for (int i = 0; i < 60; ++i) loop60.RunFrame();
    EXPECT_EQ(steps, 50);  // none while paused
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    GameObject parent("p");
    parent.transform().localPosition({10, 5, 1});
    parent.transform().localRotationZ(90);
    parent.transform().localScale({2, 2, 1});
    auto child = std::make_unique<GameObject>("c");
    child->transform().localPosition({1, 0, 2});
    GameObject& c = parent.AddChild(std::move(child));
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 5)
    // to (10, 7). In z it is 2 * 1 + 1 = 3.
    const Vec3 world = c.transform().position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 7.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    // The same chain backwards: (12, 5) is (2, 0) from the parent, turned back to (0, -2) and
    // divided by the scale of 2 to (0, -1).
    c.transform().position({12, 5, 1});
    EXPECT_NEAR(c.transform().localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.transform().localPosition().y, -1.0f, 1e-5f);
    parent.transform().localScale({-1, 1, 1});
    EXPECT_LT(c.transform().lossyScale().x, 0.0f);

    auto kept = std::make_unique<GameObject>("k");
    kept->transform().localPosition({3, 4, 0});
    // With true the child keeps its world position, so its local one is worked out anew against a
    // parent that is by now turned and mirrored. Without it, (3, 4) would be taken as local.
    GameObject& k = parent.AddChild(std::move(kept), true);
    EXPECT_NEAR(k.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(k.transform().position().y, 4.0f, 1e-5f);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // 45.5 and 46.5 both give 46, where rounding halves away from zero would give 46 and 47. A
    // result of -0 for -0.4 passes too, since it compares equal to 0.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{45.5f, 46}, Case{46.5f, 46},
                         Case{45.2f, 45}, Case{44.5f, 44}, Case{-0.4f, 0}, Case{7.0f, 7}}) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    }
}
