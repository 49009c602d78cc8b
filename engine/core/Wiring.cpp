/*
 * Walks object trees parent first and asks each wire of each behaviour for its fault; a non-empty
 * answer becomes one line, both logged and collected. RequireWired counts those lines and throws
 * if there are some, so the log already holds the details when the exception gives just their
 * number.
 */
#include "engine/core/Wiring.h"

#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Wire.h"

namespace {

void Walk(const GameObject& object, const std::string& path, std::vector<std::string>& out) {
    for (const auto& c : object.components()) {
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b) continue;
        for (const WireBase* wire : b->wires()) {
            std::string fault = wire->Fault();
            if (fault.empty()) continue;
            std::string line = "wiring: " + path + ": " + wiring::ShortTypeName(typeid(*b)) + "." + wire->name() + " " + fault;
            Log::Error(line);
            out.push_back(std::move(line));
        }
    }
    // A parent's lines come before its children's, and the path grows by one name per level:
    // "Canvas", then "Canvas/HelpWindow".
    for (const auto& child : object.children()) Walk(*child, path + "/" + child->name(), out);
}

}  // namespace

namespace wiring {

std::vector<std::string> ValidateWiring(const GameObject& root) {
    std::vector<std::string> out;
    Walk(root, root.name(), out);
    return out;
}

void RequireWired(const Scene& scene) {
    // Validating does the logging too, so the count must be taken before the throw.
    const std::size_t missing = ValidateWiring(scene).size();
    if (missing == 0) return;
    throw Unwired("scene '" + scene.name() + "' left " + std::to_string(missing) +
                  (missing == 1 ? " reference" : " references") + " unset");
}

std::vector<std::string> ValidateWiring(const Scene& scene) {
    std::vector<std::string> out;
    for (const auto& root : scene.roots()) Walk(*root, root->name(), out);
    return out;
}

}  // namespace wiring
