#pragma once
// The home screen's ball-skin panel: every skin with its picture and name, in a grid. An owned
// skin is equipped with a tap; the others are bought through the purchase popup or unlocked by
// three finished videos. Ownership lives per skin on the device ("ball {0}") and, as one "0" or
// "1" a skin, in the server's string Getskin.
#include <optional>
#include <string>
#include <vector>

#include "BallSkinData.h"
#include "GameObject.h"
#include "PanelBallSkinList.h"
#include "PanelBase.h"
#include "PopupBuy.h"
#include "Ref.h"
#include "Sprite.h"
#include "Template.h"

class PanelBallSkin : public PanelBase {
public:
    // Ownership once the server's string `skins` is read onto the device's own (`device`, one
    // character a skin): each skin the string has a character for is as the server says, the
    // rest as the device has it; a string that cannot be the server's changes nothing. Skin 0 is
    // always owned.
    static std::string Owned(const std::string& skins, const std::string& device);

    // Builds the list on the first call and refreshes it after: the server's ownership applied,
    // every entry shown, the equipped one marked.
    void SetData() override;
    // The picture in ballSprites named `name`, or nullptr.
    const engine::Sprite* GetBallSprite(const std::string& name) const;
    // The device's ownership of every skin as the server keeps it, one character a skin.
    std::string OwnershipString() const;

    // Each time the panel shows, a device whose ownership never reached the server reports it.
    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

    std::vector<BallSkinData> ballDatas;
    const engine::Template* pListSlot = nullptr;
    engine::Ref<engine::GameObject> listTransform;
    engine::Ref<PanelBallSkinList> selectSkinList;
    std::vector<engine::Ref<PanelBallSkinList>> panelBallLists;
    std::vector<const engine::Sprite*> ballSprites;
    // The home screen's purchase popup (CtrHome::_PopupBuy).
    engine::Ref<PopupBuy> _PopupBuy;

    // The grid the entries are laid out in, in canvas units.
    static constexpr int kColumns = 4;
    static constexpr float kCellWidth = 246, kCellHeight = 232;  // margins either side of four
};
