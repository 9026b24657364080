#pragma once
// A small particle effect: a burst when played, and optionally a steady emission while it plays.
// Particles live in a fixed pool sized at set-up, so playing an effect never allocates.
#include <vector>

#include "Renderer.h"
#include "Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    const Sprite* sprite = nullptr;
    int burstCount = 12;
    float ratePerSecond = 0;  // steady emission while playing; 0 for a burst only
    bool loop = false;
    bool playOnEnable = false;
    float lifetime = 0.5f;
    float speedMin = 1, speedMax = 3;
    float sizeStart = 0.15f, sizeEnd = 0;
    float gravity = 0;
    float spreadRadius = 0;  // particles start anywhere within this distance
    Color colorStart, colorEnd{1, 1, 1, 0};
    int maxParticles = 64;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    int aliveCount() const;
    // Where the live particles are now, in world units.
    std::vector<Vector2> AlivePositions() const;

    void OnEnable() override;
    // A switched-off effect drops its particles: a pooled copy that comes back on never shows
    // the ones it had when it went away.
    void OnDisable() override;
    void Update() override;
    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, life = 0;
        bool alive = false;
    };
    void Emit(int count);
    std::vector<Particle> particles;
    float emitCarry = 0;
    bool playing = false;
};

}  // namespace engine
