#pragma once
// One object owned by a context (EngineContext, SdkContext, GameServices), made at first use
// by its class's own Instance() and destroyed with the context. The slot learns how to destroy
// the object where it is made, so a context's header needs no complete type of what it owns.

#include <utility>

template <class T>
class ContextSlot {
public:
    ContextSlot() = default;
    ContextSlot(const ContextSlot&) = delete;
    ContextSlot& operator=(const ContextSlot&) = delete;
    ContextSlot(ContextSlot&& other) noexcept : object_(other.object_), destroy_(other.destroy_) { other.object_ = nullptr; }
    ContextSlot& operator=(ContextSlot&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = other.object_;
            destroy_ = other.destroy_;
            other.object_ = nullptr;
        }
        return *this;
    }
    ~ContextSlot() { Reset(); }

    // The object, made with `make()` (a `new T(...)`) when the slot is empty.
    template <class Make>
    T& GetOrMake(Make make) {
        if (!object_) Replace(make());
        return *object_;
    }
    // Takes `object` (made with new, or nullptr), destroying the one held before.
    void Replace(T* object) {
        Reset();
        object_ = object;
        destroy_ = [](T* p) { delete p; };
    }
    // Destroys the object. While its destructor runs the slot still shows it, so that what it
    // destroys and asks for it (through Instance()) finds the object going, not a new one.
    void Reset() {
        if (!object_) return;
        destroy_(object_);
        object_ = nullptr;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
    void (*destroy_)(T*) = nullptr;
};
