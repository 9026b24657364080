/*
 * Builds the frame's shared interface, the quit popup and the widgets other screens place. The two
 * templates are kept as recipes: Register hands them to Resources, and their builders lay out the
 * objects only when a template is made. The widget builders attach to a parent the caller gives
 * and return the component that drives the widget. Each builder links its component to the child
 * objects through fields, so a child that is renamed or moved must still be assigned there.
 */
#include "FrameTemplates.h"

#include <memory>

#include "CanvasGroup.h"
#include "CommonUI.h"
#include "Engine.h"
#include "EventSystem.h"
#include "GameArt.h"
#include "Palette.h"
#include "PopupExit.h"
#include "Resources.h"
#include "Slider.h"

using namespace engine;
using namespace Palette;
using UiBuild::Place;

namespace {

// A light card: the game's input-check toasts colour their words in dark ink.
const Color kToastPanel = kSheet.WithAlpha(0.97f);
const Color kOkay{0.25f, 0.7f, 0.45f, 1};
const Color kCancel{0.3f, 0.26f, 0.5f, 1};

// The build's waking happens once the outermost build ends, so fields set after AddComponent are
// in place for Awake wherever the builders run.
struct Build {
    // Constructor and destructor bracket a scope, so EndBuild runs on every way out of it. A
    // builder declares its Build first, which makes it the last local destroyed, after all fields
    // are set. Copying is off because a copy would end one build twice.
    Build() { Engine::Get().BeginBuild(); }
    ~Build() { Engine::Get().EndBuild(); }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
};

// An image without a sprite, used for full-screen layers of one colour. With `raycast` true the
// layer also takes the presses that land on it.
ui::Image* Plain(GameObject* go, Color color, bool raycast) {
    ui::Image* img = UiBuild::AddImage(go, nullptr, color);
    img->raycastTarget = raycast;
    return img;
}

// Fills in the CommonUI component as the pieces are made: two empty full-screen holders, the fade,
// the loading indicator, the toast and the event system.
GameObject* BuildCommonUI(Scene& s) {
    GameObject* root = UiBuild::MakeCanvas(s, "CommonUI", 100);
    ::CommonUI* ui = root->AddComponent<::CommonUI>();

    ui->_GetItem = UiBuild::Stretch(s, root, "_GetItem");
    ui->_CoinGem = UiBuild::Stretch(s, root, "_CoinGem");

    // Shown as the template is made, for the splash's fade-in into the first screen.
    GameObject* fade = UiBuild::Stretch(s, root, "fade");
    ui->fade = Plain(fade, kInk, true);

    LoadingAnim* anim = FrameTemplates::AddLoading(s, root, "loadingAnim",
                                                   {{0.5f, 0.5f}, {0, 0}, {200, 200}}, 0.45f);
    // CommonUI refers to the very group and spinner that the LoadingAnim holds, not to a second
    // set, so a change made through either shows in both.
    ui->canvasGroupLoading = anim->canvasGroupLoading.Get();
    ui->loading = anim->loading.Get();

    // A rounded dark bar near the top edge; at y 200 the whole of it is above the screen.
    GameObject* toast =
        UiBuild::Node(s, root, "toast", {{0.5f, 1}, {0, CommonUI::kToastHidden}, {1080, 200}});
    RectTransform* toastRect = toast->GetComponent<RectTransform>();
    // With anchor and pivot both at the top, y is the height of the bar's upper edge over the
    // screen's. The bar is 200 high, so at y 200 its lower edge just meets the top of the screen,
    // and at y 0 all of it is in view.
    toastRect->pivot = {0.5f, 1};
    ui->toast = toastRect;
    // Centred 110 below the bar's top and 172 high, the panel spans 24 to 196 and stays inside the
    // bar's 200. A taller panel would still show at the screen's edge while the toast is hidden.
    GameObject* panel = UiBuild::Node(s, toast, "panel", {{0.5f, 1}, {0, -110}, {980, 172}});
    UiBuild::AddImage(panel, GameArt::Panel(), kToastPanel, true)->raycastTarget = false;
    // Three lines of 40 fit the panel; the usual message takes one.
    Text* text = UiBuild::AddText(s, panel, "textToast", "", 40, {0.25f, 0.26f, 0.32f, 1},
                                  {{0.5f, 0.5f}, {0, 0}, {920, 150}});
    text->wrap = true;
    ui->textToast = text;

    // A child of the root, so the event system lives and goes with this interface.
    GameObject* es = s.CreateGameObject("eventSystem", root);
    es->AddComponent<EventSystem>();
    ui->eventSystem = es;
    return root;
}

// The popup is laid out in its closed state, with the group transparent, and PopupExit gets the
// group and the box to work on.
GameObject* BuildPopupExit(Scene& s) {
    GameObject* root = UiBuild::MakeCanvas(s, "Popup_Exit", 50);
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0;  // Open fades it in
    ::PopupExit* exit = root->AddComponent<::PopupExit>();
    exit->canvasGroup = group;

    // The dim layer takes every press that misses the box, so nothing behind it reacts.
    Plain(UiBuild::Stretch(s, root, "dim"), {0, 0, 0, 0.6f}, true);
    GameObject* box = UiBuild::Node(s, root, "popup", {{0.5f, 0.5f}, {0, 0}, {820, 520}});
    UiBuild::AddImage(box, GameArt::Panel(), kPopup, true);
    // The box starts at 0.8 of its size, 656 by 416 instead of 820 by 520; PopupExit reaches it
    // through `popup`.
    box->transform.localScale = {0.8f, 0.8f, 1};
    exit->popup = box;
    UiBuild::AddText(s, box, "textTitle", "Quit the game?", 68, kWhite,
                     {{0.5f, 1}, {0, -110}, {740, 100}});
    UiBuild::AddText(s, box, "textInfo", "Your progress is saved.", 44, kMuted,
                     {{0.5f, 1}, {0, -205}, {740, 80}});
    // The buttons capture this Ref by value and ask it for the popup at each click, so a click
    // that finds none does nothing.
    Ref<::PopupExit> self = exit;
    // Centres at -185 and 185 with a width of 330 leave 40 between the two buttons and 60 to each
    // side of the box.
    FrameTemplates::AddButtonBase(s, box, "btnCancel", {{0.5f, 0}, {-185, 115}, {330, 130}},
                                  kCancel, "", "Cancel", [self] {
                                      if (::PopupExit* p = self.Get()) p->Close();
                                  });
    FrameTemplates::AddButtonBase(s, box, "btnOkay", {{0.5f, 0}, {185, 115}, {330, 130}}, kOkay, "",
                                  "OK", [self] {
                                      if (::PopupExit* p = self.Get()) p->Click_Okay();
                                  });
    return root;
}

// `slot` is the caller's own static, so the template is made on the first call and the same
// pointer comes back for the rest of the run. `build` is only stored here, not run; on later calls
// it is dropped.
const Template* Keep(std::unique_ptr<Template>& slot, const char* name,
                     std::function<GameObject*(Scene&)> build) {
    if (!slot) slot = std::make_unique<Template>(Template{name, std::move(build)});
    return slot.get();
}

}  // namespace

namespace FrameTemplates {

const Template* CommonUI() {
    static std::unique_ptr<Template> t;
    return Keep(t, "CommonUI", BuildCommonUI);
}

const Template* PopupExit() {
    static std::unique_ptr<Template> t;
    return Keep(t, "Popup_Exit", BuildPopupExit);
}

// The popup's resource path has the "Popup/" prefix while its template is named plain
// "Popup_Exit"; loading goes by the path. A repeated call passes the same two pointers again.
void Register() {
    Resources::Register("CommonUI", CommonUI());
    Resources::Register("Popup/Popup_Exit", PopupExit());
}

// The parts beside and on the track are sized from its height h. For h = 40 the handle is 56
// across, and the icon is 60 across with its centre 52 left of the track, so it ends 22 short of
// it.
AudioBar* AddAudioBar(Scene& s, GameObject* parent, const std::string& name, Place place,
                      SliderType type) {
    Build build;
    float h = place.size.y;
    GameObject* go = UiBuild::Node(s, parent, name, place);
    // The slider's own image is its hit area: a press anywhere on the track sets the value.
    UiBuild::AddImage(go, GameArt::Panel(), {0.2f, 0.18f, 0.32f, 1}, true);
    Slider* slider = go->AddComponent<Slider>();

    GameObject* fill = UiBuild::Stretch(s, go, "Fill");
    UiBuild::AddImage(fill, GameArt::Panel(), {0.35f, 0.8f, 0.55f, 1}, true)->raycastTarget = false;
    slider->fillRect = fill->GetComponent<RectTransform>();

    GameObject* handle = UiBuild::Node(s, go, "Handle", {{0, 0.5f}, {0, 0}, {h * 1.4f, h * 1.4f}});
    // The knob takes a press as the track does, also where it stands past the track's ends.
    UiBuild::AddImage(handle, GameArt::Circle(), {1, 1, 1, 1});
    slider->handleRect = handle->GetComponent<RectTransform>();

    GameObject* icon =
        UiBuild::Node(s, go, "audioIcon", {{0, 0.5f}, {-h * 1.3f, 0}, {h * 1.5f, h * 1.5f}});
    // Music gets its own icon and any other type the sound icon. Neither the icon nor the mark on
    // it takes presses.
    ui::Image* iconImage = UiBuild::AddImage(
        icon, GameArt::Icon(type == SliderType::Music ? "music" : "sound"), {1, 1, 1, 1});
    iconImage->raycastTarget = false;
    iconImage->preserveAspect = true;
    GameObject* mute =
        UiBuild::Node(s, icon, "iconMude", {{1, 0}, {-h * 0.15f, h * 0.15f}, {h * 0.7f, h * 0.7f}});
    UiBuild::AddImage(mute, GameArt::Icon("close"), {0.92f, 0.3f, 0.32f, 1})->raycastTarget = false;

    AudioBar* bar = go->AddComponent<AudioBar>();
    bar->sliderType = type;
    bar->audioIcon = iconImage;
    bar->iconMude = mute;
    return bar;
}

// The node and DressButton get the same `place`, so the dressing is laid out for the size the
// button really has.
ButtonBase* AddButtonBase(Scene& s, GameObject* parent, const std::string& name, Place place,
                          Color color, const std::string& icon, const std::string& label,
                          std::function<void()> onClick) {
    Build build;
    ButtonBase* b = UiBuild::Node(s, parent, name, place)->AddComponent<ButtonBase>();
    UiBuild::DressButton(s, b, place, color, icon, label, std::move(onClick));
    return b;
}

// The component sits on the outer object, which stays active; only the child group is switched
// off. Put on the group itself, it would be inactive along with the thing it has to show.
LoadingAnim* AddLoading(Scene& s, GameObject* parent, const std::string& name, Place spinner,
                        float dimAlpha) {
    Build build;
    GameObject* go = UiBuild::Stretch(s, parent, name);
    LoadingAnim* anim = go->AddComponent<LoadingAnim>();
    GameObject* groupObject = UiBuild::Stretch(s, go, "canvasGroupLoading");
    CanvasGroup* group = groupObject->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The dark layer exists only for a positive dim. CommonUI passes 0.45 and so blocks presses
    // while loading shows; the title passes 0 and gets the bare spinner.
    if (dimAlpha > 0) Plain(groupObject, {0, 0, 0, dimAlpha}, true);
    groupObject->SetActive(false);
    GameObject* spin = UiBuild::Node(s, groupObject, "loading", spinner);
    ui::Image* img = UiBuild::AddImage(spin, GameArt::Icon("retry"), {1, 1, 1, 1});
    img->raycastTarget = false;
    img->preserveAspect = true;
    anim->canvasGroupLoading = group;
    anim->loading = spin;
    return anim;
}

}  // namespace FrameTemplates
