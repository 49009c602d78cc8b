/*
 * Keeps the page number, the visible list, the pager, the buttons and the scroll target in step by
 * sending every page change through _SetupPage. That only sets the target: Update then eases the
 * strip towards it, while ReStert puts it there at once. The number of pages is read from the save
 * each time, so it can grow from three to four while the window exists.
 */
#include "game/ui/HelpWindowBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/flow/GameState.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/WindowTrace.h"
#include "game/view/SeList.h"

void HelpWindowBehaviour::Awake() {
    // The first activation: fill the pages, then show the first one.
    FillPages();
    ReStert(1);
}

void HelpWindowBehaviour::FillPages() {
    const LocalizationManager& texts = LocalizationManager::Instance();
    Text* pages[] = {help1Text, help2Text, help3Text, help4Text};
    // Relies on the four help texts having consecutive keys from HELP_1 on.
    for (int i = 0; i < 4; ++i) pages[i]->text = texts.GetText(LocalizationManager::HELP_1 + i);
}

void HelpWindowBehaviour::OnEnable() { WindowTrace::Changed(game_windows::HELP, true); }
void HelpWindowBehaviour::OnDisable() { WindowTrace::Changed(game_windows::HELP, false); }

std::string HelpWindowBehaviour::PagerText(int page) const {
    std::string pager = "(";
    pager.append(std::to_string(page)).append("/").append(std::to_string(_GetMaxPage())).append(")");
    return pager;
}

int HelpWindowBehaviour::_GetMaxPage() const { return SaveManager::Instance().UnlockedLevel() < 3 ? 3 : 4; }

void HelpWindowBehaviour::_SetupPage(int page) {
    // _page is 0 until the first setup; the clamp makes it at least 1, which the index below
    // needs.
    _page = std::clamp(page, 1, _GetMaxPage());
    GameObject* lists[] = {helpList1, helpList2, helpList3, helpList4};
    for (GameObject* list : lists) list->SetActive(false);
    lists[_page - 1]->SetActive(true);
    if (_page == 4) SaveManager::Instance().IsShowedHelp2(true);
    pagerText->text = PagerText(_page);
    // The strip moves left as the page goes up: page 3 lies at -1200.
    _targetScrollPos = {-static_cast<float>((_page - 1) * _SCROLL_SIZE_BY_PAGE), 0.0f};
    prevButton->SetActive(_page != 1);
    nextButton->SetActive(_page != _GetMaxPage());
}

void HelpWindowBehaviour::ReStert(int p) {
    int page = _page;
    if (p >= 1 && p <= _GetMaxPage()) page = p;
    _SetupPage(page);
    _currentScrollPos = _targetScrollPos;
    _ApplyScroll();
}

void HelpWindowBehaviour::_ApplyScroll() {
    content->anchoredPosition(_currentScrollPos);
}

void HelpWindowBehaviour::Update() {
    if (_currentScrollPos.x == _targetScrollPos.x) return;
    const float old = _currentScrollPos.x;
    // Covers a share of the remaining way that depends on the frame time: from 0 to -600, a frame
    // of 0.02 seconds moves a fifth, to -120.
    const float x = old + (_targetScrollPos.x - old) * Time::Delta() * 10.0f;
    _currentScrollPos.x = x;
    // Targets are never above zero, so a change of sign means that a long frame overshot. From
    // -100 towards 0, 0.15 seconds would give 50; the strip goes straight to the target instead.
    if (old * x < 0.0f) _currentScrollPos = _targetScrollPos;
    _ApplyScroll();
}

void HelpWindowBehaviour::OnClickPrevButton() {
    _SetupPage(std::max(1, _page - 1));
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void HelpWindowBehaviour::OnClickNextButton() {
    _SetupPage(std::min(_page + 1, _GetMaxPage()));
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void HelpWindowBehaviour::OnClickCloseButton() {
    if (_isAutoStart) {
        if (GameState* gc = AbstractBehaviour::FindGameController(gameObject())) gc->ToPlayPhase();
    }
    BaseWindowBehaviour::OnClickCloseButton();
}
