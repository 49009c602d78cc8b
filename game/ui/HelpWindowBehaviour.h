#pragma once
// The help window: up to four pages 600 canvas units apart that slide horizontally, a pager
// "(n/m)", page buttons; closing an automatically opened window starts play.

#include <string>

#include "engine/core/Math.h"
#include "game/ui/BaseWindowBehaviour.h"

class Text;

class HelpWindowBehaviour : public BaseWindowBehaviour {
public:
    static constexpr int _SCROLL_SIZE_BY_PAGE = 600;

    GameObject* helpList1 = nullptr;
    GameObject* helpList2 = nullptr;
    GameObject* helpList3 = nullptr;
    GameObject* helpList4 = nullptr;
    Text* help1Text = nullptr;
    Text* help2Text = nullptr;
    Text* help3Text = nullptr;
    Text* help4Text = nullptr;
    Text* pagerText = nullptr;
    GameObject* content = nullptr;
    GameObject* prevButton = nullptr;
    GameObject* nextButton = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"helpList1", helpList1}, {"helpList2", helpList2}, {"helpList3", helpList3}, {"helpList4", helpList4}, {"help1Text", help1Text}, {"help2Text", help2Text}, {"help3Text", help3Text}, {"help4Text", help4Text}, {"pagerText", pagerText}, {"content", content}, {"prevButton", prevButton}, {"nextButton", nextButton}};
    }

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
