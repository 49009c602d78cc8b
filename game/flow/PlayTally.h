#pragma once
// What play costs, counted in memory: the game time and deaths of the play under way (for the
// level's record), and the time and deaths of all plays, which reach the store's totals only at
// a Flush, so that no frame writes the store just to count. Times are seconds of game time (a
// paused ad does not count).

class SaveManager;

class PlayTally {
public:
    // A play starts (PLAY entered from stage select) at game time `now`: its clock and deaths
    // start from zero, and its time counts toward the total.
    void StartPlay(double now);
    // The play stops counting time (it cleared, or it ended on the way to ENTRY). Its time and
    // deaths stay readable until the next StartPlay.
    void EndPlay(double now);
    bool IsPlaying() const { return _playing; }
    // A death in the play under way.
    void Death();

    // The play's game time from its start to `now` (or to its end), whole milliseconds.
    int PlayTimeMs(double now) const;
    int PlayDeaths() const { return _playDeaths; }

    // Adds what was counted since the last flush (up to `now`) to the store's totals; writes
    // nothing when there is nothing to add. A part of a millisecond waits for the next flush.
    void Flush(double now, SaveManager& save);

private:
    // Moves the play's time up to `now` into the unflushed seconds.
    void _Accumulate(double now);

    bool _playing = false;
    double _playStart = 0.0;
    double _playEnd = 0.0;
    double _countedUntil = 0.0;     // the play's time before this is in _unflushedSeconds
    double _unflushedSeconds = 0.0;
    int _playDeaths = 0;
    int _unflushedDeaths = 0;
};
