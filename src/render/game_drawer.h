#pragma once
// GameDrawer: the gameplay view, the one object that turns the current game
// state into a picture. One exists per process, created on first use and
// kept until the process ends; the simulation reaches it through com::View()
// (render/com.h) and does nothing presentational while none is installed.
//
// Here: what the simulation's channels and the feedback players use (the two
// particle pools, the HUD events of the frame, the combo figures, the running
// full-screen effects) and what particles read when they are listed and drawn
// (the frame's projection, the reflection plane, the view's clock). Members
// keep their declaration order; the rest of the view (render targets, scene
// assembly and passes, the HUD) completes this class.
//
// Cost: every list keeps its storage across frames. Threads: main thread only.

#include "core/framework_math.h"
#include "core/list_of_struct.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "render/sorted_drawable.h"
#include "schema/feedback_data.h"
#include "schema/full_screen_effect_data.h"
#include "schema/particle_vocabulary.h"
#include "schema/ui_event_type_enum.h"

#include <cstdint>
#include <memory>

class GameDrawer {
public:
    // One HUD event of the frame being drawn.
    struct UiEvent_s {
        UiEventTypeEnum eventType = UiEventTypeEnum::gotHit;
        uint32_t self = 0;   // uid of the object concerned
        uint32_t other = 0;  // uid of the other party, or 0
        int32_t amount = 0;
        int32_t continueIndic = 0;
    };

    // A playing full-screen effect: its timer falls from the effect's
    // duration (negative: looping until stopped).
    struct FullScreenEffectInstance_s {
        AssetRefOrInline_s<FullScreenEffectData> dataRef;
        float timer = 0;  // seconds
        float zoom = 1.0f;

        std::shared_ptr<FullScreenEffectData> Data() { return dataRef.Value(); }
    };

    GameDrawer(bool forceAspectRatio, bool is2PassRendered, bool drawDebug);
    GameDrawer(const GameDrawer&) = delete;
    GameDrawer& operator=(const GameDrawer&) = delete;

    // Starts the feedback's full-screen effect (nothing when it has none).
    void play_full_screen_effect(AssetRef_s<FeedbackData>& feedback);

    // The frame's drawing lists: behind the scene (underlay, or ground from
    // a draw order of -0.01 up), on the gameplay plane, in front (overlay).
    void add_underlay(ISortedDrawable& drawable);
    void add_gameplay_plane(ISortedDrawable& drawable);
    void add_overlay(ISortedDrawable& drawable);

    AnimatedParticlesManager feedbackParticlesManager{AnimatedParticlesManager::standardSize};
    AnimatedParticlesManager decorParticlesManager{AnimatedParticlesManager::standardSize};
    ListOfStruct<ISortedDrawable*> underlayRenderableList{64};
    ListOfStruct<ISortedDrawable*> groundRenderableList{64};
    ListOfStruct<ISortedDrawable*> gameplayPlaneRenderableList{64};
    ListOfStruct<ISortedDrawable*> overlayRenderableList{64};
    ListOfStruct<UiEvent_s> _guiEventList;
    String lastComboLabel;
    ListOfStruct<FullScreenEffectInstance_s> effectList;
    float animationTime = 0;  // seconds of drawn gameplay
    int32_t lastComboHitCount = 0;
    int32_t lastComboTotalDamages = 0;
    int32_t bestComboDamages = 0;
    float reflectionPlane = 0;
    bool forceAspectRatio = false;
    bool is2PassRendered = false;
    bool drawDebug = false;
    fna::Matrix viewProj = fna::Matrix::Identity();
};
