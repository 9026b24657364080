#include "frame/PopupExit.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "input/Input.h"

void PopupExit::Update() {
    if (engine::Input::GetKeyDown("Escape")) Close();
}

void PopupExit::Click_Okay() {
    if (isQuit) return;
    isQuit = true;
    // The window loop (or the headless driver) stops once the engine has been asked to quit.
    engine::Engine::Get().Quit();
    engine::Log::Info("Quit");
}

void PopupExit::Fields(engine::FieldVisitor& v) {
    v.Field("isQuit", isQuit);
}
