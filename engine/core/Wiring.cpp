#include "engine/core/Wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// The behaviour's class name, without namespaces ("ViewController").
std::string TypeName(const Behaviour& b) {
    const char* mangled = typeid(b).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void Walk(const GameObject& object, const std::string& path, std::vector<std::string>& out) {
    for (const auto& c : object.components()) {
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b) continue;
        for (const RequiredRef& ref : b->RequiredRefs()) {
            if (ref.pointer) continue;
            std::string line = "wiring: " + path + ": " + TypeName(*b) + "." + ref.name + " is not set";
            Log::Error(line);
            out.push_back(std::move(line));
        }
    }
    for (const auto& child : object.children()) Walk(*child, path + "/" + child->name(), out);
}

}  // namespace

namespace wiring {

std::vector<std::string> ValidateWiring(const GameObject& root) {
    std::vector<std::string> out;
    Walk(root, root.name(), out);
    return out;
}

std::vector<std::string> ValidateWiring(const Scene& scene) {
    std::vector<std::string> out;
    for (const auto& root : scene.roots()) Walk(*root, root->name(), out);
    return out;
}

}  // namespace wiring
