/*
 * Fills each object's shared handle on construction and empties it on destruction.
 */
#include "core/Object.h"

namespace engine {

Object::Object() : handle(std::make_shared<Object*>(this)) {}
Object::~Object() {
    *handle = nullptr;
}

}  // namespace engine
