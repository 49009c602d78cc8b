#pragma once
// The game's vibrations: a pulse of the device's haptics when the player has vibration on.

class Vibration {
public:
    // Vibrates for `milliseconds` (Haptics::Pulse) unless the player turned vibration off.
    static void Pulse(int milliseconds);
};
