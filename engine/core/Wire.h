#pragma once
// A reference from a behaviour to something of its scene, set by the scene builder and
// declared once, with its name, at the field: `Wire<Text> label{this, "label"};`. It registers
// itself with its behaviour, so that the check after the build (engine/core/Wiring.h) finds it.
// A wire to an object may also name components the object must carry (`Wire<GameObject,
// Button> okButton`): the check asks for them, and `Get<Button>()` fetches one; their classes
// must be complete where the wire is declared.

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"

class Behaviour;

// Whether the check asks for the reference (an optional one may stay unset).
enum class WireNeed { Required, Optional };

class WireBase {
public:
    WireBase(const WireBase&) = delete;
    WireBase& operator=(const WireBase&) = delete;

    const char* name() const { return name_; }
    bool optional() const { return need_ == WireNeed::Optional; }
    // What is wrong with it ("is not set", "has no Button"), or "" when it is wired (an
    // optional wire may be unset).
    std::string Fault() const { return fault_(*this); }

protected:
    // The check of a wire's value, a function of its class (Wire<T, Has...>::FaultIn).
    using FaultOf = std::string (*)(const WireBase&);
    WireBase(Behaviour* owner, const char* name, WireNeed need, FaultOf fault);
    ~WireBase() = default;

private:
    const char* name_;
    WireNeed need_;
    FaultOf fault_;
};

namespace wiring {
// A class's name without namespaces ("TransitionPanelBehaviour").
std::string ShortTypeName(const std::type_info& type);
// Whether `object` carries a C.
template <class C>
bool Carries(const GameObject& object) {
    return object.GetComponent<C>() != nullptr;
}
}  // namespace wiring

template <class T, class... Has>
class Wire final : public WireBase {
    static_assert(sizeof...(Has) == 0 || std::is_same_v<T, GameObject>,
                  "only a wire to an object names components it must carry");

public:
    Wire(Behaviour* owner, const char* name, WireNeed need = WireNeed::Required)
        : WireBase(owner, name, need, &Wire::FaultIn) {}

    Wire& operator=(T* value) {
        value_ = value;
        return *this;
    }
    T* get() const { return value_; }
    operator T*() const { return value_; }
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }

    // One of the components the object must carry (the check has seen it there).
    template <class C>
    C& Get() const {
        static_assert((std::is_same_v<C, Has> || ...), "name the component in the wire's type");
        return *value_->template GetComponent<C>();
    }

private:
    static std::string FaultIn(const WireBase& base) {
        const Wire& wire = static_cast<const Wire&>(base);
        if (!wire.value_) return wire.optional() ? "" : "is not set";
        std::string fault;
        [[maybe_unused]] const auto check = [&](bool carried, const std::type_info& type) {
            if (fault.empty() && !carried) fault = "has no " + wiring::ShortTypeName(type);
        };
        (check(wiring::Carries<Has>(*wire.value_), typeid(Has)), ...);
        return fault;
    }

    T* value_ = nullptr;
};
