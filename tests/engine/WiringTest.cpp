// After a scene is built, every required reference a behaviour declares must be set; the
// check names each one left unset by the object's path, the behaviour and the field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Wiring.h"
#include "tests/support/TestGame.h"

namespace {

class DoorBehaviour : public Behaviour {
public:
    GameObject* hinge = nullptr;
    GameObject* handle = nullptr;
    GameObject* optionalBell = nullptr;  // not required
    std::vector<RequiredRef> RequiredRefs() const override { return {{"hinge", hinge}, {"handle", handle}}; }
};

}  // namespace

TEST(Wiring, AMissingWireIsReportedWithTheObjectsPathAndTheField) {
    Scene scene{"Wiring"};
    GameObject& house = scene.CreateObject("House");
    GameObject& door = scene.CreateObject("Door", &house);
    GameObject& hinge = scene.CreateObject("Hinge", &house);
    auto& behaviour = door.AddComponent<DoorBehaviour>();
    behaviour.hinge = &hinge;

    const std::vector<std::string> missing = wiring::ValidateWiring(scene);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "wiring: House/Door: DoorBehaviour.handle is not set");

    // Inactive objects are checked too: a window is wired while closed.
    door.SetActive(false);
    behaviour.hinge = nullptr;
    EXPECT_EQ(wiring::ValidateWiring(scene).size(), 2u);

    behaviour.hinge = &hinge;
    behaviour.handle = &hinge;
    EXPECT_TRUE(wiring::ValidateWiring(scene).empty()) << "an unset optional field is not reported";
}

TEST(Wiring, TheMainSceneLeavesNoRequiredReferenceUnset) {
    TestGame game;
    EXPECT_EQ(wiring::ValidateWiring(*SceneManager::Instance().ActiveScene()), std::vector<std::string>{});
}
