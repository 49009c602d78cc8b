#pragma once
// The ad points that one interstitial costs: the ad manager spends them, and the save
// manager starts a fresh install with them (so that the first clear earns a slot).

namespace ad_points {
inline constexpr int SHOW_INTERSTITIAL_AD_POINT = 1000;
}  // namespace ad_points
