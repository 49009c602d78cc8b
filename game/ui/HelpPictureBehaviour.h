#pragma once
// An animated picture on a help page, drawn with the game's own sprites (the character from
// Sprites/player, blocks and needles from Sprites/stage, icons from Sprites/help) as UI images
// that it moves every frame on the game clock while its page is shown:
//   1  a tap on the character: it jumps; a finger holds beside it and slides: it runs;
//   2  a tiny piece whose right chute ends in needles: the character falls down it;
//   3  two pieces of one look side by side: the character goes right in both;
//   4  the continue: the ad is tapped, the character rises from the needles.
// Each showing starts the loop afresh; while the page or the window is closed it is inactive
// and nothing of it runs.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class GameObject;
class RectTransform;
class Scene;
class UiImage;
struct RectTransformDef;

class HelpPictureBehaviour : public Behaviour {
public:
    static constexpr float _UNIT = 20.0f;                // canvas units per world unit: 2.5 per texel
    static constexpr Vec2 _SIZE{18.0f, 9.0f};             // the picture, world units: 360 x 180
    static constexpr int _PAGE_NUM = 4;

    // Builds page `number`'s picture (1 ... 4) as a child "Picture" of `page`, placed by
    // `place` (its size is _SIZE x _UNIT whatever `place` says).
    static HelpPictureBehaviour& Build(Scene& scene, GameObject& page, int number, RectTransformDef place);

    int Number() const { return _number; }
    // Length of one loop and the time into the current one, seconds of game time.
    float LoopLength() const;
    float LoopTime() const { return _time; }

    void OnEnable() override;
    void Update() override;

    // Puts every part where it is `seconds` into the loop.
    void Pose(float seconds);

private:
    struct Part {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        UiImage* image = nullptr;
    };

    Part _Add(const std::string& name, const SpriteHandle& sprite, Vec2 at, Vec2 pivot);
    // A block, needle or decoration tile in the cell whose bottom-left corner is (x, y).
    void _Tile(const SpriteHandle& sprite, int x, int y);
    void _BuildParts();
    static void _Move(Part& part, Vec2 at);
    static void _Look(Part& part, const SpriteHandle& sprite, float alpha);
    static void _Scale(Part& part, float scale);

    void _PoseRunAndJump(float t);
    void _PoseWrongChute(float t);
    void _PoseSameLook(float t);
    void _PoseContinue(float t);
    // The finger's tip at `tip`, pressed or not, with its ring `pressedFor` seconds old.
    void _PoseFinger(Vec2 tip, float alpha, bool pressed, float pressedFor);

    int _number = 1;
    float _time = 0.0f;
    GameObject* _root = nullptr;
    int _tiles = 0;

    // Frames of the character and the icons.
    SpriteHandle _idle, _jump, _fall, _dead;
    std::vector<SpriteHandle> _run;

    Part _character, _character2, _finger, _press, _arrow, _arrow2, _cross, _ad;
};
