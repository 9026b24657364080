/*
 * Runs a particle effect out of a fixed set of slots, each either alive or free. Play and the
 * steady emission in Update both go through Emit, which fills free slots. Update then ages and
 * moves the live particles and frees the ones whose time is up, and Draw paints those that remain.
 * Slots are reused in place, so ending a particle only clears its flag.
 */
#include "ParticleSystem.h"

#include <cmath>

#include "GameObject.h"
#include "Random.h"
#include "RenderContext.h"
#include "Time.h"

namespace engine {

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (particles.size() != static_cast<size_t>(maxParticles))
        particles.assign(static_cast<size_t>(maxParticles), Particle{});
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    for (Particle& p : particles) p.alive = false;
    playing = false;
}

// Particles still alive from an earlier Play stay, and the new burst takes free slots beside them;
// only a changed maxParticles resets the whole pool.
void ParticleSystem::Play() {
    if (particles.size() != static_cast<size_t>(maxParticles))
        particles.assign(static_cast<size_t>(maxParticles), Particle{});
    playing = true;
    emitCarry = 0;
    Emit(burstCount);
}

// Only the emission ends here: Update goes on ageing and moving the live particles until they
// expire.
void ParticleSystem::Stop() {
    playing = false;
}

int ParticleSystem::aliveCount() const {
    int n = 0;
    for (const Particle& p : particles) n += p.alive ? 1 : 0;
    return n;
}

std::vector<Vector2> ParticleSystem::AlivePositions() const {
    std::vector<Vector2> out;
    for (const Particle& p : particles)
        if (p.alive) out.push_back(p.position);
    return out;
}

void ParticleSystem::Emit(int count) {
    Vector2 origin = transform().position().xy();
    // When no slot is free, the rest of count is dropped, not queued.
    for (Particle& p : particles) {
        if (count <= 0) break;
        if (p.alive) continue;
        float angle = Random::Range(0.f, 6.2831853f);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        p.position = origin + dir * Random::Range(0.f, spreadRadius);
        p.velocity = dir * Random::Range(speedMin, speedMax);
        p.age = 0;
        p.life = lifetime * Random::Range(0.7f, 1.f);
        p.alive = true;
        --count;
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (playing && ratePerSecond > 0) {
        // The fraction of a particle left over is kept for later frames: at 10 a second and 0.016
        // s a frame, the seventh frame reaches 1.12, emits one and keeps 0.12.
        emitCarry += ratePerSecond * dt;
        int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    bool any = false;
    for (Particle& p : particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        any = true;
    }
    // A burst without loop ends by itself once its last particle has expired.
    if (!any && playing && !loop && ratePerSecond <= 0) playing = false;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    TextureId tex = sprite ? ctx.TextureFor(sprite) : 0;
    for (const Particle& p : particles) {
        if (!p.alive) continue;
        float t = p.age / p.life;
        Color c = Color::Lerp(colorStart, colorEnd, t);
        float size = Lerp(sizeStart, sizeEnd, t) * ctx.pixelsPerUnit;
        if (size < 0.5f || c.a <= 0.01f) continue;
        Vector2 s = ctx.WorldToScreen(p.position);
        // Hundreds of small dots of a few sizes: each size is scaled once and kept.
        if (tex)
            ctx.painter.DrawTextureScaledOnce(tex, s, {size, size}, c);
        else
            ctx.painter.FillCircle(s, size * 0.5f, c);
    }
}

void ParticleSystem::Fields(FieldVisitor& v) {
    bool p = playing;
    v.Field("isPlaying", p);
    v.Count("particles", static_cast<size_t>(aliveCount()));
}

}  // namespace engine
