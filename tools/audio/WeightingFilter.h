#pragma once
// The filter one channel runs through before its power is measured: BS.1770-4's K-weighting,
// after the phone speaker model (a 500 Hz Butterworth high-pass) when asked for.

#include "tools/audio/Biquad.h"

class WeightingFilter {
public:
    static constexpr double kPhoneHighPassHz = 500.0;

    WeightingFilter(double sampleRate, bool phone);
    double Process(double x) {
        if (phone_) x = speaker_.Process(x);
        return highPass_.Process(shelf_.Process(x));
    }

private:
    bool phone_;
    Biquad speaker_;
    Biquad shelf_;
    Biquad highPass_;
};
