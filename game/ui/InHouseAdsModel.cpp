/*
 * Decides whether an ad for one of the listed apps is due, shows it and runs its screenshot
 * carousel. IsShowInHouseAd leaves its choice in _showAdIndex, which Show, the carousel and the OK
 * button read, so it has to come before Show. The callback given to Show waits for the close
 * button, which also hides the window; the OK button opens the app's link and leaves the window
 * open.
 */
#include "game/ui/InHouseAdsModel.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiImage.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/WindowTrace.h"

namespace {

// The last showing time of an app, or nothing when it is missing or cannot be read.
std::optional<LocalDateTime> StoredTime(const std::string& key) {
    return LocalClock::ParseIso(SettingsStore::Instance().GetString(key));
}

// Saved at once, not at the frame's end: every write of a showing time is followed by a save.
void StoreNow(const std::string& key, const LocalDateTime& now) {
    SettingsStore::Instance().SetString(key, LocalClock::FormatIso(now));
    SettingsStore::Instance().Save();
}

// A button's caption, on its label below it.
void SetCaption(GameObject& button, const std::string& text) {
    if (auto* t = button.GetComponentInChildren<Text>()) t->text = text;
}

void TraceInHouse(const char* what, int index) {
    if (Trace::Enabled()) Trace::Emit("inhouse", {{"what", what}, {"index", index}});
}

}  // namespace

std::string InHouseAdsModel::KeyOf(int index) {
    char digits[16];
    // Padded with zeros to three digits: index 7 ends the key with "007".
    std::snprintf(digits, sizeof digits, "%03d", index);
    return std::string(_KEY_LAST_SHOW_TIME) + digits;
}

void InHouseAdsModel::Awake() {
    _closeButton.Get<Button>().onClick.AddListener([this] { _OnClickCloseButton(); });
    _okButton.Get<Button>().onClick.AddListener([this] { _OnClickOkButton(); });
}

void InHouseAdsModel::OnEnable() { WindowTrace::Changed(game_windows::INHOUSE, true); }
void InHouseAdsModel::OnDisable() { WindowTrace::Changed(game_windows::INHOUSE, false); }

bool InHouseAdsModel::IsShowInHouseAd() {
    // A newly listed app (or one whose stored time cannot be read) first waits one interval.
    const int count = static_cast<int>(_adDataAry.size());
    // Comes before the draw, so the first wait of a new app begins even when this call shows
    // nothing.
    for (int i = 0; i < count; ++i) {
        if (!StoredTime(KeyOf(i))) StoreNow(KeyOf(i), LocalClock::Now());
    }
    // A refusal here returns before any app is picked, so it uses up no app's turn.
    if (draw() >= _SHOW_RATE) return false;
    for (int j = 0; j < count; ++j) {
        const LocalDateTime now = LocalClock::Now();
        // A time that still cannot be read counts as the earliest possible one, which makes the
        // app due.
        const LocalDateTime last = StoredTime(KeyOf(j)).value_or(LocalDateTime::Min());
        // The first app in list order whose interval has passed wins. Its time is stored on being
        // chosen, not when the window opens, so the next call moves on to a later app that is due.
        if (now.ToSeconds() > last.ToSeconds() + _SHOW_INTERVAL_TIME) {
            StoreNow(KeyOf(j), now);
            _showAdIndex = j;
            return true;
        }
    }
    return false;
}

void InHouseAdsModel::Show(std::function<void()> cb) {
    gameObject().SetActive(true);
    _cb = std::move(cb);
    const LocalizationManager& texts = LocalizationManager::Instance();
    SetCaption(*_closeButton, texts.GetText(LocalizationManager::IN_HOUSE_ADS_BUTTON_CLOSE));
    SetCaption(*_okButton, texts.GetText(LocalizationManager::IN_HOUSE_ADS_BUTTON_OK));
    // The callback and the captions are already set, so the close button works even when no app is
    // chosen.
    if (_showAdIndex < 0 || _showAdIndex >= static_cast<int>(_adDataAry.size())) return;
    const _AdData& ad = _adDataAry[static_cast<std::size_t>(_showAdIndex)];
    _appIconImage->sprite = ad.iconSp;
    _appTitleText->text = texts.GetText(ad.titleTextKey);
    _appSubTitleText->text = texts.GetText(ad.subTitleTextKey);
    // As wide as the carousel.
    GameObject* carousel = _mainImage01->parent();
    const RectTransform* parent = carousel ? carousel->GetComponent<RectTransform>() : nullptr;
    const float w = parent ? parent->size().x : 0.0f;
    for (const Screenshot* image : {&_mainImage01, &_mainImage02}) {
        // The size has to be set before the carousel starts, because _DoMainAnime places the
        // second image one image width to the right.
        image->Get<RectTransform>().SetSize({w, w * _MAIN_IMAGE_ASPECT_RATE});
    }
    _DoMainAnime(0);
    RectTransform& header = *_headerArea;
    RectTransform& footer = *_footerArea;
    // Each bar starts moved out by its own height, the header upwards and the footer downwards,
    // and both slide to 0.
    header.anchoredPosition({header.anchoredPosition().x, header.size().y});
    footer.anchoredPosition({footer.anchoredPosition().x, -footer.size().y});
    // The steps run one after another: the header slides in from 0.3 to 0.8 seconds, and after the
    // pause the footer follows from 2.0 to 2.5.
    Sequence sequence = Sequence::Create(*gameObject().scene());
    sequence.AppendInterval(0.3f);
    sequence.Append(Tween::AnchorPosY(header, 0.0f, 0.5f).SetEase(Ease::OutQuad));
    sequence.AppendInterval(1.2f);
    sequence.Append(Tween::AnchorPosY(footer, 0.0f, 0.5f).SetEase(Ease::OutQuad));
    TraceInHouse("shown", _showAdIndex);
}

void InHouseAdsModel::_DoMainAnime(int index) {
    if (_showAdIndex < 0 || _showAdIndex >= static_cast<int>(_adDataAry.size())) return;
    const auto& shots = _adDataAry[static_cast<std::size_t>(_showAdIndex)].mainSpAry;
    if (shots.empty()) return;
    const int last = static_cast<int>(shots.size()) - 1;
    // Wraps round at the end: with three screenshots, index 3 becomes 0, and index 2 has 0 as its
    // next. With a single screenshot both images show the same one.
    if (index > last) index = 0;
    const int next = index + 1 > last ? 0 : index + 1;
    _carouselIndex = index;
    _mainImage01.Get<UiImage>().sprite = shots[static_cast<std::size_t>(index)];
    _mainImage02.Get<UiImage>().sprite = shots[static_cast<std::size_t>(next)];
    RectTransform& first = _mainImage01.Get<RectTransform>();
    RectTransform& second = _mainImage02.Get<RectTransform>();
    // The last slide left the second image at 0 with this same screenshot, so moving the first
    // image back there is not seen.
    first.anchoredPosition({0.0f, first.anchoredPosition().y});
    second.anchoredPosition({first.size().x, first.anchoredPosition().y});
    // Each finished slide starts the next step, about every 2.85 seconds. The chain ends when a
    // slide finishes while the window is hidden.
    Tween::AnchorPosX(second, 0.0f, 0.35f).SetDelay(2.5f).SetEase(Ease::OutQuad).OnComplete([this, index] {
        if (gameObject().activeInHierarchy()) _DoMainAnime(index + 1);
    });
}

void InHouseAdsModel::_OnClickCloseButton() {
    if (_cb) {
        // Taken out of _cb before the call, so that it runs at most once for each Show, even if
        // the button is clicked again.
        auto cb = std::move(_cb);
        _cb = nullptr;
        cb();
    }
    TraceInHouse("closed", _showAdIndex);
    _Hide();
}

void InHouseAdsModel::_OnClickOkButton() {
    if (_showAdIndex < 0 || _showAdIndex >= static_cast<int>(_adDataAry.size())) return;
    // The link is looked up as a localized text, so it can differ by language.
    const int key = _adDataAry[static_cast<std::size_t>(_showAdIndex)].urlAndroidTextKey;
    TraceInHouse("open-url", _showAdIndex);
    WebLink::Open(LocalizationManager::Instance().GetText(key));
}

void InHouseAdsModel::_Hide() { gameObject().SetActive(false); }
