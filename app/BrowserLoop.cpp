#include "BrowserLoop.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "Game.h"
#include "WindowEvents.h"
#include "audio/AudioSource.h"
#include "audio/MixerAudioDevice.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "driver/StateDump.h"
#include "frame/Data.h"
#include "frame/SoundList.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "input/ScreenFit.h"
#include "platform/LinkOpener.h"
#include "render/Camera.h"
#include "render/FrameCounter.h"
#include "render/RenderModule.h"
#include "render/Window.h"
#include "store/BrowserStorage.h"
#include "store/PlayerPrefs.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"

using namespace engine;

namespace {
// Every commit of the record reaches IndexedDB: the hook goes in before the record is opened.
const bool storageInstalled = (BrowserStorage::Install(), true);

struct Page {
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<Window> window;
    std::unique_ptr<MixerAudioDevice> audio;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderModule> renderer;
    FrameCounter counter;
    double lastMs = 0;
    bool textInput = false;
    // The focused field as the page's text box last heard of it.
    bool textOnPage = false;
    Ref<InputField> textField;
    std::string textShown;
    Rect textRect;
    bool awake = false;
    bool backUpNext = false;  // the back key goes up in the frame after it went down
    int frames = 0;
};
Page* page = nullptr;

// clang-format off
// The page's own text box stands in for the focused field, so that a phone raises its keyboard,
// an input method composes into it and a password keeper knows it (see app/web/textinput.js).
// The rect is in canvas pixels.
EM_JS(void, ShowTextField, (int password, const char* hint, const char* text, float x, float y, float w, float h), {
    if (Module.bricksTextField)
        Module.bricksTextField({password: !!password, hint: UTF8ToString(hint),
                                text: UTF8ToString(text), x: x, y: y, w: w, h: h});
});
EM_JS(void, HideTextField, (), { if (Module.bricksTextField) Module.bricksTextField(null); });
EM_JS(void, HoldScreenAwake, (int on), { if (Module.bricksHoldAwake) Module.bricksHoldAwake(!!on); });
EM_JS(void, PageEnded, (), { if (Module.bricksEnded) Module.bricksEnded(); });
// clang-format on

// The page hears of the focused field when it changes: another field, its text (the game may
// change what was typed, or refuse some of it) or its place (a form moving up).
void TellTextField(Page& p) {
    InputField* f = InputField::Focused();
    if (!f) {
        if (p.textOnPage) HideTextField();
        p.textOnPage = false;
        p.textField = nullptr;
        return;
    }
    Rect rect;
    if (auto* rt = f->gameObject->GetComponent<RectTransform>()) {
        Rect r = rt->CanvasRect();
        float scale = rt->canvas() ? rt->canvas()->scaleFactor() : 1.f;
        Vector2 a = ScreenFit::ScreenToWindow(r.position() * scale);
        Vector2 b = ScreenFit::ScreenToWindow((r.position() + r.size()) * scale);
        rect = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    if (p.textOnPage && f == p.textField.Get() && f->text == p.textShown && rect == p.textRect)
        return;
    p.textOnPage = true;
    p.textField = f;
    p.textShown = f->text;
    p.textRect = rect;
    ShowTextField(f->contentType == InputField::ContentType::Password, f->AutofillHint(),
                  f->text.c_str(), rect.x, rect.y, rect.width, rect.height);
}

void Frame() {
    Page& p = *page;
    if (p.backUpNext) {
        Input::Queue({PointerAction::Kind::KeyUp, {}, "Escape"});
        p.backUpNext = false;
    }
    ForwardEvents(*p.window, *p.engine, p.counter);
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - p.lastMs) / 1000);
    p.lastMs = now;
    p.counter.Tick(dt);
    // A tab that was in the background comes back with one long gap: not one huge step.
    p.engine->Frame(dt > 0.1f ? 0.1f : dt);
    p.audio->SetTime(Time::realtimeSinceStartup());
    if (Screen::neverSleep != p.awake) HoldScreenAwake(p.awake = Screen::neverSleep);
    bool wantText = InputField::Focused() != nullptr;
    if (wantText != p.textInput) p.window->SetTextInputEnabled(p.textInput = wantText);
    TellTextField(p);
    p.renderer->DrawFrame();
    p.counter.Draw(p.window->GetPainter());
    p.window->GetPainter().Present();
    // The home screen's music takes a fifth of a second to decode: it is decoded once the splash
    // is on the screen and holding still, so that the home screen's first frame never waits.
    if (++p.frames == 2)
        p.audio->LoadClip(std::string(Data::path_sound) + SoundList::sound_home_bgm);
    if (p.engine->QuitRequested()) {
        emscripten_cancel_main_loop();
        AudioSource::SetDevice(nullptr);
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::SetCredentials(nullptr);
        delete page;
        page = nullptr;
        PageEnded();
    }
}
}  // namespace

// The page's back gesture or button, and Escape: the back key, once.
extern "C" EMSCRIPTEN_KEEPALIVE void bricks_back() {
    if (!page) return;
    Input::Queue({PointerAction::Kind::KeyDown, {}, "Escape"});
    page->backUpNext = true;
}

// Whether a tap at this point of the canvas (in its pixels) focuses a text field, and what kind:
// "password new-password", "text username", or "" for none. The page asks while the finger lifts,
// the one moment a browser lets it raise the on-screen keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bricks_field_at(float x, float y) {
    static std::string kind;
    InputField* f = page ? InputField::At(ScreenFit::WindowToScreen({x, y})) : nullptr;
    kind.clear();
    if (f)
        kind = std::string(f->contentType == InputField::ContentType::Password ? "password "
                                                                               : "text ") +
               f->AutofillHint();
    return kind.c_str();
}

// Text the player typed, composed or pasted into the page's text box, as UTF-8.
// The tap that chose a field may still wait in SDL's queue when the keys come, a frame ahead of
// it: it is taken first, so the text goes to the field tapped, not to the one before.
static void TakeWaitingEvents() {
    ForwardEvents(*page->window, *page->engine, page->counter);
}

extern "C" EMSCRIPTEN_KEEPALIVE void bricks_text(const char* text) {
    if (!page || !text || !*text) return;
    TakeWaitingEvents();
    Input::Queue({PointerAction::Kind::Text, {}, text});
}

// A key pressed in the page's text box that edits or leaves the field: "Return", "Tab",
// "Backspace".
extern "C" EMSCRIPTEN_KEEPALIVE void bricks_key(const char* name) {
    if (!page || !name) return;
    TakeWaitingEvents();
    Input::Queue({PointerAction::Kind::KeyDown, {}, name});
    Input::Queue({PointerAction::Kind::KeyUp, {}, name});
}

// The page went into the background: the game pauses in the frame it comes back in.
extern "C" EMSCRIPTEN_KEEPALIVE void bricks_hidden() {
    Input::QueueApplicationPause();
}

// Commits of the record not yet in IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE int bricks_unsaved() {
    return BrowserStorage::Unsaved();
}

// Milliseconds from a commit to IndexedDB's word that it is stored: the slowest so far (which < 0:
// the latest).
extern "C" EMSCRIPTEN_KEEPALIVE double bricks_store_ms(int which) {
    return which < 0 ? BrowserStorage::LatestStoreMs() : BrowserStorage::SlowestStoreMs();
}

#ifdef BRICKS_TEST_EXPORTS
// The same state dump as a headless run's, for the browser tests; a test build only.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bricks_dump() {
    static std::string text;
    text = page ? StateDump::Make(Game::Hooks(), nullptr).dump(-1, ' ', false,
                                                            nlohmann::json::error_handler_t::replace)
                : std::string("null");
    return text.c_str();
}

// Where the named active object is, in window pixels ("x y"), or "" when it is not: the tests
// touch the page there, as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bricks_where(const char* name) {
    static std::string text;
    text.clear();
    GameObject* o = page ? page->engine->Find(name) : nullptr;
    if (!o) return text.c_str();
    Vector2 p;
    if (auto* rt = o->GetComponent<RectTransform>())
        p = rt->ScreenCenter();
    else if (Camera* cam = Camera::main())
        p = cam->WorldToScreenPoint(o->transform.position().xy());
    else
        return text.c_str();
    p = ScreenFit::ScreenToWindow(p);
    text = std::to_string(p.x) + " " + std::to_string(p.y);
    return text.c_str();
}

// Seconds of the named sound ("Sounds/ball_bounce") as the page's mixer decoded it; -1 when it
// does not load or the mixer runs silent (and so decodes nothing).
extern "C" EMSCRIPTEN_KEEPALIVE double bricks_clip_seconds(const char* name) {
    if (!page || !page->audio->IsOpen()) return -1;
    auto clip = page->audio->LoadClip(name);
    return clip ? clip->length : -1;
}
#endif

int RunInBrowser(const AppOptions& opt, std::unique_ptr<PrefsStore> prefs,
                 std::unique_ptr<CredentialStore> credentials) {
    page = new Page();
    page->prefs = std::move(prefs);
    page->credentials = std::move(credentials);
    // The canvas's size comes from the page; SDL follows it at the screen's pixel ratio.
    page->window = Window::Create("Bricks", 390, 844, true);
    if (!page->window) {
        std::fprintf(stderr, "bricks: the page gives the game nothing to draw on\n");
        return 1;
    }
    LinkOpener::UseProgram("browser-tab");
    // A phone's keyboard covers the lower screen, but the page moves the whole canvas up clear
    // of it (textinput.js), so the forms stay put: one sliding between two fields would move the
    // next field from under the finger tapping it.
    InputField::onScreenKeyboard = false;
    page->audio = std::make_unique<MixerAudioDevice>(std::getenv("BRICKS_ASSETS") ? std::getenv("BRICKS_ASSETS") : "/assets");
    AudioSource::SetDevice(page->audio.get());
    Vector2 size = page->window->Size();
    ScreenFit::SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    page->engine = std::make_unique<Engine>();
    Game::InstallModules(*page->engine);
    page->renderer = std::make_unique<RenderModule>(page->window->GetPainter());
    page->window->SetScreenSaverEnabled(true);
    SceneManager::LoadScene(opt.scene.empty() ? std::string(Game::kStartScene) : opt.scene);
    page->lastMs = emscripten_get_now();
    // 0 frames a second: on the browser's animation frame, at the screen's own rate.
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
