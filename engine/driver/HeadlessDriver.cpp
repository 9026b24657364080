/*
 * Plays a script of commands against the game, one JSON object with one member per line. Loading
 * checks the lines against a command table and queues them; RunPrelude then carries out those
 * before the first command that steps frames, and Run does the rest with the caller's step
 * function. Both go through Execute, which turns a command's answer into a status and an error
 * naming the script line. They share the position in the queue and the quit flag, so Run picks up
 * where the prelude stopped.
 */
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
// A day of simulated time is more than any script needs; past it a typo (1e8 for 1e3) would run
// for hours, and 1e300 would round to no frames at all.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// 86400 seconds at 60 frames each make 5184000, the limit quoted in the message of `frames`.
constexpr uint64_t kMaxFrames = 24 * 60 * 60 * 60;
// The largest window side the display servers allow.
constexpr long kMaxWindowSide = 32767;

// The size is tested before the elements, because reading past the end of a const json array is
// undefined.
bool IsPoint(const json& a) {
    return a.is_array() && a.size() == 2 && a[0].is_number() && a[1].is_number();
}

// Argument checks shared by several commands; an empty answer means the argument is fine.
std::string CheckPoint(const std::string& name, const json& a) {
    return IsPoint(a) ? "" : name + " takes a point [x, y]";
}
std::string CheckName(const std::string& name, const json& a) {
    return a.is_string() && !a.get<std::string>().empty() ? "" : name + " takes a text";
}
// A JSON member must have a value, so a command without an argument accepts whatever is written
// there, as in {"quit": true}.
std::string CheckNothing(const std::string&, const json&) {
    return "";
}

std::string CheckPrefs(const std::string&, const json& a) {
    if (!a.is_object() || a.empty()) return "pref takes an object of keys and values";
    for (auto& [k, v] : a.items()) {
        // The parser stores 5 as unsigned and -5 as signed, so the range test below checks the
        // upper bound on the first kind and the lower on the second: 2147483648 and -2147483649
        // are both refused.
        if (!v.is_number() && !v.is_string())
            return "pref value for " + k + " must be a number or a text";
        // The store keeps 32-bit integers and floats.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                                   : v.is_number_integer() && v.get<int64_t>() < INT32_MIN)
            return "pref " + k + " does not fit a 32-bit integer";
        // 1e39 fits a double but is above FLT_MAX, about 3.4e38, and is refused. The negated
        // comparison would turn away a NaN too.
        if (v.is_number_float() && !(std::fabs(v.get<double>()) <= FLT_MAX))
            return "pref " + k + " does not fit a 32-bit float";
    }
    return "";
}

std::string CheckFields(const std::string&, const json& a) {
    if (!a.is_object() || a.empty()) return "set takes an object of \"Type.field\": value";
    for (auto& [k, v] : a.items()) {
        // The first dot splits the key, as it does again when the command runs. "Player.speed"
        // passes, while ".speed" and "Player." lack a half.
        size_t dot = k.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == k.size())
            return "set key " + k + " is not Type.field";
        // null counts as a primitive in this library, so it needs its own test.
        if (!v.is_primitive() || v.is_null())
            return "set value for " + k + " must be a number, bool or text";
    }
    return "";
}

// Queues a press, drag or release at a point the command gives in window pixels or in the world.
std::string Pointer(const HeadlessDriver::Command& c, PointerAction::Kind kind, bool world) {
    float x = c.arg[0].get<float>(), y = c.arg[1].get<float>();
    // Script points are window pixels, like the mouse's; the input maps them through the fit.
    if (world) {
        // A world point takes two steps, through the camera to the screen and through the fit to
        // the window, to end in the same pixels as a plain script point.
        Camera* cam = Camera::main();
        if (!cam) return "no camera to place a world point";
        Vector2 s = ScreenFit::ScreenToWindow(cam->WorldToScreenPoint({x, y}));
        x = s.x;
        y = s.y;
    }
    Input::Queue({kind, {x, y}, {}});
    return "";
}

}  // namespace

// One row of the command table. The check sees nothing but the argument, as it runs while the
// script is still being read; whatever depends on the state of the game, such as an object's name
// or a camera, is tested in `run` when the command's turn comes.
struct HeadlessDriver::CommandRow {
    const char* name;
    // wait, frames and settle step frames: the prelude ends before the first of them.
    bool stepsFrames;
    // The argument's check when the script is read; an empty answer means it is fine.
    std::string (*check)(const std::string& name, const json& arg);
    // Carries the command out; an empty answer means it went well, else why it could not.
    std::string (*run)(HeadlessDriver& d, const Command& c, const std::function<void()>& step);
};

const HeadlessDriver::CommandRow* HeadlessDriver::FindCommand(const std::string& name) {
    using K = PointerAction::Kind;
    using Step = const std::function<void()>&;
    // Stops a run of frames early once the script or the game has quit.
    static auto running = [](const HeadlessDriver& d) {
        // Being static, it can be used in the rows' lambdas without a capture; with a capture they
        // would not convert to the plain function pointers of CommandRow.
        return !d.quit && !Engine::Get().QuitRequested();
    };
    // Static, so the row pointers handed out stay valid after the call.
    static const CommandRow rows[] = {
        {"wait", true,
         [](const std::string&, const json& a) -> std::string {
             return a.is_number() && a.get<double>() >= 0 && a.get<double>() <= kMaxWaitSeconds
                        ? ""
                        : "wait takes a number of seconds from 0 to 86400 (a day)";
         },
         [](HeadlessDriver& d, const Command& c, Step step) -> std::string {
             // Script time counts 60 frames a second, rounded to the nearest frame: 0.5 gives 30
             // frames, 0.01 gives 1 and 0.008 gives none.
             long frames = std::lround(c.arg.get<double>() * 60.0);
             for (long i = 0; i < frames && running(d); ++i) step();
             return "";
         }},
        {"frames", true,
         [](const std::string&, const json& a) -> std::string {
             // The parser makes -1 signed and 2.0 a float, so both are refused here along with
             // texts.
             return a.is_number_unsigned() && a.get<uint64_t>() <= kMaxFrames
                        ? ""
                        : "frames takes a whole number from 0 to 5184000 (a day)";
         },
         [](HeadlessDriver& d, const Command& c, Step step) -> std::string {
             for (long i = 0, k = c.arg.get<long>(); i < k && running(d); ++i) step();
             return "";
         }},
        {"settle", true,
         [](const std::string&, const json& a) -> std::string {
             return a.is_number() && a.get<double>() > 0 && a.get<double>() <= kMaxWaitSeconds
                        ? ""
                        : "settle takes a number of seconds of real time, more than 0 and up to "
                          "86400";
         },
         [](HeadlessDriver& d, const Command& c, Step step) -> std::string {
             // Frames until nothing has been outside the frame for three in a row, giving the
             // network real time between them; at most the given real seconds.
             auto until = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(c.arg.get<double>());
             // One busy frame starts the count again: idle, idle, busy, idle, idle, idle ends
             // after the sixth frame. Without a `busy` hook the frames count as idle, so settle
             // steps three.
             int idle = 0;
             while (idle < 3 && running(d) && std::chrono::steady_clock::now() < until) {
                 step();
                 bool busy = d.hooks.busy && d.hooks.busy();
                 idle = busy ? 0 : idle + 1;
                 // Without this pause the frames would spin through while the answer is still on
                 // its way.
                 if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(2));
             }
             // Running out of time is not an error; the script goes on with its next command.
             return "";
         }},
        {"press", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Down, false); }},
        {"drag", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Move, false); }},
        {"release", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Up, false); }},
        {"press_world", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Down, true); }},
        {"drag_world", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Move, true); }},
        {"release_world", false, CheckPoint,
         [](HeadlessDriver&, const Command& c, Step) { return Pointer(c, K::Up, true); }},
        {"click", false, CheckName,
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             std::string target = c.arg.get<std::string>();
             GameObject* o = Engine::Get().Find(target);
             if (!o) return "no active object named " + target;
             Vector2 p;
             // An object with a RectTransform knows its own place on the screen; others are placed
             // through the main camera, so clicking them fails when there is none.
             if (auto* rt = o->GetComponent<RectTransform>()) {
                 p = rt->ScreenCenter();
             } else if (Camera* cam = Camera::main()) {
                 p = cam->WorldToScreenPoint(o->transform.position().xy());
             } else {
                 return "cannot find where " + target + " is on the screen";
             }
             p = ScreenFit::ScreenToWindow(p);
             // Press and release are queued together at one point, with no frame stepped between
             // them. A script that needs the button held uses press and release with frames in
             // between.
             Input::Queue({K::Down, p, {}});
             Input::Queue({K::Up, p, {}});
             return "";
         }},
        {"key_down", false, CheckName,
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             Input::Queue({K::KeyDown, {}, c.arg.get<std::string>()});
             return "";
         }},
        {"key_up", false, CheckName,
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             Input::Queue({K::KeyUp, {}, c.arg.get<std::string>()});
             return "";
         }},
        {"text", false,
         [](const std::string&, const json& a) -> std::string {
             // Unlike CheckName, this lets an empty text through.
             return a.is_string() ? "" : "text takes a text";
         },
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             Input::Queue({K::Text, {}, c.arg.get<std::string>()});
             return "";
         }},
        {"wheel", false,
         [](const std::string&, const json& a) -> std::string {
             return a.is_number() ? "" : "wheel takes a number of notches";
         },
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             // The notches travel in the y of the point, and may be negative or a fraction.
             Input::Queue({K::Wheel, {0, c.arg.get<float>()}, {}});
             return "";
         }},
        {"pref", false, CheckPrefs,
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             if (!PlayerPrefs::Store()) return "no preferences store is open";
             for (auto& [k, v] : c.arg.items()) {
                 // The way a number is written picks its stored type: 5 is kept as an integer, 5.0
                 // as a float.
                 if (v.is_number_integer()) {
                     PlayerPrefs::SetInt(k, v.get<int>());  // its range was checked on loading
                 } else if (v.is_number()) {
                     PlayerPrefs::SetFloat(k, v.get<float>());
                 } else {
                     PlayerPrefs::SetString(k, v.get<std::string>());
                 }
             }
             return "";
         }},
        {"set", false, CheckFields,
         [](HeadlessDriver& d, const Command& c, Step) -> std::string {
             // The library keeps an object's members sorted by key, so fields are set in that
             // order and not in the script's. Those set before a failure stay set.
             for (auto& [k, v] : c.arg.items()) {
                 std::string type = k.substr(0, k.find('.')), field = k.substr(k.find('.') + 1);
                 std::string why;
                 // The second try comes after the service has been created. If the game has no
                 // service of that name, `why` still holds what the first try left there.
                 if (StateDump::SetField(type, field, v, &why)) continue;
                 // A long-lived service is made by its first use, as in the game.
                 if (!d.hooks.createService || !d.hooks.createService(type) ||
                     !StateDump::SetField(type, field, v, &why))
                     return why;
             }
             return "";
         }},
        {"load", false, CheckName,
         [](HeadlessDriver& d, const Command& c, Step) -> std::string {
             std::string scene = c.arg.get<std::string>();
             // Tested when the command runs and not on loading, so a bad name later in a script
             // shows up after the commands before it have taken effect.
             if (!SceneManager::Exists(scene)) return "unknown scene " + scene;
             // Without the hook the scene is just requested here and takes over at the end of a
             // frame, so a script must step frames before it uses the new scene's objects.
             if (d.hooks.loadScene)
                 d.hooks.loadScene(scene);
             else
                 SceneManager::LoadSceneAsync(scene);
             return "";
         }},
        {"dump", false, CheckName,
         [](HeadlessDriver& d, const Command& c, Step) -> std::string {
             const std::string& path = c.arg.get_ref<const std::string&>();
             return StateDump::Write(path, d.Dump()) ? "" : "cannot write " + path;
         }},
        {"screenshot", false, CheckName,
         [](HeadlessDriver& d, const Command& c, Step) -> std::string {
             const std::string& path = c.arg.get_ref<const std::string&>();
             return d.Screenshot(path) ? "" : "cannot write " + path;
         }},
        {"quit", false, CheckNothing,
         [](HeadlessDriver& d, const Command&, Step) -> std::string {
             // The loops that run commands or step frames test this flag, so the rest of the
             // script is skipped and the run still ends with status 0.
             d.quit = true;
             return "";
         }},
        // Any size a window can take, since a recorded window run notes the window as it was.
        {"screen", false,
         [](const std::string&, const json& a) -> std::string {
             // The parser keeps 800.0 as a float, so a size must be written without a decimal
             // point.
             return IsPoint(a) && a[0].is_number_integer() && a[1].is_number_integer() &&
                            a[0].get<long>() >= 1 && a[1].get<long>() >= 1 &&
                            a[0].get<long>() <= kMaxWindowSide && a[1].get<long>() <= kMaxWindowSide
                        ? ""
                        : "screen takes [width, height] in whole pixels, 1 to 32767 each";
         },
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             ScreenFit::SetWindowSize(c.arg[0].get<int>(), c.arg[1].get<int>());
             return "";
         }},
        {"seed", false,
         [](const std::string&, const json& a) -> std::string {
             // The limit is the largest 32-bit value, so the narrowing to uint32_t below loses
             // nothing.
             return a.is_number_unsigned() && a.get<unsigned long long>() <= 0xFFFFFFFFull
                        ? ""
                        : "seed takes a whole number from 0 to 4294967295";
         },
         [](HeadlessDriver&, const Command& c, Step) -> std::string {
             Random::InitState(c.arg.get<uint32_t>());
             return "";
         }},
        {"scene", false,
         [](const std::string&, const json& a) -> std::string {
             return a.is_string() && !a.get<std::string>().empty() ? ""
                                                                   : "scene takes a scene name";
         },
         [](HeadlessDriver& d, const Command& c, Step) -> std::string {
             // Nothing is loaded here. The name is kept in `startScene`, and a second `scene` in
             // the prelude replaces the first.
             if (!d.inPrelude)
                 return "scene names the scene a run starts in: put it before the first wait";
             if (!SceneManager::Exists(c.arg.get<std::string>()))
                 return "unknown scene " + c.arg.get<std::string>();
             d.startScene = c.arg.get<std::string>();
             return "";
         }},
    };
    for (const CommandRow& row : rows)
        if (name == row.name) return &row;
    // LoadScriptText reports this as an unknown command, so such a name does not get into the
    // queue.
    return nullptr;
}

HeadlessDriver::HeadlessDriver(DriverHooks h, RecordingAudioDevice* a)
    : hooks(std::move(h)), audio(a) {}
// Defined here, where Painter and RenderModule are complete types, which deleting the objects held
// by `painter` and `renderer` needs.
HeadlessDriver::~HeadlessDriver() = default;

bool HeadlessDriver::LoadScript(const std::string& path, std::string* error) {
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    // With an error code passed in, a missing path gives false instead of an exception, and the
    // failed open below reports it.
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
    // Set even for a text without commands: Run then returns at once and does not fall into the
    // long run without a script.
    hasScript = true;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the numbers in messages match the
        // script as an editor shows it.
        ++number;
        // The carriage return is listed so that blank lines of a file with Windows line ends count
        // as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The false turns exceptions off: malformed text comes back as a discarded value, which
        // the next test catches.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            *error = "line " + std::to_string(number) + ": not a JSON object";
            return false;
        }
        // Two commands in one object would have no dependable order, since the library sorts
        // members by key: "click" would come before "wait" however they were written.
        if (j.size() != 1) {
            *error = "line " + std::to_string(number) +
                     ": a command is an object with exactly one member";
            return false;
        }
        auto it = j.begin();
        const CommandRow* row = FindCommand(it.key());
        std::string why = row ? row->check(it.key(), it.value()) : "unknown command " + it.key();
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
    // The command that steps frames is left in the queue. With seed, scene, wait, press, the first
    // two run here, `next` stops at 2 and Run begins with the wait.
    while (next < commands.size() && !FindCommand(commands[next].name)->stepsFrames && !quit) {
        const Command& c = commands[next++];
        if (int status = Execute(c, noStep, error)) return status;
    }
    // From here on the `scene` command is refused.
    inPrelude = false;
    return 0;
}

int HeadlessDriver::Run(const std::function<void()>& stepFrame, const std::function<bool()>& done,
                        std::string* error) {
    if (!hasScript) {
        // Without a script: until the game says it is done, or four simulated hours.
        const long limit = 60L * 60 * 60 * 4;
        // The limit comes to 864000 frames, and reaching it still returns 0. An empty `done` ends
        // the loop before its first frame.
        for (long f = 0; f < limit && done && !done() && !Engine::Get().QuitRequested(); ++f)
            stepFrame();
        return 0;
    }
    // The game may quit on its own (its exit popup): the rest of the script then does not run.
    while (next < commands.size() && !quit && !Engine::Get().QuitRequested()) {
        const Command& c = commands[next++];
        // The first command that fails ends the run, and its status goes to the caller.
        if (int status = Execute(c, stepFrame, error)) return status;
    }
    return 0;
}

int HeadlessDriver::Execute(const Command& c, const std::function<void()>& stepFrame,
                            std::string* error) {
    // Every stored command was found in the table when the script was read.
    std::string why = FindCommand(c.name)->run(*this, c, stepFrame);
    // On success `*error` is left as it was, so it means something only with a status other than
    // 0.
    if (why.empty()) return 0;
    *error = "line " + std::to_string(c.line) + ": " + why;
    return 2;
}

json HeadlessDriver::Dump() const {
    return StateDump::Make(hooks, audio);
}

bool HeadlessDriver::Screenshot(const std::string& path) {
    // The whole window, bars included; a new one after the screen changed size.
    Vector2 window{static_cast<float>(ScreenFit::windowWidth()),
                   static_cast<float>(ScreenFit::windowHeight())};
    // The painter is kept between screenshots and replaced when its size no longer matches the
    // window.
    if (painter && painter->OutputSize() != window) {
        // The renderer was built on a reference to the painter, so it has to go first.
        renderer.reset();
        painter.reset();
    }
    if (!painter) {
        painter = Painter::CreateSoftware(ScreenFit::windowWidth(), ScreenFit::windowHeight());
        // `painter` stays empty after a failure, so the next screenshot tries to create it again.
        if (!painter) return false;
        renderer = std::make_unique<RenderModule>(*painter);
    }
    // Draws the game as it stands, without stepping a frame. Painter and renderer are made and
    // dropped together, so a kept painter comes with its renderer.
    renderer->DrawFrame();
    return painter->SavePng(path);
}

}  // namespace engine
