#pragma once
// FeedbackLinks: how the simulation plays a feedback bundle. The players live
// with presentation, above the simulation, so the program installs them at
// start-up; they run with or without a view (without one only a feedback's
// gameplay quake and sprite effects apply). The default plays nothing.
//
// Threads: installed once on the main thread before any game runs; called on
// the thread stepping the game.

#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "schema/feedback_data.h"

class AnimatedSprite;
class PhysicalObjectBase;

struct FeedbackLinks {
    void (*playOnPhysicalObject)(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float intensity) =
        [](AssetRef_s<FeedbackData>&, PhysicalObjectBase*, float) {};
    // The same, its own sound replaced by `soundOverride` when that has text.
    void (*playOnPhysicalObjectWithSound)(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float intensity,
                                          const String& soundOverride) =
        [](AssetRef_s<FeedbackData>&, PhysicalObjectBase*, float, const String&) {};
    void (*playGlobally)(AssetRef_s<FeedbackData>& feedback, float intensity) = [](AssetRef_s<FeedbackData>&, float) {};
    // Attached to a sprite that no simulated object owns (a frame's sprite).
    void (*playOnAnimatedSprite)(AssetRef_s<FeedbackData>& feedback, AnimatedSprite* sprite, float intensity) =
        [](AssetRef_s<FeedbackData>&, AnimatedSprite*, float) {};
    // At a world position, facing `direction` (-1 left, 1 right).
    void (*playAtPosition)(AssetRef_s<FeedbackData>& feedback, Vec3 position, float direction) =
        [](AssetRef_s<FeedbackData>&, Vec3, float) {};
    // A hit between two objects at `position` (the source may be none),
    // facing `direction`, of `intensity` (the hit's damage), its particles
    // turned by `angle` degrees, its sound replaced by `soundOverride` when
    // that has text.
    void (*playForHit)(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* receiver, PhysicalObjectBase* source,
                       Vec3 position, float direction, float intensity, float angle, const String& soundOverride) =
        [](AssetRef_s<FeedbackData>&, PhysicalObjectBase*, PhysicalObjectBase*, Vec3, float, float, float, const String&) {};
};

namespace feedback_links {

const FeedbackLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const FeedbackLinks& links);

}  // namespace feedback_links
