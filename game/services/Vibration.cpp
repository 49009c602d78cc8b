/*
 * Reads the stored setting at each pulse, so a change counts at once.
 */
#include "game/services/Vibration.h"

#include "engine/platform/Haptics.h"
#include "game/services/SaveManager.h"

void Vibration::Pulse(int milliseconds) {
    if (SaveManager::Instance().IsVibrationOn()) Haptics::Pulse(milliseconds);
}
