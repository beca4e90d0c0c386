/*
 * Hands out the one lazily built binding set and picks the light slot a new light may overwrite.
 */
#include "render/sprite_shader_bindings.h"

SpriteShaderBindings& sprite_shader_bindings()
{
    static SpriteShaderBindings bindings;
    return bindings;
}

int32_t SpriteShaderBindings::find_light_slot(const Array<fna::Vector3>& angles, float distSq, float radius,
                                              const Array<float>& radii, int32_t count, int32_t& used)
{
    if (used < count) return used++;
    if (count <= 0) return -1;
    const float candidate = distSq / (radius * radius);
    for (int32_t i = 0; i < count; ++i) {
        const fna::Vector3& a = angles[i];
        // radii[i] is divided by as stored, unlike radius: 25 / 100 = 0.25 yields to a candidate's
        // 10 / (10 * 10) = 0.1.
        const float slot = (a.X * a.X + a.Y * a.Y + a.Z * a.Z) / radii[i];
        if (slot > candidate) return i;
    }
    return -1;
}
