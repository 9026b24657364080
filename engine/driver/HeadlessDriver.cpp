#include "HeadlessDriver.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Camera.h"
#include "Engine.h"
#include "GameObject.h"
#include "Input.h"
#include "Log.h"
#include "Painter.h"
#include "PlayerPrefs.h"
#include "Random.h"
#include "RecordingAudioDevice.h"
#include "RectTransform.h"
#include "RenderModule.h"
#include "Screen.h"
#include "ScreenFit.h"
#include "StateDump.h"
#include "Time.h"

namespace engine {

using nlohmann::json;

namespace {
const char* const kCommands[] = {"wait",        "frames",     "press",         "drag",   "release",
                                 "press_world", "drag_world", "release_world", "click",  "key_down",
                                 "key_up",      "text",       "pref",          "set",    "load",
                                 "dump",        "screenshot", "quit",          "screen", "seed",
                                 "scene",       "wheel",      "settle"};

// A day of simulated time is more than any script needs; past it a typo (1e8 for 1e3) would run
// for hours, and 1e300 would round to no frames at all.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
constexpr uint64_t kMaxFrames = 24 * 60 * 60 * 60;
// The largest window side the display servers allow.
constexpr long kMaxWindowSide = 32767;

bool IsPoint(const json& a) {
    return a.is_array() && a.size() == 2 && a[0].is_number() && a[1].is_number();
}

// Checks one command's argument; an empty answer means it is fine.
std::string Check(const std::string& name, const json& a) {
    if (name == "wait")
        return a.is_number() && a.get<double>() >= 0 && a.get<double>() <= kMaxWaitSeconds
                   ? ""
                   : "wait takes a number of seconds from 0 to 86400 (a day)";
    if (name == "settle")
        return a.is_number() && a.get<double>() > 0 && a.get<double>() <= kMaxWaitSeconds
                   ? ""
                   : "settle takes a number of seconds of real time, more than 0 and up to 86400";
    if (name == "frames")
        return a.is_number_unsigned() && a.get<uint64_t>() <= kMaxFrames
                   ? ""
                   : "frames takes a whole number from 0 to 5184000 (a day)";
    if (name.rfind("press", 0) == 0 || name.rfind("drag", 0) == 0 || name.rfind("release", 0) == 0)
        return IsPoint(a) ? "" : name + " takes a point [x, y]";
    if (name == "click" || name == "key_down" || name == "key_up" || name == "load" ||
        name == "dump" || name == "screenshot" || name == "text")
        return a.is_string() && (name == "text" || !a.get<std::string>().empty())
                   ? ""
                   : name + " takes a text";
    if (name == "pref") {
        if (!a.is_object() || a.empty()) return "pref takes an object of keys and values";
        for (auto& [k, v] : a.items()) {
            if (!v.is_number() && !v.is_string())
                return "pref value for " + k + " must be a number or a text";
            // The store keeps 32-bit integers and floats.
            if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                                       : v.is_number_integer() && v.get<int64_t>() < INT32_MIN)
                return "pref " + k + " does not fit a 32-bit integer";
            if (v.is_number_float() && !(std::fabs(v.get<double>()) <= FLT_MAX))
                return "pref " + k + " does not fit a 32-bit float";
        }
        return "";
    }
    if (name == "set") {
        if (!a.is_object() || a.empty()) return "set takes an object of \"Type.field\": value";
        for (auto& [k, v] : a.items()) {
            size_t dot = k.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == k.size())
                return "set key " + k + " is not Type.field";
            if (!v.is_primitive() || v.is_null())
                return "set value for " + k + " must be a number, bool or text";
        }
        return "";
    }
    // Any size a window can take, since a recorded window run notes the window as it was.
    if (name == "screen")
        return IsPoint(a) && a[0].is_number_integer() && a[1].is_number_integer() &&
                       a[0].get<long>() >= 1 && a[1].get<long>() >= 1 &&
                       a[0].get<long>() <= kMaxWindowSide && a[1].get<long>() <= kMaxWindowSide
                   ? ""
                   : "screen takes [width, height] in whole pixels, 1 to 32767 each";
    if (name == "seed")
        return a.is_number_unsigned() && a.get<unsigned long long>() <= 0xFFFFFFFFull
                   ? ""
                   : "seed takes a whole number from 0 to 4294967295";
    if (name == "scene")
        return a.is_string() && !a.get<std::string>().empty() ? "" : "scene takes a scene name";
    if (name == "wheel") return a.is_number() ? "" : "wheel takes a number of notches";
    if (name == "quit") return "";
    return "unknown command " + name;
}
}  // namespace

HeadlessDriver::HeadlessDriver(DriverHooks h, RecordingAudioDevice* a)
    : hooks(std::move(h)), audio(a) {}
HeadlessDriver::~HeadlessDriver() = default;

bool HeadlessDriver::LoadScript(const std::string& path, std::string* error) {
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = "the script " + path + " is a folder";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadScriptText(ss.str(), error);
}

bool HeadlessDriver::LoadScriptText(const std::string& text, std::string* error) {
    hasScript = true;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            *error = "line " + std::to_string(number) + ": not a JSON object";
            return false;
        }
        if (j.size() != 1) {
            *error = "line " + std::to_string(number) +
                     ": a command is an object with exactly one member";
            return false;
        }
        auto it = j.begin();
        bool known = false;
        for (const char* c : kCommands) known = known || it.key() == c;
        std::string why = known ? Check(it.key(), it.value()) : "unknown command " + it.key();
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        commands.push_back({number, it.key(), it.value()});
    }
    return true;
}

int HeadlessDriver::RunPrelude(std::string* error) {
    static const std::function<void()> noStep = [] {};
    while (next < commands.size() && commands[next].name != "wait" &&
           commands[next].name != "frames" && commands[next].name != "settle" && !quit) {
        const Command& c = commands[next++];
        if (int status = Execute(c, noStep, error)) return status;
    }
    inPrelude = false;
    return 0;
}

int HeadlessDriver::Run(const std::function<void()>& stepFrame, const std::function<bool()>& done,
                        std::string* error) {
    if (!hasScript) {
        // Without a script: until the game says it is done, or four simulated hours.
        const long limit = 60L * 60 * 60 * 4;
        for (long f = 0; f < limit && done && !done() && !Engine::Get().QuitRequested(); ++f)
            stepFrame();
        return 0;
    }
    // The game may quit on its own (its exit popup): the rest of the script then does not run.
    while (next < commands.size() && !quit && !Engine::Get().QuitRequested()) {
        const Command& c = commands[next++];
        if (int status = Execute(c, stepFrame, error)) return status;
    }
    return 0;
}

bool HeadlessDriver::ScreenPoint(const json& arg, bool world, float* x, float* y,
                                 std::string* why) const {
    float ax = arg[0].get<float>(), ay = arg[1].get<float>();
    // Script points are window pixels, like the mouse's; the input maps them through the fit.
    if (!world) {
        *x = ax;
        *y = ay;
        return true;
    }
    Camera* cam = Camera::main();
    if (!cam) {
        *why = "no camera to place a world point";
        return false;
    }
    Vector2 s = ScreenFit::ScreenToWindow(cam->WorldToScreenPoint({ax, ay}));
    *x = s.x;
    *y = s.y;
    return true;
}

int HeadlessDriver::Execute(const Command& c, const std::function<void()>& stepFrame,
                            std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(c.line) + ": " + why;
        return 2;
    };
    const std::string& n = c.name;
    if (n == "wait") {
        long frames = std::lround(c.arg.get<double>() * 60.0);
        for (long i = 0; i < frames && !quit && !Engine::Get().QuitRequested(); ++i) stepFrame();
    } else if (n == "settle") {
        // Frames until nothing has been outside the frame for three in a row, giving the network
        // real time between them; at most the given real seconds.
        auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(c.arg.get<double>());
        int idle = 0;
        while (idle < 3 && !quit && !Engine::Get().QuitRequested() &&
               std::chrono::steady_clock::now() < until) {
            stepFrame();
            bool busy = hooks.busy && hooks.busy();
            idle = busy ? 0 : idle + 1;
            if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else if (n == "frames") {
        for (long i = 0, k = c.arg.get<long>(); i < k && !quit && !Engine::Get().QuitRequested();
             ++i)
            stepFrame();
    } else if (n == "press" || n == "drag" || n == "release" || n == "press_world" ||
               n == "drag_world" || n == "release_world") {
        float x, y;
        std::string why;
        if (!ScreenPoint(c.arg, n.find("_world") != std::string::npos, &x, &y, &why))
            return fail(why);
        PointerAction::Kind kind = n.rfind("press", 0) == 0  ? PointerAction::Kind::Down
                                   : n.rfind("drag", 0) == 0 ? PointerAction::Kind::Move
                                                             : PointerAction::Kind::Up;
        Input::Queue({kind, {x, y}, {}});
    } else if (n == "click") {
        std::string target = c.arg.get<std::string>();
        GameObject* o = Engine::Get().Find(target);
        if (!o) return fail("no active object named " + target);
        Vector2 p;
        if (auto* rt = o->GetComponent<RectTransform>()) {
            p = rt->ScreenCenter();
        } else if (Camera* cam = Camera::main()) {
            p = cam->WorldToScreenPoint(o->transform.position().xy());
        } else {
            return fail("cannot find where " + target + " is on the screen");
        }
        p = ScreenFit::ScreenToWindow(p);
        Input::Queue({PointerAction::Kind::Down, p, {}});
        Input::Queue({PointerAction::Kind::Up, p, {}});
    } else if (n == "key_down") {
        Input::Queue({PointerAction::Kind::KeyDown, {}, c.arg.get<std::string>()});
    } else if (n == "key_up") {
        Input::Queue({PointerAction::Kind::KeyUp, {}, c.arg.get<std::string>()});
    } else if (n == "text") {
        Input::Queue({PointerAction::Kind::Text, {}, c.arg.get<std::string>()});
    } else if (n == "pref") {
        if (!PlayerPrefs::Store()) return fail("no preferences store is open");
        for (auto& [k, v] : c.arg.items()) {
            if (v.is_number_integer()) {
                PlayerPrefs::SetInt(k, v.get<int>());  // its range was checked on loading
            } else if (v.is_number()) {
                PlayerPrefs::SetFloat(k, v.get<float>());
            } else {
                PlayerPrefs::SetString(k, v.get<std::string>());
            }
        }
    } else if (n == "set") {
        for (auto& [k, v] : c.arg.items()) {
            std::string type = k.substr(0, k.find('.')), field = k.substr(k.find('.') + 1);
            std::string why;
            if (!StateDump::SetField(type, field, v, &why)) {
                // A long-lived service is made by its first use, as in the game.
                if (hooks.createService && hooks.createService(type) &&
                    StateDump::SetField(type, field, v, &why))
                    continue;
                return fail(why);
            }
        }
    } else if (n == "load") {
        std::string scene = c.arg.get<std::string>();
        if (!SceneManager::Exists(scene)) return fail("unknown scene " + scene);
        if (hooks.loadScene)
            hooks.loadScene(scene);
        else
            SceneManager::LoadSceneAsync(scene);
    } else if (n == "dump") {
        if (!StateDump::Write(c.arg.get<std::string>(), Dump()))
            return fail("cannot write " + c.arg.get<std::string>());
    } else if (n == "screenshot") {
        if (!Screenshot(c.arg.get<std::string>()))
            return fail("cannot write " + c.arg.get<std::string>());
    } else if (n == "quit") {
        quit = true;
    } else if (n == "screen") {
        ScreenFit::SetWindowSize(c.arg[0].get<int>(), c.arg[1].get<int>());
    } else if (n == "seed") {
        Random::InitState(c.arg.get<uint32_t>());
    } else if (n == "scene") {
        if (!inPrelude)
            return fail("scene names the scene a run starts in: put it before the first wait");
        if (!SceneManager::Exists(c.arg.get<std::string>()))
            return fail("unknown scene " + c.arg.get<std::string>());
        startScene = c.arg.get<std::string>();
    } else if (n == "wheel") {
        Input::Queue({PointerAction::Kind::Wheel, {0, c.arg.get<float>()}, {}});
    }
    return 0;
}

json HeadlessDriver::Dump() const {
    return StateDump::Make(hooks, audio);
}

bool HeadlessDriver::Screenshot(const std::string& path) {
    // The whole window, bars included; a new one after the screen changed size.
    Vector2 window{static_cast<float>(ScreenFit::windowWidth()),
                   static_cast<float>(ScreenFit::windowHeight())};
    if (painter && painter->OutputSize() != window) {
        renderer.reset();
        painter.reset();
    }
    if (!painter) {
        painter = Painter::CreateSoftware(ScreenFit::windowWidth(), ScreenFit::windowHeight());
        if (!painter) return false;
        renderer = std::make_unique<RenderModule>(*painter);
    }
    renderer->DrawFrame();
    return painter->SavePng(path);
}

}  // namespace engine
