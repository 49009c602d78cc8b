// After a scene is built, every reference a behaviour declares as a wire must be set, and an
// object it names must carry the components the wire names; the check names each fault by
// the object's path, the behaviour and the field. Both of the game's scenes pass it, and a
// wire left out of the real game is named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Wire.h"
#include "engine/core/Wiring.h"
#include "game/flow/Define.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/MessageWindowBehaviour.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

class Handle : public Component {};

class DoorBehaviour : public Behaviour {
public:
    Wire<GameObject> hinge{this, "hinge"};
    Wire<GameObject, Handle> handle{this, "handle"};
    Wire<GameObject, Handle> bell{this, "bell", WireNeed::Optional};
};

// A house with a door and two parts to wire it to: a bare hinge, and a knob with a handle.
struct House {
    Scene scene{"Wiring"};
    GameObject& house = scene.CreateObject("House");
    GameObject& door = scene.CreateObject("Door", &house);
    GameObject& hinge = scene.CreateObject("Hinge", &house);
    GameObject& knob = scene.CreateObject("Knob", &house);
    DoorBehaviour& behaviour = door.AddComponent<DoorBehaviour>();
    House() { knob.AddComponent<Handle>(); }
};

}  // namespace

TEST(Wiring, EachFaultIsNamedByTheObjectsPathTheBehaviourAndTheField) {
    struct Case {
        const char* what;
        void (*wire)(House&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all wired, the optional bell left out",
         [](House& h) {
             h.behaviour.hinge = &h.hinge;
             h.behaviour.handle = &h.knob;
         },
         {}},
        {"nothing set", [](House&) {},
         {"wiring: House/Door: DoorBehaviour.hinge is not set", "wiring: House/Door: DoorBehaviour.handle is not set"}},
        {"the handle's wire names an object without a Handle",
         [](House& h) {
             h.behaviour.hinge = &h.hinge;
             h.behaviour.handle = &h.hinge;
         },
         {"wiring: House/Door: DoorBehaviour.handle has no Handle"}},
        {"an optional wire, once set, is checked",
         [](House& h) {
             h.behaviour.hinge = &h.hinge;
             h.behaviour.handle = &h.knob;
             h.behaviour.bell = &h.hinge;
         },
         {"wiring: House/Door: DoorBehaviour.bell has no Handle"}},
    };
    for (const Case& c : cases) {
        House h;
        c.wire(h);
        EXPECT_EQ(wiring::ValidateWiring(h.scene), c.expected) << c.what;
    }
}

TEST(Wiring, InactiveObjectsAreCheckedAndTheLoadStopsOnAFault) {
    House h;
    // A window is wired while closed: an inactive object is checked too.
    h.door.SetActive(false);
    h.behaviour.hinge = &h.hinge;
    EXPECT_EQ(wiring::ValidateWiring(h.scene), std::vector<std::string>{"wiring: House/Door: DoorBehaviour.handle is not set"});
    try {
        wiring::RequireWired(h.scene);
        ADD_FAILURE() << "an unwired scene must not load";
    } catch (const wiring::Unwired& fault) {
        EXPECT_EQ(std::string(fault.what()), "scene 'Wiring' left 1 reference unset");
    }
    h.behaviour.handle = &h.knob;
    EXPECT_NO_THROW(wiring::RequireWired(h.scene));
}

TEST(Wiring, BothScenesAndTheRippleTemplateLeaveNothingUnwired) {
    TestGame game;
    EXPECT_EQ(wiring::ValidateWiring(*SceneManager::Instance().ActiveScene()), std::vector<std::string>{});
    Scene loading{"Loading"};
    GameScenes::BuildLoadingScene(loading);
    EXPECT_EQ(wiring::ValidateWiring(loading), std::vector<std::string>{});
    // The ripple is made at run time, from its template.
    const ObjectTemplate* ripple = Resources::LoadTemplate(std::string(Define::PATH_PREFABS) + "Ui/EffectTap");
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(wiring::ValidateWiring(*(*ripple)()), std::vector<std::string>{});
}

TEST(Wiring, AWireLeftOutOfTheGameIsNamed) {
    TestGame game;
    Scene& scene = *SceneManager::Instance().ActiveScene();
    auto* ui = scene.Find("UiController")->GetComponent<UiController>();
    GameObject* helpWindow = ui->helpWindow;
    GameObject* messageWindow = ui->messageWindow;
    // One reference forgotten, another pointed at the wrong window.
    ui->helpWindow = nullptr;
    ui->messageWindow = ui->continueWindow;
    EXPECT_EQ(wiring::ValidateWiring(scene),
              (std::vector<std::string>{"wiring: UiController: UiController.helpWindow is not set",
                                        "wiring: UiController: UiController.messageWindow has no MessageWindowBehaviour"}));
    EXPECT_THROW(wiring::RequireWired(scene), wiring::Unwired);
    ui->helpWindow = helpWindow;
    ui->messageWindow = messageWindow;

    // A message window built without its buttons.
    Scene bare{"Bare"};
    GameObject& window = bare.CreateObject("MessageWindow");
    window.AddComponent<MessageWindowBehaviour>();
    EXPECT_EQ(wiring::ValidateWiring(bare),
              (std::vector<std::string>{"wiring: MessageWindow: MessageWindowBehaviour.messageText is not set",
                                        "wiring: MessageWindow: MessageWindowBehaviour.closeButton is not set",
                                        "wiring: MessageWindow: MessageWindowBehaviour.okButton is not set"}));
}
