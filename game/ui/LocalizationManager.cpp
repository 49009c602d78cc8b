/*
 * Merges the rows written here with the catalogue's into one compile-time array indexed by text
 * id, then serves them as strings. AllTexts sends each row through Put, which files it under its
 * id and counts it, and the static_asserts check the result, so a table that breaks a rule does
 * not build. At run time the first lookup copies the array into strings per language, and GetText
 * reads them through TextIn with the language fixed in the constructor.
 */
#include "game/ui/LocalizationManager.h"

#include "engine/platform/SystemLanguage.h"
#include "game/services/GameServices.h"
#include "game/ui/StoreCatalogue.h"
#include "game/ui/TextRow.h"

namespace {

using L = LocalizationManager;

// Every text but the catalogue's (StoreCatalogue.h), one row each, in id order.
constexpr TextRow kOwnTexts[] = {
    {L::HELP_1, "Swipe the screen to move the character.", "画面をスワイプすることでキャラクターを動かすことができます。"},
    {L::HELP_2,
     "If you select the wrong route, the character will be down. Even if the character goes down, you can start over again from the starting point.",
     "間違ったルートを選択するとキャラクターがダウンしてしまいます。ダウンをしてもスタート地点から何度でも挑戦することができます。"},
    {L::HELP_3,
     "On the same background stage, the correct route is always in the same direction. Remembering the past stages will help you to efficiently capture the game.",
     "同じ背景のステージでは、毎回正解のルートも同じ方向です。過去のステージを覚えていくことで効率よく攻略することができます。"},
    {L::HELP_4,
     "After LEVEL:3, you can continue by watching the advertisement. However, there is a limit to the number of times for each stage.",
     "LEVEL:3以降では、広告動画を視聴することでコンティニューをすることが可能です。ただし、回数はステージごとに上限があります。"},
    {L::IN_HOUSE_ADS_BUTTON_CLOSE, "CLOSE", "閉じる"},
    {L::IN_HOUSE_ADS_BUTTON_OK, "OPEN", "開く"},
    {L::ERROR_1, "Could not get the ad. Please try again after some time in a good communication environment.",
     "広告が取得できませんでした。通信環境がよいところで、時間をおいて再度お試しください。"},
    {L::HELP_TITLE, "HOW TO PLAY", "あそびかた"},
    {L::BUTTON_OK, "OK", "OK"},
    {L::CONTINUE_AD_BUTTON, "▶ AD", "▶ 広告"},
    {L::CONTINUE_CLOSE_BUTTON, "NO THANKS", "いいえ"},
    {L::TAP_TO_START, "TAP TO START", "タップでスタート"},
    {L::CLEAR_BANNER, "CLEAR!", "クリア！"},
    {L::RECORD_BEST, "BEST {0}", "ベスト {0}"},
    {L::RECORD_DEATHS, "{0} deaths", "ダウン{0}回"},
    {L::RECORD_ONE_DEATH, "1 death", "ダウン1回"},
    {L::RECORD_FLAWLESS, "FLAWLESS", "ノーダウン"},
    {L::NEW_RECORD, "NEW RECORD!", "新記録！"},
    {L::ENDING_TITLE, "CONGRATULATIONS!", "おめでとう！"},
    {L::ENDING_MESSAGE, "You cleared all {0} levels!", "全{0}レベルをクリアしました！"},
    {L::ENDING_TIME, "TIME PLAYED", "プレイ時間"},
    {L::ENDING_DEATHS, "DEATHS", "ダウン回数"},
    {L::HINT_JUMP, "TAP HERE TO JUMP", "ここをタップでジャンプ"},
    {L::HINT_STEER, "HOLD LEFT OR RIGHT", "左右に長押しで移動"},
    {L::SAVE_FAILING, "Progress cannot be saved right now", "現在、進行状況を保存できません"},
    {L::SAVE_NOT_PERMITTED, "No permission to save progress", "進行状況を保存する権限がありません"},
    {L::SAVE_OTHER_COPY, "The game is already open: progress here is not saved", "ゲームはすでに起動中のため、ここでの進行は保存されません"},
    {L::SAVE_NO_FOLDER, "No save folder: progress is not saved", "保存先のフォルダがないため、進行は保存されません"},
    {L::SETTINGS_TITLE, "SETTINGS", "設定"},
    {L::SETTINGS_MUSIC, "MUSIC", "音楽"},
    {L::SETTINGS_SOUND, "SOUND", "効果音"},
    {L::SETTINGS_VIBRATION, "VIBRATION", "振動"},
    {L::SETTINGS_MOTION, "REDUCE MOTION", "動きを減らす"},
    {L::SETTINGS_LANGUAGE, "LANGUAGE", "言語"},
    {L::SETTINGS_ON, "ON", "オン"},
    {L::SETTINGS_OFF, "OFF", "オフ"},
    {L::SETTINGS_LANGUAGE_SYSTEM, "SYSTEM", "システム"},
    {L::SETTINGS_LANGUAGE_EN, "English", "English"},
    {L::SETTINGS_LANGUAGE_JA, "日本語", "日本語"},
    {L::SETTINGS_LANGUAGE_NOTE, "A new language shows from the next start.", "言語は次回の起動から切り替わります。"},
    {L::TURN_UPRIGHT, "Turn your phone upright to play", "スマートフォンを縦にして\nプレイしてください"},
};

// One place of the whole table: its two texts and how many rows gave them (1 when sound).
struct Slot {
    // Views, so building the table at compile time copies no characters.
    std::string_view en;
    std::string_view ja;
    int rows = 0;
};
using Slots = std::array<Slot, L::NUM>;

// A second row for the same id overwrites the texts of the first, but it also raises the count to
// 2, which EveryIdHasOneRow rejects. An id without a row stays at 0 and fails the same check.
constexpr void Put(Slots& slots, const TextRow& row) {
    if (row.id < 0 || row.id >= L::NUM) return;  // NUM is no text: its row is left out and caught below
    Slot& slot = slots[static_cast<std::size_t>(row.id)];
    slot.en = row.en;
    slot.ja = row.ja;
    ++slot.rows;
}

// The whole table indexed by id: the rows above and the catalogue's.
constexpr Slots AllTexts() {
    // The braces start each slot with empty texts and a count of 0, which the checks below rely
    // on.
    Slots slots{};
    for (const TextRow& row : kOwnTexts) Put(slots, row);
    for (const StoreCatalogue::StorePage& page : StoreCatalogue::kPages) {
        for (const TextRow& row : page.Rows()) Put(slots, row);
    }
    for (const StoreCatalogue::PromotedApp& app : StoreCatalogue::kApps) {
        for (const TextRow& row : app.Rows()) Put(slots, row);
    }
    return slots;
}
constexpr Slots kTexts = AllTexts();

// Strictly rising, so a repeated id fails as well as a misplaced one. Gaps are allowed, because
// the catalogue fills them: the rows here go from HELP_4, id 3, straight to
// IN_HOUSE_ADS_BUTTON_CLOSE, id 12.
constexpr bool OwnRowsInIdOrder() {
    for (std::size_t i = 1; i < std::size(kOwnTexts); ++i) {
        if (kOwnTexts[i].id <= kOwnTexts[i - 1].id) return false;
    }
    return true;
}
// Walks the slots and not the rows, so it covers each id from 0 to NUM - 1, including a new enum
// entry that nobody has given a row yet.
constexpr bool EveryIdHasOneRow() {
    for (const Slot& slot : kTexts) {
        if (slot.rows != 1) return false;
    }
    return true;
}
// An empty text must not pass, since TextIn returns "" to mean an id or language outside the
// table.
constexpr bool EveryTextInBothLanguages() {
    for (const Slot& slot : kTexts) {
        if (slot.en.empty() || slot.ja.empty()) return false;
    }
    return true;
}
static_assert(OwnRowsInIdOrder(), "the text rows go in the order of their ids");
static_assert(EveryIdHasOneRow(), "every text id has exactly one row, here or in the catalogue");
static_assert(EveryTextInBothLanguages(), "every text has its English and its Japanese");

}  // namespace

// The constructor is private, so the object is made by a lambda inside this member, which has
// access to it.
LocalizationManager& LocalizationManager::Instance() {
    return GameServices::Current().localization.GetOrMake([] { return new LocalizationManager(); });
}

// Only the exact value "ja" selects Japanese; "fr" or an empty value gives English. The language
// is read here once, so a player's choice must be applied to SystemLanguage before the first call
// of Instance.
LocalizationManager::LocalizationManager() : _languageId(SystemLanguage::Get() == "ja" ? JA : EN) {}

const std::string& LocalizationManager::GetText(int textId) const { return TextIn(_languageId, textId); }

const std::string& LocalizationManager::TextIn(int languageId, int textId) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    // The array indexing below is unchecked, so both numbers are tested first. NUM and
    // LANGUAGE_NUM are sizes and count as outside.
    if (textId < 0 || textId >= NUM || languageId < 0 || languageId >= LANGUAGE_NUM) return empty;
    return _LOCALIZED_TEXT_ARY()[static_cast<std::size_t>(languageId)][static_cast<std::size_t>(textId)];
}

const std::array<std::array<std::string, LocalizationManager::NUM>, LocalizationManager::LANGUAGE_NUM>&
LocalizationManager::_LOCALIZED_TEXT_ARY() {
    // Filled by the first call and kept until the program ends, so references handed out by
    // GetText stay valid even if the manager is made anew.
    static const std::array<std::array<std::string, NUM>, LANGUAGE_NUM> table = [] {
        std::array<std::array<std::string, NUM>, LANGUAGE_NUM> texts;
        for (std::size_t id = 0; id < kTexts.size(); ++id) {
            texts[EN][id] = kTexts[id].en;
            texts[JA][id] = kTexts[id].ja;
        }
        return texts;
    }();
    return table;
}
