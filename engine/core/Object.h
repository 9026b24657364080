#pragma once
// Base of everything in a scene that can be referred to weakly and destroyed.
// Each object owns a small shared cell that points back at it; weak references hold the cell,
// and destruction empties it, so a stale reference reads as empty instead of dangling.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Object*>& Handle() const { return handle; }
    // False once destruction was asked for (it completes at the end of the frame).
    bool IsAlive() const { return !destroyRequested; }

    std::string name;

protected:
    friend class Scene;
    friend class Engine;
    bool destroyRequested = false;

private:
    std::shared_ptr<Object*> handle;
};

}  // namespace engine
