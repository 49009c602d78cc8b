#pragma once
// One text of the game, a row of the text table: its id, its English and its Japanese.

#include <string_view>

#include "game/ui/LocalizationManager.h"

struct TextRow {
    // All three are needed: a row without one of its languages does not compile.
    constexpr TextRow(LocalizationManager::TEXT_ID textId, std::string_view english, std::string_view japanese)
        : id(textId), en(english), ja(japanese) {}

    LocalizationManager::TEXT_ID id;
    std::string_view en;
    std::string_view ja;
};
