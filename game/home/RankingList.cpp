/*
 * Writes the score with thousands separators and the name, then switches the row on.
 */
#include "home/RankingList.h"

#include "core/GameObject.h"
#include "frame/Utility.h"

void RankingList::SetList(const std::string& name, int score) {
    if (engine::Text* t = textScore.Get()) t->text = Utility::ChangeThousandsSeparator(score);
    if (engine::Text* t = textName.Get()) t->text = name;
    gameObject->SetActive(true);
}
