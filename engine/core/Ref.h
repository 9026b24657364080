#pragma once
// Weak reference to a scene object or component: reads as empty once the target is destroyed.
#include <memory>

#include "core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    void Reset(T* target) {
        if (target) {
            cell = target->Handle();
        } else {
            cell.reset();
        }
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    // The target, or nullptr when it is gone or was never set. Targets whose destruction was asked
    // for this frame read as empty too, like a destroyed object does in the game's eyes.
    T* Get() const {
        if (!cell) return nullptr;
        Object* o = *cell;
        if (!o || !o->IsAlive()) return nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<Object*> cell;
};

}  // namespace engine
