#pragma once
// How a ball skin or a profile icon is paid for. The numbers are part of the stored tables.
enum class CostType { Default = 0, Coin = 1, Gem = 2, Ads = 3 };
