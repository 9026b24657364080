/*
 * Hands the client's module over to the engine and later finds the client again through the
 * current engine, giving null without an engine or module.
 */
#include "net/NetModule.h"

namespace engine {

NetModule& NetModule::Install(Engine& engine, const HttpConfig& config) {
    auto module = std::make_unique<NetModule>(config);
    // Taken before the move, after which `module` no longer leads to the object.
    NetModule& m = *module;
    engine.AddModule(std::move(module));
    return m;
}

HttpClient* HttpClient::Current() {
    Engine* e = Engine::Current();
    NetModule* m = e ? e->GetModule<NetModule>() : nullptr;
    return m ? &m->client : nullptr;
}

}  // namespace engine
