#pragma once
// The setting --ads (BRICKS_ADS): what the ads stand-in makes available and how its videos end.
namespace engine {

enum class AdsMode { Always, Never, InterstitialOnly, Skip, Random };

// "always", "never", "interstitial-only", "skip", "random"; false for any other text.
bool ParseAdsMode(const char* text, AdsMode* mode);
const char* AdsModeName(AdsMode mode);

}  // namespace engine
