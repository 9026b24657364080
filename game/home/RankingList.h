#pragma once
// One row of the leaderboard. Its rank number comes with the row; the game writes only the name
// and the score.
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Text.h"

class RankingList : public engine::Component {
public:
    // Fills the row and shows it.
    void SetList(const std::string& name, int score);

    engine::Ref<engine::Text> textRank;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textScore;
};
