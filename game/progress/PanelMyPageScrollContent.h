#pragma once
// One profile icon of the profile page's strip: its number, price, and the frame shown around it
// when it is the player's choice.
#include "Component.h"
#include "CostType.h"
#include "GameObject.h"
#include "Ref.h"

class PanelMyPageScroll;

class PanelMyPageScrollContent : public engine::Component {
public:
    // Connects the icon to the strip and gives it its number; the frame is its first child.
    void InIt(PanelMyPageScroll* scroll, int number);
    // Grow to full size above the other icons, or shrink to 0.8 below them, over `t` seconds.
    void Active(float t);
    void Deactive(float t);
    // Makes this icon the player's choice (stored in Select_Icon).
    void Select();
    void Deselect();
    void OnSelectFrame();
    void OffSelectFrame();
    void BuyItem();
    void BuySuccess();
    // The padlock and price badge shows while the icon is not owned.
    void RefreshBadge();

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::GameObject> selectFrame;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<PanelMyPageScroll> panelMyPageScroll;
    int id = 0;
    CostType costType = CostType::Default;
    int cost = 0;
};
