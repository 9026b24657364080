#pragma once
// The game's colours, shared by every screen so that they read as one game.
#include "Math.h"

namespace Palette {
inline constexpr engine::Color kInk{0.11f, 0.09f, 0.20f, 1};   // the backdrop behind everything
inline constexpr engine::Color kCard{0.17f, 0.14f, 0.31f, 1};  // cards, sheets and headers
inline constexpr engine::Color kPopup{0.2f, 0.17f, 0.36f, 1};  // the popups' box (pause, exit)
inline constexpr engine::Color kTile{0.22f, 0.19f, 0.38f, 1};  // the tiles of a panel's list
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kMuted{0.72f, 0.68f, 0.86f, 1};  // captions
inline constexpr engine::Color kGold{1, 0.8f, 0.25f, 1};        // bests, coins, rewards
inline constexpr engine::Color kGreen{0.25f, 0.7f, 0.45f, 1};   // play and okay
inline constexpr engine::Color kViolet{0.36f, 0.3f, 0.6f, 1};   // secondary buttons
inline constexpr engine::Color kOrange{1, 0.55f, 0.25f, 1};     // video offers
inline constexpr engine::Color kTrack{0.07f, 0.06f, 0.14f, 1};  // the dark track of a bar
inline constexpr engine::Color kExp{0.55f, 0.45f, 1, 1};        // the experience bar's fill
inline constexpr engine::Color kBlue{0.2f, 0.55f, 0.9f, 1};     // the skins
inline constexpr engine::Color kPink{0.85f, 0.3f, 0.55f, 1};    // the shop
// The light sheet of the account popup and the input-check toasts, its fields and their text.
inline constexpr engine::Color kSheet{0.96f, 0.95f, 0.99f, 1};
inline constexpr engine::Color kSheetField{0.88f, 0.86f, 0.95f, 1};
inline constexpr engine::Color kSheetInk{0.25f, 0.26f, 0.32f, 1};
inline constexpr engine::Color kSheetHint{0.55f, 0.53f, 0.65f, 1};
}  // namespace Palette
