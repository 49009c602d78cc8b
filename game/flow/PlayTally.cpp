/*
 * Counts play time and deaths in memory and adds them to the saved totals on request. StartPlay
 * opens a span, EndPlay or Flush moves its time into the unflushed sum, and _countedUntil keeps
 * the same time from counting twice. Flushing leaves the current play's own clock and deaths
 * untouched.
 */
#include "game/flow/PlayTally.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/services/SaveManager.h"

namespace {

// `total` + `add`, kept at INT_MAX rather than wrapping.
int SaturatingAdd(int total, long long add) {
    const long long sum = static_cast<long long>(total) + add;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

void PlayTally::StartPlay(double now) {
    _playing = true;
    _playStart = now;
    _countedUntil = now;
    _playDeaths = 0;
}

void PlayTally::EndPlay(double now) {
    if (!_playing) return;
    _Accumulate(now);
    _playing = false;
    _playEnd = now;
}

void PlayTally::Death() {
    ++_playDeaths;
    ++_unflushedDeaths;
}

int PlayTally::PlayTimeMs(double now) const {
    const double seconds = (_playing ? now : _playEnd) - _playStart;
    const double ms = std::round(seconds * 1000.0);
    return ms <= 0.0 ? 0 : (ms >= INT_MAX ? INT_MAX : static_cast<int>(ms));
}

void PlayTally::_Accumulate(double now) {
    if (!_playing || now <= _countedUntil) return;
    _unflushedSeconds += now - _countedUntil;
    _countedUntil = now;
}

void PlayTally::Flush(double now, SaveManager& save) {
    _Accumulate(now);
    // The 1e-6 keeps a rounding error from losing a whole millisecond; 0.0025 s adds 2 ms and
    // leaves 0.0005 s.
    const double wholeMs = std::floor(_unflushedSeconds * 1000.0 + 1e-6);
    if (wholeMs >= 1.0) {
        save.TotalTimeMs(SaturatingAdd(save.TotalTimeMs(), static_cast<long long>(wholeMs)));
        // The added 1e-6 can round up past the sum, so the remainder is held at zero.
        _unflushedSeconds = std::max(0.0, _unflushedSeconds - wholeMs / 1000.0);
    }
    if (_unflushedDeaths > 0) {
        save.TotalDeaths(SaturatingAdd(save.TotalDeaths(), _unflushedDeaths));
        _unflushedDeaths = 0;
    }
}
