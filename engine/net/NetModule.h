#pragma once
// Gives the engine its HTTP client and collects finished requests at the start of every frame,
// before components update, so the outcome steps and awaiting routines see them this frame.
#include "core/Engine.h"
#include "net/HttpClient.h"

namespace engine {

class NetModule : public EngineModule {
public:
    explicit NetModule(const HttpConfig& config) : client(config) {}
    static NetModule& Install(Engine& engine, const HttpConfig& config);
    void OnInput() override { client.Poll(); }
    HttpClient client;
};

}  // namespace engine
