#pragma once
// The currency a fly-in swarm carries.
enum class ItemGetType { Coin = 0, Gem = 1 };
