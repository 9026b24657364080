// The gem shop's free rewards and the coin and gem fly-in into the wallet.
#include <string>

#include "ADManager.h"
#include "AdsStandIn.h"
#include "CoinGem.h"
#include "GetItem.h"
#include "HomePanelsFixture.h"
#include "Pool.h"
#include "PoolManager.h"

namespace {

class ShopTest : public HomePanelsFixture {
protected:
    GetItem* fly() const { return GetItem::Shared(); }
    // Icons of `object`'s swarm in flight now.
    int Flying(GetItemObject* object) const {
        int n = 0;
        for (engine::GameObject* c : fly()->gameObject->transform.Children())
            n += c->activeSelf() && c->name.rfind(object->pItem->name, 0) == 0 ? 1 : 0;
        return n;
    }
    bool FreeEnabled() const {
        auto* gem = shop()->freeList[0].Get();
        auto* coin = shop()->freeList[1].Get();
        EXPECT_EQ(gem->interactable, coin->interactable);
        return gem->interactable && gem->alpha == 1 && coin->alpha == 1;
    }
};

TEST_F(ShopTest, TheSwarmGrowsWithTheReward) {
    Home();
    struct Case {
        bool gem;
        int value, icons;
    } cases[] = {{true, 3, 3}, {false, 19, 5}, {false, 1000, 13}, {false, 1001, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GetItemObject* swarm = c.gem ? fly()->_itemGem.Get() : fly()->_itemCoin.Get();
        if (c.gem)
            fly()->GetGem(c.value, {540, 1200});
        else
            fly()->GetCoin(c.value, {540, 1200});
        Step(0.2);  // every icon waits less than 0.15 s before it shows
        EXPECT_EQ(swarm->count, c.icons);
        EXPECT_EQ(Flying(swarm), c.icons);
        Step(1.5);
        EXPECT_EQ(Flying(swarm), 0) << "every icon went back to the pool";
    }
}

TEST_F(ShopTest, TheHomeSceneMakesThePoolsOfTwentyIcons) {
    Home();
    for (GetItemObject* swarm : {fly()->_itemCoin.Get(), fly()->_itemGem.Get()}) {
        Pool* pool = PoolManager::FindPool(swarm->pItem);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->totalCount(), 20);
    }
}

TEST_F(ShopTest, TheBalanceIsStoredFirstAndTheWalletCountsUpAtTheHandOver) {
    GameData::Coin(100);
    Home();
    CoinGem* wallet = CoinGem::Shared();
    fly()->GetCoin(19, {540, 1200});
    EXPECT_EQ(GameData::Coin(), 119) << "stored before the first icon moves";
    EXPECT_EQ(wallet->textCoin->text, "119");
    Step(0.8);
    Frames(2);
    EXPECT_LT(std::stoi(wallet->textCoin->text), 119) << "the count-up starts from the old balance";
    Step(0.6);
    EXPECT_EQ(wallet->textCoin->text, "119");
    // Leaving the screen mid-flight loses nothing.
    fly()->GetCoin(19, {540, 1200});
    Open("3_Play");
    Step(1.5);
    EXPECT_EQ(GameData::Coin(), 138);
}

// With only interstitials, the free buttons come back at most once every 30 s of game time.
TEST_F(ShopTest, OnlyInterstitialsEnableTheFreeButtonsOnceEveryThirtySeconds) {
    auto& ads = engine::AdsStandIn::Get();
    ads.Configure(engine::AdsMode::InterstitialOnly, 1);
    ads.SetConsent(true);
    ads.Initialize();
    Home();
    struct Case {
        double at;
        bool enabled;
    } cases[] = {{10, false}, {61, true}, {80, false}, {92, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Step(c.at - engine::Time::time());
        OpenPanel("btnShop");
        EXPECT_EQ(FreeEnabled(), c.enabled);
        ASSERT_TRUE(Tap("btnBack"));
        Step(0.6);
    }
}

TEST_F(ShopTest, AFreshDeviceCanAskForItsFirstVideo) {
    // No consent asked yet, so the package has loaded nothing; the first tap asks for it.
    Home();
    OpenPanel("btnShop");
    EXPECT_TRUE(FreeEnabled());
}

// A later start of a device that gave its consent in an earlier run: the ads load from the home
// screen on, so the free buttons are live and the first interstitial of the run is shown.
TEST_F(ShopTest, ASecondStartWithTheConsentStoredHasItsAdsReady) {
    engine::PlayerPrefs::SetInt(engine::AdsStandIn::kConsentKey, 1);
    Home();
    OpenPanel("btnShop");
    EXPECT_TRUE(FreeEnabled());
    ASSERT_TRUE(Tap("btnBack"));
    Step(0.6);
    ADManager::Instance()->ShowInterstitialAd();
    auto& requests = engine::AdsStandIn::Get().Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, "interstitial");
    EXPECT_EQ(requests.back().outcome, "showing");
}

TEST_F(ShopTest, AFreeGemLoggedOutGrantsThreeWithItsToast) {
    GameData::Gem(10);
    Home();
    OpenPanel("btnShop");
    ASSERT_TRUE(Tap("btnFree"));
    EXPECT_FALSE(FreeEnabled()) << "no second reward while the ad shows";
    WatchAd();
    EXPECT_EQ(GameData::Gem(), 13);
    EXPECT_EQ(Toasts("Gem added"), 1);
    EXPECT_EQ(GameData::notsendgem(), 0) << "nothing to report logged out";
    EXPECT_TRUE(FreeEnabled());
}

TEST_F(ShopTest, AVideoClosedEarlyGrantsNothing) {
    engine::AdsStandIn::Get().Configure(engine::AdsMode::Skip, 1);
    Home();
    OpenPanel("btnShop");
    ASSERT_TRUE(Tap("FreeCoin/btnFree"));
    WatchAd();
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(Toasts("fail to watch"), 1);
}

}  // namespace
