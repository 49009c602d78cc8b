/*
 * Adds each wire to its behaviour's list and makes the short type names used in fault texts.
 */
#include "engine/core/Wire.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Behaviour.h"

// The owner is dereferenced here, so it must not be null.
WireBase::WireBase(Behaviour* owner, const char* name, WireNeed need, FaultOf fault)
    : name_(name), need_(need), fault_(fault) {
    owner->wires_.push_back(this);
}

namespace wiring {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the caller must free the result; free accepts the
    // null left by a failure.
    std::free(demangled);
    // Keeps what follows the last "::", so "game::ui::Button" gives "Button".
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace wiring
