// webicon SIZE OUT.png [maskable]: draws the web app's icon with the game's own art: three rows
// of bricks above a ball on the field's backdrop. A maskable icon keeps everything inside the
// middle 80%, the part every launcher's mask leaves whole.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/BallSkinTable.h"
#include "frame/FieldArt.h"
#include "render/Painter.h"

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: webicon SIZE OUT.png [maskable]\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "webicon: size must be 16 to 2048\n");
        return 2;
    }
    const bool maskable = argc > 3 && std::string(argv[3]) == "maskable";
    auto painter = Painter::CreateSoftware(size, size);
    if (!painter) return 1;
    Painter& p = *painter;
    const float s = static_cast<float>(size);
    p.Clear({0.11f, 0.09f, 0.20f, 1});
    // The art sits in a box of this side, centred.
    const float box = maskable ? s * 0.62f : s * 0.86f;
    const float left = (s - box) / 2, top = (s - box) / 2;
    const int tiers = 12;
    const float bw = box / 3.3f, bh = bw * FieldArt::kBrickHeight / FieldArt::kBrickWidth;
    const float gap = (box - 3 * bw) / 2;
    const int tierOf[3][3] = {{11, 8, 10}, {5, 7, 3}, {1, -1, 2}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (tierOf[row][col] < 0) continue;
            TextureId id = p.CreateTexture(FieldArt::BrickTier(tierOf[row][col], tiers));
            Vector2 c{left + bw / 2 + col * (bw + gap), top + bh / 2 + row * (bh + gap)};
            p.DrawTexture(id, c, {bw, bh});
        }
    }
    TextureId ball = p.CreateTexture(BallSkinTable::Picture(0));
    const float r = box * 0.13f;
    p.DrawTexture(ball, {s / 2, top + box - r}, {2 * r, 2 * r});
    return p.SavePng(argv[2]) ? 0 : 1;
}
