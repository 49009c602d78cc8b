#pragma once
// The check after a scene is built: every behaviour's required references (its Wire members,
// engine/core/Wire.h) must be set, and an object they name must carry the components the wire
// names. A forgotten wire is named, not left to a silent guard at its first use.

#include <stdexcept>
#include <string>
#include <vector>

class GameObject;
class Scene;

namespace wiring {

// One error line per required reference left unset (or an object without a component its
// wire names), naming the object (its path), the behaviour and the field:
// "wiring: ViewController: ViewController.player is not set",
// "wiring: Canvas/HelpWindow: HelpWindowBehaviour.nextButton has no Button".
// Walks every object, active or not. Returns those lines (empty when all is wired).
std::vector<std::string> ValidateWiring(const Scene& scene);
// The same for one object tree.
std::vector<std::string> ValidateWiring(const GameObject& root);

// What RequireWired throws: a scene that would fail at the first use of a missing wire.
class Unwired : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The check at the end of a scene's build, in every build: the error lines of ValidateWiring,
// then Unwired ("scene 'MainScene' left 2 references unset"), so that a forgotten wire stops
// the load where it is named instead of failing at its first use.
void RequireWired(const Scene& scene);

}  // namespace wiring
