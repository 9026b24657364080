#pragma once
// The switch for UI input. While no EventSystem exists in the loaded scenes the pointer is routed
// anyway (tests build bare canvases); once a scene has one, the pointer is routed only while at
// least one EventSystem object is active, so deactivating it freezes the whole UI (during a
// scene change, for example).
#include "core/Component.h"

namespace engine {

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    static bool IsRoutingEnabled();
};

}  // namespace engine
