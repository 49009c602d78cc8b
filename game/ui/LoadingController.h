#pragma once
// The loading scene: an animated "NOW LOADING" text while the main scene loads in the
// background; the ads are set up on its first frame.

#include "engine/core/Behaviour.h"

class Text;

class LoadingController : public Behaviour {
public:
    Text* nowLoadingText = nullptr;

    void Start() override;
    void Update() override;
    // The text of each type 0 ... 3.
    static const char* TextOf(int textType);

private:
    void _Show(int textType);

    bool _isFirstTime = true;
    int _textType = 0;
};
