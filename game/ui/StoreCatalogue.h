#pragma once
// The catalogue's settings in one place: the maker's and the promoted apps' store
// addresses and the apps' one-line descriptions.

#include <string>

struct StoreCatalogue {
    // iOS store pages: the path after the storefront ("https://apps.apple.com/<store>/...").
    static constexpr const char* kCompanyIos = "developer/depth-run-games/id1580000000";
    static constexpr const char* kMobraIos = "app/mobra/id1580000101";
    static constexpr const char* kTikkavoIos = "app/tikkavo-shooter/id1580000102";
    static constexpr const char* kPeldrixIos = "app/peldrix/id1580000103";
    // Android store pages, one address for every language.
    static constexpr const char* kCompanyAndroid = "https://play.google.com/store/apps/dev?id=5800000000000000001";
    static constexpr const char* kMobraAndroid = "https://play.google.com/store/apps/details?id=com.depthrungames.mobra";
    static constexpr const char* kTikkavoAndroid = "https://play.google.com/store/apps/details?id=com.depthrungames.tikkavo";
    static constexpr const char* kPeldrixAndroid = "https://play.google.com/store/apps/details?id=com.depthrungames.peldrix";

    static constexpr const char* kMobraDescriptionEn = "Guide the little robot through a maze of falling blocks!";
    static constexpr const char* kMobraDescriptionJa = "落ちてくるブロックの迷路を小さなロボットで進もう！";
    static constexpr const char* kTikkavoDescriptionEn = "A one-tap shooter: clear the sky of wobbling invaders.";
    static constexpr const char* kTikkavoDescriptionJa = "ワンタップで遊べるシューティング。ゆらゆら敵をやっつけよう！";

    // The iOS store address of `path` in a storefront ("us", "jp").
    static std::string IosUrl(const char* path, const char* storefront) {
        return std::string("https://apps.apple.com/") + storefront + "/" + path;
    }
};
