/*
 * Draws the ball-skin grid and reconciles which skins are owned. SetData reads the server's stored
 * string and the device's flags, merges them through Owned, writes the result back to the device,
 * and then lets every entry repaint itself from that. The position of a skin in ballDatas is at
 * once its id, its character in the ownership string and its slot in panelBallLists, so the order
 * of the three must stay the same.
 */
#include "PanelBallSkin.h"

#include "GameData.h"
#include "Log.h"
#include "RectTransform.h"
#include "User.h"

using namespace engine;

std::string PanelBallSkin::Owned(const std::string& skins, const std::string& device) {
    // The result takes its length from the device's string, so extra characters from the server
    // are dropped. With skins "01" and device "1010" the loop gives "0110", and forcing skin 0
    // gives "1110".
    std::string owned = device;
    // A string shorter than the list (never synced, or padded only up to the last skin the
    // server recorded) says nothing about the skins past its end: those stay the device's.
    if (User::IsSkinString(skins))
        for (size_t i = 0; i < owned.size() && i < skins.size(); ++i) owned[i] = skins[i];
    if (!owned.empty()) owned[0] = '1';
    return owned;
}

void PanelBallSkin::SetData() {
    std::string skins = GameData::Getskin();
    if (!User::IsSkinString(skins))
        Log::Warning("The stored skin string holds other letters than 0 and 1; it is not applied");
    const std::string owned = Owned(skins, OwnershipString());
    // Entries are made only when their count differs from the skins; otherwise the existing ones
    // are reused and refreshed in place.
    bool build = panelBallLists.size() != ballDatas.size();
    if (build) panelBallLists.clear();
    GameObject* list = listTransform.Get();
    for (size_t i = 0; i < ballDatas.size(); ++i) {
        BallSkinData& data = ballDatas[i];
        // The id is set before the entry takes its copy of the data below, because the entry looks
        // up ownership, glow and price by that id.
        data.id = static_cast<int>(i);
        PanelBallSkinList* entry = nullptr;
        if (build) {
            GameObject* go = Instantiate(pListSlot, {}, 0);
            entry = go ? go->GetComponent<PanelBallSkinList>() : nullptr;
            if (!entry) {
                Log::Error("PanelBallSkin: the list slot template has no PanelBallSkinList");
                return;
            }
            go->name = "skin" + std::to_string(i);
            if (list) go->transform.SetParent(list, false);
            if (RectTransform* rt = go->GetComponent<RectTransform>()) {
                // Columns are centred on the parent's middle and rows hang from its top edge. Skin
                // 5 is column 1, row 1: x = (1 - 1.5) * 246 = -123 and y = -232 * 1.5 = -348.
                int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
                rt->anchorMin = rt->anchorMax = {0.5f, 1};
                rt->anchoredPosition = {(col - (kColumns - 1) * 0.5f) * kCellWidth,
                                        -kCellHeight * (row + 0.5f)};
            }
            entry->panel = this;
            panelBallLists.push_back(entry);
        } else {
            entry = panelBallLists[i].Get();
            if (!entry) continue;
        }
        entry->ballSkinData = data;
        // The server's word also takes away a skin it lists as not owned.
        if (data.id > 0) GameData::BallUnlock(data.id, owned[i] == '1');
        // SetList reads ownership back from GameData, so it has to come after the merged flag is
        // written.
        entry->SetList();
    }
    // The others are unmarked before the equipped one is marked. An equipped number outside the
    // list marks nothing.
    int equipped = GameData::SelectBallNum();
    for (size_t i = 0; i < panelBallLists.size(); ++i)
        if (PanelBallSkinList* e = panelBallLists[i].Get(); e && static_cast<int>(i) != equipped)
            e->UnSelect();
    if (equipped >= 0 && equipped < static_cast<int>(panelBallLists.size()))
        if (PanelBallSkinList* e = panelBallLists[static_cast<size_t>(equipped)].Get()) e->Select();
}

const Sprite* PanelBallSkin::GetBallSprite(const std::string& name) const {
    for (const Sprite* s : ballSprites)
        if (s && s->name == name) return s;
    return nullptr;
}

// Skin 0 is written as "1" without a look at its flag, which matches what Owned forces.
std::string PanelBallSkin::OwnershipString() const {
    std::string s;
    for (size_t i = 0; i < ballDatas.size(); ++i)
        s += (i == 0 || GameData::BallUnlock(static_cast<int>(i))) ? '1' : '0';
    return s;
}

void PanelBallSkin::OnEnable() {
    // The string is handed over as a callable rather than as text, so it can be built from the
    // flags at the moment it is asked for.
    StartCoroutine(User::SendSkinsIfPending([this] { return OwnershipString(); }));
}

void PanelBallSkin::Fields(FieldVisitor& v) {
    PanelBase::Fields(v);
    v.Count("panelBallLists", panelBallLists.size());
}
