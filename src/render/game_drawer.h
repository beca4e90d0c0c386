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

#include "core/fix.h"
#include "core/framework_math.h"
#include "core/int_vec.h"
#include "core/list_of_struct.h"
#include "core/string.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "framework/framework_basic_effect.h"
#include "framework/framework_render_target.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_vertices.h"
#include "render/character_drawing.h"
#include "render/decor_sprites.h"
#include "render/drawn_bounds.h"
#include "render/sorted_drawable_group.h"
#include "render/view_gui.h"
#include "render/view_scene.h"
#include "schema/feedback_data.h"
#include "schema/full_screen_effect_data.h"
#include "schema/move_vocabulary.h"
#include "schema/particle_vocabulary.h"
#include "schema/ui_event_type_enum.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AnimatedSprite;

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

    // One entry of the training command display.
    struct DisplayedCommand_s {
        MoveConditionEnum button = MoveConditionEnum{};
        MoveCommandEnum command = MoveCommandEnum::none;
        float direction = 0;
        RawButtonEnum buttonOverride = RawButtonEnum{};
    };

    static constexpr int32_t commandBufferSize = 20;

    GameDrawer(bool forceAspectRatio, bool is2PassRendered, bool drawDebug);
    GameDrawer(const GameDrawer&) = delete;
    GameDrawer& operator=(const GameDrawer&) = delete;

    // Session hooks (game_drawer_session.cpp).
    void on_session_start(bool newSession, ViewScene& scene);
    void on_session_end(ViewScene& scene);
    void on_bonus_level_start();
    void on_back_from_bonus_level();
    void shutdown();

    // Targets and presentation (game_drawer_targets.cpp).
    void setup_mainRenderTarget();
    static void draw_mainRenderTarget_on_backBuffer();
    // The frame's main target size, from the window and the settings.
    IntVec2 main_target_size() const;

    // One gameplay frame (game_drawer_assembly.cpp, _passes.cpp, _overlays.cpp).
    void draw_frame(ViewScene& scene, float dt, float hudDt);
    void begin(Vec3 position, Vec2 rotation, float fieldOfView);
    void add_underlay(ISortedDrawable& d);
    void add_overlay(ISortedDrawable& d);
    void add_gameplay_plane(ISortedDrawable& d) { gameplayPlaneRenderableList.push_back(&d); }
    void add_ambiance(ISortedDrawable& d) { ambianceRenderableList.push_back(&d); }
    void add_reflection(ISortedDrawable& d) { reflectionRenderableList.push_back(&d); }
    void add_shadowMask(Zone_s& zone) { shadowMaskZoneList.push_back(&zone); }
    void add_characters();
    void add_objects();
    void add_physical_objects(std::span<const ViewPhysicalObject> objects);
    void add_hud();
    void end(float dt);
    // Whether this frame draws at 384 x 216.
    bool UseRetroMode() const;
    // UseRetroMode() and character_drawing::survival_look() as draw_frame
    // found them at its start while it draws (frameLooks), else asked again.
    bool retro_mode_now() const;
    character_drawing::SurvivalLook survival_look_now() const;

    // HUD (game_drawer_hud.cpp).
    void draw_hud();
    static bool event_exists(UiEventTypeEnum type);
    static bool event_exists(UiEventTypeEnum type, UiEvent_s& ev);
    // The parties of a life change as the HUD needs them: null `other` for none.
    struct LifeParty {
        uint32_t uid = 0;
        int32_t playerId = -1;  // -1 for non-players
        bool isCharacter = false;
        uint32_t currentCharacterUid = 0;  // a player's character now (game.get_character_by_player_id)
    };
    void on_object_life_change(const LifeParty& obj, Fix amount, UiEventTypeEnum type, const LifeParty* other);
    void validate_command(MoveConditionEnum button, MoveCommandEnum command, float direction,
                          RawButtonEnum buttonOverride, bool actingCharacterIsPlayerOrNone);

    // Screen effects and whooshes (game_drawer_effects.cpp).
    void stop_looping_effects();
    // Water ripples where the simulation's affectors of the last ticks stand or move in shallow water.
    void react_to_affectors(float dt);
    void play_swoosh(bool arriving, const ViewScene& scene) const;
    // The whoosh of a fade direction: sideways (or none) by its x sign, else the vertical one.
    static const char* whoosh_event(Vec2 direction);

    // Starts the feedback's full-screen effect (nothing when it has none).
    void play_full_screen_effect(AssetRef_s<FeedbackData>& feedback);

    // The run-time instance of the current level's decor, made again when
    // there is none, when it belongs to another decor or to an older build
    // of it; none without a decor (game_drawer_decor.cpp).
    DecorInstance* get_decor_instance();
    // The same for a given decor (none: no instance).
    DecorInstance* get_decor_instance(const std::shared_ptr<DecorData>& decor);

    AnimatedParticlesManager feedbackParticlesManager{AnimatedParticlesManager::standardSize};
    AnimatedParticlesManager decorParticlesManager{AnimatedParticlesManager::standardSize};
    // The HUD events of the ticks since the last draw, cleared after each
    // draw. Made with room for a busy fight (four players and a wave hitting
    // each other, several ticks between two draws) so that a frame does not
    // grow it.
    static constexpr int32_t guiEventRoom = 512;
    ListOfStruct<UiEvent_s> _guiEventList{guiEventRoom};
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
    // Draws every pass the frame's rules name, also those whose result is
    // known without drawing them: an ambiance pass with nothing in it (its
    // target holds one colour, which any size shows alike, and still holds
    // it from the last frame), a shadow pass with nothing to cast and the
    // part of its composite where nothing was cast (its white multiplies
    // nothing), the copy back into the main target after
    // post-processing (the two targets trade places instead), the
    // presentation's gamma at 1 (a plain copy), the background's quads
    // painted over by later opaque ones (decor_overdraw.h), the shadow
    // pass's blobs drawn one by one between the casts (off, they go out
    // together where no cast they pass shares a pixel with them).
    // Off, those are left out; on, the picture must stay the same: the
    // setting is there to show it.
    bool drawEveryPass = false;
    fna::Matrix viewProj = fna::Matrix::Identity();
    // Puts a point of the gameplay plane where the display conversion puts
    // it off the plane: (x, y - z, 0), or unchanged with perspective3d.
    fna::Matrix gameplayPlaneProj = gameplay_plane_projection(false);
    static fna::Matrix gameplay_plane_projection(bool perspective3d)
    {
        if (perspective3d) return fna::Matrix::Identity();
        fna::Matrix m = fna::Matrix::Identity();
        m.M32 = -1;
        m.M33 = 0;
        return m;
    }

    // The rest of the view: targets, lists, GUI trees, clocks and flags.
    std::shared_ptr<fna::RenderTarget2D> mainRenderTarget;
    std::shared_ptr<fna::RenderTarget2D> retroRenderTarget;
    std::shared_ptr<fna::RenderTarget2D> fadeRenderTarget;
    std::shared_ptr<fna::RenderTarget2D> blurRenderTargetA;
    std::shared_ptr<fna::RenderTarget2D> blurRenderTargetB;
    std::shared_ptr<fna::RenderTarget2D> ambianceRenderTarget;
    std::shared_ptr<fna::RenderTarget2D> shadowRenderTarget;
    std::shared_ptr<fna::RenderTarget2D> reflectionRenderTarget;
    SortedDrawableList underlayRenderableList = make_list();
    SortedDrawableList behindGroundRenderableList = make_list();
    SortedDrawableList groundRenderableList = make_list();
    SortedDrawableList gameplayPlaneRenderableList = make_list();
    SortedDrawableList ambianceRenderableList = make_list();
    SortedDrawableList reflectionRenderableList = make_list();
    SortedDrawableList overlayRenderableList = make_list();
    std::vector<Zone_s*> shadowMaskZoneList = reserved<Zone_s*>(32);
    std::shared_ptr<fna::BasicEffect> zoneEffect;
    std::vector<fna::VertexPositionColor> zoneVertList = reserved<fna::VertexPositionColor>(12);
    std::shared_ptr<ViewGuiTree> hudInstance;
    std::shared_ptr<ViewGuiTree> survivalWarningInstance;
    std::shared_ptr<fna::SpriteBatch> spriteBatch;
    std::shared_ptr<ViewGuiTree> currentCutsceneInstance;
    std::array<DisplayedCommand_s, commandBufferSize> commandBuffer{};
    std::shared_ptr<ViewGuiTree> gameOverGuiInstance;
    std::shared_ptr<ViewGuiTree> stageStartOverlayInstance;
    // The full-screen quad in clip space, a two-triangle strip.
    std::array<fna::VertexPositionColor, 4> quadVertexArray{
        {{{-1, 1, 0}, {}}, {{1, 1, 0}, {}}, {{-1, -1, 0}, {}}, {{1, -1, 0}, {}}}};
    String pingTime;
    // The shadow blob characters and level objects draw their shadow with,
    // from the global assets' path (made by the first frame).
    std::shared_ptr<AnimatedSprite> shadowSprite;
    float levelStartTime = 0;
    float hudDt = 0;
    int32_t drawCount = 0;
    float commandBufferTime = 0;
    float startOfSessionTransitionCursor = 0;
    float waterRipplesTimer = 0;
    float staticWaterRipplesTimer = 0;
    float warmUpExtraTimer = 0;
    uint32_t ping = 0;
    int32_t lastSurvivalLevelId = -1;
    bool onGameplayPlane = false;
    bool drawHud = false;
    bool fadeToBonus = false;
    bool playedBossWarning = false;
    bool resetPlayerWon = false;
    AssetRef_s<GuiNodeData> currentCutsceneDataRef;
    // The scene of the frame being drawn (none between frames).
    ViewScene* scene = nullptr;
    // The decor of the last gameplay frame, whose gamma presentation applies
    // (none once a frame is drawn outside a game).
    std::shared_ptr<DecorData> presentedDecor;
    std::shared_ptr<DecorInstance> decorInstance;
    // The decor sprites handed to the lists this frame (storage kept).
    std::vector<DecorSpriteDrawable> decorDrawables;
    // The darkening colour of the frame's full-screen effects.
    Color_s post_darken_effect = Color_s::white;
    // What every sprite pass of the frame draw_frame is drawing asks, worked
    // out at its start (the settings, level, decor and game they read stay as
    // they are until the frame is drawn); none between frames.
    struct FrameLooks {
        bool retro = false;
        character_drawing::SurvivalLook survival;
    };
    std::optional<FrameLooks> frameLooks;

private:
    // Per-frame values the two halves of `end` share.
    struct FrameValues {
        bool shadowEnabled = true;
        bool ambianceEnabled = true;
        bool reflectionEnabled = true;
        // The shadow pass runs and is multiplied onto the ground: something
        // may cast (or every pass is drawn).
        bool shadowDrawn = false;
        // The ambiance target holds only its clear (and darkening) colour:
        // the small target does.
        bool ambianceUniform = false;
        bool retro = false;
        float fade = 0;
        Vec2 fadeDirection;
        bool pauseBlur = false;
        IntVec2 mainSize;
        IntVec2 workingSize;
        const std::shared_ptr<fna::RenderTarget2D>* sceneTarget = nullptr;
    };

    static SortedDrawableList make_list() { return reserved<ISortedDrawable*>(64); }
    template <class T>
    static std::vector<T> reserved(size_t capacity)
    {
        std::vector<T> list;
        list.reserve(capacity);
        return list;
    }
    void apply_screen_effects(Vec3& position, float& fieldOfView);
    void compute_stage_fade(FrameValues& frame, float dt);
    void setup_frame_targets(FrameValues& frame);
    void draw_list(const SortedDrawableList& list, RenderStyleEnum style);
    void draw_shadow_pass(const FrameValues& frame);
    void draw_ambiance_pass(const FrameValues& frame);
    void draw_main_pass(const FrameValues& frame);
    void draw_reflection_pass(const FrameValues& frame);
    void draw_lit_plane_and_overlay(const FrameValues& frame);
    void draw_colour_overlay();
    void draw_post_processing(const FrameValues& frame);
    void draw_survival_fade(FrameValues& frame);
    void draw_gui_overlays(const FrameValues& frame);
    void draw_stage_fade_and_blur(const FrameValues& frame);
    void draw_stage_start_overlay(const FrameValues& frame);
    void draw_survival_warnings(const FrameValues& frame);
    void end_of_frame_bookkeeping();
    void draw_shadow_composite();
    void draw_full_screen_quad(fna::Color color, const fna::Matrix& view);
    void draw_texture_over_target(const std::shared_ptr<fna::Texture2D>& texture,
                                  const std::shared_ptr<fna::BlendState>& blend,
                                  const std::shared_ptr<fna::SamplerState>& sampler,
                                  const std::shared_ptr<fna::Effect>& effect);
    void draw_gui_tree(ViewGuiTree& tree, Vec2 position, float scale);
    float gui_scale(const ViewGuiTree& tree) const;
    void update_ping(ViewGuiTree& hud);

    FrameValues _frame;
    // What the small ambiance target was last filled with; the same fill of
    // the same target is not drawn again.
    struct AmbianceFill {
        std::shared_ptr<fna::RenderTarget2D> target;
        bool darkened = false;
        int32_t factor = 0;

        bool operator==(const AmbianceFill&) const = default;
    };
    AmbianceFill _heldAmbianceFill;
    // Where the shadow pass cast, from its clear to its composite.
    DrawnBounds _shadowBounds;
};
