/*
 * Writes the level number, or the fraction for a nonzero depth, into the Text on its own object.
 */
#include "game/ui/ScoreTextBehaviour.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ScoreTextBehaviour::Start() { _text = gameObject().GetComponent<Text>(); }

std::string ScoreTextBehaviour::_getDepthScoreText(int depth) {
    if (depth < 1 || depth > 43) return "";
    // The shift needs 64 bits: depth 43 gives 8,796,093,022,208.
    const std::string digits = std::to_string(std::uint64_t{1} << depth);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For "1024", three digits remain at i = 1, so the comma lands there: "1,024".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return "1 / " + grouped;
}

void ScoreTextBehaviour::SetScoreText(int level, int depth) {
    // Looked up here too, so a call that comes before Start still works.
    if (!_text) _text = gameObject().GetComponent<Text>();
    if (!_text) return;
    _text->text = depth != 0 ? _getDepthScoreText(depth) : "LEVEL:" + std::to_string(level);
}
