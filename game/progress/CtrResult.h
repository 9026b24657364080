#pragma once
// The result screen's controller: stores the finished game, counts up its score, celebrates and
// stores a new best, pays experience and coins, climbs the levels the experience reaches, may show
// an interstitial, and then offers the ways on: home, a new game, or a video to play on.
#include "Component.h"
#include "GameObject.h"
#include "Ref.h"
#include "Slider.h"
#include "Text.h"

class CtrResult : public engine::Component {
public:
    // Counts the game, folds its statistics into the totals and stores it for a resume.
    void Awake() override;
    // Hides the wallet and starts the show.
    void Start() override;
    // The back key goes home once the show is over.
    void Update() override;

    // Experience award: fills the bar, levelling up as often as the award reaches.
    void GetExp(float addexp);
    void LevelUp();
    void GetCoin(int value);
    // Interstitial lottery: 79 in 100.
    void SetADs();
    void ClickReplay();
    void RePlay();
    void Click_Home();
    void Click_Play();

    // The server reports of this screen.
    engine::Routine sendcoin(int value);
    engine::Routine SendScore();

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::GameObject> buttonHome;
    engine::Ref<engine::GameObject> buttonPlay;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::GameObject> objRibon;
    int score = 0;
    int bestScore = 0;
    int turn = 0;
    engine::Ref<engine::GameObject> coinObject;
    engine::Ref<engine::Text> textCoin;
    bool sliderAnim = false;
    engine::Ref<engine::Text> levelupText;
    // The level-up's own moment: light bursting behind the medal, which pops, and the caption
    // landing large.
    engine::Ref<engine::GameObject> levelUpBurst;
    engine::Ref<engine::GameObject> medal;
    engine::Ref<engine::Slider> slideExpBar;
    engine::Ref<engine::Text> textLv;
    bool isExpAnimation = false;
    bool isShow = false;

    // What a game's figures earn, in 32-bit floats summed in the order the rules give them.
    static float ExpFor(int turn, int score, int lucky, int allClear);
    static int CoinsFor(int turn, int score, int lucky, int allClear);

private:
    engine::Routine ShowResultCo();
    // The bar at `value` at once, stopping its fill.
    void SetBar(float value);
    // The figure the score count-up shows.
    int shownScore = 0;
};
