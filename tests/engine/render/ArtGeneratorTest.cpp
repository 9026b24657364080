#include "ArtGenerator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

uint8_t AlphaAt(const Image& image, int x, int y) {
    return UnpackRgba(image.At(x, y)).a;
}

TEST(ArtGenerator, ImagesHaveTheirSizesSolidCentresAndClearCorners) {
    struct Expect {
        const char* name;
        Image image;
        int w, h;
    } all[] = {
        {"circle", ArtGenerator::Circle(40), 40, 40},
        {"glow", ArtGenerator::GlowDot(), ArtGenerator::kGlowSize, ArtGenerator::kGlowSize},
        {"panel", ArtGenerator::RoundedPanel(20), 48, 48},
    };
    for (const Expect& e : all) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.image.w, e.w);
        ASSERT_EQ(e.image.h, e.h);
        ASSERT_EQ(e.image.rgba.size(), static_cast<size_t>(e.w * e.h));
        EXPECT_GE(AlphaAt(e.image, e.w / 2, e.h / 2), 250);
        // Art drawn to its edge would show a hard rim when scaled; corners must stay clear.
        EXPECT_EQ(AlphaAt(e.image, 0, 0), 0);
        EXPECT_EQ(AlphaAt(e.image, e.w - 1, e.h - 1), 0);
    }
    // Sizes outside the drawable range are clamped, not refused.
    EXPECT_EQ(ArtGenerator::Circle(0).w, 2);
    EXPECT_EQ(ArtGenerator::Ring(4000, 18).w, 512);
}

TEST(ArtGenerator, RingIsHollowWithItsBandWhereAsked) {
    Image ring = ArtGenerator::Ring(160, 18);
    EXPECT_EQ(AlphaAt(ring, 80, 80), 0);
    EXPECT_EQ(AlphaAt(ring, 1 + 9, 80), 255);  // the band's middle, 9 px in from its outer edge
    EXPECT_EQ(AlphaAt(ring, 40, 80), 0);
}

TEST(ArtGenerator, PanelSlicesIntoAUniformMiddle) {
    for (int radius : {4, 20, 60}) {
        Image panel = ArtGenerator::RoundedPanel(radius);
        SliceBorder b = ArtGenerator::RoundedPanelBorder(radius);
        ASSERT_LT(b.left + b.right, panel.w);
        // Everything between the borders is opaque white, so stretching it shows no pattern,
        // and the straight edges reach the image edge, so a panel has no see-through rim.
        for (int y = static_cast<int>(b.top); y < panel.h - b.bottom; ++y)
            for (int x = 0; x < panel.w; ++x)
                ASSERT_EQ(panel.At(x, y), PackRgba(255, 255, 255, 255))
                    << radius << " " << x << "," << y;
        EXPECT_EQ(AlphaAt(panel, 0, 0), 0);  // the corner is rounded off
    }
    Image frame = ArtGenerator::RoundedPanel(20, 4);
    EXPECT_EQ(AlphaAt(frame, frame.w / 2, frame.h / 2), 0);
    EXPECT_EQ(AlphaAt(frame, 1, frame.h / 2), 255);
}

}  // namespace
}  // namespace engine
