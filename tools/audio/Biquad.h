#pragma once
// A second-order IIR filter section (direct form I, in double precision) and the sections the
// meter uses: BS.1770-4's two K-weighting stages and a Butterworth high-pass, each derived for
// the sample rate it runs at.

class Biquad {
public:
    struct Coefficients {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;  // a0 normalised to 1
    };

    Biquad() = default;
    explicit Biquad(const Coefficients& c) : c_(c) {}

    // K-weighting stage 1: the high shelf (+4 dB above about 1.7 kHz) that models the head.
    static Biquad KShelf(double sampleRate);
    // K-weighting stage 2: the RLB high-pass (about 38 Hz).
    static Biquad KHighPass(double sampleRate);
    // A 2nd-order Butterworth high-pass (12 dB per octave) at `hertz`.
    static Biquad ButterworthHighPass(double hertz, double sampleRate);

    const Coefficients& coefficients() const { return c_; }
    // Filters one sample; the section keeps its state from call to call.
    double Process(double x) {
        const double y = c_.b0 * x + c_.b1 * x1_ + c_.b2 * x2_ - c_.a1 * y1_ - c_.a2 * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Coefficients c_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
