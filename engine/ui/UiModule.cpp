#include "ui/UiModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "core/GameObject.h"
#include "core/Ref.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "render/RenderModule.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/InputField.h"
#include "ui/PointerEvents.h"
#include "ui/RectTransform.h"

namespace engine {

UiModule* UiModule::instance = nullptr;

namespace {

// A pointer interface found on a component, held weakly: it reads as empty once the component
// is destroyed or its object goes inactive between the press and the release.
template <class I>
struct Handler {
    Ref<Component> owner;
    I* handler = nullptr;
    I* Get() const {
        Component* c = owner.Get();
        return c && c->isActiveAndEnabled() ? handler : nullptr;
    }
};

template <class I>
Handler<I> FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->transform.parent())
        for (auto& c : o->Components())
            if (c->IsAlive() && c->isActiveAndEnabled())
                if (I* h = dynamic_cast<I*>(c.get())) return {Ref<Component>(c.get()), h};
    return {};
}

bool IsRootCanvas(const Canvas* c) {
    for (GameObject* p = c->gameObject->transform.parent(); p; p = p->transform.parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The active root canvases of the current engine, in draw order. No allocation once `out` has
// grown to the number of canvases.
void CollectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    Engine* e = Engine::Current();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsAlive() || !c->gameObject || !c->gameObject->activeInHierarchy()) continue;
        if (e && c->gameObject->scene() != e->ActiveScene() &&
            c->gameObject->scene() != e->PersistentScene())
            continue;
        if (IsRootCanvas(c)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
}

// What the walk needs to know about a component's class, worked out once per class: casting
// every component every frame was most of the walk's cost. A fixed open-addressed table keyed
// by the class's type_info, so it never allocates; if it ever filled up, the cast still answers.
enum KindBits : unsigned char { kRectTransform = 1, kCanvasGroup = 2, kGraphic = 4 };

unsigned KindOf(Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned char kind = 0;
    };
    static std::array<Slot, 256> slots;
    auto compute = [c] {
        return (dynamic_cast<RectTransform*>(c) ? kRectTransform : 0) |
               (dynamic_cast<CanvasGroup*>(c) ? kCanvasGroup : 0) |
               (dynamic_cast<Graphic*>(c) ? kGraphic : 0);
    };
    const std::type_info* type = &typeid(*c);
    size_t h = (reinterpret_cast<std::uintptr_t>(type) >> 4) % slots.size();
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[(h + i) % slots.size()];
        if (s.type == type) return s.kind;
        if (!s.type) {
            s.type = type;
            s.kind = static_cast<unsigned char>(compute());
            return s.kind;
        }
    }
    return compute();
}

Rect ToScreen(const Rect& r, float pixelsPerUnit) {
    return {r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit,
            r.height * pixelsPerUnit};
}

// Visits every enabled graphic under `object` in draw order with its frame, the product of the
// group alphas above it, and whether every group above lets the pointer hit it. On the call
// stack only: the walk allocates nothing.
template <class Visit>
void Walk(GameObject* object, const RectTransform::Frame& parentFrame, float alpha, bool blocks,
          bool isCanvas, bool skipInvisible, Visit& visit) {
    if (!object->IsAlive() || !object->activeInHierarchy()) return;
    RectTransform::Frame frame = parentFrame;
    const auto& components = object->Components();
    for (auto& c : components) {
        if (!c->IsAlive()) continue;
        unsigned kind = KindOf(c.get());
        if ((kind & kRectTransform) && !isCanvas)
            frame = static_cast<RectTransform*>(c.get())->Resolve(parentFrame);
        if (kind & kCanvasGroup) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            alpha *= Clamp01(g->alpha);
            blocks = blocks && g->blocksRaycasts;
        }
    }
    // Alpha only ever multiplies, so nothing below a fully transparent group can show.
    if (skipInvisible && alpha <= 0) return;
    for (auto& c : components) {
        if (!c->IsAlive() || !(KindOf(c.get()) & kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (g->enabled) visit(*g, frame, alpha, blocks);
    }
    const auto& children = object->transform.Children();
    for (size_t i = 0; i < children.size(); ++i)
        Walk(children[i], frame, alpha, blocks, false, skipInvisible, visit);
}

}  // namespace

struct UiModule::Press {
    bool active = false;
    Vector2 last;
    Ref<GameObject> pressObject;
    Handler<IPointerDownHandler> down;
    Handler<IPointerUpHandler> up;
    Handler<IDragHandler> drag;
    Handler<IPointerClickHandler> click;
};

UiModule::UiModule() : press(std::make_unique<Press>()) {
    instance = this;
}

UiModule::~UiModule() {
    if (instance == this) instance = nullptr;
}

void UiModule::Install(Engine& engine) {
    auto module = std::make_unique<UiModule>();
    UiModule* raw = module.get();
    raw->owner = &engine;
    std::weak_ptr<char> token = raw->alive;
    engine.AddModule(std::move(module));
    // Overlays are global to the render layer and outlive engines (tests make many), so each
    // one checks that its module still exists and belongs to the engine being drawn.
    RenderModule::AddOverlay([token, raw](RenderContext& context) {
        if (!token.expired() && raw->owner == Engine::Current()) raw->Draw(context);
    });
}

// ---- input ------------------------------------------------------------------------------------

void UiModule::OnInput() {
    const std::vector<PointerAction>& actions = Input::FrameActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!EventSystem::IsRoutingEnabled()) break;
        PointerAction::Kind kind = actions[i].kind;
        Vector2 position = actions[i].position;
        switch (kind) {
            case PointerAction::Kind::Down:
                PointerDown(position);
                break;
            case PointerAction::Kind::Move:
                PointerMove(position);
                break;
            case PointerAction::Kind::Up:
                PointerUp(position);
                break;
            // Copies: a handler may reset the input and with it the list we walk.
            case PointerAction::Kind::Text:
                if (InputField* f = InputField::Focused())
                    f->ProcessText(std::string(actions[i].key));
                break;
            case PointerAction::Kind::KeyDown:
                if (InputField* f = InputField::Focused())
                    f->ProcessKey(std::string(actions[i].key));
                break;
            case PointerAction::Kind::KeyUp:
            case PointerAction::Kind::Wheel:
                break;
        }
    }
    // Switched off mid-press: let go without a click, so no button stays pressed.
    if (press->active && !EventSystem::IsRoutingEnabled()) EndPress(press->last, false);
}

void UiModule::PointerDown(Vector2 position) {
    if (press->active) EndPress(press->last, false);  // a second press without a release
    GameObject* hit = RaycastTop(position);
    Press& p = *press;
    p = Press{};
    p.active = true;
    p.last = position;
    p.down = FindHandler<IPointerDownHandler>(hit);
    p.up = FindHandler<IPointerUpHandler>(hit);
    p.drag = FindHandler<IDragHandler>(hit);
    p.click = FindHandler<IPointerClickHandler>(hit);
    if (p.down.handler)
        p.pressObject = p.down.owner->gameObject;
    else if (p.click.handler)
        p.pressObject = p.click.owner->gameObject;
    // A press anywhere but on the focused field ends its edit.
    if (InputField* f = InputField::Focused(); f && p.click.handler != f) f->DeactivateInputField();
    if (IPointerDownHandler* h = press->down.Get())
        h->OnPointerDown({position, {}, press->pressObject.Get()});
}

void UiModule::PointerMove(Vector2 position) {
    if (!press->active) return;
    Vector2 delta = position - press->last;
    press->last = position;
    if (delta == Vector2{}) return;
    if (IDragHandler* h = press->drag.Get()) h->OnDrag({position, delta, press->pressObject.Get()});
}

void UiModule::PointerUp(Vector2 position) {
    if (!press->active) return;
    // A release away from the last position moved there first, as a real pointer would have.
    PointerMove(position);
    if (press->active) EndPress(position, true);
}

void UiModule::EndPress(Vector2 position, bool allowClick) {
    Press p = std::move(*press);
    *press = Press{};
    // Hit-test the screen as the player saw it when letting go, before a release handler moves
    // anything (a pressed button bouncing back to full size).
    Handler<IPointerClickHandler> over;
    if (allowClick && p.click.Get()) over = FindHandler<IPointerClickHandler>(RaycastTop(position));
    PointerEventData data{position, {}, p.pressObject.Get()};
    if (IPointerUpHandler* h = p.up.Get()) h->OnPointerUp(data);
    if (IPointerClickHandler* h = p.click.Get(); h && over.handler == h) h->OnPointerClick(data);
}

// ---- hits and drawing ---------------------------------------------------------------------------

GameObject* UiModule::RaycastTop(Vector2 screen) {
    std::vector<Canvas*> local;
    std::vector<Canvas*>& list = instance ? instance->canvases : local;
    CollectCanvases(list);
    GameObject* top = nullptr;
    for (Canvas* c : list) {
        float ppu = c->scaleFactor();
        auto visit = [&](Graphic& g, const RectTransform::Frame& f, float, bool blocks) {
            if (blocks && g.raycastTarget && ToScreen(f.canvasRect, ppu).Contains(screen))
                top = g.gameObject;
        };
        Walk(c->gameObject, RectTransform::CanvasFrame(c->size()), 1.f, true, true, false, visit);
    }
    return top;
}

void UiModule::Draw(RenderContext& context) {
    CollectCanvases(canvases);
    // The canvas is laid out for Screen's size; a frame of another size (a smaller screenshot)
    // gets the same picture scaled.
    Vector2 out = context.screenSize;
    float ratio = Screen::width > 0 && out.x > 0 ? out.x / static_cast<float>(Screen::width) : 1.f;
    for (Canvas* c : canvases) {
        float ppu = c->scaleFactor() * ratio;
        auto visit = [&](Graphic& g, const RectTransform::Frame& f, float alpha, bool) {
            float scale = std::fmin(std::fabs(f.scale.x), std::fabs(f.scale.y));
            g.Draw({context, ToScreen(f.canvasRect, ppu), f.angle, alpha, ppu, scale});
        };
        Walk(c->gameObject, RectTransform::CanvasFrame(c->size()), 1.f, true, true, true, visit);
    }
}

}  // namespace engine
