/*
 * Plays a banner from a single clock. PlayAnimation sets the clock to zero, Update moves it on,
 * and Draw works out every position, size and fade from it, so no ray or paper piece has state of
 * its own. An unknown skin or animation name is logged and leaves the banner as it was.
 */
#include "play/BannerAnimation.h"

#include "frame/GameArt.h"
#include "render/RenderContext.h"

#include <cmath>

#include "core/Log.h"
#include "core/Time.h"
#include "render/Painter.h"
#include "render/RenderContext.h"
#include "tween/Ease.h"

using namespace engine;

void BannerAnimation::SetSkin(const std::string& skinName) {
    if (skinName != "None" && skinName != "x2") {
        Log::Warning("Banner skin not found: " + skinName);
        return;
    }
    skin = skinName;
}

void BannerAnimation::SetToSetupPose() {
    time = 0;
    playing = false;
}

void BannerAnimation::PlayAnimation(int, const std::string& animationName, bool loop) {
    if (animationName != "animation") {
        Log::Warning("Banner animation not found: " + animationName);
        return;
    }
    animation = animationName;
    time = 0;
    playing = true;
    looping = loop;
}

void BannerAnimation::Update() {
    if (!playing) return;
    time += Time::deltaTime();
    if (time >= kLength) {
        if (looping) {
            // Keeping the remainder holds the loop in step: a frame that ends at 1.52 s goes on
            // from 0.02 s.
            time = std::fmod(time, kLength);
        } else {
            time = kLength;
            playing = false;
        }
    }
}

void BannerAnimation::Draw(const DrawArgs& args) {
    // This hides the set-up pose only. A finished run stays at full length, where the alpha below
    // comes out as zero.
    if (!playing && time <= 0) return;
    Painter& p = args.context.painter;
    float t = time / kLength;
    // Opaque for the first 80% of the run (1.2 s), then a straight fade: at t = 0.9 half the alpha
    // is left.
    float alpha = args.alpha * color.a * (t < 0.8f ? 1.f : 1.f - (t - 0.8f) / 0.2f);
    if (alpha <= 0.01f) return;
    Vector2 c{args.screenRect.center().x, args.screenRect.center().y};
    float unit = args.pixelsPerUnit;
    if (style == Style::Rays) {
        // Rays turning slowly behind the card.
        float grow = Evaluate(Ease::OutBack, std::fmin(t * 4, 1.f));
        for (int i = 0; i < 12; ++i) {
            // Twelve rays stand 30 degrees apart, and the whole wheel turns 40 degrees in one run.
            float a = (i * 30.f + t * 40.f) * kDeg2Rad;
            Vector2 dir{std::cos(a), std::sin(a)};
            Vector2 from = c + dir * (60 * unit);
            Vector2 to = c + dir * (420 * unit * grow);
            p.DrawPolyline({from, to}, 26 * unit, accent.WithAlpha(0.55f * alpha),
                           accent.WithAlpha(0));
        }
    } else {
        // Confetti bursts out from behind the card and drifts down, turning as it falls.
        for (int i = 0; i < 28; ++i) {
            float a = (static_cast<float>(i) * 137.5f) * kDeg2Rad;  // spread evenly round
            // Speeds of 260 to 429 come from the index and not from a random draw, so a piece
            // keeps the same path in every frame.
            float speed = 260.f + static_cast<float>((i * 53) % 170);
            // The burst is over at t = 0.625; from then on only the squared term in the position
            // moves a piece, downwards.
            float k = std::fmin(t * 1.6f, 1.f);
            Vector2 at =
                c +
                Vector2{std::cos(a), std::sin(a)} * (speed * unit * Evaluate(Ease::OutCubic, k)) +
                Vector2{0, 220.f * unit * t * t};
            Color piece = (i % 3 == 0) ? accent
                                       : (i % 3 == 1 ? Color{1, 0.85f, 0.3f, 1}
                                                     : Color{0.95f, 0.4f, 0.6f, 1});
            // Each piece makes two full turns in a run, starting 40 degrees on from the one
            // before.
            p.FillRect(at, {22 * unit, 12 * unit}, piece.WithAlpha(alpha),
                       t * 720.f + static_cast<float>(i) * 40.f);
        }
    }
    // The card springs in, then settles: a rounded card with a soft shadow, framed in the accent.
    float swing = Evaluate(Ease::OutElastic, std::fmin(t * 2.5f, 1.f));
    float w = 760 * unit * swing, h = 170 * unit * swing;
    const Sprite* card = GameArt::Panel();
    TextureId tex = args.context.TextureFor(card);
    // The floor on the swing keeps the corners from shrinking to nothing while the card is still
    // tiny.
    float corner = 1.6f * unit * std::fmax(swing, 0.2f);
    p.DrawTextureSliced(tex, c + Vector2{0, 12 * unit}, {w + 8 * unit, h + 8 * unit}, card->border,
                        corner, Color{0, 0, 0, 0.4f * alpha});
    p.DrawTextureSliced(tex, c, {w, h}, card->border, corner, accent.WithAlpha(alpha));
    // The dark face is 14 units smaller than the accent card under it, which leaves a rim of 7
    // units on each side.
    p.DrawTextureSliced(tex, c, {w - 14 * unit, h - 14 * unit}, card->border, corner * 0.9f,
                        Color{0.16f, 0.13f, 0.28f, alpha});
    p.DrawTextureSliced(tex, c - Vector2{0, h * 0.22f}, {w - 40 * unit, h * 0.3f}, card->border,
                        corner * 0.5f, Color{1, 1, 1, 0.06f * alpha});
    if (swing > 0.3f)
        p.DrawText(title, c, 84 * unit * swing, Color{1, 1, 1, alpha}, TextAlign::Center,
                   TextVAlign::Middle);
    if (skin == "x2" && swing > 0.5f) {
        // Both offsets follow the swinging size, so the medal rides on the card's top right
        // corner.
        Vector2 medal = c + Vector2{w * 0.5f - 20 * unit, -h * 0.5f};
        p.FillCircle(medal, 62 * unit, Color{0.95f, 0.25f, 0.35f, alpha});
        p.DrawText("x2", medal, 58 * unit, Color{1, 1, 1, alpha}, TextAlign::Center,
                   TextVAlign::Middle);
    }
}

void BannerAnimation::Fields(FieldVisitor& v) {
    v.Field("skin", skin);
    v.Field("animation", animation);
    v.Field("playing", playing);
}
