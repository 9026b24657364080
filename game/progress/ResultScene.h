#pragma once
// The result scene "4_Result": the score card, the best score with its ribbon, the level bar, the
// coin badge and the ways on.
namespace ResultScene {
void Register();
}
