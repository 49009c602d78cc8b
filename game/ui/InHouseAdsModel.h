#pragma once
// The in-house promotion window: now and then it takes the interstitial slot after a clear
// for another app of the maker — a draw of 300 in 1000, and at most once a day per app.
// It slides in its header and footer, runs a carousel of screenshots and opens the app's
// store page.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Wire.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/services/InHouseAdsSlot.h"

class Text;

class InHouseAdsModel : public Behaviour, public InHouseAdsSlot {
public:
    struct _AdData {
        SpriteHandle iconSp;
        int titleTextKey = 0;
        int subTitleTextKey = 0;
        int urlIosTextKey = 0;
        int urlAndroidTextKey = 0;
        std::vector<SpriteHandle> mainSpAry;  // at least one
    };

    static constexpr int _SHOW_RATE = 300;
    static constexpr float _MAIN_IMAGE_ASPECT_RATE = 1.7777778f;
    static constexpr const char* _KEY_LAST_SHOW_TIME = "_IN_HOUSE_ADS_LAST_SHOW_TIME_";
    static constexpr long long _SHOW_INTERVAL_TIME = 24 * 60 * 60;  // seconds

    // Scene data: the carousel's two screenshots (children of the carousel's rectangle), the
    // bars that slide in, the app's icon and texts, and the two buttons (a child label each).
    using Screenshot = Wire<GameObject, RectTransform, UiImage>;
    Screenshot _mainImage01{this, "_mainImage01"};
    Screenshot _mainImage02{this, "_mainImage02"};
    Wire<RectTransform> _headerArea{this, "_headerArea"};
    Wire<RectTransform> _footerArea{this, "_footerArea"};
    Wire<UiImage> _appIconImage{this, "_appIconImage"};
    Wire<Text> _appTitleText{this, "_appTitleText"};
    Wire<Text> _appSubTitleText{this, "_appSubTitleText"};
    Wire<GameObject, Button> _closeButton{this, "_closeButton"};
    Wire<GameObject, Button> _okButton{this, "_okButton"};
    std::vector<_AdData> _adDataAry;
    // The slot's draw, a uniform integer in [0, 1000); tests may fix it.
    std::function<int()> draw = [] { return Random::Range(0, 1000); };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Decides (and records) whether the window takes this slot; on true `ShowAdIndex()`
    // names the app.
    bool IsShowInHouseAd() override;
    // Opens the window; `cb` runs when the user closes it.
    void Show(std::function<void()> cb) override;
    int ShowAdIndex() const { return _showAdIndex; }
    // The settings-store key of a catalogue index: the prefix and at least three digits.
    static std::string KeyOf(int index);
    // The screenshot the carousel shows at rest.
    int CarouselIndex() const { return _carouselIndex; }

private:
    void _DoMainAnime(int index);
    void _OnClickCloseButton();
    void _OnClickOkButton();
    void _Hide();

    int _showAdIndex = 0;
    int _carouselIndex = 0;
    std::function<void()> _cb;
};
