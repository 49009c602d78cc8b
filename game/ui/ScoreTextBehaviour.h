#pragma once
// The level/depth text at the top: "LEVEL:n" at depth 0, "1 / 2^depth" (grouped in threes)
// for depths 1 to 43, nothing beyond.

#include <string>

#include "engine/core/Behaviour.h"

class Text;

class ScoreTextBehaviour : public Behaviour {
public:
    void Start() override;
    void SetScoreText(int level, int depth);
    // "1 / 2", "1 / 1,024", ... for 1 <= depth <= 43; "" otherwise.
    static std::string _getDepthScoreText(int depth);

private:
    Text* _text = nullptr;
};
