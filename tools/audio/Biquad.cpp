#include "tools/audio/Biquad.h"

#include <cmath>

// The K-weighting stages are the analogue prototypes behind BS.1770-4's 48 kHz coefficients
// (shelf: centre 1681.97 Hz, gain 4.0 dB, Q 0.7072; high-pass: 38.135 Hz, Q 0.5003), mapped
// to the sample rate by the bilinear transform with the frequency pre-warped; at 48 kHz they
// give the standard's table to 1e-8.
namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfBandRatio = 0.4996667741545416;  // the shelf's low-side gain exponent
constexpr double kRlbHz = 38.13547087602444;
constexpr double kRlbQ = 0.5003270373238773;

}  // namespace

Biquad Biquad::KShelf(double sampleRate) {
    const double k = std::tan(kPi * kShelfHz / sampleRate);
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, kShelfBandRatio);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    Coefficients c;
    c.b0 = (vh + vb * k / kShelfQ + k * k) / a0;
    c.b1 = 2.0 * (k * k - vh) / a0;
    c.b2 = (vh - vb * k / kShelfQ + k * k) / a0;
    c.a1 = 2.0 * (k * k - 1.0) / a0;
    c.a2 = (1.0 - k / kShelfQ + k * k) / a0;
    return Biquad(c);
}

Biquad Biquad::KHighPass(double sampleRate) {
    const double k = std::tan(kPi * kRlbHz / sampleRate);
    const double a0 = 1.0 + k / kRlbQ + k * k;
    Coefficients c;
    c.b0 = 1.0;
    c.b1 = -2.0;
    c.b2 = 1.0;
    c.a1 = 2.0 * (k * k - 1.0) / a0;
    c.a2 = (1.0 - k / kRlbQ + k * k) / a0;
    return Biquad(c);
}

Biquad Biquad::ButterworthHighPass(double hertz, double sampleRate) {
    const double k = std::tan(kPi * hertz / sampleRate);
    const double q = 1.0 / std::sqrt(2.0);
    const double a0 = 1.0 + k / q + k * k;
    Coefficients c;
    c.b0 = 1.0 / a0;
    c.b1 = -2.0 / a0;
    c.b2 = 1.0 / a0;
    c.a1 = 2.0 * (k * k - 1.0) / a0;
    c.a2 = (1.0 - k / q + k * k) / a0;
    return Biquad(c);
}
