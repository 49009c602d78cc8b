#pragma once
// The reasons the game stands still: an open ad, a desktop window without the focus, an
// application in the background or a hidden page, a phone held sideways. The game goes on
// only when none is left.

class PauseReasons {
public:
    enum Reason : unsigned { AD = 1u, FOCUS = 2u, BACKGROUND = 4u, TURNED = 8u };

    // Adds (`on`) or removes one reason; true when that starts or ends the pause as a whole.
    bool Set(Reason reason, bool on);
    bool Paused() const { return bits_ != 0u; }
    bool Has(Reason reason) const { return (bits_ & reason) != 0u; }

private:
    unsigned bits_ = 0u;
};
