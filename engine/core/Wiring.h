#pragma once
// The check after a scene is built: every behaviour's required references (RequiredRefs)
// must be set. A forgotten wire is named, not left to a silent guard at its first use.

#include <string>
#include <vector>

class GameObject;
class Scene;

namespace wiring {

// One error line per required reference left unset, naming the object (its path), the
// behaviour and the field: "wiring: GameController/... ViewController.player is not set".
// Walks every object, active or not. Returns those lines (empty when all is wired).
std::vector<std::string> ValidateWiring(const Scene& scene);
// The same for one object tree.
std::vector<std::string> ValidateWiring(const GameObject& root);

}  // namespace wiring
