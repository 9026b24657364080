/*
 * Traces the aim with ray casts on each fixed step and draws it with line renderers. The first
 * cast looks for a guide sensor; a miss draws one straight segment, a hit reflects the path and
 * casts again over the length left. StraightMode and BounceMode reconfigure the renderers only
 * when modecount changes, but write the points on every call. The casts rely on the masks built in
 * Awake.
 */
#include "play/GuideLine.h"

#include "core/LayerMask.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"

using namespace engine;

void GuideLine::Awake() {
    if (lr2) lr2->enabled = false;
    if (lr3) lr3->enabled = false;
    // The masks are computed once, so the layer names must be defined before this runs. With L, T
    // and R on layers 11, 12 and 13, mask0 is 0x3800, mask1 0x1800, mask2 0x3000 and mask3 0x2800.
    unsigned l = 1u << LayerMask::NameToLayer("RayTriggerL");
    unsigned t = 1u << LayerMask::NameToLayer("RayTriggerT");
    unsigned r = 1u << LayerMask::NameToLayer("RayTriggerR");
    mask0 = l | t | r;
    mask1 = t | l;
    mask2 = t | r;
    mask3 = l | r;
    if (lr0) lr0->SetPositionCount(4);
    if (lr1) lr1->SetPositionCount(2);
    if (lr2) lr2->SetPositionCount(2);
    if (lr3) lr3->SetPositionCount(2);
}

// Switches only the first child, not isOff, so hiding the line does not by itself stop the
// tracing.
void GuideLine::GuidelineOn() {
    if (GameObject* line = transform().GetChild(0)) line->SetActive(true);
}

void GuideLine::GuidelineOff() {
    if (GameObject* line = transform().GetChild(0)) line->SetActive(false);
}

void GuideLine::FixedUpdate() {
    // Leaves the points as last drawn; hiding the line is up to GuidelineOff.
    if (isOff) return;
    Vector2 p = transform().position().xy();
    Vector2 u = transform().up().Normalized();
    float d = distance;
    Vector2 end0 = p + u * d;
    RaycastHit2D hit = Physics2D::Raycast(p, u, d, mask0);
    if (!hit) {
        StraightMode(p, end0);
        return;
    }
    Vector2 p1 = hit.point;
    Vector2 r1 = Vector2::Reflect(p1 - p, hit.normal);
    // Both legs share one length: with distance 10 and a hit 4 units away, 6 units are left after
    // the bounce.
    float remaining = d - Vector2::Distance(p, p1);
    Vector2 end1 = p1 + r1.Normalized() * remaining;
    GameObject* s1 = hit.collider->gameObject;
    // The second cast starts on the sensor just hit, so that sensor is left out of the mask;
    // otherwise the ray could meet it again at once. The exception is a top sensor tagged Block,
    // which keeps all three.
    if (s1->name != "TriggerReal T") {
        hit2Mask = p1.x > 0 ? mask1 : mask2;  // a side: next comes the top or the far side
    } else {
        hit2Mask = s1->CompareTag("Block") ? mask0 : mask3;
    }
    RaycastHit2D second = Physics2D::Raycast(p1, r1, remaining, hit2Mask);
    if (!second)
        BounceMode(p, p1, end1);
    else
        BounceMode(p, p1, second.point);
}

void GuideLine::StraightMode(Vector2 p, Vector2 end) {
    // modecount starts at -1, so the first call of either mode always configures the renderers.
    if (modecount != 0) {
        modecount = 0;
        ++modeChanges;
        if (!isLine) ApplyFade(0);
        if (lr0) lr0->SetPositionCount(4);
        if (lr1) lr1->SetPositionCount(2);
        if (lr2) lr2->SetPositionCount(0);
        if (lr3) lr3->SetPositionCount(0);
    }
    ShowDot(0, false);
    ShowDot(1, false);
    if (lr0) {
        lr0->SetPosition(0, p);
        // The renderer holds four points in this mode, so the spare ones are stacked on the end.
        for (int i = 1; i < 4; ++i) lr0->SetPosition(i, end);
    }
    if (lr1) {
        lr1->SetPosition(0, p);
        lr1->SetPosition(1, end);
    }
}

void GuideLine::BounceMode(Vector2 p, Vector2 bounce, Vector2 end) {
    if (modecount != 1) {
        modecount = 1;
        ++modeChanges;
        if (!isLine) ApplyFade(1);
        if (lr0) lr0->SetPositionCount(3);
        if (lr1) lr1->SetPositionCount(2);
        if (lr2) lr2->SetPositionCount(2);
        if (lr3) lr3->SetPositionCount(0);
    }
    ShowDot(0, true);
    ShowDot(1, false);
    if (!dots.empty() && dots[0]) dots[0]->transform.SetPosition({bounce.x, bounce.y, 0});
    if (lr0) {
        lr0->SetPosition(0, p);
        lr0->SetPosition(1, bounce);
        lr0->SetPosition(2, end);
    }
    if (lr1) {
        lr1->SetPosition(0, p);
        lr1->SetPosition(1, bounce);
    }
    if (lr2) {
        lr2->SetPosition(0, bounce);
        lr2->SetPosition(1, end);
    }
}

void GuideLine::ApplyFade(int type) {
    if (lineType == type) return;
    lineType = type;
    ++fadeChanges;
    if (!lr1) return;
    if (type == 0) {
        lr1->colorGradient.alphaKeys = {{1.0f, 0}, {0.0f, 1}};
    } else {
        // The fade runs on across the bounce: the first leg drops from 1 to 0.8, and the second
        // starts at 0.8 and drops to 0.
        lr1->colorGradient.alphaKeys = {{1.0f, 0}, {0.8f, 1}};
        if (lr2) {
            lr2->colorGradient.colorKeys = lr1->colorGradient.colorKeys;
            lr2->colorGradient.alphaKeys = {{0.8f, 0}, {0.0f, 1}};
        }
    }
}

// An index past the end of dots is ignored, so a guide with fewer dots still works; a negative
// index is not checked for.
void GuideLine::ShowDot(int index, bool show) {
    if (index < static_cast<int>(dots.size()) && dots[static_cast<size_t>(index)]) {
        GameObject* dot = dots[static_cast<size_t>(index)];
        if (dot->activeSelf() != show) dot->SetActive(show);
    }
}

void GuideLine::Fields(FieldVisitor& v) {
    v.Field("distance", distance);
    v.Field("modecount", modecount);
    v.Field("lineType", lineType);
    v.Field("isLine", isLine);
    v.Field("isOff", isOff);
    // The visitor gets a signed copy, so nothing it writes there reaches hit2Mask.
    int m = static_cast<int>(hit2Mask);
    v.Field("hit2Mask", m);
    v.Field("modeChanges", modeChanges);
    v.Field("fadeChanges", fadeChanges);
}
