#pragma once
// The two kinds of full-screen ad the network serves, and their names in the trace.

namespace ads {

enum class AdKind { Interstitial, Rewarded };

// "interstitial" or "rewarded".
inline const char* AdKindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

}  // namespace ads
