#pragma once
// The game as a whole, for the executable, the tests and the benchmarks: registers its scenes and
// resources and answers the driver's questions about it.
#include <string>

#include "DriverHooks.h"

namespace engine {
class Engine;
}

class Game {
public:
    // Scenes, templates and layers; safe to call more than once.
    static void Register();
    // Installs the engine modules the game runs on (input, UI, physics, tweens) in frame order.
    static void InstallModules(engine::Engine& engine);
    // Forgets the long-lived services of a previous run in this process (tests run many).
    static void ResetServices();
    static engine::DriverHooks Hooks();
    // True once a game over has happened in this run (CtrGame counts them): ends an --autoplay
    // run and a benchmark's game.
    static bool GameOverSeen();
    static constexpr const char* kStartScene = "0_Splash";
};
