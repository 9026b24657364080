/*
 * Storage for the two handlers, both empty until something assigns them.
 */
#include "frame/GameDataHooks.h"

std::function<void()> GameDataHooks::onCoin;
std::function<void()> GameDataHooks::onGem;
