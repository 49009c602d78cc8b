#pragma once
// The one game clock. The frame loop advances it once per frame; everything else reads it.
// Game time is the sum of scaled frame durations and stands still while the time scale is 0.

#include <cstdint>

class Time {
public:
    // Seconds of game time since the clock was reset.
    static double Now();
    // Scaled duration of the current frame, seconds (0 while the time scale is 0).
    static float Delta();
    // Unscaled duration of the current frame, seconds (already capped).
    static float UnscaledDelta();
    static float Scale();
    // Sets the time scale (>= 0); takes effect from the next frame.
    static void SetScale(float scale);
    // Frames begun since the reset; the first frame is 1.
    static std::int64_t FrameCount();
    // Length of one physics step in seconds of game time.
    static constexpr float kFixedDelta = 0.02f;
    // Longest real time one frame may account for, seconds.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    // How far game time has gone from the last physics step toward the next one, as a
    // fraction of a step (0 ... 1), once this frame's fixed steps have run: moving bodies are
    // drawn that far between where their last two steps left them (Transform::drawnPosition).
    // Drawing only; game logic reads the stepped positions.
    static float FixedAlpha();

    // Frame loop only: starts a frame that took `realSeconds` of real time.
    static void BeginFrame(double realSeconds);
    // Frame loop only: the game time left over after this frame's fixed steps, seconds.
    static void EndFixedSteps(double leftoverSeconds);
};
