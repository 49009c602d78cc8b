/*
 * Covers the game area with black tiles and uncovers it again, either tile by tile through delayed
 * actions or, with reduced motion, by an alpha that Update drives. Start builds the grid, and
 * Resize must place it for the current screen. Show and Hide start only from IDEL, and a delayed
 * action brings the state back to IDEL; a call during a running wipe is dropped, not queued.
 */
#include "game/ui/TransitionPanelBehaviour.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Proc.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/view/SeList.h"

void TransitionPanelBehaviour::Start() {
    AbstractBehaviour::Start();
    _Build();
}

void TransitionPanelBehaviour::_Build() {
    _state = IDEL;
    const ObjectTemplate* tile = Resources::LoadTemplate(std::string(Define::PATH_PREFABS) + "Ui/BlackTile");
    Scene* scene = gameObject().scene();
    // Without the template or the scene _built stays false: Resize, Show and Hide then return
    // early and the state stays IDEL.
    if (!tile || !scene) return;
    for (int i = 0; i < _X_NUM; ++i) {
        for (int j = 0; j < _Y_NUM; ++j) _blackTileAry[i][j] = &scene->Instantiate(*tile, {0, 0, 0}, 0.0f, &gameObject());
    }
    _built = true;
}

GameObject* TransitionPanelBehaviour::Tile(int i, int j) const { return _built ? _blackTileAry[i][j] : nullptr; }

void TransitionPanelBehaviour::Resize() {
    if (!_built || !_gc) return;
    const Vec2 s = _gc->ScreenSize();
    const Vec2 g = _gc->GameSize();
    // The 18 columns are 17 steps apart, so the first and last positions fall on the two side
    // edges of the game area. A width of 680 pixels gives tiles of 40.
    const float c = g.x / static_cast<float>(_X_NUM - 1);
    float a = _gc->ScreenOrigin().x;  // the safe rectangle's corner
    float b = _gc->ScreenOrigin().y;
    // The game area sits in the middle, so half the surplus goes before it: a screen of 800 and a
    // game of 680 move the start by 60.
    if (s.x > g.x) {
        a += (s.x - g.x) * 0.5f;
    } else if (s.y > g.y) {
        b += (s.y - g.y) * 0.5f;
    }
    // Sizes are canvas units, positions pixels: the size goes through the canvas's scale,
    // so the tiles close without gaps whatever the scale.
    const float unitPx = Canvas::PixelsPerUnit();
    for (int i = 0; i < _X_NUM; ++i) {
        for (int j = 0; j < _Y_NUM; ++j) {
            auto* rect = _blackTileAry[i][j]->GetComponent<RectTransform>();
            if (!rect) continue;
            rect->SetSize({c / unitPx, c / unitPx});
            rect->screenPosition({a + c * static_cast<float>(i), b + c * static_cast<float>(j)});
        }
    }
}

void TransitionPanelBehaviour::_SetTilesAlpha(float alpha) {
    for (auto& column : _blackTileAry) {
        for (GameObject* tile : column) {
            if (auto* g = tile->GetComponent<Graphic>()) g->color.a = alpha;
        }
    }
}

void TransitionPanelBehaviour::Update() {
    if (!_fading) return;
    // The clamp holds the end value if a frame comes later than the effect time while the fade is
    // still marked as running.
    const float p = std::clamp(static_cast<float>(Time::Now() - _fadeStart) / GetEffectTime(), 0.0f, 1.0f);
    _SetTilesAlpha(_state == HIDE ? 1.0f - p : p);
}

void TransitionPanelBehaviour::_FadeShow() {
    _fading = true;
    _fadeStart = Time::Now();
    // Set before the tiles become active, since an earlier wipe leaves them opaque and they would
    // flash black.
    _SetTilesAlpha(0.0f);
    for (auto& column : _blackTileAry) {
        for (GameObject* tile : column) tile->SetActive(true);  // they take the presses at once
    }
    StartRoutine(Proc::DELAY_METHID(GetEffectTime(), [this] {
        _fading = false;
        _SetTilesAlpha(1.0f);
        _state = IDEL;
    }));
}

void TransitionPanelBehaviour::_FadeHide() {
    _fading = true;
    _fadeStart = Time::Now();
    StartRoutine(Proc::DELAY_METHID(GetEffectTime(), [this] {
        _fading = false;
        for (auto& column : _blackTileAry) {
            for (GameObject* tile : column) tile->SetActive(false);
        }
        // Opaque again while inactive: the tile by tile wipe only switches tiles on and relies on
        // full alpha.
        _SetTilesAlpha(1.0f);
        _state = IDEL;
        gameObject().SetActive(false);
    }));
}

void TransitionPanelBehaviour::Show() {
    if (_state != IDEL || !_built) return;
    _state = SHOW;
    SoundManager::Instance().PlaySe(SeList::ID_035, 0.0f);
    if (SaveManager::Instance().IsMotionReduced()) {
        _FadeShow();
        return;
    }
    for (int i = 0; i < _X_NUM; ++i) {
        for (int j = 0; j < _Y_NUM; ++j) {
            GameObject* tile = _blackTileAry[i][j];
            // The bottom right tile (17, 0) has no delay and the top left one (0, 39) waits 56
            // steps, 0.56 s. The lambda copies the tile pointer because the loop variable is gone
            // when it runs.
            StartRoutine(Proc::DELAY_METHID(static_cast<float>(_X_NUM - 1 - i + j) * _DELTA_TIME, [tile] { tile->SetActive(true); }));
        }
    }
    // 58 steps, two more than the last tile's 56, so the state turns IDEL after the area is
    // covered.
    StartRoutine(Proc::DELAY_METHID(static_cast<float>(_X_NUM + _Y_NUM) * _DELTA_TIME, [this] { _state = IDEL; }));
}

void TransitionPanelBehaviour::Hide() {
    if (_state != IDEL || !_built) return;
    _state = HIDE;
    if (SaveManager::Instance().IsMotionReduced()) {
        _FadeHide();
        return;
    }
    for (int i = 0; i < _X_NUM; ++i) {
        for (int j = 0; j < _Y_NUM; ++j) {
            GameObject* tile = _blackTileAry[i][j];
            // The top left tile goes first here and the bottom right one last, again after 0.56 s.
            StartRoutine(Proc::DELAY_METHID(static_cast<float>(_Y_NUM - 1 - j + i) * _DELTA_TIME, [tile] { tile->SetActive(false); }));
        }
    }
    StartRoutine(Proc::DELAY_METHID(GetEffectTime(), [this] {
        _state = IDEL;
        // The panel goes off only after its last tile, so it has to be activated again before the
        // next Show.
        gameObject().SetActive(false);
    }));
}
