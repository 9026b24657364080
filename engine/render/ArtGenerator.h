#pragma once
// Plain images drawn in code, white for tinting at draw: soft discs, rings, a glow and rounded
// panels for 9-slicing. Every function is pure and deterministic (same arguments, same pixels).
// Images are RGBA8888 in memory order R, G, B, A with straight alpha (see Image). Pictures of
// their own are painted the same way on an ArtCanvas with the shapes of ArtShapes.
#include "RenderTypes.h"

namespace engine {

class ArtGenerator {
public:
    static constexpr int kGlowSize = 64;

    // A white disc with a soft edge, `size` pixels across (clamped to 2..512), for particles.
    static Image Circle(int size);
    // A crisp white ring `size` pixels across (clamped to 8..512), its band `thickness` pixels
    // wide, for meters filled round and for markers.
    static Image Ring(int size, float thickness);
    // A white glow, kGlowSize across, brightest in the middle and fading to nothing at the edge.
    static Image GlowDot();

    // A white rounded rectangle for 9-slicing with RoundedPanelBorder (tint at draw). With
    // `outline` > 0 only a frame that many pixels wide is drawn. Radius is clamped to 1..128.
    static Image RoundedPanel(int cornerRadius, int outline = 0);
    static SliceBorder RoundedPanelBorder(int cornerRadius);
};

}  // namespace engine
