#pragma once
// The ending: a celebration window that opens on stage select once the last level has been
// cleared (and again from stage select's ending button), with the game's totals. Its title
// pops in and sways, its stars twinkle slowly (no flashing); its OK button closes it.

#include <vector>

#include "engine/core/Wire.h"
#include "game/ui/BaseWindowBehaviour.h"

class Button;
class Text;

class EndingWindowBehaviour : public BaseWindowBehaviour {
public:
    static constexpr float _POP_SECONDS = 0.45f;
    // A star's full cycle of fading, in Hz: well under three flashes a second.
    static constexpr float _TWINKLE_HZ = 0.8f;

    Wire<GameObject> title{this, "title"};  // scaled as it pops in
    Wire<Text> messageText{this, "messageText"};
    Wire<Text> timeText{this, "timeText"};
    Wire<Text> deathsText{this, "deathsText"};
    Wire<Button> okButton{this, "okButton"};
    std::vector<Text*> stars;  // as many as the builder puts in, each set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Fills the texts: the number of levels, the game time played in all (ms), all deaths.
    void Setup(int levels, int totalTimeMs, int totalDeaths);

    // The title's scale `elapsed` seconds (game time) after the window opened.
    static float TitleScaleAt(float elapsed);
    // Star `index`'s opacity `elapsed` seconds after the window opened (0.35 … 1).
    static float StarAlphaAt(float elapsed, int index);

private:
    void _Animate();

    float _elapsed = 0.0f;
};
