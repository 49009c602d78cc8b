#pragma once
// The catalogue in one place: the maker's and the apps' store pages, and the apps the
// in-house window promotes, one row each with everything the window shows of it. The text
// table (LocalizationManager) takes the catalogue's texts from these rows.

#include <array>

#include "game/ui/TextRow.h"

// The iOS store page `path` ("app/<name>/id<number>") in the United States storefront, then
// in the Japanese one: the two languages of its text.
#define DEPTHRUN_IOS_PAGE(path) "https://apps.apple.com/us/" path, "https://apps.apple.com/jp/" path

struct StoreCatalogue {
    // A page in both stores, as two texts: the iOS page, whose storefront follows the language,
    // and the Android page, one address for every language.
    struct StorePage {
        TextRow ios;
        LocalizationManager::TEXT_ID androidId;
        std::string_view android;

        constexpr std::array<TextRow, 2> Rows() const { return {{ios, {androidId, android, android}}}; }
    };

    // An app the in-house window promotes: its pictures, title, one-line description and store
    // page.
    struct PromotedApp {
        // The frames of Sprites/inhouse: the icon "<pictures>_icon" and the screenshots
        // "<pictures>_0", "<pictures>_1", ... of the carousel, in that order.
        const char* pictures;
        TextRow title;
        TextRow subTitle;
        StorePage store;

        constexpr std::array<TextRow, 4> Rows() const {
            const std::array<TextRow, 2> page = store.Rows();
            return {{title, subTitle, page[0], page[1]}};
        }
    };

    using L = LocalizationManager;

    // The maker's developer page, and an app that is listed with its store page only.
    static constexpr std::array<StorePage, 2> kPages = {{
        {{L::URL_IOS_COMPANY, DEPTHRUN_IOS_PAGE("developer/depth-run-games/id1580000000")},
         L::URL_ANDROID_COMPANY, "https://play.google.com/store/apps/dev?id=5800000000000000001"},
        {{L::URL_IOS_PELDRIX, DEPTHRUN_IOS_PAGE("app/peldrix/id1580000103")},
         L::URL_ANDROID_PELDRIX, "https://play.google.com/store/apps/details?id=com.depthrungames.peldrix"},
    }};

    // The promoted apps in catalogue order: the index is the app's key in the store of last
    // showing times, so an app keeps its place.
    static constexpr std::array<PromotedApp, 2> kApps = {{
        {"mobra",
         {L::IN_HOUSE_ADS_MOBRA_TITLE, "MOBRA", "MOBRA"},
         {L::IN_HOUSE_ADS_MOBRA_SUB_TITLE, "Guide the little robot through a maze of falling blocks!",
          "落ちてくるブロックの迷路を小さなロボットで進もう！"},
         {{L::URL_IOS_MOBRA, DEPTHRUN_IOS_PAGE("app/mobra/id1580000101")},
          L::URL_ANDROID_MOBRA, "https://play.google.com/store/apps/details?id=com.depthrungames.mobra"}},
        {"tikkavo",
         {L::IN_HOUSE_ADS_TIKKAVO_TITLE, "TIKKAVO SHOOTER", "てぃっかぼしゅーてぃんぐ"},
         {L::IN_HOUSE_ADS_TIKKAVO_SUB_TITLE, "A one-tap shooter: clear the sky of wobbling invaders.",
          "ワンタップで遊べるシューティング。ゆらゆら敵をやっつけよう！"},
         {{L::URL_IOS_TIKKAVO, DEPTHRUN_IOS_PAGE("app/tikkavo-shooter/id1580000102")},
          L::URL_ANDROID_TIKKAVO, "https://play.google.com/store/apps/details?id=com.depthrungames.tikkavo"}},
    }};
};

#undef DEPTHRUN_IOS_PAGE
