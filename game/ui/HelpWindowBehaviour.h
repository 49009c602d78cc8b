#pragma once
// The help window: up to four pages 600 canvas units apart that slide horizontally, a pager
// "(n/m)", page buttons; closing an automatically opened window starts play.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/ui/BaseWindowBehaviour.h"

class RectTransform;
class Text;

class HelpWindowBehaviour : public BaseWindowBehaviour {
public:
    static constexpr int _SCROLL_SIZE_BY_PAGE = 600;

    Wire<GameObject> helpList1{this, "helpList1"};
    Wire<GameObject> helpList2{this, "helpList2"};
    Wire<GameObject> helpList3{this, "helpList3"};
    Wire<GameObject> helpList4{this, "helpList4"};
    Wire<Text> help1Text{this, "help1Text"};
    Wire<Text> help2Text{this, "help2Text"};
    Wire<Text> help3Text{this, "help3Text"};
    Wire<Text> help4Text{this, "help4Text"};
    Wire<Text> pagerText{this, "pagerText"};
    Wire<RectTransform> content{this, "content"};  // the strip of pages that slides
    Wire<GameObject> prevButton{this, "prevButton"};
    Wire<GameObject> nextButton{this, "nextButton"};

    void IsAutoStart(bool on) { _isAutoStart = on; }
    int Page() const { return _page; }
    // What the pager says on `page`: "(page/pages)".
    std::string PagerText(int page) const;
    Vec2 CurrentScrollPos() const { return _currentScrollPos; }
    Vec2 TargetScrollPos() const { return _targetScrollPos; }

    void Awake() override;
    // Puts the pages' texts in (the first activation does it too), so that they can be laid
    // out while the window is still hidden.
    void FillPages();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ReStert(int p);
    void OnClickPrevButton();
    void OnClickNextButton();
    void OnClickCloseButton() override;

private:
    int _GetMaxPage() const;
    void _SetupPage(int page);
    void _ApplyScroll();

    int _page = 0;
    Vec2 _currentScrollPos;
    Vec2 _targetScrollPos;
    bool _isAutoStart = false;
};
