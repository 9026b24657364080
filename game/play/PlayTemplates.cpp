/*
 * Describes how to build the pieces that the play scene makes many copies of: rows, bricks,
 * pickups, effects, rockets and balls. Each function returns a pointer to a template that holds a
 * name and a build function, and no object exists until that function is run with a scene. Keep
 * creates a template on the first request and hands back the same one afterwards, so its address
 * can serve as the identity of a kind. The build functions add colliders, pictures and particles,
 * then store pointers to them in the gameplay component, sharing the Burst and AddSprite helpers.
 */
#include "play/PlayTemplates.h"

#include <memory>

#include "core/Scene.h"
#include "frame/GameArt.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/SweptCircle2D.h"
#include "play/Ball.h"
#include "play/BallLook.h"
#include "play/Block.h"
#include "play/BlockBall.h"
#include "play/BlockGroup.h"
#include "play/ComboEffect.h"
#include "play/PlayField.h"
#include "play/Roket.h"

using namespace engine;
using namespace PlayField;

namespace {
// Sets up a particle burst that shrinks to nothing over its life, with speeds spread from 40% of
// the given speed up to all of it: 2.5 gives 1.0 to 2.5. It does not make the burst start by
// itself; a caller that wants that sets playOnEnable, and the others hand the pointer to a
// component.
ParticleSystem* Burst(Scene& s, GameObject* parent, const char* name, Color from, Color to,
                      int count, float speed, float life, float size) {
    GameObject* go = s.CreateGameObject(name, parent);
    ParticleSystem* p = go->AddComponent<ParticleSystem>();
    p->sprite = GameArt::Circle();
    p->burstCount = count;
    // Room for one whole burst and 8 particles more, so a burst that starts while a few old
    // particles are still alive is not cut short at once.
    p->maxParticles = count + 8;
    p->speedMin = speed * 0.4f;
    p->speedMax = speed;
    p->lifetime = life;
    p->sizeStart = size;
    p->sizeEnd = 0;
    p->colorStart = from;
    p->colorEnd = to;
    p->sortingOrder = 6;
    return p;
}

SpriteRenderer* AddSprite(Scene& s, GameObject* parent, const char* name,
                          const engine::Sprite* sprite, Vector2 size, int order) {
    GameObject* go = s.CreateGameObject(name, parent);
    SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingOrder = order;
    return r;
}

// The slot is a static variable of the caller, which is what keeps the template alive and its
// address the same between calls. When the slot is already filled, the name and build function
// passed in are dropped, so a build function must not depend on anything that changes from call to
// call.
const Template* Keep(std::unique_ptr<Template>& slot, const char* name,
                     std::function<GameObject*(Scene&)> build) {
    if (!slot) slot = std::make_unique<Template>(Template{name, std::move(build)});
    return slot.get();
}
}  // namespace

namespace PlayTemplates {

// The row itself is an empty holder with its component; no bricks are made here.
const Template* Row() {
    static std::unique_ptr<Template> t;
    return Keep(t, "BlockGroup", [](Scene& s) {
        GameObject* go = s.CreateGameObject("BlockGroup");
        go->AddComponent<BlockGroup>();
        return go;
    });
}

const Template* Brick() {
    static std::unique_ptr<Template> t;
    return Keep(t, "Block", [](Scene& s) {
        GameObject* go = s.CreateGameObject("Block");
        go->tag = "Block";
        go->layer = kLayerBlock;
        BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
        box->size = {kBrickWidth, kBrickHeight};
        box->friction = 0;
        Block* b = go->AddComponent<Block>();
        // Slightly larger than the brick, by 12% in width and 30% in height, and shifted right and
        // down, so that a rim shows past the face. Shadow, face and number take orders 1, 2 and 3.
        b->shadow = AddSprite(s, go, "Shadow", GameArt::BrickShadow(),
                              {kBrickWidth * 1.12f, kBrickHeight * 1.3f}, 1);
        b->shadow->transform().localPosition = {0.03f, -0.07f};
        // 36 of one size on a full field; a hit's squeeze passes through a handful of sizes.
        b->shadow->scaledOnce = true;
        b->mySprite = AddSprite(s, go, "Sprite", GameArt::Brick(0), {kBrickWidth, kBrickHeight}, 2);
        b->mySprite->scaledOnce = true;
        GameObject* text = s.CreateGameObject("Text", go);
        text->transform.localScale = {0.1f, 0.1f, 0.1f};
        b->textHealht = text->AddComponent<TextMesh>();
        b->textHealht->characterSize = 3.4f;
        // A health of four digits and more shrinks to stay on its brick (text scale 0.1).
        b->textHealht->maxWidth = (kBrickWidth - 0.16f) * 10;
        b->textHealht->sortingOrder = 3;
        b->fxHit = Burst(s, go, "FxHit", {1, 1, 1, 0.9f}, {1, 1, 1, 0}, 6, 2.5f, 0.25f, 0.08f);
        return go;
    });
}

const Template* Pickup() {
    static std::unique_ptr<Template> t;
    return Keep(t, "BlockAddBall", [](Scene& s) {
        GameObject* go = s.CreateGameObject("BlockAddBall");
        CircleCollider2D* c = go->AddComponent<CircleCollider2D>();
        c->radius = kPickupRadius;
        // A trigger, so a ball passes through the pickup and keeps its course instead of bouncing
        // off.
        c->isTrigger = true;
        BlockBall* b = go->AddComponent<BlockBall>();
        b->isBall = true;
        b->trigger = c;
        b->mySprite = AddSprite(s, go, "Sprite", GameArt::Pickup(), {0.56f, 0.56f}, 2);
        // Soft glints that drift off the ring, large enough to read as sparkles.
        b->fxLoop =
            Burst(s, go, "FxLoop", {0.6f, 1, 0.8f, 0.7f}, {0.5f, 1, 0.7f, 0}, 2, 0.3f, 0.9f, 0.22f);
        b->fxLoop->sprite = GameArt::Glow();
        // Four a second, each living 0.9 seconds, keeps three or four glints in the air, well
        // under the limit of 2 + 8 = 10 that Burst sets.
        b->fxLoop->ratePerSecond = 4;
        b->fxLoop->loop = true;
        b->fxLoop->spreadRadius = 0.25f;
        b->fxGet =
            Burst(s, go, "FxGet", {0.6f, 1, 0.8f, 1}, {0.6f, 1, 0.8f, 0}, 14, 3.f, 0.35f, 0.12f);
        return go;
    });
}

const Template* FxBlockHit() {
    static std::unique_ptr<Template> t;
    return Keep(t, "FxBlockHit", [](Scene& s) {
        ParticleSystem* p =
            Burst(s, nullptr, "FxBlockHit", {1, 1, 1, 1}, {1, 1, 1, 0}, 6, 2.f, 0.2f, 0.08f);
        // The free-standing effects start as soon as their object is switched on, so whoever takes
        // one needs only to place and activate it.
        p->playOnEnable = true;
        return p->gameObject;
    });
}

const Template* FxBlockBoom() {
    static std::unique_ptr<Template> t;
    return Keep(t, "FxBlockBoom", [](Scene& s) {
        ParticleSystem* p = Burst(s, nullptr, "FxBlockBoom", {1, 0.85f, 0.45f, 1},
                                  {1, 0.3f, 0.5f, 0}, 22, 5.f, 0.45f, 0.16f);
        p->spreadRadius = 0.3f;
        p->gravity = 6;
        p->playOnEnable = true;
        return p->gameObject;
    });
}

const Template* FxBallGet() {
    static std::unique_ptr<Template> t;
    return Keep(t, "FxBallGet", [](Scene& s) {
        ParticleSystem* p = Burst(s, nullptr, "FxBallGet", {0.6f, 1, 0.8f, 1}, {0.3f, 0.9f, 1, 0},
                                  18, 4.f, 0.4f, 0.14f);
        p->playOnEnable = true;
        return p->gameObject;
    });
}

const Template* Combo() {
    static std::unique_ptr<Template> t;
    return Keep(t, "ComboEffect", [](Scene& s) {
        GameObject* go = s.CreateGameObject("ComboEffect");
        SpriteRenderer* image = go->AddComponent<SpriteRenderer>();
        image->sprite = GameArt::ComboBadge(1);
        image->size = {0.7f, 0.7f};
        image->sortingOrder = 7;
        // The same badge at the same size, one order above the first, so the two coincide until
        // the component changes one of them. Both pictures start as badge 1 and must be changed
        // together for a higher combo.
        SpriteRenderer* overlay =
            AddSprite(s, go, "Overlay", GameArt::ComboBadge(1), {0.7f, 0.7f}, 8);
        overlay->color = {1, 1, 1, 1};
        ComboEffect* c = go->AddComponent<ComboEffect>();
        c->imageCombo = image;
        c->imageCombo_overay = overlay;
        return go;
    });
}

const Template* Rocket() {
    static std::unique_ptr<Template> t;
    return Keep(t, "Roket", [](Scene& s) {
        GameObject* go = s.CreateGameObject("Roket");
        go->layer = kLayerRocket;
        Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
        // With no gravity and no turning, the rocket flies straight on at the speed its launch
        // gives it.
        rb->gravityScale = 0;
        rb->fixedRotation = true;
        BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 1.0f};
        // As a trigger it reports the bricks it meets and flies on through them rather than being
        // stopped.
        box->isTrigger = true;
        // Mass is area times density: 0.5 * 1.0 * 2 = 1. A change to the box's size has to be
        // matched here, or the same impulse gives another speed.
        box->density =
            1.f / 0.5f;  // one unit of mass: the 18-unit impulse flies at 18 units a second
        AddSprite(s, go, "Sprite", GameArt::Icon("rocket"), {0.9f, 0.9f}, 6);
        ParticleSystem* trail =
            Burst(s, go, "Trail", {1, 0.7f, 0.3f, 0.9f}, {1, 0.2f, 0.2f, 0}, 2, 1.f, 0.4f, 0.22f);
        trail->ratePerSecond = 60;
        trail->loop = true;
        trail->playOnEnable = true;
        // At the lower end of the box, which is 1.0 high, so the trail leaves from the tail; as a
        // child it follows the rocket.
        trail->transform().localPosition = {0, -0.5f};
        go->AddComponent<Roket>()->rb = rb;
        return go;
    });
}

// One template per skin, each in its own slot of a static array. A skin outside 0 to kBallSkins -
// 1 returns null before the array is touched, so a caller with an unchecked number must test the
// result. Inside this function a plain Ball means the function itself, which is why the
// component's class is written with leading colons.
const Template* Ball(int skin) {
    static std::unique_ptr<Template> t[kBallSkins];
    if (skin < 0 || skin >= kBallSkins) return nullptr;
    return Keep(t[skin], ("Ball" + std::to_string(skin)).c_str(), [skin](Scene& s) {
        GameObject* go = s.CreateGameObject("Ball");
        go->tag = "Ball";
        BallLook::Dress(s, go, skin);
        go->layer = kLayerBall;
        SweptCircle2D* c = go->AddComponent<SweptCircle2D>();
        // Radius and density have to be set before the mass is read for the launch impulse below,
        // since the mass follows from them.
        c->radius = kBallRadius;
        c->minBounceAngle = kMinBounceAngle;
        c->density = 1;
        ::Ball* b = go->AddComponent<::Ball>();
        b->rb = c;
        // The launch impulse that gives the ball its speed: mass times speed.
        b->speed = kBallSpeed * c->mass();
        b->spriteBall =
            AddSprite(s, go, "Sprite", GameArt::Ball(skin), {kBallRadius * 2, kBallRadius * 2}, 5);
        b->spriteBall->scaledOnce = true;  // hundreds of one size in a volley
        return go;
    });
}

}  // namespace PlayTemplates
