#pragma once
// The profile page's strip of icons, swiped one icon at a time (a drag of more than 50 screen
// pixels), with the buttons for the centred icon: put it in use, or buy it.
#include <functional>
#include <vector>

#include "Component.h"
#include "GameObject.h"
#include "Math.h"
#include "PanelMyPageScrollContent.h"
#include "PointerEvents.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Text.h"

class PopupBuy;

class PanelMyPageScroll : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr float kSwipe = 50;

    void SetData();
    void OnScroll();
    void OffScroll();
    void SetButtons();
    void UnlockIconByNum(int num);
    void SetMoveX();
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void Click_Select();
    void Click_Buy();

    // The centred icon, or nullptr.
    PanelMyPageScrollContent* Centred() const;
    void Fields(engine::FieldVisitor& v) override;

    bool isAnim = false;
    bool isDragging = false;
    engine::Vector2 firstPos;
    engine::Ref<engine::RectTransform> row;
    float contentSizeWidth = 360;
    engine::Ref<engine::GameObject> centreFrame;
    bool isInteractable = false;
    int selectNum = 0;
    std::vector<engine::Ref<PanelMyPageScrollContent>> contents;
    engine::Ref<PanelMyPageScrollContent> selectIcon;
    bool isOn = false;
    // The press in progress has moved the strip (so its release is no tap on a neighbour).
    bool steppedThisPress = false;
    engine::Ref<engine::GameObject> btnSelect;
    engine::Ref<engine::GameObject> btnSelected;
    engine::Ref<engine::GameObject> btnBuyCoin;
    engine::Ref<engine::GameObject> btnBuyGem;
    engine::Ref<engine::GameObject> btnBuyAds;
    engine::Ref<engine::Text> textCostGem;
    engine::Ref<engine::Text> textCostCoin;
    engine::Ref<engine::Text> textAds;

    // The home screen's purchase popup, and the page's switch back to info mode; both set by the
    // home scene.
    engine::Ref<PopupBuy> _PopupBuy;
    std::function<void(bool)> setInfoGroup;

private:
    void Step(int direction);
};
