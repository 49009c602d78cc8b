#include "game/ui/LocalizationManager.h"

#include "engine/platform/SystemLanguage.h"
#include "game/services/GameServices.h"
#include "game/ui/StoreCatalogue.h"

LocalizationManager& LocalizationManager::Instance() {
    return GameServices::Current().localization.GetOrMake([] { return new LocalizationManager(); });
}

LocalizationManager::LocalizationManager() : _languageId(SystemLanguage::Get() == "ja" ? JA : EN) {}

const std::string& LocalizationManager::GetText(int textId) const {
    static const std::string empty;
    if (textId < 0 || textId >= NUM) return empty;
    return _LOCALIZED_TEXT_ARY()[static_cast<std::size_t>(_languageId)][static_cast<std::size_t>(textId)];
}

const std::array<std::array<std::string, LocalizationManager::NUM>, LocalizationManager::LANGUAGE_NUM>&
LocalizationManager::_LOCALIZED_TEXT_ARY() {
    using C = StoreCatalogue;
    static const std::array<std::array<std::string, NUM>, LANGUAGE_NUM> table{{
        {
            "Swipe the screen to move the character.",
            "If you select the wrong route, the character will be down. Even if the character goes down, you can start over again from the starting point.",
            "On the same background stage, the correct route is always in the same direction. Remembering the past stages will help you to efficiently capture the game.",
            "After LEVEL:3, you can continue by watching the advertisement. However, there is a limit to the number of times for each stage.",
            C::IosUrl(C::kCompanyIos, "us"), C::kCompanyAndroid,
            C::IosUrl(C::kMobraIos, "us"), C::kMobraAndroid,
            C::IosUrl(C::kTikkavoIos, "us"), C::kTikkavoAndroid,
            C::IosUrl(C::kPeldrixIos, "us"), C::kPeldrixAndroid,
            "CLOSE", "OPEN",
            "MOBRA", C::kMobraDescriptionEn,
            "TIKKAVO SHOOTER", C::kTikkavoDescriptionEn,
            "Could not get the ad. Please try again after some time in a good communication environment.",
            "HOW TO PLAY", "OK", "▶ AD", "NO THANKS", "TAP TO START",
            "CLEAR!",
            "BEST {0}", "{0} deaths", "1 death", "FLAWLESS", "NEW RECORD!",
            "CONGRATULATIONS!", "You cleared all {0} levels!", "TIME PLAYED", "DEATHS",
            "TAP HERE TO JUMP", "HOLD LEFT OR RIGHT",
            "Progress cannot be saved right now", "No permission to save progress",
            "The game is already open: progress here is not saved", "No save folder: progress is not saved",
            "SETTINGS", "MUSIC", "SOUND", "VIBRATION", "REDUCE MOTION", "LANGUAGE",
            "ON", "OFF", "SYSTEM", "English", "日本語",
            "A new language shows from the next start.",
            "Turn your phone upright to play",
        },
        {
            "画面をスワイプすることでキャラクターを動かすことができます。",
            "間違ったルートを選択するとキャラクターがダウンしてしまいます。ダウンをしてもスタート地点から何度でも挑戦することができます。",
            "同じ背景のステージでは、毎回正解のルートも同じ方向です。過去のステージを覚えていくことで効率よく攻略することができます。",
            "LEVEL:3以降では、広告動画を視聴することでコンティニューをすることが可能です。ただし、回数はステージごとに上限があります。",
            C::IosUrl(C::kCompanyIos, "jp"), C::kCompanyAndroid,
            C::IosUrl(C::kMobraIos, "jp"), C::kMobraAndroid,
            C::IosUrl(C::kTikkavoIos, "jp"), C::kTikkavoAndroid,
            C::IosUrl(C::kPeldrixIos, "jp"), C::kPeldrixAndroid,
            "閉じる", "開く",
            "MOBRA", C::kMobraDescriptionJa,
            "てぃっかぼしゅーてぃんぐ", C::kTikkavoDescriptionJa,
            "広告が取得できませんでした。通信環境がよいところで、時間をおいて再度お試しください。",
            "あそびかた", "OK", "▶ 広告", "いいえ", "タップでスタート",
            "クリア！",
            "ベスト {0}", "ダウン{0}回", "ダウン1回", "ノーダウン", "新記録！",
            "おめでとう！", "全{0}レベルをクリアしました！", "プレイ時間", "ダウン回数",
            "ここをタップでジャンプ", "左右に長押しで移動",
            "現在、進行状況を保存できません", "進行状況を保存する権限がありません",
            "ゲームはすでに起動中のため、ここでの進行は保存されません", "保存先のフォルダがないため、進行は保存されません",
            "設定", "音楽", "効果音", "振動", "動きを減らす", "言語",
            "オン", "オフ", "システム", "English", "日本語",
            "言語は次回の起動から切り替わります。",
            "スマートフォンを縦にして\nプレイしてください",
        },
    }};
    return table;
}
