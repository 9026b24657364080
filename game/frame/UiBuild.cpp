/*
 * Builds UI nodes in code. Node and Stretch make the rect nodes, and the other helpers put images,
 * texts, sliders and buttons on them. AddButton and AddBar are compositions of those smaller
 * helpers, so a change to Node, AddImage or AddText shows in them too. The helpers return pointers
 * to what they made and keep no state of their own.
 */
#include "frame/UiBuild.h"

#include "frame/GameArt.h"
#include "render/Camera.h"

using namespace engine;

namespace UiBuild {

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* go = scene.CreateGameObject(name);
    // The same layer that Node and Stretch set; change all three together.
    go->layer = 5;
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
}

GameObject* Node(Scene& scene, GameObject* parent, const std::string& name, Place place) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->layer = 5;
    RectTransform* rt = go->AddComponent<RectTransform>();
    // Both anchors sit on one point, so the node does not grow with its parent and sizeDelta is
    // its actual size.
    rt->anchorMin = rt->anchorMax = place.anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = place.position;
    rt->sizeDelta = place.size;
    return go;
}

GameObject* Stretch(Scene& scene, GameObject* parent, const std::string& name, float inset) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->layer = 5;
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is the difference from the parent's size: an
    // inset of 10 gives -20 on both axes, 10 for each side.
    rt->sizeDelta = {-2 * inset, -2 * inset};
    return go;
}

ui::Image* AddImage(GameObject* go, const Sprite* sprite, Color color, bool sliced) {
    ui::Image* img = go->AddComponent<ui::Image>();
    img->sprite = sprite;
    img->color = color;
    // Unsliced images keep the type the component starts with.
    if (sliced) img->type = ui::Image::Type::Sliced;
    return img;
}

Text* AddText(Scene& scene, GameObject* parent, const std::string& name, const std::string& text,
              float fontSize, Color color, Place place, TextAnchor alignment) {
    GameObject* go = Node(scene, parent, name, place);
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// The node must already carry the button and have its rect. Place is not applied to it here; only
// place.size is read, to scale the icon and label, so it should match the node's own size.
void DressButton(Scene& scene, Button* b, Place place, Color color, const std::string& icon,
                 const std::string& label, std::function<void()> onClick) {
    GameObject* go = b->gameObject;
    b->targetGraphic = AddImage(go, GameArt::Panel(), color, true);
    if (onClick) b->AddListener(std::move(onClick));
    // The shorter side sets the icon's size, so it fits wide and tall buttons alike. A 400 x 100
    // button gets an icon of 62.
    float iconSize = std::min(place.size.x, place.size.y) * 0.62f;
    if (!icon.empty()) {
        // Alone, the icon is centred. Beside a label it moves left: at 400 x 100 its centre is at
        // -200 + 46.5 = -153.5, which leaves 15.5 between its edge and the button's.
        Place ip{{0.5f, 0.5f},
                 {label.empty() ? 0.f : -place.size.x * 0.5f + iconSize * 0.75f, 0},
                 {iconSize, iconSize}};
        GameObject* ic = Node(scene, go, "Icon", ip);
        ui::Image* img = AddImage(ic, GameArt::Icon(icon), {1, 1, 1, 1});
        // The icon lies over the button's own image, which is the one meant to take the pointer.
        img->raycastTarget = false;
        img->preserveAspect = true;
    }
    if (!label.empty()) {
        // The label box is as large as the button and shifts right only when there is an icon, by
        // 27.9 in the 400 x 100 case, where the font size is 40.
        Place lp{{0.5f, 0.5f}, {icon.empty() ? 0.f : iconSize * 0.45f, 0}, place.size};
        AddText(scene, go, "Label", label, place.size.y * 0.4f, {1, 1, 1, 1}, lp);
    }
}

GameObject* MakeCamera(Scene& scene, Color background) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 0, -10};
    Camera* c = cam->AddComponent<Camera>();
    c->orthographicSize = 6.4f;
    c->backgroundColor = background;
    return cam;
}

ui::Image* AddPicture(Scene& scene, GameObject* parent, const std::string& name,
                      const Sprite* sprite, Place place, Color color) {
    ui::Image* img = AddImage(Node(scene, parent, name, place), sprite, color);
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

Slider* AddBar(Scene& scene, GameObject* parent, const std::string& name, Place place, Color track,
               Color fill, float inset) {
    GameObject* go = Node(scene, parent, name, place);
    AddImage(go, GameArt::Panel(), track, true)->raycastTarget = false;
    Slider* bar = go->AddComponent<Slider>();
    bar->interactable = false;
    // The fill is a child of the track, so it is placed within the track's rect.
    GameObject* f = Stretch(scene, go, "Fill", inset);
    AddImage(f, GameArt::Panel(), fill, true)->raycastTarget = false;
    bar->fillRect = f->GetComponent<RectTransform>();
    return bar;
}

Button* AddButton(Scene& scene, GameObject* parent, const std::string& name, Place place,
                  Color color, const std::string& icon, const std::string& label,
                  std::function<void()> onClick) {
    // The button is added before dressing, because DressButton reaches the node through it. The
    // same place goes to both calls, which keeps the contents in scale with the rect.
    Button* b = Node(scene, parent, name, place)->AddComponent<Button>();
    DressButton(scene, b, place, color, icon, label, std::move(onClick));
    return b;
}

}  // namespace UiBuild
