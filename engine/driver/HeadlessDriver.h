#pragma once
// Runs the game without a window from a JSON Lines script: one command an object, in order; frames
// advance only in "wait" and "frames". Commands before the first of those run before the start
// scene is created. A line that cannot be read or carried out ends the run with status 2, naming
// the line and why.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DriverHooks.h"

namespace engine {

class Painter;
class RecordingAudioDevice;
class RenderModule;

class HeadlessDriver {
public:
    struct Command {
        int line = 0;
        std::string name;
        nlohmann::json arg;
    };

    HeadlessDriver(DriverHooks hooks, RecordingAudioDevice* audio);
    ~HeadlessDriver();

    // Reads and checks every line; false with "line N: why" in `error`.
    bool LoadScript(const std::string& path, std::string* error);
    bool LoadScriptText(const std::string& text, std::string* error);

    // Runs the commands before the first frame-advancing one. Returns 0, or 2 with `error` set.
    int RunPrelude(std::string* error);
    // Runs the rest, stepping frames with `stepFrame`. Without a script it steps until `done`
    // says so (or a safety limit of simulated time). Returns the exit status.
    int Run(const std::function<void()>& stepFrame, const std::function<bool()>& done,
            std::string* error);

    nlohmann::json Dump() const;
    bool Screenshot(const std::string& path);
    bool quitRequested() const { return quit; }
    // The scene the script asks to start in ({"scene": NAME} before the first wait), or empty.
    const std::string& StartScene() const { return startScene; }

private:
    // One script command: its name, its argument's check and what it does. The table of them
    // is in HeadlessDriver.cpp; FindCommand gives null for a name not in it.
    struct CommandRow;
    static const CommandRow* FindCommand(const std::string& name);
    int Execute(const Command& c, const std::function<void()>& stepFrame, std::string* error);
    DriverHooks hooks;
    RecordingAudioDevice* audio;
    std::vector<Command> commands;
    size_t next = 0;
    bool hasScript = false;
    bool quit = false;
    bool inPrelude = true;
    std::string startScene;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<RenderModule> renderer;
};

}  // namespace engine
