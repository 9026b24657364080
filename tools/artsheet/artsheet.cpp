// artsheet [OUT.png]: draws every piece of generated art on one sheet with the software painter,
// at its own size and in use (tinted, sliced, filled, with text), so a change to the art can be
// looked over at a glance. Needs no display.
#include <cstdio>
#include <string>

#include "ArtGenerator.h"
#include "BallSkinTable.h"
#include "FieldArt.h"
#include "IconArt.h"
#include "Log.h"
#include "Painter.h"

using namespace engine;

namespace {

Color Rgb(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

void Heading(Painter& p, const std::string& text, float y) {
    p.DrawText(text, {24, y}, 20, Rgb(0xB8C0E0));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "artsheet.png";
    const int width = 1400, height = 1500;
    auto painter = Painter::CreateSoftware(width, height);
    if (!painter) return 1;
    Painter& p = *painter;
    p.Clear(Rgb(0x1B1E3C));
    // A lighter band shows how the art sits on light backgrounds as well.
    p.FillRect({width * 0.75f + 12, height * 0.5f}, {width * 0.5f - 24, height - 0.f},
               Rgb(0x2A2F5A));
    p.DrawText(
        "Generated art: <color=#FFC83A>bricks</color>, <color=#4CD471>balls</color>, "
        "<size=18>icons</size> and UI",
        {width * 0.5f, 18}, 30, Rgb(0xFFFFFF), TextAlign::Center);

    // Bricks with their shadows and hit points.
    Heading(p, "Brick tiers (12) with shadow", 64);
    TextureId shadow = p.CreateTexture(FieldArt::BrickShadow());
    const int tiers = 12;
    for (int t = 0; t < tiers; ++t) {
        TextureId id = p.CreateTexture(FieldArt::BrickTier(t, tiers));
        float x = 90 + (t % 6) * 150.f, y = 140 + (t / 6) * 104.f;
        Vector2 size{128, 80};
        float m = FieldArt::kBrickShadowMargin;
        p.DrawTexture(shadow, {x, y + 6}, {size.x + 2 * m, size.y + 2 * m});
        p.DrawTexture(id, {x, y}, size);
        p.DrawText(std::to_string((t + 1) * 7), {x, y - 2}, 34, Rgb(0xFFFFFF), TextAlign::Center,
                   TextVAlign::Middle);
    }
    // Small bricks as the play field shows them.
    for (int t = 0; t < tiers; ++t) {
        TextureId id = p.CreateTexture(FieldArt::BrickTier(t, tiers));
        float x = 990 + (t % 6) * 70.f, y = 130 + (t / 6) * 46.f;
        p.DrawTexture(shadow, {x, y + 3}, {64 * 152 / 128.f, 40 * 104 / 80.f});
        p.DrawTexture(id, {x, y}, {64, 40});
        p.DrawText(std::to_string(t * 13 + 3), {x, y - 1}, 18, Rgb(0xFFFFFF), TextAlign::Center,
                   TextVAlign::Middle);
    }

    // Balls at full size and as they fly.
    Heading(p, "Ball skins (27)", 360);
    for (int s = 0; s < BallSkinTable::kCount; ++s) {
        TextureId id = p.CreateTexture(BallSkinTable::Picture(s));
        float x = 60 + (s % 14) * 78.f, y = 430 + (s / 14) * 86.f;
        p.DrawTexture(id, {x, y}, {64, 64});
        p.DrawTexture(id, {1160 + (s % 9) * 26.f, 410 + (s / 9) * 30.f}, {22, 22});
        p.DrawText(std::to_string(s), {x, y + 36}, 12, Rgb(0x8890B8), TextAlign::Center);
    }

    // Pickups, particles and badges.
    Heading(p, "Pickup, particle, glow, combo badges", 590);
    TextureId ring = p.CreateTexture(FieldArt::PickupRing());
    TextureId glow = p.CreateTexture(ArtGenerator::GlowDot());
    TextureId dot = p.CreateTexture(ArtGenerator::Circle(32));
    p.DrawTexture(glow, {70, 680}, {120, 120}, 0, Rgb(0x7CFFB2, 0.6f));
    p.DrawTexture(ring, {70, 680}, {96, 96}, 0, Rgb(0x7CFFB2));
    p.DrawTexture(ring, {170, 680}, {96, 96});
    p.DrawTexture(glow, {260, 680}, {64, 64});
    for (int i = 0; i < 8; ++i)
        p.DrawTexture(dot, {310 + i * 22.f, 660 + (i % 3) * 18.f}, {8.f + i * 2, 8.f + i * 2}, 0,
                      FieldArt::BrickTierColor(i, 8));
    for (int c = 1; c <= FieldArt::kMaxCombo; ++c) {
        TextureId id = p.CreateTexture(FieldArt::ComboBadge(c));
        p.DrawTexture(id, {540 + (c - 1) * 88.f, 680}, {84, 84}, c == 3 ? 12.f : 0.f);
    }

    // Icons, white ones tinted on a button and bare.
    Heading(p, "Icons", 760);
    TextureId panel = p.CreateTexture(ArtGenerator::RoundedPanel(24));
    SliceBorder border = ArtGenerator::RoundedPanelBorder(24);
    int i = 0;
    for (const std::string& name : IconArt::IconNames()) {
        TextureId id = p.CreateTexture(IconArt::Icon(name));
        float x = 70 + (i % 11) * 120.f, y = 850 + (i / 11) * 140.f;
        p.DrawTextureSliced(panel, {x, y}, {104, 104}, border, 1, Rgb(0x4C6FFF));
        p.DrawTexture(id, {x, y}, {72, 72});
        p.DrawTexture(id, {x + 34, y + 34}, {32, 32}, 0, Rgb(0xFFD23F));
        p.DrawText(name, {x, y + 56}, 13, Rgb(0xB8C0E0), TextAlign::Center);
        ++i;
    }

    // UI: sliced panels, an outline, filled images and the aim line.
    Heading(p, "UI panel (9-slice), outline, fills, aim line, text", 1170);
    p.DrawTextureSliced(panel, {180, 1300}, {300, 180}, border, 1, Rgb(0xFFFFFF));
    p.DrawText(
        "<size=30><color=#2A2F5A>Continue?</color></size>\n<color=#E53950>Watch a video"
        "</color> to keep\nyour score of <color=#FF8D3A>1,234</color>",
        {180, 1300}, 20, Rgb(0x2A2F5A), TextAlign::Center, TextVAlign::Middle);
    TextureId frame = p.CreateTexture(ArtGenerator::RoundedPanel(24, 6));
    p.DrawTextureSliced(frame, {430, 1300}, {160, 90}, border, 1, Rgb(0xFFC83A));
    p.DrawText("Retry", {430, 1300}, 28, Rgb(0xFFC83A), TextAlign::Center, TextVAlign::Middle);
    p.DrawTextureSliced(panel, {620, 1300}, {180, 60}, border, 0.5f, Rgb(0x45D483));
    p.DrawText("PLAY", {620, 1300}, 30, Rgb(0xFFFFFF), TextAlign::Center, TextVAlign::Middle);
    p.DrawTextureFilled(panel, {620, 1380}, {180, 24}, 0.65f, FillMethod::Horizontal,
                        Rgb(0xFF8D3A));
    // A countdown ring (radial fill) over a faint full ring, and a vertical fill.
    p.DrawTexture(ring, {790, 1300}, {100, 100}, 0, Rgb(0xFFFFFF, 0.2f));
    p.DrawTextureFilled(ring, {790, 1300}, {100, 100}, 0.7f, FillMethod::Radial360, Rgb(0x3AB8FF));
    p.DrawTextureFilled(ring, {900, 1300}, {96, 96}, 0.4f, FillMethod::Vertical, Rgb(0xFF6FB5));
    p.FillRect({840, 1410}, {60, 20}, Rgb(0xE040A0, 0.8f), 30);
    p.FillCircle({760, 1410}, 12, Rgb(0x45D483));
    std::vector<Vector2> aim = {{1000, 1440}, {1080, 1240}, {1160, 1400}, {1200, 1300}};
    p.DrawPolyline(aim, 6, Rgb(0xFFFFFF, 0.95f), Rgb(0xFFFFFF, 0.0f));
    p.FillCircle({1000, 1440}, 14, Rgb(0xF7F8FC));
    TextureId logo = p.CreateTexture(IconArt::Icon("logo"));
    p.DrawTexture(logo, {1300, 1320}, {160, 160}, -8);

    if (!p.SavePng(out)) return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
