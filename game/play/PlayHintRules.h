#pragma once
// When the play hints come and go, as plain state fed once a frame (PlayHintBehaviour):
//   JUMP   the character has pushed against a step it could jump onto, on the ground with a
//          run key held and getting nowhere, for _PUSH_SECONDS; it goes at the jump, when
//          the character leaves the ground, dies or the play ends.
//   STEER  the player has not moved at all (no key, standing on the ground, alive) for
//          _IDLE_SECONDS; it goes at the first steer or jump, or as the jump hint does.
// It also counts the player's jumps and steers (the start of each run) up to a learned
// count, from which on that move's hint never shows again. One hint at a time.

class PlayHintRules {
public:
    enum HINT : int { NONE = 0, JUMP = 1, STEER = 2 };

    static constexpr float _PUSH_SECONDS = 1.0f;     // against a step, seconds of game time
    static constexpr float _IDLE_SECONDS = 3.0f;     // standing still, seconds of game time
    static constexpr float _STUCK_DISTANCE = 0.1f;  // world units of drift that still get nowhere

    // What one frame of play showed.
    struct Sense {
        float dt = 0.0f;         // seconds of game time since the last frame
        bool inPlay = false;     // the phase is PLAY
        bool alive = false;
        bool grounded = false;   // standing or running on the ground (not in a jump or fall)
        bool runKey = false;     // KEY_LEFT or KEY_RIGHT latched this frame
        bool jumpKey = false;    // KEY_JUMP latched this frame
        float x = 0.0f;          // the character's x, world units
        bool stepAhead = false;  // a step it could jump onto lies right ahead in the run direction
    };
    // What that frame changed.
    struct Change {
        int shown = NONE;       // the hint that came up
        int hidden = NONE;      // the hint that went
        bool jumped = false;    // the jump count grew
        bool steered = false;   // the steer count grew
    };

    // Starts from the stored counts; `learned` is the count at which a hint is learned.
    PlayHintRules(int jumpCount, int steerCount, int learned);

    Change Step(const Sense& sense);

    int Shown() const { return _shown; }
    int JumpCount() const { return _jumpCount; }
    int SteerCount() const { return _steerCount; }
    bool IsLearned(int hint) const;

private:
    void _Count(const Sense& s, Change& change);
    bool _ShouldHide(const Sense& s) const;
    void _UpdatePush(const Sense& s);
    void _UpdateIdle(const Sense& s);

    int _learned;
    int _jumpCount;
    int _steerCount;
    int _shown = NONE;
    bool _pushing = false;
    float _pushTime = 0.0f;
    float _pushFromX = 0.0f;
    float _idleTime = 0.0f;
    bool _wasGrounded = false;
    bool _wasRunKey = false;
};
