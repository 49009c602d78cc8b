#pragma once
// The wipe between two plays: 18 × 40 black tiles that appear one diagonal after another
// until the game area is covered (Show) and vanish the same way (Hide), one delayed action
// per tile, 0.01 s between diagonals. With reduced motion (the player's setting) every tile
// fades in place over the same time instead, so every timing that hangs on the wipe stays.

#include <array>

#include "game/flow/AbstractBehaviour.h"

class TransitionPanelBehaviour : public AbstractBehaviour {
public:
    enum STATE : int { IDEL = 0, SHOW = 1, HIDE = 2 };

    static constexpr int _X_NUM = static_cast<int>(9.0f) * 2;   // GAME_AREA_FIX_X × 2
    static constexpr int _Y_NUM = static_cast<int>(20.0f) * 2;  // GAME_AREA_MAX_Y × 2
    static constexpr float _DELTA_TIME = 0.01f;

    void Start() override;
    void Update() override;

    void Show();
    void Hide();
    // Places and sizes every tile for the current screen and game sizes.
    void Resize();
    float GetEffectTime() const { return _DELTA_TIME * (_X_NUM + _Y_NUM); }
    int State() const { return _state; }
    // The tile of column i (0 = left) and row j (0 = bottom), or nullptr before the build.
    GameObject* Tile(int i, int j) const;

private:
    void _Build();
    // Shows every tile at `alpha` (0 … 1).
    void _SetTilesAlpha(float alpha);
    void _FadeShow();
    void _FadeHide();

    bool _built = false;
    std::array<std::array<GameObject*, _Y_NUM>, _X_NUM> _blackTileAry{};
    int _state = IDEL;
    bool _fading = false;     // a reduced-motion wipe is running
    double _fadeStart = 0.0;  // its start, game time
};
