// The wallet display of the shared UI: the stored figures, the count-up and the two sizes.
#include "../ScreenFixture.h"
#include "CanvasGroup.h"
#include "CoinGem.h"
#include "GameData.h"

namespace {

// Stores figures through GameData's setters, calls the wallet's own methods and reads back label
// texts, alpha and scale. The constructor runs a frame before it fetches the shared wallet, and
// each test first asserts that there is one.
class WalletTest : public ScreenFixture {
protected:
    WalletTest() {
        Frames(1);
        wallet = CoinGem::Shared();
        if (wallet) wallet->Show();  // as the home screen does
    }
    CoinGem* wallet = nullptr;
};

TEST_F(WalletTest, TheSettersShowTheStoredFiguresGrouped) {
    ASSERT_NE(wallet, nullptr);
    GameData::Coin(12345);
    EXPECT_EQ(wallet->textCoin->text, "12,345");
    EXPECT_EQ(wallet->textGem->text, "0");
    GameData::Gem(7);
    EXPECT_EQ(wallet->textGem->text, "7");
    EXPECT_EQ(wallet->textCoin->text, "12,345");
}

TEST_F(WalletTest, ARewardOfNineteenCountsUpFromAHundred) {
    ASSERT_NE(wallet, nullptr);
    GameData::Coin(119);
    EXPECT_EQ(wallet->textCoin->text, "119");
    // SetCoin takes the reward, not the new balance, which must be stored beforehand: the count
    // runs from 119 - 19 = 100 up to 119. The first frame may already have moved it a little,
    // hence the range 100 to 102.
    wallet->SetCoin(19);
    Frames(1);
    int first = std::stoi(wallet->textCoin->text);
    EXPECT_GE(first, 100);
    EXPECT_LT(first, 103);
    Step(0.25);
    int mid = std::stoi(wallet->textCoin->text);
    EXPECT_GT(mid, first);
    EXPECT_LT(mid, 119);
    Step(0.3);
    EXPECT_EQ(wallet->textCoin->text, "119");

    // Two overlapping count-ups: the last one to end leaves the stored balance, grouped.
    GameData::Coin(12345);
    wallet->SetCoin(300);
    Step(0.2);
    // Starts while the first count-up is still running, so both write the same label for a while.
    wallet->SetCoin(45);
    Step(0.6);
    EXPECT_EQ(wallet->textCoin->text, "12,345");
}

TEST_F(WalletTest, SmallThenLargeWithinAQuarterSecondRestoresFullSize) {
    ASSERT_NE(wallet, nullptr);
    engine::CanvasGroup* group = wallet->gameObject->GetComponent<engine::CanvasGroup>();
    wallet->SetSmallSize();
    Step(0.1);
    EXPECT_LT(group->alpha, 1);
    // Called 0.1 s into the shrink. A shrink left running would pull the alpha back below 1 by the
    // check half a second later.
    wallet->SetLargeSize();
    Step(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(wallet->transform().localScale.x, 1);
    wallet->SetSmallSize();
    Step(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(wallet->transform().localScale.x, 0.9f);
}

}  // namespace
