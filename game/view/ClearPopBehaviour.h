#pragma once
// A part of a level clear's celebration that pops in some time into the clear and goes when the
// clear ends: the banner, the new-record label. Subclasses say what pops, when, how it scales
// and whether this clear shows it at all.

#include "game/flow/AbstractBehaviour.h"

class ClearPopBehaviour : public AbstractBehaviour {
public:
    void Start() override;
    void Update() override;

    bool IsShown() const { return _shown; }

protected:
    // The object that pops in; inactive while not shown.
    virtual GameObject* _Target() const = 0;
    // Seconds of game time after entering CLEAR.
    virtual float _Delay() const = 0;
    // Its scale `elapsed` seconds after it starts to pop in.
    virtual float _Scale(float elapsed) const = 0;
    // Whether the clear under way shows it (every clear unless a subclass says otherwise).
    virtual bool _Wanted() const { return true; }
    // Called in the frame it pops in.
    virtual void _Popped() {}

private:
    void _Show(bool on);

    bool _inClear = false;
    bool _shown = false;
    float _clearTime = 0.0f;
};
