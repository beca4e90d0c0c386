// The first half of a gameplay frame's end: particles and decor, the frame's
// targets, and the scene passes up to the post-processing.

#include "render/game_drawer.h"

#include "core/float_math.h"
#include "persistence/texture_proxy.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "render/decor_overdraw.h"
#include "render/draw_ordering.h"
#include "render/pass_rules.h"
#include "render/shadow_pass_batch.h"
#include "render/sorted_list_drawing.h"
#include "render/view_links.h"
#include "render/view_settings.h"
#include "render/view_shaders.h"

#include <algorithm>

namespace {

const fna::Color grey{128, 128, 128, 255};

// Scales alpha along with the colours and drops the fraction: 128 * 0.3 gives 38. NaN passes
// through clamp unchanged and cannot be cast, so it is turned into 0 first.
fna::Color scaled(fna::Color color, float factor)
{
    const auto channel = [factor](uint8_t value) {
        const float v = static_cast<float>(value) * factor;
        return static_cast<uint8_t>(std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 255.0f));
    };
    return {channel(color.R), channel(color.G), channel(color.B), channel(color.A)};
}

// Cuts each value toward zero on its own, so 10.9 becomes 10; the right edge is not rounded as an
// edge.
fna::Rectangle truncated(const Rect_s& rect)
{
    return {float_math::truncate_to_int32(rect.x), float_math::truncate_to_int32(rect.y),
            float_math::truncate_to_int32(rect.width), float_math::truncate_to_int32(rect.height)};
}

// Whether the bound target's render rectangle, where a texture drawn over it
// goes, is the whole of `target`.
bool fills_whole_target(const std::shared_ptr<fna::RenderTarget2D>& target)
{
    const fna::Rectangle rect = truncated(graphics::currentRenderRect);
    return graphics::currentRenderTarget == target && rect.X == 0 && rect.Y == 0 && rect.Width == target->Width() &&
           rect.Height == target->Height();
}

bool same_size(const fna::RenderTarget2D& a, const fna::RenderTarget2D& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height();
}

}  // namespace

// Advances the particles and the decor, settles the frame's values and targets, then runs the
// passes from back to front. The order carries data: the shadow, ambiance and reflection targets
// are filled before the draws that use them, and overlays come after post-processing so that it
// does not alter them.
void GameDrawer::end(float dt)
{
    FrameValues& frame = _frame;
    // Starts from defaults, since compute_stage_fade may return without writing and would
    // otherwise leave last frame's fade in place.
    frame = FrameValues{};
    react_to_affectors(dt);
    feedbackParticlesManager.update(dt);
    decorParticlesManager.update(dt);
    feedbackParticlesManager.add_sprites_to_drawing_context(false, false);
    const Configuration::GfxConfig& gfx = view_gfx();
    using Details = Configuration::OverlayDetailsEnum;
    // Quality off only keeps the decor particles from being drawn; they were still updated above.
    if (gfx.particlesQuality != Details::off)
        decorParticlesManager.add_sprites_to_drawing_context(gfx.particlesQuality == Details::low,
                                                             gfx.overlayDetails == Details::off || gfx.overlayDetails == Details::low);
    if (scene->decor()) scene->update_decor(dt);

    frame.retro = is2PassRendered && retro_mode_now();
    frame.pauseBlur = view_links().pause_blur_wanted();
    compute_stage_fade(frame, dt);
    setup_frame_targets(frame);

    // These drawables are added to the second list without leaving the first, so they are drawn
    // behind the ground and again with the gameplay plane.
    for (ISortedDrawable* d : gameplayPlaneRenderableList)
        if (const IClipBelowZero* clip = clip_below_zero(*d); clip && clip->IsBelowZero())
            behindGroundRenderableList.push_back(d);
    onGameplayPlane = true;
    // Sorted once for the shadow, reflection and lit passes, which all walk this list. It must
    // follow the particle calls above, which may still add sprites.
    drawable_sorter::sort(gameplayPlaneRenderableList, true);
    slope_ordering::sort_slopes(gameplayPlaneRenderableList);

    if (frame.shadowDrawn) draw_shadow_pass(frame);
    draw_ambiance_pass(frame);
    draw_main_pass(frame);
    if (frame.reflectionEnabled && !reflectionRenderableList.empty()) draw_reflection_pass(frame);
    // Drawables that show a reflection come after the pass that fills the reflection target. That
    // pass leaves its own target bound, hence the return to the scene target; with reflections
    // disabled the right target is still bound.
    if (!reflectionRenderableList.empty()) {
        if (frame.reflectionEnabled) graphics::set_render_target(*frame.sceneTarget);
        onGameplayPlane = true;
        draw_list(reflectionRenderableList, RenderStyleEnum::hasReflect);
        onGameplayPlane = false;
    }
    // Drawn before the lit plane, so the characters cover the HUD.
    if (main_::get_GraphicsConfig()->hudDrawnBehindCharacters) draw_hud();
    draw_lit_plane_and_overlay(frame);
    draw_colour_overlay();
    // Moves the image from the scene target to the main target, where the survival fade reads it.
    if (is2PassRendered && (frame.retro || view_settings().postFx != Configuration::PostFxEnum::none))
        draw_post_processing(frame);

    draw_survival_fade(frame);
    draw_gui_overlays(frame);
    if (is2PassRendered) draw_stage_fade_and_blur(frame);
    draw_stage_start_overlay(frame);
    draw_survival_warnings(frame);
    end_of_frame_bookkeeping();
}

void GameDrawer::draw_list(const SortedDrawableList& list, RenderStyleEnum style) { draw_sorted_list(list, style); }

// Builds a mask in which white means no shadow; draw_shadow_composite later multiplies the scene
// by it. The mask zones are painted white after the casts and so wipe out the shadows inside them.
void GameDrawer::draw_shadow_pass(const FrameValues&)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    graphics::set_render_target(shadowRenderTarget);
    device.Clear(fna::Color::White());
    // Watched until the composite: a run of draws may reach the device only
    // when the next pass changes its state.
    _shadowBounds.watch(*shadowRenderTarget);
    {
        // The blobs between the casts go out together where that changes
        // no pixel.
        struct Batching {
            Batching(const GameDrawer& view, bool on)
            {
                if (on) ShadowPassBatch::begin(view);
            }
            // Closing the batch at the end of this block puts the held-back blobs into the target
            // before the mask zones are painted over them.
            ~Batching() { ShadowPassBatch::end(); }
        } batching(*this, !drawEveryPass);
        draw_list(gameplayPlaneRenderableList, RenderStyleEnum::shadow);
    }
    // The vertices are world positions, and viewProj, set as the view, does the whole transform;
    // the other two matrices must therefore be identity.
    zoneEffect->set_View(viewProj);
    zoneEffect->set_World(fna::Matrix::Identity());
    zoneEffect->set_Projection(fna::Matrix::Identity());
    device.set_BlendState(fna::BlendState::Opaque());
    for (Zone_s* zone : shadowMaskZoneList) {
        const Array<FixVec2>& triangles = zone->get_triangulated();
        const int32_t count = triangles.is_null() ? 0 : triangles.Length();
        // A zone with no triangulation counts as zero vertices and is skipped, as is one with too
        // few for a triangle.
        if (count < 3) continue;
        zoneVertList.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            zoneVertList[static_cast<size_t>(i)] = {{static_cast<float>(triangles[i].x), static_cast<float>(triangles[i].y), 0},
                                                    fna::Color::White()};
        zoneEffect->CurrentTechnique().pass(0).Apply();
        device.DrawUserPrimitives(fna::PrimitiveType::TriangleList, zoneVertList.data(), 0, count / 3);
    }
}

// Fills the ambiance target, or keeps last frame's content when it would come out the same.
// Skipping also leaves the bound target unchanged, so the next pass has to bind its own, as
// draw_main_pass does.
void GameDrawer::draw_ambiance_pass(const FrameValues& frame)
{
    const int32_t factor = view_settings().ambianceFactor;
    const bool darkened = frame.ambianceEnabled && factor != 100;
    // Only the clear and the darkening, which give every pixel one colour:
    // the small target holding the same fill still shows it.
    const AmbianceFill fill{frame.ambianceUniform ? ambianceRenderTarget : nullptr, darkened, darkened ? factor : 100};
    // A frame that is not uniform has a null target here and so is drawn anew. Storing that null
    // also forces the next uniform frame to repaint what the drawables left behind.
    if (fill.target && fill == _heldAmbianceFill) return;
    _heldAmbianceFill = fill;
    graphics::set_render_target(ambianceRenderTarget);
    graphics::get_Device().Clear(grey);
    if (!frame.ambianceEnabled) return;
    drawable_sorter::sort(ambianceRenderableList, true);
    draw_list(ambianceRenderableList, RenderStyleEnum::normal);
    // A factor of 70 gives a scale of 0.3, so a quad of colour 38 and alpha 76. AlphaBlend takes
    // colours as already multiplied by alpha, so a channel of 200 becomes about 38 + 200 * 179 /
    // 255 = 178, drawn toward grey.
    if (darkened) draw_full_screen_quad(scaled(grey, 1.0f - static_cast<float>(factor) / 100.0f), fna::Matrix::Identity());
}

// Paints underlay, behind-ground and ground lists in that order, then multiplies in the shadows.
// The gameplay plane is drawn later, so shadows darken the ground but not the characters.
void GameDrawer::draw_main_pass(const FrameValues& frame)
{
    onGameplayPlane = false;
    graphics::set_render_target(is2PassRendered ? *frame.sceneTarget : mainRenderTarget);
    if (is2PassRendered) graphics::get_Device().Clear(fna::Color::Black());
    drawable_sorter::sort(underlayRenderableList, false);
    // The background's opaque layers paint over what lies behind them:
    // that part is left out.
    if (!drawEveryPass) decor_overdraw::find(underlayRenderableList);
    draw_list(underlayRenderableList, RenderStyleEnum::normal);
    // The result holds for this one draw: draw_reflection_pass walks the same list again with
    // another style.
    decor_overdraw::forget();
    onGameplayPlane = true;
    drawable_sorter::sort(behindGroundRenderableList, true);
    draw_list(behindGroundRenderableList, RenderStyleEnum::lit);
    onGameplayPlane = false;
    drawable_sorter::sort(groundRenderableList, false);
    draw_list(groundRenderableList, RenderStyleEnum::normal);
    if (frame.shadowEnabled) {
        if (frame.shadowDrawn) draw_shadow_composite();
        // The composite leaves the multiply blend set, and the draws that follow expect alpha
        // blending.
        graphics::get_Device().set_BlendState(fna::BlendState::AlphaBlend());
    }
}

// Multiplies the shadow mask over the scene, limited where possible to the part that was cast on.
// The bounds have to be read before the watch is stopped.
void GameDrawer::draw_shadow_composite()
{
    // Two texels around what was cast: the linear filtering of the stretched
    // target reads one beyond, and the rasteriser's coverage rounds.
    constexpr int32_t margin = 2;
    const TexelBox cast = _shadowBounds.texels(margin);
    _shadowBounds.stop();
    const int32_t width = shadowRenderTarget->Width();
    const int32_t height = shadowRenderTarget->Height();
    const fna::Rectangle rect = truncated(graphics::currentRenderRect);
    // Nothing cast: the target is all white, which multiplies nothing.
    if (!drawEveryPass && cast.empty()) return;
    // Only where the target is not its white clear, when its texels cover
    // whole pixels of the render rectangle (so each pixel reads what the
    // whole target drawn over it would give it).
    const bool part = !drawEveryPass && rect.Width % width == 0 && rect.Height % height == 0 &&
                      !(cast == TexelBox{0, 0, width, height});
    // A mask 320 wide over a rectangle of 1280 divides evenly and can be drawn in part; over 1366
    // it cannot, and the whole mask is stretched.
    if (!part) {
        draw_texture_over_target(shadowRenderTarget, global_content::multiplyBlendState(), nullptr, nullptr);
        return;
    }
    // Pixels per texel. With 4, a cast from texel 10 to 30 is drawn 40 pixels from the rectangle's
    // left edge and 80 wide.
    const int32_t kx = rect.Width / width;
    const int32_t ky = rect.Height / height;
    const fna::Rectangle source{cast.x0, cast.y0, cast.x1 - cast.x0, cast.y1 - cast.y0};
    // The same states as draw_texture_over_target uses, so the partial and the whole draw give
    // equal pixels.
    spriteBatch->Begin(fna::SpriteSortMode::Immediate, global_content::multiplyBlendState(), nullptr,
                       fna::DepthStencilState::Default(), fna::RasterizerState::CullNone(), nullptr, fna::Matrix::Identity());
    spriteBatch->Draw(shadowRenderTarget,
                      fna::Rectangle{rect.X + source.X * kx, rect.Y + source.Y * ky, source.Width * kx, source.Height * ky},
                      source, fna::Color::White());
    spriteBatch->End();
}

// Draws the scene once more in the reflected style. It reuses lists sorted by draw_main_pass and
// end(), so it has to run after both sorts.
void GameDrawer::draw_reflection_pass(const FrameValues& frame)
{
    graphics::set_render_target(reflectionRenderTarget);
    graphics::get_Device().Clear(fna::Color{0, 0, 0, 0});
    float fadeAmount = 1;
    const std::shared_ptr<DecorData> decor = scene->decor();
    // With no planes the member keeps the height it already had and nothing is faded.
    if (decor && !decor->reflectionPlane.is_null() && decor->reflectionPlane.Length() > 0) {
        const pass_rules::ReflectionChoice choice =
            pass_rules::choose_reflection_plane(decor->reflectionPlane, scene->facts().camerasCentreX);
        reflectionPlane = choice.planeHeight;
        fadeAmount = choice.fade;
    }
    draw_list(underlayRenderableList, RenderStyleEnum::isReflect);
    onGameplayPlane = true;
    draw_list(behindGroundRenderableList, RenderStyleEnum::isReflect);
    onGameplayPlane = false;
    draw_list(groundRenderableList, RenderStyleEnum::isReflect);
    // The fade multiplies what is in the target so far, so the scenery is weakened while the
    // gameplay plane, drawn below, keeps its strength. A fade of 0.5 gives a factor colour of 127.
    if (fadeAmount < 1) {
        const std::shared_ptr<TextureProxy> blank = main_::get_Globals()->blankTexture.get();
        if (blank && blank->Texture()) {
            spriteBatch->Begin(fna::SpriteSortMode::Immediate, global_content::multiplyBlendState(), nullptr,
                               fna::DepthStencilState::Default(), fna::RasterizerState::CullNone(), nullptr,
                               fna::Matrix::Identity());
            spriteBatch->Draw(blank->Texture(), fna::Rectangle{0, 0, frame.workingSize.x, frame.workingSize.y},
                              scaled(fna::Color::White(), fadeAmount));
            spriteBatch->End();
        }
        graphics::get_Device().set_BlendState(fna::BlendState::AlphaBlend());
    }
    onGameplayPlane = true;
    draw_list(gameplayPlaneRenderableList, RenderStyleEnum::isReflect);
}

// Draws the gameplay plane over the shadowed ground, then the overlay list over the characters.
void GameDrawer::draw_lit_plane_and_overlay(const FrameValues&)
{
    onGameplayPlane = true;
    draw_sorted_list(gameplayPlaneRenderableList, RenderStyleEnum::lit, true);
    onGameplayPlane = false;
    drawable_sorter::sort(overlayRenderableList, false);
    draw_list(overlayRenderableList, RenderStyleEnum::normal);
}

// Adds up the colours of all running effects and blends once, so their order in the list does not
// stack veils. Timers are read here before end_of_frame_bookkeeping lowers them, so a new effect
// shows its starting colour.
void GameDrawer::draw_colour_overlay()
{
    Color_s sum = Color_s::transparent;
    for (int32_t i = 0; i < effectList.Count(); ++i) {
        FullScreenEffectInstance_s& instance = effectList.Array()[i];
        if (const std::shared_ptr<FullScreenEffectData> data = instance.Data())
            sum = sum + data->get_screen_colorOverlay(instance.timer);
    }
    if (sum != Color_s::transparent) draw_full_screen_quad(sum, fna::Matrix::Identity());
}

void GameDrawer::draw_post_processing(const FrameValues& frame)
{
    const std::shared_ptr<fna::Effect> post = view_shaders::post();
    if (!post) return;
    const GraphicsConfigData& config = *main_::get_GraphicsConfig();
    const std::shared_ptr<DecorData> decor = scene->decor();
    // The decor's settings count only if they enable bloom; otherwise the neutral values 0 for the
    // sum and 1 for the product leave the configuration as it is.
    const PostFxSetting* decorFx = decor && decor->postFx && decor->postFx->enableBloom ? decor->postFx.get() : nullptr;
    const Vec3 bloom = config.postFx->bloomAmount + (decorFx ? decorFx->bloomAmount : Vec3{0, 0, 0});
    const Vec3 high = config.postFx->bloomHighlight * (decorFx ? decorFx->bloomHighlight : Vec3{1, 1, 1});
    view_shaders::set_parameter(*post, view_shaders::postBloom, fna::Vector3{bloom.x, bloom.y, bloom.z});
    view_shaders::set_parameter(*post, view_shaders::postBloomHigh, fna::Vector3{high.x, high.y, high.z});
    view_shaders::set_parameter(*post, view_shaders::postGamma, 1.0f);
    view_shaders::select_technique(*post, pass_rules::post_technique(view_settings().postFx, frame.retro));
    // The fade target serves as scratch space here, because the scene cannot be read and written
    // in one target.
    graphics::set_render_target(fadeRenderTarget);
    draw_texture_over_target(*frame.sceneTarget, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), post);
    // The copy back would put each texel on its own pixel over the whole
    // main target: the two same-sized targets trade places instead.
    if (!drawEveryPass && fills_whole_target(fadeRenderTarget) && same_size(*fadeRenderTarget, *mainRenderTarget)) {
        // Only the pointers move. The finished image is now the main target, and any copy of
        // either pointer taken earlier refers to the opposite role.
        std::swap(mainRenderTarget, fadeRenderTarget);
        graphics::set_render_target(mainRenderTarget);
        return;
    }
    graphics::set_render_target(mainRenderTarget);
    draw_texture_over_target(fadeRenderTarget, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(), nullptr);
}

// Covers the target with one blended colour, expected to be multiplied by its alpha already.
// zoneEffect is shared with the shadow masks, which set their own view, so all three matrices are
// set again here. The alpha blend stays set afterwards.
void GameDrawer::draw_full_screen_quad(fna::Color color, const fna::Matrix& view)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    zoneEffect->set_World(fna::Matrix::Identity());
    zoneEffect->set_Projection(fna::Matrix::Identity());
    zoneEffect->set_View(view);
    device.set_BlendState(fna::BlendState::AlphaBlend());
    for (fna::VertexPositionColor& vertex : quadVertexArray) vertex.Color = color;
    zoneEffect->CurrentTechnique().pass(0).Apply();
    device.DrawUserPrimitives(fna::PrimitiveType::TriangleStrip, quadVertexArray.data(), 0, 2);
}

// Stretches the texture over the render rectangle of the bound target, so bind the destination
// first and do not pass that same target as the texture. No other batch may be open. A null effect
// means the batch's own shader.
void GameDrawer::draw_texture_over_target(const std::shared_ptr<fna::Texture2D>& texture,
                                          const std::shared_ptr<fna::BlendState>& blend,
                                          const std::shared_ptr<fna::SamplerState>& sampler,
                                          const std::shared_ptr<fna::Effect>& effect)
{
    if (!texture) return;
    spriteBatch->Begin(fna::SpriteSortMode::Immediate, blend, sampler, fna::DepthStencilState::Default(),
                       fna::RasterizerState::CullNone(), effect, fna::Matrix::Identity());
    spriteBatch->Draw(texture, truncated(graphics::currentRenderRect), fna::Color::White());
    spriteBatch->End();
}
