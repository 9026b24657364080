#pragma once
// The home screen's purchase confirmation: "Get <name>?" over the picture of a ball skin or a
// profile icon, its price under it, with Cancel and OK; the wallet dims with the screen behind it.
// Every close clears the confirm button, so one confirm pays once.
#include <string>
#include <vector>

#include "Button.h"
#include "CanvasGroup.h"
#include "Component.h"
#include "GameObject.h"
#include "Image.h"
#include "Ref.h"
#include "Sprite.h"
#include "Text.h"

class PopupBuy : public engine::Component {
public:
    // Closed and rearmed: the confirm button's only listener is this reset.
    void UIReset();
    // The price the next opening shows, in gems or in coins.
    void SetPrice(bool gem, int cost);
    // Opens for a ball skin's picture and name.
    void SetBallIcon(const engine::Sprite* picture, const std::string& name);
    // Opens for profile icon `num`, with its picture from spriteIcon.
    void SetIcon(int num);
    // The back key cancels, after the panels have had their look at it this frame.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& v) override;

    bool IsShown() const { return shown; }

    std::vector<const engine::Sprite*> spriteCoin;
    std::vector<const engine::Sprite*> spriteGem;
    std::vector<const engine::Sprite*> spriteIcon;
    engine::Ref<engine::ui::Image> imageIcon;
    engine::Ref<engine::ui::Image> imageCoin;
    engine::Ref<engine::ui::Image> imageBall;
    engine::Ref<engine::GameObject> coinGroup;
    engine::Ref<engine::GameObject> ballSkinGroup;
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> buttonOK;

private:
    void Open();
    bool shown = false;
};
