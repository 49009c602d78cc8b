/*
 * Builds all three biquads for one sample rate, the speaker stage even without `phone`.
 */
#include "tools/audio/WeightingFilter.h"

WeightingFilter::WeightingFilter(double sampleRate, bool phone)
    : phone_(phone),
      speaker_(Biquad::ButterworthHighPass(kPhoneHighPassHz, sampleRate)),
      shelf_(Biquad::KShelf(sampleRate)),
      highPass_(Biquad::KHighPass(sampleRate)) {}
