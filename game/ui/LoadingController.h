#pragma once
// The loading scene: an animated "NOW LOADING" text while the main scene loads in the
// background; the ads are set up on its first frame. The text's box is as wide as its
// longest form, so that the text stands centred while its dots come and go.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class Text;

class LoadingController : public Behaviour {
public:
    Wire<Text> nowLoadingText{this, "nowLoadingText"};
    // The scene loaded in the background from the first frame (set by the scene builder).
    std::string nextScene;

    void Start() override;
    void Update() override;
    // The text of each type 0 ... 3.
    static const char* TextOf(int textType);

private:
    void _Show(int textType);
    void _FitToWidestText();

    bool _isFirstTime = true;
    int _textType = 0;
};
