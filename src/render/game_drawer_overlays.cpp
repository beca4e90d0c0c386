// The second half of a gameplay frame's end: the stage fades, the HUD and
// GUI overlays, the pause blur, the survival warnings and the end-of-frame
// bookkeeping of HUD events and screen effects.

#include "render/game_drawer.h"

#include "core/random_generator.h"
#include "core/utils_log.h"
#include "core/utils_math.h"
#include "persistence/asset_ref_report.h"
#include "persistence/texture_proxy.h"
#include "platform/audio.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "platform/main_text.h"
#include "render/stage_fade.h"
#include "render/view_links.h"
#include "render/view_shaders.h"

#include <cmath>

namespace {

// Indices handed to select_technique, so they must follow the order in which the effects list
// their techniques. The first three index the stage fade effect, blurTechnique the post effect.
constexpr int32_t bonusFadeTechnique = 1;
constexpr int32_t stageFadeTechnique = 0;
constexpr int32_t survivalFadeTechnique = 3;
constexpr int32_t blurTechnique = 4;

fna::Vector2 vector_of(Vec2 v)
{
    return {v.x, v.y};
}

}  // namespace

// Packs the game's facts into one input, lets the free function of the same name work out the
// fade, and leaves amount and direction in the frame for the later passes. With single-pass
// rendering the frame keeps its default values and the session cursors do not move.
void GameDrawer::compute_stage_fade(FrameValues& frame, float dt)
{
    if (!is2PassRendered) return;
    const ViewGameFacts& facts = scene->facts();
    const std::shared_ptr<LevelData> level = scene->level_data();
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    StageFadeInput input;
    input.nextLevelTransitionCursor = facts.nextLevelTransitionCursor;
    input.gotoBonusTransitionCursor = facts.gotoBonusTransitionCursor;
    input.levelExists = level != nullptr;
    // Without a level these three fields keep the input's defaults, and levelExists tells the two
    // cases apart.
    if (level) {
        input.fadeDisabled = level->fadeDisabled;
        input.fadeDirectionOverrideIn = level->fadeDirectionOverrideIn;
        input.fadeDirectionOverrideOut = level->fadeDirectionOverrideOut;
    }
    input.defaultDirection = config->defaultLevelFadeDirection;
    input.paused = !view_links().pause_stack_empty();
    input.transitionDurationFrames = facts.nextLevelTransitionDuration;
    input.survival = facts.survivalLevelId >= 0;
    input.survivalFirstLevelInLayer = facts.survivalLevelFirstInLayer;
    if (input.survival) {
        const std::shared_ptr<SurvivalConfigData> survival = main_::get_SurvivalConfig();
        input.waitDurationBeforeFirstEnemy = survival->waitDurationBeforeFirstEnemy;
        input.waitDurationBeforeFirstEnemyFirstLevelInLayer = survival->waitDurationBeforeFirstEnemyFirstLevelInLayer;
        if (facts.isGameOver)
            input.gameOverCutsceneDuration = view_gui().cutscene_duration_frames(main_::get_Globals()->gameOverInGameGui);
    }
    input.isGameOver = facts.isGameOver;
    input.currentCutsceneTimer = facts.currentCutsceneTimer;
    input.dt = dt;
    // The three members travel in a local state and are copied back after the call. Without the
    // copy back the start-of-session cursor would begin each frame from the same value.
    StageFadeState state{startOfSessionTransitionCursor, warmUpExtraTimer, fadeToBonus};
    const StageFade fade = ::compute_stage_fade(input, state);
    startOfSessionTransitionCursor = state.startOfSessionTransitionCursor;
    warmUpExtraTimer = state.warmUpExtraTimer;
    fadeToBonus = state.fadeToBonus;
    frame.fade = fade.amount;
    frame.fadeDirection = fade.direction;
}

// Runs after post-processing, because it takes the finished image from the main target. It writes
// a faded copy into fadeRenderTarget, repaints the main target with what belongs underneath, then
// lays the copy over it. Other levels are left to draw_stage_fade_and_blur.
void GameDrawer::draw_survival_fade(FrameValues& frame)
{
    const ViewGameFacts& facts = scene->facts();
    if (facts.survivalLevelId < 0 || frame.fade == 0) return;
    const std::shared_ptr<fna::Effect> fadeShader = view_shaders::stage_fade();
    // survivalFadeTechnique is index 3, so the effect needs at least four techniques; with fewer
    // the image stays unfaded.
    if (!fadeShader || fadeShader->Techniques().Count() <= 3) return;
    const bool incoming = facts.nextLevelTransitionCursor < 0;
    // Coming in, the shader reaches its full amount early: a fade of 0.8 already gives 1.25 * 0.8
    // = 1. Going out it stops at 0.8 even when the fade is 1.
    const float k = incoming ? 1.25f : 0.8f;
    view_shaders::set_parameter(*fadeShader, view_shaders::stageFadeAmount, std::min(k * frame.fade, 1.0f));
    view_shaders::set_parameter(*fadeShader, view_shaders::stageFadeDirection, vector_of(frame.fadeDirection));
    view_shaders::select_technique(*fadeShader, survivalFadeTechnique);
    graphics::set_render_target(fadeRenderTarget);
    draw_texture_over_target(mainRenderTarget, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), fadeShader);
    graphics::set_render_target(mainRenderTarget);
    if (incoming) {
        const std::shared_ptr<TextureProxy> background = asset_ref_report::get_or_report(main_::get_Globals()->survivalBg);
        if (background)
            draw_texture_over_target(background->Texture(), fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), nullptr);
        // Players are drawn again on the fresh background, so they stand under the faded copy.
        for (const ViewCharacter& character : scene->characters())
            if (character.isPlayer && !character.behindBackground) character.drawable->draw(RenderStyleEnum::normal, false);
        // Opacity of a black veil over the background and players: a fade of 1 gives 255, 0.9
        // gives about 102, and 5/6 or less gives 0. The clamp comes before the cast because a
        // negative float has no defined value as uint8_t.
        const float factor = 1.0f - (1.0f - frame.fade) * 6.0f;
        const auto channel = static_cast<uint8_t>(std::clamp(255.0f * factor, 0.0f, 255.0f));
        draw_full_screen_quad(fna::Color{0, 0, 0, channel}, fna::Matrix::Identity());
    } else {
        graphics::get_Device().Clear(fna::Color::Black());
    }
    draw_texture_over_target(fadeRenderTarget, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(), nullptr);
    // This can clear drawHud but not set it again. The limit of 0.25 falls at a fade of 0.2 coming
    // in and 0.3125 going out; a finished game keeps the flag as it was.
    drawHud = drawHud && (facts.isGameOver || k * frame.fade < 0.25f);
}

// Draws the HUD, then the cutscene, then the game-over screen, so each later one covers those
// before it.
void GameDrawer::draw_gui_overlays(const FrameValues& frame)
{
    const ViewGameFacts& facts = scene->facts();
    // With hudDrawnBehindCharacters set, end() has already drawn the HUD below the lit plane, and
    // drawing it here too would put it over the characters.
    if (!main_::get_GraphicsConfig()->hudDrawnBehindCharacters && !frame.pauseBlur) draw_hud();

    if (facts.currentCutsceneDataRef.IsNotNull()) {
        // A different path drops the old tree first, so update_root starts from an empty pointer
        // and not from the previous cutscene's tree.
        if (!currentCutsceneInstance || currentCutsceneDataRef.Path() != facts.currentCutsceneDataRef.Path()) {
            currentCutsceneInstance = nullptr;
            currentCutsceneDataRef = facts.currentCutsceneDataRef;
        }
        view_gui().update_root(currentCutsceneDataRef, currentCutsceneInstance);
        if (currentCutsceneInstance) draw_gui_tree(*currentCutsceneInstance, Vec2(), gui_scale(*currentCutsceneInstance));
    } else {
        // Forgetting both the tree and its reference makes the same cutscene start afresh when it
        // is played again.
        currentCutsceneInstance = nullptr;
        currentCutsceneDataRef = AssetRef_s<GuiNodeData>();
    }

    if (facts.isGameOver && facts.survivalLevelId < 0) {
        view_gui().update_root(main_::get_Globals()->gameOverInGameGui, gameOverGuiInstance);
        if (gameOverGuiInstance) draw_gui_tree(*gameOverGuiInstance, Vec2(), gui_scale(*gameOverGuiInstance));
    } else {
        gameOverGuiInstance = nullptr;
    }
}

// Relies on end() calling it only when two-pass rendering is on. The fade and the blur are chained
// through the bound target: the blur reads whatever the fade left there.
void GameDrawer::draw_stage_fade_and_blur(const FrameValues& frame)
{
    if (frame.fade != 0 && scene->facts().survivalLevelId < 0) {
        if (const std::shared_ptr<fna::Effect> fadeShader = view_shaders::stage_fade()) {
            view_shaders::set_parameter(*fadeShader, view_shaders::stageFadeAmount, frame.fade);
            view_shaders::set_parameter(*fadeShader, view_shaders::stageFadeDirection, vector_of(frame.fadeDirection));
            view_shaders::select_technique(*fadeShader, fadeToBonus ? bonusFadeTechnique : stageFadeTechnique);
            graphics::set_render_target(fadeRenderTarget);
            draw_texture_over_target(mainRenderTarget, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), fadeShader);
        }
    }
    // Without the blur, a faded image stays in fadeRenderTarget, which remains bound, and the
    // overlays that follow in end() are drawn on it there.
    if (!frame.pauseBlur) return;
    const std::shared_ptr<fna::Effect> post = view_shaders::post();
    const std::shared_ptr<fna::RenderTarget2D> source = graphics::currentRenderTarget;
    if (post) view_shaders::select_technique(*post, blurTechnique);
    const auto blur_pass = [&](const std::shared_ptr<fna::RenderTarget2D>& into, const std::shared_ptr<fna::RenderTarget2D>& from,
                               int32_t pass) {
        graphics::set_render_target(into);
        // Immediate mode matters: Begin sets up the batch's own shader, the pass applied next
        // replaces it, and Draw goes out at once. A deferred batch would set its shader only at
        // End and lose the pass.
        spriteBatch->Begin(fna::SpriteSortMode::Immediate, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(),
                           fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
        // If the effect or the pass is absent, the draw is a plain copy stretched to the size of
        // the destination.
        if (post && pass >= 0 && pass < post->CurrentTechnique().pass_count()) post->CurrentTechnique().pass(pass).Apply();
        spriteBatch->Draw(from, fna::Rectangle{0, 0, into->Width(), into->Height()}, fna::Color::White());
        spriteBatch->End();
    };
    // The image goes from the bound target to A, to B and then to the main target, so no step
    // reads the target it is writing.
    blur_pass(blurRenderTargetA, source, 1);
    blur_pass(blurRenderTargetB, blurRenderTargetA, 0);
    graphics::set_render_target(mainRenderTarget);
    draw_texture_over_target(blurRenderTargetB, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), nullptr);
}

// Shows the overlay only inside its time window. With a start of 2 and a duration of 3 seconds it
// is drawn from second 2 to second 5, and its cutscene time runs from 0 to 3.
void GameDrawer::draw_stage_start_overlay(const FrameValues& frame)
{
    const ViewGameFacts& facts = scene->facts();
    const std::shared_ptr<LevelData> level = scene->level_data();
    if (frame.pauseBlur || !level || facts.survivalLevelId >= 0) return;
    const float start = level->stageStartAnimationTime;
    // Written as a negated test so that NaN is turned away along with negative times.
    if (!(start >= 0)) return;
    AssetRef_s<GuiNodeData>& overlay = main_::get_Globals()->guiStageStartOverlay;
    const float duration = view_gui().cutscene_duration_seconds(overlay);
    const float t = static_cast<float>(facts.framesElapsed) / 60.0f;
    if (!(start <= t && t <= start + duration)) return;
    view_gui().update_root(overlay, stageStartOverlayInstance);
    if (!stageStartOverlayInstance) return;
    stageStartOverlayInstance->set_cutscene_time("", t - start, false);
    const Rect_s rect = graphics::currentRenderRect;
    // Laid out for a width of 1920 and placed at the render rectangle's corner: a rectangle 1280
    // wide gives a scale of 2/3.
    draw_gui_tree(*stageStartOverlayInstance, Vec2(rect.x, rect.y), rect.width / 1920.0f);
}

// One tree holds all the warnings; each frame decides from the level's age which named children
// are visible.
void GameDrawer::draw_survival_warnings(const FrameValues& frame)
{
    const ViewGameFacts& facts = scene->facts();
    if (facts.survivalLevelId < 0 || frame.pauseBlur) return;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    const std::shared_ptr<SurvivalConfigData> survival = main_::get_SurvivalConfig();
    // Frames turned into seconds, less 0.75. For example, 120 + 300 - 60 frames is 360, which is 6
    // seconds and gives 5.25.
    const float warmUpEnd = static_cast<float>(config->nextLevelSurvivalTransitionDuration +
                                               survival->waitDurationBeforeFirstEnemyFirstLevelInLayer -
                                               survival->waitDurationBeforeFirstEnemy) /
                                60.0f -
                            0.75f;
    // Age of the level in seconds; on_session_start takes levelStartTime from the same frame
    // counter.
    const float t = static_cast<float>(facts.framesElapsed) / 60.0f - levelStartTime;
    view_gui().update_root(main_::get_Globals()->survivalWarning, survivalWarningInstance);
    if (!survivalWarningInstance) return;
    ViewGuiTree& warning = *survivalWarningInstance;

    const bool first = facts.survivalLevelFirstInLayer;
    const bool boss = facts.survivalLevelIsBoss && 2.5f < t && t < 6.5f;
    // On for the second half of each 0.8 second period: at t = 3.0 the remainder is 0.6 and the
    // warning shows, at t = 3.3 it is 0.1 and it is hidden.
    const bool blink = facts.survivalLevelIsBoss && std::fmod(t, 0.8f) > 0.4f;
    const bool threat0 = first && 0.25f < t && t < 2.25f;
    // Starts before threat0 ends, so both texts are up between 1.9 and 2.25 seconds.
    const bool threat1 = first && 1.9f < t && t < warmUpEnd;
    const bool levelShown = !first && 0.25f < t && t < 2.25f;
    const bool warm = levelShown && facts.survivalLevelId == 0;
    warning.set_child_visible("BOSS_WARNING", blink && boss);
    warning.set_child_visible("THREAT_UP_0", threat0);
    warning.set_child_visible("THREAT_UP_1", threat1);
    warning.set_child_visible("SIM_LEVEL", levelShown && !warm);
    warning.set_child_visible("WARM_UP_0", warm);
    warning.set_child_visible("WARM_UP_1", warm);
    // Tied to the boss window and not to the blinking, so the sound plays once; on_session_start
    // rearms the flag.
    if (boss && !playedBossWarning) {
        audio::post_event("survival_boss_warning");
        playedBossWarning = true;
    }
    // threat0 needs the first level in a layer and levelShown needs any other, so exactly one
    // child is given the text.
    if (threat0 || (levelShown && !warm)) {
        const String text = main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), facts.survivalLevelNumber);
        warning.set_child_string(threat0 ? "THREAT_UP_0" : "SIM_LEVEL", text);
    }
    if (threat1) {
        const Vec2 jitter(utils::random.get_float_around(0, 15), utils::random.get_float_around(0, 15));
        // Runs from 0 to 1 over the life of the warning; threat1 holds only when warmUpEnd is
        // above 1.9, so the divisor is positive.
        const float p = (t - 1.9f) / (warmUpEnd - 1.9f);
        // A short pop at the start: the scale is 2 at p = 0, about 1.36 at p = 0.02 and nearly 1
        // by p = 0.1. The shaking grows instead, reaching a quarter of the jitter at p = 0.5.
        const float grow = static_cast<float>(std::pow(1.0 - p, 50.0));
        warning.set_child_scale("THREAT_UP_1", Vec2(1 + grow, 1 + grow));
        warning.set_child_position_offset("THREAT_UP_1", jitter * (p * p));
    }
    draw_gui_tree(warning, Vec2(), gui_scale(warning));
}

// Comes last in end(), so HUD events and effect timers have been used by this frame's drawing
// before they change.
void GameDrawer::end_of_frame_bookkeeping()
{
    _guiEventList.clear();
    auto it = effectList.Iterator();
    while (it.MoveNext()) {
        FullScreenEffectInstance_s& instance = effectList.Array()[it.Index()];
        const std::shared_ptr<FullScreenEffectData> data = instance.Data();
        const float duration = data ? data->duration : 0.0f;
        // An effect leaves once its timer has run out and its zoom is back within 0.01 of 1: a
        // zoom of 1.05 keeps it alive. A negative duration keeps it for good, while missing data
        // counts as 0 and lets it go.
        if (instance.timer <= 0 && duration >= 0 && std::fabs(instance.zoom - 1.0f) <= 0.01f) {
            it.remove();
            continue;
        }
        // An endless effect's timer keeps falling; starting again from 0 keeps the float small
        // enough for a frame's step to still register.
        if (instance.timer < -86400.0f) instance.timer = 0;
        instance.timer -= hudDt;
    }
}

// Scale that makes the tree as wide as the viewport: 1280 over a local width of 1920 gives 2/3. A
// width of zero gives 1 and avoids the division.
float GameDrawer::gui_scale(const ViewGuiTree& tree) const
{
    const float width = tree.LocalWidth();
    return width != 0 ? static_cast<float>(graphics::get_Device().Viewport().Width) / width : 1.0f;
}

// Opens and closes its own batch, so the caller must not have spriteBatch open.
void GameDrawer::draw_gui_tree(ViewGuiTree& tree, Vec2 position, float scale)
{
    spriteBatch->Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                       fna::DepthStencilState::None(), fna::RasterizerState::CullNone(), nullptr, fna::Matrix::Identity());
    view_gui().init_context(*spriteBatch);
    tree.draw(position, scale);
    spriteBatch->End();
}
