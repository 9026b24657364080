/*
 * Lays out the play scene object by object and wires its components together through plain
 * pointers. Build makes the layers, camera and pools, then the field and shooter, then the canvas
 * with its HUD, hints, rocket overlay, bonus banner and popups, and last the turn controller. The
 * order matters, because later steps use pointers made by earlier ones: BuildWorld fills in the
 * shooter, guide and ball count that the input and HUD parts are given. On the canvas, what is
 * created later lies over what was created before. Register hands Build to the scene manager under
 * the scene's name.
 */
#include "play/PlayScene.h"

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "frame/AudioBar.h"
#include "frame/FrameTemplates.h"
#include "frame/GameArt.h"
#include "frame/GameData.h"
#include "frame/Palette.h"
#include "frame/SoundManager.h"
#include "frame/UiBuild.h"
#include "frame/Utility.h"
#include "physics/BoxCollider2D.h"
#include "play/BannerAnimation.h"
#include "play/ButtonRocket.h"
#include "play/ComboEffectText.h"
#include "play/ContinueLayout.h"
#include "play/Block.h"
#include "play/CtrBlock.h"
#include "play/CtrGame.h"
#include "play/CtrPool.h"
#include "play/CtrUI.h"
#include "play/DragRotation.h"
#include "play/FastForward.h"
#include "play/FirstRunHint.h"
#include "play/GuideLine.h"
#include "play/KeyboardAim.h"
#include "play/PlayField.h"
#include "play/PlayTemplates.h"
#include "play/Player.h"
#include "play/PopupContinue.h"
#include "play/PopupPause.h"
#include "play/ReturnBallLock.h"
#include "play/RocketArea.h"
#include "play/SetTriggerPos.h"
#include "play/StayInField.h"
#include "play/TiltCamera.h"
#include "pool/PoolManager.h"
#include "render/ArtCanvas.h"
#include "render/Camera.h"
#include "render/LineRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderModule.h"
#include "render/SpriteRenderer.h"
#include "render/TextMesh.h"
#include "ui/CanvasGroup.h"

using namespace engine;
using namespace Palette;
using namespace PlayField;
using UiBuild::Place;

namespace PlayScene {

// Build does not read this flag, so setting it leaves the layout as it is.
bool autoplay = false;

namespace {
const Color kField{0.15f, 0.13f, 0.27f, 1};
const Color kPopupPlate{0.09f, 0.07f, 0.18f, 1};

// Makes a parentless box collider from its centre and full size. A wall's inner face therefore
// lies half its thickness from the centre: a 1.0 thick wall centred 0.5 beyond a boundary has its
// face exactly on it. Zero friction lets a ball keep its speed along the wall when it bounces, and
// a trigger reports contact without pushing.
GameObject* Box(Scene& s, const char* name, Vector2 center, Vector2 size, int layer, bool trigger) {
    GameObject* go = s.CreateGameObject(name);
    go->layer = layer;
    go->transform.localPosition = center;
    BoxCollider2D* b = go->AddComponent<BoxCollider2D>();
    b->size = size;
    b->isTrigger = trigger;
    b->friction = 0;
    return go;
}

// Makes a rectangle from the shared panel picture. It is drawn sliced, so the rounded corners keep
// their shape at whatever size is asked for; a plain stretch would distort them on the wide, thin
// floor line.
SpriteRenderer* Panel(Scene& s, GameObject* parent, const char* name, Vector2 center, Vector2 size,
                      Color c, int order) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->transform.localPosition = center;
    SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
    r->sprite = GameArt::Panel();
    r->sliced = true;
    r->size = size;
    r->color = c;
    r->sortingOrder = order;
    return r;
}

// Makes a line with its look but no points, which are left to whoever holds the returned pointer.
// Both colour keys get the same colour, so the line is even along its length unless the caller
// changes the gradient afterwards, as BuildWorld does for lr0.
LineRenderer* Line(Scene& s, GameObject* parent, const char* name, float width, Color c,
                   int order) {
    GameObject* go = s.CreateGameObject(name, parent);
    LineRenderer* lr = go->AddComponent<LineRenderer>();
    lr->width = width;
    lr->colorGradient.colorKeys = {c, c};
    lr->sortingOrder = order;
    return lr;
}

// A pointing hand, drawn once: the first game shows it pressing, dragging and letting go.
engine::Image PaintHand() {
    using namespace engine::art;
    ArtCanvas cv(128, 128);
    // A signed distance to the hand's outline, negative inside, in pixels of the 128 by 128 canvas
    // with y running down. Subtracting a number from a segment's distance turns it into a rounded
    // bar of that radius, and Union keeps the nearest shape.
    auto hand = [](V p) {
        float finger = Segment(p, {58, 18}, {58, 66}) - 12.f;
        // The name is written out in full because a plain Box here would find this namespace's own
        // helper, which makes a collider object.
        float palm = engine::art::Box(p, {68, 92}, {30, 26}, 16);
        float thumb = Segment(p, {40, 84}, {28, 64}) - 10.f;
        float knuckles = Union(Circle(p, {80, 70}, 11), Circle(p, {94, 76}, 10));
        return Union(Union(finger, palm), Union(thumb, knuckles));
    };
    // Taking 5 off the distance grows the shape by 5 pixels, which makes the dark rim. It must be
    // painted before the white hand, or it would cover it. The rim just fits the canvas: the
    // finger's axis ends at y 18, less its radius of 12 and the rim of 5 leaves 1 pixel at the
    // top.
    cv.Fill([&](V p) { return hand(p) - 5.f; }, Color{0.1f, 0.08f, 0.2f, 0.85f}, 3.f);
    cv.Fill(hand, Color{1, 1, 1, 1});
    return cv.ToImage();
}

// The first-run hints over the field: the hand and its line, and the rocket's line above its
// button. Both start hidden; FirstRunHint decides when they show.
void BuildHints(Scene& s, GameObject* canvas) {
    // The component sits on an object of its own rather than on a hint, so switching both hints
    // off leaves it active and able to show them again.
    GameObject* root = s.CreateGameObject("FirstRunHint");
    FirstRunHint* hint = root->AddComponent<FirstRunHint>();
    GameObject* aim = UiBuild::Stretch(s, canvas, "hintAim");
    // Nothing of the hints takes the pointer: the field under them stays the player's.
    GameObject* plate = UiBuild::Node(s, aim, "Plate", {{0.5f, 0.5f}, {0, -560}, {860, 100}});
    UiBuild::AddImage(plate, GameArt::Panel(), {0.1f, 0.08f, 0.2f, 0.85f}, true)->raycastTarget =
        false;
    UiBuild::AddText(s, plate, "Caption", FirstRunHint::kAimText, 48, kWhite,
                     {{0.5f, 0.5f}, {0, 0}, {840, 80}})
        ->raycastTarget = false;
    ui::Image* hand = UiBuild::AddPicture(s, aim, "Hand", GameArt::Drawn("hint_hand", PaintHand),
                                          {{0.5f, 0.5f}, {0, 0}, {170, 170}});
    // The fingertip is the point that presses: the picture hangs below and right of it.
    RectTransform* rt = hand->gameObject->GetComponent<RectTransform>();
    // The pivot is a fraction of the picture counted from its lower left corner, and it must
    // follow the drawing in PaintHand. There the finger's axis ends at (58, 18) from the top left,
    // so x is 58 / 128 = 0.45 and y is 1 - 18 / 128 = 0.86.
    rt->pivot = {0.45f, 0.86f};
    hint->hand = rt;
    hint->hintAim = aim;
    // Just above the floor, over the rocket button's corner.
    GameObject* rocket = UiBuild::Node(s, canvas, "hintRocket", {{0, 0}, {450, 400}, {820, 90}});
    UiBuild::AddImage(rocket, GameArt::Panel(), {0.1f, 0.08f, 0.2f, 0.85f}, true)->raycastTarget =
        false;
    UiBuild::AddText(s, rocket, "Caption", FirstRunHint::kRocketText, 33, {1, 0.8f, 0.4f, 1},
                     {{0.5f, 0.5f}, {0, 0}, {800, 80}})
        ->raycastTarget = false;
    hint->hintRocket = rocket;
    // Both are switched off once their parts are built and their pointers stored, so neither shows
    // before the component asks for it.
    aim->SetActive(false);
    rocket->SetActive(false);
}

void BuildWorld(Scene& s, Player*& player, GuideLine*& guide, CtrBlock*& field,
                TextMesh*& ballCount) {
    // The field's backdrop and floor.
    GameObject* art = s.CreateGameObject("FieldArt");
    // The field runs on below the floor line, so its rounded lower corners never nick the line.
    const float below = 0.4f;
    // The centre and height are worked out together: the panel runs from 0.05 above kTop down to
    // 0.45 below kFloor, which is the 0.4 of extra depth plus a 0.05 margin. Changing one
    // expression without the other shifts both edges.
    Panel(s, art, "Field", {0, (kTop + kFloor - below) * 0.5f},
          {kHalfWidth * 2 + 0.1f, kTop - kFloor + below + 0.1f}, kField, -10);
    Panel(s, art, "FloorLine", {0, kFloor - 0.03f}, {kHalfWidth * 2, 0.05f}, {1, 1, 1, 0.25f}, -9);

    // Walls the balls bounce off, and the floor sensor that takes them home.
    Box(s, "WallL", {-kHalfWidth - 0.5f, 0}, {1.0f, 20}, kLayerWall, false);
    Box(s, "WallR", {kHalfWidth + 0.5f, 0}, {1.0f, 20}, kLayerWall, false);
    // Two units wider than the field, so that it also covers the tops of the side walls, each one
    // unit thick, and leaves no gap in the corners.
    Box(s, "WallT", {0, kTop + 0.5f}, {kHalfWidth * 2 + 2, 1.0f}, kLayerWall, false);
    // The solid floor's upper face is at kFloor - 1, well below the home sensor's upper edge. A
    // falling ball meets the sensor first, and this box stops whatever goes on past it.
    Box(s, "Floor", {0, kFloor - 1.5f}, {kHalfWidth * 2 + 2, 1.0f}, kLayerWall, false);
    // The sensor is 1.0 high and centred 0.5 + kBallRadius under the floor, so its upper edge lies
    // one ball radius below kFloor. With a radius of 0.15, for example, the edge would be at
    // kFloor - 0.15.
    GameObject* home =
        Box(s, "InTrigger", {0, kFloor - 0.5f - kBallRadius}, {kHalfWidth * 2, 1.0f}, 0, true);
    home->tag = "InTrigger";
    home->AddComponent<SetTriggerPos>()->triggerType = TriggerType::Bot;
    home->GetComponent<SetTriggerPos>()->ballRadius = kBallRadius;

    // The guide line's view of the walls: one sensor per side, one ball radius inside once placed.
    struct Sensor {
        const char* name;
        Vector2 center, size;
        int layer;
        TriggerType type;
    } sensors[] = {
        {"TriggerReal L", {-kHalfWidth - 0.25f, 0}, {0.5f, 20}, kLayerRayL, TriggerType::Left},
        {"TriggerReal T",
         {0, kTop + 0.25f},
         {kHalfWidth * 2 + 1, 0.5f},
         kLayerRayT,
         TriggerType::Top},
        {"TriggerReal R", {kHalfWidth + 0.25f, 0}, {0.5f, 20}, kLayerRayR, TriggerType::Right},
    };
    // Each sensor has a layer of its own apart from the solid walls, so a ray can ask for one side
    // at a time. Being triggers, they do not deflect the balls. They start with their inner edge
    // on the field's boundary, and SetTriggerPos gets the side and the ball radius it needs to
    // place them.
    for (const Sensor& d : sensors) {
        GameObject* go = Box(s, d.name, d.center, d.size, d.layer, true);
        SetTriggerPos* pos = go->AddComponent<SetTriggerPos>();
        pos->triggerType = d.type;
        pos->ballRadius = kBallRadius;
    }

    // The field: row lines from the top line down to the game-over line, and the slots.
    GameObject* blocks = s.CreateGameObject("CtrBlock");
    field = blocks->AddComponent<CtrBlock>();
    // The index in the list is the row number counted from the top: row 0 is at kTopLine and each
    // further one is kLineSpacing lower. The objects are bare markers for positions, so pushing
    // them in another order would change which row is which.
    for (int i = 0; i < kLines; ++i) {
        GameObject* line = s.CreateGameObject("Line" + std::to_string(i), blocks);
        line->transform.localPosition = {0, kTopLine - kLineSpacing * static_cast<float>(i)};
        field->transfomY.push_back(line);
    }
    // The half added to the index puts the marker in the middle of its slot: slot 0 is half a slot
    // width in from the left wall, slot 1 one and a half. The rocket columns in Build use the same
    // formula and have to stay in step with it.
    for (int i = 0; i < kSlots; ++i) {
        GameObject* slot = s.CreateGameObject("Slot" + std::to_string(i), blocks);
        slot->transform.localPosition = {-kHalfWidth + kSlotWidth * (static_cast<float>(i) + 0.5f),
                                         kTopLine};
        field->firstTransform.push_back(slot);
    }
    // A tier is first reached as a hit squeezes its brick, mid-volley: its pictures at the sizes
    // the squeeze passes through are made now rather than then.
    for (int i = 0; i < GameArt::kBrickTiers; ++i) {
        field->blockSprites.push_back(GameArt::Brick(i));
        RenderModule::Prewarm(GameArt::Brick(i), {kBrickWidth, kBrickHeight}, Block::kHitSqueeze);
    }

    // The shooter with its aim pivot, guide line and resting ball.
    GameObject* shooter = s.CreateGameObject("Player");
    shooter->transform.localPosition = {0, kShooterY};
    player = shooter->AddComponent<Player>();
    // The index in this list is the skin number, and the loop stays within the range for which
    // PlayTemplates::Ball returns a template rather than null.
    for (int i = 0; i < kBallSkins; ++i) player->balls.push_back(PlayTemplates::Ball(i));

    // The pivot is the one thing that turns to aim. Lines, bounce markers and resting ball are all
    // below it, and it is a child of the shooter, so they follow both the shooter's moves and the
    // turning. Build gives this same object to the drag and keyboard input.
    GameObject* pivot = s.CreateGameObject("PlayerCenter", shooter);
    guide = pivot->AddComponent<GuideLine>();
    player->guideLine = guide;
    GameObject* visible = s.CreateGameObject("Line", pivot);
    // The whole path faintly, and the first segment bright, fading along its length. The lines
    // pass under the bricks, so a brick's number always reads; the bounce marker stays on top.
    guide->lr0 = Line(s, visible, "lr0", 0.035f, {1, 1, 1, 0.35f}, 0);
    guide->lr0->colorGradient.alphaKeys = {{0.35f, 0}, {0.1f, 1}};
    guide->lr1 = Line(s, visible, "lr1", 0.075f, {1, 1, 1, 1}, 0);
    guide->lr2 = Line(s, visible, "lr2", 0.05f, {1, 1, 1, 1}, 0);
    guide->lr3 = Line(s, visible, "lr3", 0.05f, {1, 1, 1, 1}, 0);
    // Two bounce markers, hidden until the guide has a bounce to mark. Order 4 puts them above the
    // bricks' numbers at 3 and below the balls at 5.
    for (int i = 0; i < 2; ++i) {
        GameObject* dot = s.CreateGameObject("Dot" + std::to_string(i), visible);
        SpriteRenderer* r = dot->AddComponent<SpriteRenderer>();
        r->sprite = GameArt::BounceMarker();
        r->size = {0.26f, 0.26f};
        r->color = {1, 1, 1, 0.9f};
        r->sortingOrder = 4;
        dot->SetActive(false);
        guide->dots.push_back(dot);
    }
    // The resting ball rides on the pivot, after the line (the pivot's first child is the line).
    GameObject* center = s.CreateGameObject("Center", pivot);
    SpriteRenderer* rest = center->AddComponent<SpriteRenderer>();
    rest->sprite = GameArt::Ball(0);
    // Twice the radius, so that the resting ball is drawn as large as the collider of the balls
    // that are fired.
    rest->size = {kBallRadius * 2, kBallRadius * 2};
    rest->sortingOrder = 5;
    player->center = center;

    GameObject* fx = s.CreateGameObject("FxGet", shooter);
    player->fxGet = fx->AddComponent<ParticleSystem>();
    player->fxGet->sprite = GameArt::Circle();
    player->fxGet->burstCount = 10;
    player->fxGet->colorStart = {0.6f, 1, 0.8f, 1};
    player->fxGet->colorEnd = {0.6f, 1, 0.8f, 0};
    player->fxGet->sortingOrder = 6;

    // This text and the ball count below have no parent, so they do not move or turn with the
    // shooter and must be given a position of their own. It starts with an alpha of 0 and so stays
    // invisible until its colour is changed. StayInField is given the label it looks after.
    GameObject* plus = s.CreateGameObject("TextGetBallCount");
    player->textGetBallCount = plus->AddComponent<TextMesh>();
    player->textGetBallCount->characterSize = 0.34f;
    player->textGetBallCount->color = {0.6f, 1, 0.75f, 0};
    player->textGetBallCount->sortingOrder = 8;
    plus->AddComponent<StayInField>()->label = player->textGetBallCount;

    GameObject* count = s.CreateGameObject("textBallCount");
    count->transform.localPosition = {0, kShooterY - 0.42f};
    ballCount = count->AddComponent<TextMesh>();
    ballCount->characterSize = 0.3f;
    ballCount->color = kMuted;
    ballCount->sortingOrder = 8;
    count->AddComponent<StayInField>()->label = ballCount;
}

}  // namespace

void Build(Scene& s) {
    // Comes before BuildWorld, which puts colliders on the layers defined here.
    DefineLayers();
    GameObject* camObj = s.CreateGameObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform.localPosition = {0, 0, -10};
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = kInk;
    TiltCamera* tilt = camObj->AddComponent<TiltCamera>();

    s.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    // The pool gets templates, not objects: each one describes how to build a brick, pickup,
    // rocket or effect, and nothing of the kind is placed in the scene by these lines.
    GameObject* poolObj = s.CreateGameObject("CtrPool");
    CtrPool* pool = poolObj->AddComponent<CtrPool>();
    pool->pBlockGroups = PlayTemplates::Row();
    pool->pBlockDefault = PlayTemplates::Brick();
    pool->pBlockAddBall = PlayTemplates::Pickup();
    pool->pFxBlockHit = PlayTemplates::FxBlockHit();
    pool->pFxBlockBoom = PlayTemplates::FxBlockBoom();
    pool->pFxBallGet = PlayTemplates::FxBallGet();
    pool->pComboEffect = PlayTemplates::Combo();
    pool->pRoket = PlayTemplates::Rocket();

    // These are null until BuildWorld sets them. The input surface, the HUD and the rocket all
    // dereference or store them further down, so the call cannot be moved below those parts.
    Player* player = nullptr;
    GuideLine* guide = nullptr;
    CtrBlock* field = nullptr;
    TextMesh* ballCount = nullptr;
    BuildWorld(s, player, guide, field, ballCount);

    // The HUD.
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    // Created first on the canvas, so the buttons, overlay and popups that follow lie over it and
    // get the pointer before it does.
    GameObject* surface = UiBuild::Stretch(s, canvas, "InputSurface");
    // The image is fully transparent and has no sprite. It is there to give the pointer something
    // to hit over the whole screen; without it the drag component would have no surface to be
    // touched on.
    UiBuild::AddImage(surface, nullptr, {0, 0, 0, 0});
    DragRotation* drag = surface->AddComponent<DragRotation>();
    drag->playerCenter = guide->gameObject;
    // Dragging and keys turn the same pivot, so the guide line follows either of them in the same
    // way.
    surface->AddComponent<KeyboardAim>()->playerCenter = guide->gameObject;

    GameObject* uiObj = s.CreateGameObject("CtrUI");
    CtrUI* ui = uiObj->AddComponent<CtrUI>();
    ui->mainCamera = cam;
    ui->textBallCount = ballCount;
    // Badges are numbered from 1 but the list from 0, so the badge for combo n is at index n - 1:
    // badge 1 at 0, badge 10 at 9.
    for (int c = 1; c <= 10; ++c) ui->spriteCombo.push_back(GameArt::ComboBadge(c));

    GameObject* top = UiBuild::Node(s, canvas, "TopBar", {{0.5f, 1}, {0, -100}, {1080, 200}});
    UiBuild::AddText(s, top, "LabelTurn", "TURN", 34, kMuted,
                     {{0.5f, 0.5f}, {-300, 40}, {260, 50}});
    ui->textTurn = UiBuild::AddText(s, top, "textTurn", "1", 64, kWhite,
                                    {{0.5f, 0.5f}, {-300, -20}, {260, 80}});
    UiBuild::AddText(s, top, "LabelScore", "SCORE", 34, kMuted,
                     {{0.5f, 0.5f}, {60, 40}, {420, 50}});
    ui->textScore = UiBuild::AddText(s, top, "textScore", "0", 72, kWhite,
                                     {{0.5f, 0.5f}, {60, -15}, {420, 90}});
    // The best score is read once, while the scene is being built, and no pointer to this text is
    // passed on, unlike the turn and score texts, which CtrUI receives.
    UiBuild::AddText(s, top, "textBestScore",
                     "BEST " + Utility::ChangeThousandsSeparator(GameData::BestScore()), 30, kMuted,
                     {{0.5f, 0.5f}, {60, -78}, {420, 40}});
    // The button's action holds a copy of the pointer, not a reference to the local variable,
    // because it runs long after Build has returned. The other button actions here do the same.
    UiBuild::AddButton(s, top, "btnPause", {{1, 0.5f}, {-100, 0}, {130, 130}},
                       {0.30f, 0.26f, 0.5f, 1}, "pause", "", [ui] { ui->Click_Pause(); });

    GameObject* bottom = UiBuild::Node(s, canvas, "BottomBar", {{0.5f, 0}, {0, 120}, {1080, 240}});
    Button* ret =
        UiBuild::AddButton(s, bottom, "btnReturnBall", {{1, 0.5f}, {-110, 0}, {150, 150}},
                           {0.2f, 0.62f, 0.9f, 1}, "return", "", [ui] { ui->Click_ReturnBall(); });
    ui->btnReturnBall = ret->gameObject;
    ReturnBallLock* lock = ret->gameObject->AddComponent<ReturnBallLock>();
    lock->face = ret->gameObject->GetComponent<ui::Image>();
    // Relies on AddButton making the icon the button's first child. The lock ring is added after
    // it and so does not change that index.
    lock->icon = ret->gameObject->transform.GetChild(0)->GetComponent<ui::Image>();
    GameObject* ringObj =
        UiBuild::Node(s, ret->gameObject, "lockRing", {{0.5f, 0.5f}, {0, 0}, {196, 196}});
    lock->ring = UiBuild::AddImage(ringObj, GameArt::Ring(), {0.55f, 0.85f, 1, 0.9f});
    lock->ring->type = ui::Image::Type::Filled;
    lock->ring->fillMethod = FillMethod::Radial360;
    lock->ring->raycastTarget = false;
    FastForward::Create(s, bottom);

    // The rocket button, its charge and its target overlay.
    Button* rocketBtn =
        UiBuild::AddButton(s, bottom, "ButtonRocket", {{0, 0.5f}, {110, 0}, {150, 150}},
                           {0.36f, 0.22f, 0.52f, 1}, "", "", nullptr);
    ButtonRocket* rocket = rocketBtn->gameObject->AddComponent<ButtonRocket>();
    rocketBtn->AddListener([rocket] { rocket->Click_Rocket(); });
    GameObject* fill = UiBuild::Node(s, rocketBtn->gameObject, "rocketFiilAmount",
                                     {{0.5f, 0.5f}, {0, 0}, {196, 196}});
    // A crisp ring round the button fills as the rocket charges.
    rocket->rocketFiilAmount = UiBuild::AddImage(fill, GameArt::Ring(), {1, 0.66f, 0.25f, 1});
    rocket->rocketFiilAmount->type = ui::Image::Type::Filled;
    rocket->rocketFiilAmount->fillMethod = FillMethod::Radial360;
    rocket->rocketFiilAmount->fillAmount = 0;
    rocket->rocketFiilAmount->raycastTarget = false;
    GameObject* charged = UiBuild::Node(s, fill, "Charged", {{0.5f, 0.5f}, {0, 0}, {230, 230}});
    UiBuild::AddImage(charged, GameArt::Glow(), {1, 0.8f, 0.3f, 0.8f})->raycastTarget = false;
    charged->SetActive(false);
    GameObject* icon =
        UiBuild::Node(s, rocketBtn->gameObject, "imageRocket", {{0.5f, 0.5f}, {0, 0}, {100, 100}});
    rocket->imageRocket = UiBuild::AddImage(icon, GameArt::Icon("rocket"), {1, 1, 1, 0.5f});
    rocket->imageRocket->raycastTarget = false;
    // This burst is a world object, not a child of the button, so it has a position in field units
    // near the lower left corner. Moving the button on the canvas does not move it.
    GameObject* fxOn = s.CreateGameObject("fxRocketOn");
    fxOn->transform.localPosition = {-kHalfWidth + 0.55f, kFloor - 1.1f};
    rocket->fxRocketOn = fxOn->AddComponent<ParticleSystem>();
    rocket->fxRocketOn->sprite = GameArt::Circle();
    rocket->fxRocketOn->burstCount = 24;
    rocket->fxRocketOn->colorStart = {1, 0.8f, 0.3f, 1};
    rocket->fxRocketOn->colorEnd = {1, 0.4f, 0.2f, 0};
    rocket->fxRocketOn->sortingOrder = 20;
    rocket->shooter = player->gameObject;

    // Placed after the bars and before the rocket overlay, so the overlay, banner and popups cover
    // the hints when they are open.
    BuildHints(s, canvas);

    GameObject* area = UiBuild::Stretch(s, canvas, "RocketArea");
    RocketArea* overlay = area->AddComponent<RocketArea>();
    // A dim sheet across the whole canvas. Its image still takes the pointer, so while the overlay
    // is up a touch between the columns does not reach the input surface and turn the aim.
    overlay->backImage = UiBuild::AddImage(area, nullptr, {0.05f, 0.03f, 0.12f, 0.55f});
    GameObject* columns = s.CreateGameObject("RocketColumns");
    for (int i = 0; i < kSlots; ++i) {
        float x = -kHalfWidth + kSlotWidth * (static_cast<float>(i) + 0.5f);
        GameObject* anchor = s.CreateGameObject("ShotPos" + std::to_string(i), columns);
        anchor->transform.localPosition = {x, kFloor};
        // The anchor's place in this list has to match the number its column button passes to
        // Click_Rocket_Area. Both come from the same loop index, which the action captures by
        // value.
        rocket->rokectShotPos.push_back(anchor);
        // One tall button per column, over the field.
        float canvasX = x / (kHalfWidth * 2) * 1080;
        Button* col = UiBuild::AddButton(
            s, area, "Column" + std::to_string(i), {{0.5f, 0.5f}, {canvasX, 60}, {170, 1300}},
            {1, 1, 1, 0.06f}, "", "", [rocket, i] { rocket->Click_Rocket_Area(i); });
        GameObject* arrowObj =
            UiBuild::Node(s, col->gameObject, "Arrow", {{0.5f, 0}, {0, 120}, {110, 110}});
        ui::Image* arrow =
            UiBuild::AddImage(arrowObj, GameArt::Icon("arrow_right"), {1, 0.8f, 0.3f, 0.1f});
        // A quarter turn sets the right-pointing icon along the tall column.
        arrowObj->transform.localRotation = 90;
        arrow->raycastTarget = false;
        overlay->arrow.push_back(arrow);
    }
    // Covers the rocket button: that one is 110 from the left of a 1080 wide bar whose middle is
    // 120 above the canvas's lower edge, which is the same spot and size on a canvas 1080 wide. It
    // is a child of the canvas and not of the overlay, so it must be shown and hidden separately.
    Button* close =
        UiBuild::AddButton(s, canvas, "buttonClose", {{0, 0}, {110, 120}, {150, 150}},
                           {0.8f, 0.25f, 0.35f, 1}, "close", "", [rocket] { rocket->Cancel(); });
    rocket->buttonClose = close->gameObject;
    rocket->rocketArea = area;
    close->gameObject->SetActive(false);
    area->SetActive(false);

    // The bonus banner.
    GameObject* bannerObj =
        UiBuild::Node(s, canvas, "ComboEffectText", {{0.5f, 0.5f}, {0, 250}, {900, 400}});
    // The component's own object stays active and its parts are switched off one by one below, so
    // it can bring up the all-clear or the lucky banner by itself.
    ComboEffectText* banner = bannerObj->AddComponent<ComboEffectText>();
    GameObject* allClear =
        UiBuild::Node(s, bannerObj, "animAllClear", {{0.5f, 0.5f}, {0, 0}, {900, 300}});
    banner->animAllClear = allClear->AddComponent<BannerAnimation>();
    banner->animAllClear->title = "ALL CLEAR";
    banner->animAllClear->raycastTarget = false;
    allClear->SetActive(false);
    GameObject* textParent =
        UiBuild::Node(s, bannerObj, "AllClearScore", {{0.5f, 0.5f}, {0, -170}, {500, 120}});
    banner->textAllClear =
        UiBuild::AddText(s, textParent, "textAllClear", "+100", 96, {1, 0.85f, 0.3f, 1},
                         {{0.5f, 0.5f}, {0, 0}, {500, 120}});
    banner->textAllClear->gameObject->SetActive(false);
    GameObject* lucky =
        UiBuild::Node(s, bannerObj, "animLucky", {{0.5f, 0.5f}, {0, 0}, {900, 300}});
    banner->animLucky = lucky->AddComponent<BannerAnimation>();
    banner->animLucky->title = "LUCKY!";
    banner->animLucky->style = BannerAnimation::Style::Confetti;
    banner->animLucky->accent = {0.35f, 0.9f, 0.6f, 1};
    banner->animLucky->raycastTarget = false;
    lucky->SetActive(false);
    GameObject* card =
        UiBuild::Node(s, bannerObj, "imageLucky", {{0.5f, 0.5f}, {0, -170}, {500, 120}});
    banner->imageLucky = card->AddComponent<CanvasGroup>();
    // The card appears over the field, so it must let the pointer through to what lies under it.
    banner->imageLucky->blocksRaycasts = false;
    UiBuild::AddText(s, card, "LuckyScore", "+200", 96, {0.5f, 1, 0.7f, 1},
                     {{0.5f, 0.5f}, {0, 0}, {500, 120}});
    card->SetActive(false);
    GameObject* shot = s.CreateGameObject("fxShot");
    shot->transform.localPosition = {0, 2.2f};
    banner->fxShot = shot->AddComponent<ParticleSystem>();
    banner->fxShot->sprite = GameArt::Circle();
    banner->fxShot->burstCount = 40;
    banner->fxShot->maxParticles = 48;
    banner->fxShot->speedMax = 6;
    banner->fxShot->colorStart = {0.5f, 1, 0.7f, 1};
    banner->fxShot->colorEnd = {1, 1, 0.4f, 0};
    banner->fxShot->sortingOrder = 20;
    ui->_ComboEffectText = banner;
    ui->_ButtonRocket = rocket;

    // The continue popup of game over, under the pause popup that the back key may open on it.
    ui->_PopupContinue = ContinueLayout::Build(s, canvas);

    // The pause popup.
    GameObject* pauseObj = UiBuild::Stretch(s, canvas, "PopupPause");
    PopupPause* pause = pauseObj->AddComponent<PopupPause>();
    pause->canvasGroup = pauseObj->AddComponent<CanvasGroup>();
    // Covers the whole canvas, so the HUD and the field behind the card are dimmed and cannot be
    // pressed while the popup is open.
    UiBuild::AddImage(pauseObj, nullptr, {0.04f, 0.03f, 0.1f, 0.78f});
    // One card, its parts top to bottom with even air and nothing past its edges: the title, the
    // best score, the track selector on its own dark plate (so that its greyed-out colour still
    // reads with the music off), the two volume bars with their icons inside the card, and the
    // three buttons.
    GameObject* box = UiBuild::Node(s, pauseObj, "Box", {{0.5f, 0.5f}, {0, 0}, {820, 1060}});
    UiBuild::AddImage(box, GameArt::Panel(), kPopup, true);
    UiBuild::AddText(s, box, "Title", "PAUSED", 80, kWhite, {{0.5f, 1}, {0, -95}, {700, 100}});
    UiBuild::AddText(s, box, "LabelBest", "BEST", 36, kMuted, {{0.5f, 1}, {0, -190}, {700, 50}});
    pause->textBest =
        UiBuild::AddText(s, box, "textBest", "0", 64, kWhite, {{0.5f, 1}, {0, -250}, {700, 80}});
    GameObject* plate = UiBuild::Node(s, box, "musicPlate", {{0.5f, 1}, {0, -375}, {720, 130}});
    UiBuild::AddImage(plate, GameArt::Panel(), kPopupPlate, true)->raycastTarget = false;
    // A sibling of the plate rather than its parent, so fading the group's alpha leaves the plate
    // at full strength. It is made after the plate, lies over it at the same centre and is 10
    // units smaller on each side.
    GameObject* music = UiBuild::Node(s, box, "musicGroup", {{0.5f, 1}, {0, -375}, {700, 110}});
    pause->musicGroup = music->AddComponent<CanvasGroup>();
    Button* left = UiBuild::AddButton(s, music, "ArrowL", {{0, 0.5f}, {60, 0}, {100, 100}},
                                      {0.3f, 0.26f, 0.5f, 1}, "arrow_left", "",
                                      [pause] { pause->Click_Music_Left_Arrow(); });
    Button* right = UiBuild::AddButton(s, music, "ArrowR", {{1, 0.5f}, {-60, 0}, {100, 100}},
                                       {0.3f, 0.26f, 0.5f, 1}, "arrow_right", "",
                                       [pause] { pause->Click_Music_Right_Arrow(); });
    // As with the return button, the arrow's picture is taken to be the first child that AddButton
    // makes.
    pause->imageArrowL = left->gameObject->transform.GetChild(0)->GetComponent<ui::Image>();
    pause->imageArrowR = right->gameObject->transform.GetChild(0)->GetComponent<ui::Image>();
    pause->textMusic =
        UiBuild::AddText(s, music, "textMusic", "Music 1", 52, Utility::HexToColor("dbd5e4"),
                         {{0.5f, 0.5f}, {0, 0}, {420, 100}});
    // The two volume bars; the music bar also tells the popup when music is silent. Shifted
    // right of centre, so that their icons sit inside the card.
    FrameTemplates::AddAudioBar(s, box, "EffectBar", {{0.5f, 1}, {50, -505}, {560, 64}},
                                SliderType::Effect);
    AudioBar* musicBar = FrameTemplates::AddAudioBar(
        s, box, "MusicBar", {{0.5f, 1}, {50, -595}, {560, 64}}, SliderType::Music);
    musicBar->onSoundOnOff = [pause](bool on) { pause->SetMusicOnOff(on); };
    UiBuild::AddButton(s, box, "btnResume", {{0.5f, 0}, {0, 290}, {680, 130}},
                       {0.25f, 0.7f, 0.45f, 1}, "play", "RESUME", [pause] { pause->Close(); });
    // The two lower buttons line up with the one above: each is 330 wide and centred 175 from the
    // middle, so it runs from 10 to 340, and RESUME, at 680 wide, also ends at 340. That leaves 20
    // between them.
    UiBuild::AddButton(s, box, "btnAgain", {{0.5f, 0}, {-175, 130}, {330, 120}},
                       {0.3f, 0.26f, 0.5f, 1}, "retry", "AGAIN", [pause] { pause->Click_Again(); });
    UiBuild::AddButton(s, box, "btnHome", {{0.5f, 0}, {175, 130}, {330, 120}},
                       {0.3f, 0.26f, 0.5f, 1}, "home", "HOME", [pause] { pause->Click_Home(); });
    // Switched off only after all its parts are wired; CtrUI keeps the pointer with which to open
    // it.
    pauseObj->SetActive(false);
    ui->_PopupPause = pause;

    // The turn controller, last, so that everything it reads at creation is in place.
    GameObject* gameObj = s.CreateGameObject("CtrGame");
    // The fields below are set after AddComponent returns, so code that runs while the component
    // is being added would still find them unset. What it needs at that moment has to come from
    // the objects built above.
    CtrGame* game = gameObj->AddComponent<CtrGame>();
    game->tiltCamera = tilt;
    game->_ButtonRocket = rocket;
    game->audio = gameObj->AddComponent<AudioSource>();
    game->clip = SoundManager::Load("ball_bounce");
}

void Register() {
    SceneManager::Register("3_Play", Build);
}

}  // namespace PlayScene
