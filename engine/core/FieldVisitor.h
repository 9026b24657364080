#pragma once
// One declaration of a component's plain fields serves both the state dump and the script's `set`:
// a component lists its fields once in `Fields`, and each visitor reads or writes them.
#include <cstddef>
#include <string>

namespace engine {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    // Read-only values: the size of a list, or a value computed from other fields.
    virtual void Count(const char* name, std::size_t count) = 0;
    virtual void Value(const char* name, float value) = 0;
};

}  // namespace engine
