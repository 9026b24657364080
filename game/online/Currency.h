#pragma once
// The two balances the sync moves.
enum class Currency { Coins, Gems };
