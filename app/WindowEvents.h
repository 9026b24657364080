#pragma once
// What the player did in the window since the last frame, handed to the game's input: the
// pointer, keys, wheel and text, the window's new size, and a request to quit. F3 toggles the
// frame counter and never reaches the game.
#include "core/Engine.h"
#include "render/FrameCounter.h"
#include "render/Window.h"

void ForwardEvents(engine::Window& window, engine::Engine& engine, engine::FrameCounter& counter);
