/*
 * Compares the settings store's state with the last one handled on every frame, and swaps the
 * panel and its text only when they differ. Start and Update both go through Show, which traces
 * the end of the old notice before the start of the new one.
 */
#include "game/ui/SaveNoticeBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"

namespace {
using Keeping = SettingsStore::Keeping;
int Current() { return static_cast<int>(SettingsStore::Instance().State()); }
}  // namespace

int SaveNoticeBehaviour::NoticeText(int keeping) {
    switch (static_cast<Keeping>(keeping)) {
        case Keeping::Failing: return LocalizationManager::SAVE_FAILING;
        case Keeping::NotPermitted: return LocalizationManager::SAVE_NOT_PERMITTED;
        case Keeping::OtherCopy: return LocalizationManager::SAVE_OTHER_COPY;
        case Keeping::NoFolder: return LocalizationManager::SAVE_NO_FOLDER;
        case Keeping::Saved: break;
    }
    // Saved and any value outside the enum end here, so an unknown state shows no notice.
    return -1;
}

const char* SaveNoticeBehaviour::NoticeName(int keeping) {
    switch (static_cast<Keeping>(keeping)) {
        case Keeping::Failing: return "save-failing";
        case Keeping::NotPermitted: return "not-permitted";
        case Keeping::OtherCopy: return "other-copy";
        case Keeping::NoFolder: return "no-folder";
        case Keeping::Saved: break;
    }
    return "";
}

void SaveNoticeBehaviour::Start() {
    panel->SetActive(false);
    Show(Current());
}

void SaveNoticeBehaviour::Update() {
    if (Current() != _shown) Show(Current());
}

void SaveNoticeBehaviour::Show(int keeping) {
    // This must run before _shown is overwritten, because the event names the notice that goes
    // away. On the first call _shown is -1, so nothing is reported as hidden.
    if (_shown >= 0 && NoticeText(_shown) >= 0 && Trace::Enabled()) {
        Trace::Emit("notice", {{"name", NoticeName(_shown)}, {"shown", false}});
    }
    _shown = keeping;
    const int text = NoticeText(keeping);
    panel->SetActive(text >= 0);
    if (text < 0) return;
    label->text = LocalizationManager::Instance().GetText(text);
    if (Trace::Enabled()) Trace::Emit("notice", {{"name", NoticeName(keeping)}, {"shown", true}});
}
