#pragma once
// The pulse of BlinkBehaviour on a text label's colour.

#include "game/view/BlinkBehaviour.h"

class BlinkTextBehaviour : public BlinkBehaviour {
public:
    void StopBlink() override;

protected:
    Color _GetColor() const override;
    void _SetColor(Color color) override;
};
