// The `bricks` executable: the game in a window, or headless under a script.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "AppOptions.h"
#include "BrowserLoop.h"
#include "Game.h"
#include "WindowEvents.h"
#include "audio/AudioSource.h"
#include "audio/MixerAudioDevice.h"
#include "audio/RecordingAudioDevice.h"
#include "core/Engine.h"
#include "core/FramePacer.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "driver/HeadlessDriver.h"
#include "driver/ScriptRecorder.h"
#include "driver/StateDump.h"
#include "frame/ArtCache.h"
#include "frame/Data.h"
#include "frame/GameSettings.h"
#include "frame/WalletLedger.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "input/ScreenFit.h"
#include "platform/AdsStandIn.h"
#include "platform/LinkOpener.h"
#include "play/PlayScene.h"
#include "render/FrameCounter.h"
#include "render/RenderModule.h"
#include "render/Window.h"
#include "store/CredentialStore.h"
#include "store/PlayerPrefs.h"
#include "store/PrefsStore.h"
#include "ui/InputField.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Where the generated sounds sit: beside the executable, unless BRICKS_ASSETS says otherwise.
std::string AssetFolder() {
    if (const char* env = std::getenv("BRICKS_ASSETS")) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Starts the replay script of this run, when asked for; false (said why) when it cannot be written.
bool StartRecording(const AppOptions& opt, const std::string& scene, ScriptRecorder& recorder) {
    if (opt.record.empty()) return true;
    std::string error;
    if (!recorder.Open(opt.record, Random::seed(), scene, &error)) {
        std::fprintf(stderr, "bricks: %s\n", error.c_str());
        return false;
    }
    Input::SetListener(&recorder);
    return true;
}

void StopRecording(ScriptRecorder& recorder) {
    Input::SetListener(nullptr);
    recorder.Close();
}

int RunHeadless(const AppOptions& opt, RecordingAudioDevice& audio) {
    HeadlessDriver driver(Game::Hooks(), &audio);
    std::string error;
    if (!opt.script.empty() && !driver.LoadScript(opt.script, &error)) {
        std::fprintf(stderr, "bricks: %s\n", error.c_str());
        return 2;
    }
    Engine engine;
    Game::InstallModules(engine);
    int status = driver.RunPrelude(&error);
    ScriptRecorder recorder;
    // A replay names its start scene; a --scene flag still wins.
    std::string scene = !opt.scene.empty()             ? opt.scene
                        : !driver.StartScene().empty() ? driver.StartScene()
                                                       : std::string(Game::kStartScene);
    if (status == 0 && !StartRecording(opt, scene, recorder)) return 1;
    if (status == 0) {
        SceneManager::LoadScene(scene);
        auto step = [&] {
            engine.Frame(1.f / 60.f);
            audio.SetTime(Time::realtimeSinceStartup());
        };
        status = driver.Run(
            step, [] { return Game::GameOverSeen(); }, &error);
    }
    StopRecording(recorder);
    if (status != 0) std::fprintf(stderr, "bricks: %s\n", error.c_str());
    if (!opt.dump.empty() && !StateDump::Write(opt.dump, driver.Dump()) && status == 0) status = 1;
    return status;
}

int RunWindow(const AppOptions& opt) {
    int w = opt.screenWidth ? opt.screenWidth : 540, h = opt.screenHeight ? opt.screenHeight : 960;
    const Window::Drawing drawing = opt.drawing == "gpu"        ? Window::Drawing::Gpu
                                    : opt.drawing == "software" ? Window::Drawing::Software
                                                                : Window::Drawing::Auto;
    std::unique_ptr<Window> window = Window::Create("Bricks", w, h, true, drawing);
    if (!window) {
        std::fprintf(stderr, "bricks: no display to open a window on (try --headless)\n");
        return 1;
    }
    // Links open in the desktop's browser; headless runs only record them.
    LinkOpener::UseProgram(LinkOpener::kDesktopOpener);
    // A window opens on pictures an earlier start drew; headless runs draw theirs afresh.
    ArtCache::Use(ArtCache::DefaultFolder());
    MixerAudioDevice audio(AssetFolder());
    AudioSource::SetDevice(&audio);
    Vector2 size = window->Size();
    ScreenFit::SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Engine engine;
    Game::InstallModules(engine);
    RenderModule renderer(window->GetPainter());
    std::string scene = opt.scene.empty() ? std::string(Game::kStartScene) : opt.scene;
    ScriptRecorder recorder;
    if (!StartRecording(opt, scene, recorder)) return 1;
    FrameCounter counter;
    counter.SetDrawing(window->DrawingName());
    SceneManager::LoadScene(scene);
    auto last = std::chrono::steady_clock::now();
    bool textInput = false;
    bool screenHeldAwake = false;
    FramePacer pacer;
    uint64_t shownSum = 0, frameNumber = 0;
    bool shownKnown = false, calm = false;
    int stillFrames = 0;
    std::vector<Painter::SummedCall> calls, shownCalls;
    std::vector<Painter::Area> damage;
    window->SetScreenSaverEnabled(true);
    while (!engine.QuitRequested()) {
        ForwardEvents(*window, engine, counter);
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        counter.Tick(dt);
        // A stall (a dragged window) must not become one huge step. A recorded run steps
        // fixed frames, the length its replay will use.
        engine.Frame(recorder.IsOpen() ? 1.f / 60.f : (dt > 0.1f ? 0.1f : dt));
        audio.SetTime(Time::realtimeSinceStartup());
        if (Screen::neverSleep != screenHeldAwake) {
            screenHeldAwake = Screen::neverSleep;
            window->SetScreenSaverEnabled(!screenHeldAwake);
        }
        bool wantText = InputField::Focused() != nullptr;
        if (wantText != textInput) window->SetTextInputEnabled(textInput = wantText);
        // A still screen (home, a pause popup) is neither drawn nor presented again: the frame's
        // drawing calls are summed first, and a frame that would make the calls of the one on
        // screen is skipped. Where only a little moves (the home screen's backdrop), only the
        // parts that differ are drawn again and shown. While whole frames keep changing, only
        // two frames in four are summed: the first draws, and the second, summed against it,
        // tells whether the screen has calmed down.
        Painter& painter = window->GetPainter();
        bool redraw = window->TakeMustRedraw();
        bool probe = frameNumber % 4 == 0 || (frameNumber % 4 == 1 && shownKnown);
        damage.clear();
        if (!redraw && (stillFrames > 0 || calm || probe)) {
            painter.BeginSum(&calls);
            renderer.DrawFrame();
            counter.Draw(painter);
            uint64_t sum = painter.EndSum();
            redraw = !shownKnown || sum != shownSum;
            if (redraw && shownKnown && painter.PresentsAreas())
                damage = painter.Damage(shownCalls, calls);
            Vector2 out = painter.OutputSize();
            if (damage.size() == 1 && damage[0].Pixels() >= static_cast<long>(out.x * out.y))
                damage.clear();  // the whole frame
            shownSum = sum;
            shownKnown = true;
            std::swap(shownCalls, calls);
        } else {
            redraw = true;
            shownKnown = false;
        }
        calm = !redraw || !damage.empty();
        ++frameNumber;
        if (redraw && !damage.empty()) {
            for (const Painter::Area& part : damage) {
                painter.SetDamage(part);
                renderer.DrawFrame();
                counter.Draw(painter);
            }
            painter.ClearDamage();
            painter.PresentAreas(damage);
            stillFrames = 0;
        } else if (redraw) {
            renderer.DrawFrame();
            counter.Draw(painter);
            painter.Present();
            stillFrames = 0;
        } else {
            ++stillFrames;
        }
        pacer.Wait(Time::targetFrameRate());
    }
    StopRecording(recorder);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    args = GameSettings::Configure(args, &error);
    AppOptions opt;
    if (!error.empty() || !opt.Parse(args, &error)) {
        std::fprintf(stderr, "bricks: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    Game::Register();
    if (!opt.scene.empty() && !SceneManager::Exists(opt.scene)) {
        std::fprintf(stderr, "bricks: unknown scene %s\n", opt.scene.c_str());
        return 2;
    }
    PlayScene::autoplay = opt.autoplay;
    // A game that plays itself starts on the field, unless a scene was named.
    if (opt.autoplay && opt.scene.empty()) opt.scene = Data::scene_play;
    if (opt.headless)
        ScreenFit::SetWindowSize(opt.screenWidth ? opt.screenWidth : 1080,
                                 opt.screenHeight ? opt.screenHeight : 1920);
    unsigned seed = opt.seedGiven ? opt.seed : (opt.headless ? 1u : std::random_device{}());
    Random::InitState(seed);
    AdsStandIn::Get().Configure(GameSettings::Get().ads, seed);

    if (!WalletLedger::Open(opt.ledger)) return 1;
    std::string dataDir = opt.dataDir.empty() ? PrefsStore::DefaultFolder() : opt.dataDir;
    std::unique_ptr<PrefsStore> prefs =
        PrefsStore::Open((fs::path(dataDir) / "prefs.sqlite").string(), &error);
    if (!prefs) {
        Log::Error("The stored record cannot be opened (" + error +
                   "); this run starts from defaults and keeps nothing");
        prefs = PrefsStore::OpenInMemory();
    }
    PlayerPrefs::SetStore(prefs.get());
    std::error_code ec;
    auto credentials = std::make_unique<CredentialStore>(fs::absolute(dataDir, ec).string());
    PlayerPrefs::SetCredentials(credentials.get());

    int status;
#ifdef __EMSCRIPTEN__
    // The page's frames run after main has returned; the loop keeps what they use.
    if (!opt.headless) return RunInBrowser(opt, std::move(prefs), std::move(credentials));
#endif
    if (opt.headless) {
        RecordingAudioDevice audio(AssetFolder());
        AudioSource::SetDevice(&audio);
        status = RunHeadless(opt, audio);
        AudioSource::SetDevice(nullptr);
    } else {
        status = RunWindow(opt);
        AudioSource::SetDevice(nullptr);
    }
    WalletLedger::Close();
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetCredentials(nullptr);
    return status;
}
