/*
 * Picks a reflection plane and its fade from a horizontal position, and maps a post effect setting
 * to a technique number; the two functions share nothing.
 */
#include "render/pass_rules.h"

namespace pass_rules {

namespace {

constexpr float fadeDistance = 9.6f;

}  // namespace

ReflectionChoice choose_reflection_plane(const Array<Vec2>& planes, float cx)
{
    ReflectionChoice choice;
    int32_t k = planes.Length() - 1;
    while (k > 0 && !(planes[k].x < cx)) --k;
    const bool foundBelow = planes[k].x < cx;
    choice.planeHeight = planes[k].y;
    // The first entry has no left border to fade at. With planes at 0 and 20, cx 15.2 gives 4.8 /
    // 9.6 = 0.5.
    if (foundBelow && k != 0 && cx - planes[k].x < fadeDistance) choice.fade = (cx - planes[k].x) / fadeDistance;
    else if (k + 1 < planes.Length() && planes[k + 1].x - cx < fadeDistance) choice.fade = (planes[k + 1].x - cx) / fadeDistance;
    return choice;
}

int32_t post_technique(Configuration::PostFxEnum postFx, bool retro)
{
    int32_t mode = static_cast<int32_t>(postFx);
    if (retro && mode < 2) mode = 3;
    if (mode == 4) mode = retro ? 2 : 0;
    return mode;
}

}  // namespace pass_rules
