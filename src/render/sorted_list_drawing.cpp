/*
 * Walks the list by index, because a run of particles takes up several places in one step while
 * other items take one.
 */
#include "render/sorted_list_drawing.h"

#include "render/particle_sprite.h"

void draw_sorted_list(const SortedDrawableList& list, RenderStyleEnum style, bool flagSinking)
{
    using Particle = AnimatedParticlesManager::ParticleSprite;
    for (size_t i = 0; i < list.size();) {
        ISortedDrawable& item = *list[i];
        if (Particle::is_particle(item)) {
            // The run's length moves the index on, so draw_run must take at least one item.
            i += Particle::draw_run(list.data() + i, list.size() - i, style);
            continue;
        }
        item.draw(style, flagSinking && clip_below_zero(item) != nullptr);
        ++i;
    }
}
