// SpriteData's drawing members: the world-space quad draw every sprite
// shader ends in, and the GUI draws through the shared sprite batch.
#include "schema/sprite_data.h"

#include "framework/framework_effect.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_vertex_buffer.h"
#include "framework/graphics_host.h"
#include "persistence/asset_ref_report.h"
#include "schema/main_root_content.h"
#include "render/gui_sprite_quads.h"
#include "render/sprite_drawer_in_use.h"
#include "render/sprite_quad_geometry.h"
#include "render/sprite_shader_bindings.h"

#include <array>

namespace {

// The one quad buffer of every world-space draw, created on first use.
std::array<fna::VertexPositionTexture, 4> vertexArray;
std::shared_ptr<fna::DynamicVertexBuffer> vertexBuffer;
// Set once by setup_vbo and not cleared here, so the one buffer serves all later draws.
bool vboInitialized = false;

// Null both when no proxy comes back and when the proxy holds no texture, so callers need to test
// only the texture.
std::shared_ptr<fna::Texture2D> resolved_texture(AssetRef_s<TextureProxy>& reference)
{
    const std::shared_ptr<TextureProxy> proxy = asset_ref_report::get_or_report(reference);
    return proxy ? proxy->texture : nullptr;
}

// A quad's texture. The same path text at the same asset cache version
// resolves to the same texture, so the textures are kept by path (a slot
// holds its path's text, so no other text takes its address) while the
// version holds: a frame of sprites takes no lock per quad. The texture is
// the slot's, good until the next call. Main thread.
const std::shared_ptr<fna::Texture2D>& texture_of(AssetRef_s<TextureProxy>& reference)
{
    static const std::shared_ptr<fna::Texture2D> none;
    struct Slot {
        String path;
        uint32_t version = 0;
        std::shared_ptr<fna::Texture2D> texture;
    };
    static std::array<Slot, 256> slots;
    const String& path = reference.path;
    if (reference.IsNull()) return none;
    // The key is the address of the path's text, not its letters: two equal paths stored apart get
    // separate look-ups, and no text is hashed.
    const auto key = reinterpret_cast<uintptr_t>(path.view_or_empty().data());
    // The shift by 56 keeps the top 8 bits of the 64-bit product, 0 to 255, which is just the
    // table's range; changing the table's size means changing the shift.
    Slot& slot = slots[static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 56)];
    const uint32_t version = asset_cache::get_assetByIdVersion();
    // A null texture never counts as a hit, so a path that failed to resolve is tried again on the
    // next call.
    if (slot.texture && slot.version == version && slot.path.same_instance(path)) return slot.texture;
    // Resolving may load and move the version on: kept under the one asked under.
    std::shared_ptr<fna::Texture2D> texture = resolved_texture(reference);
    slot = {path, version, std::move(texture)};
    return slot.texture;
}

fna::Color clamped(Color_s color)
{
    return {color.r, color.g, color.b, color.a};
}

// Restarts the caller's batch with the states every GUI shader draw uses.
void begin_gui_batch(fna::SpriteBatch& batch, fna::SpriteSortMode mode, std::shared_ptr<fna::SamplerState> sampler,
                     std::shared_ptr<fna::Effect> effect)
{
    // The blend state is read from the device as it stands, so a restart carries on with the
    // blending last set there; sampler, effect and sort mode are the caller's choice.
    batch.Begin(mode, graphics::get_Device().BlendState(), std::move(sampler), fna::DepthStencilState::None(),
                fna::RasterizerState::CullNone(), std::move(effect), fna::Matrix::Identity());
}

}  // namespace

// Makes the shared vertex buffer on the first call and does nothing after that. The corners
// written here only fill it, as internal_draw_quad replaces all four before it draws. The flag is
// set last, so a creation that throws is tried again by the next draw.
void SpriteData::setup_vbo()
{
    if (vboInitialized) return;
    vertexArray = {{{{-1, -1, 0}, {-1, -1}}, {{1, -1, 0}, {1, -1}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {-1, 1}}}};
    vertexBuffer = std::make_shared<fna::DynamicVertexBuffer>(graphics::get_Device(), fna::VertexKind::PositionTexture, 4,
                                                              fna::BufferUsage::WriteOnly);
    vertexBuffer->SetData(std::span<const fna::VertexPositionTexture>(vertexArray));
    vboInitialized = true;
}

// Draws one quad with texture box `t` at position box `p`, under whatever effect pass was applied
// last. The corners go upper left, upper right, lower left, lower right, the order in which a
// strip of four vertices makes two triangles. Positions grow upwards and texture coordinates
// downwards, so p.max.y is paired with t.min.y.
void SpriteData::internal_draw_quad(const BoundingBox2d_s& t, const BoundingBox2d_s& p)
{
    if (!vboInitialized) setup_vbo();
    vertexArray[0] = {{p.min.x, p.max.y, 0}, {t.min.x, t.min.y}};
    vertexArray[1] = {{p.max.x, p.max.y, 0}, {t.max.x, t.min.y}};
    vertexArray[2] = {{p.min.x, p.min.y, 0}, {t.min.x, t.max.y}};
    vertexArray[3] = {{p.max.x, p.min.y, 0}, {t.max.x, t.max.y}};
    vertexBuffer->SetData(0, std::span<const fna::VertexPositionTexture>(vertexArray), fna::SetDataOptions::None);
    fna::GraphicsDevice& device = graphics::get_Device();
    device.SetVertexBuffer(vertexBuffer);
    device.DrawPrimitives(fna::PrimitiveType::TriangleStrip, 0, 2);
}

// Draws the sprite's quads one by one through `pass`. `transform` serves only to test whether a
// quad is on screen; it is not given to the shader, so the caller must already have set the
// parameters that place the quads.
void SpriteData::draw_in_world_space(fna::EffectPass& pass, EffectParameterRef_s& textureParameter,
                                     const fna::Matrix& transform, Vec2 textureOffset, Vec2 sizeGrowth)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    const std::shared_ptr<fna::SamplerState>& sampler = world_draw_sampler(*this, textureOffset, sizeGrowth);
    // Setting the sampler only when it differs spares a state change for each sprite in a row that
    // uses the same one.
    if (device.SamplerState(0) != sampler) device.set_SamplerState(0, sampler);
    if (quadArray.is_null()) return;
    for (Quad_s& quad : quadArray) {
        const BoundingBox2d_s box = grown_quad_box(*this, quad, sizeGrowth);
        // Tested before the texture is asked for, so a quad off the screen neither loads a texture
        // nor touches the device.
        if (!box_on_screen(box, transform)) continue;
        const BoundingBox2d_s ownBox = local_quad_box(*this, quad);
        const Vec2 own = ownBox.max - ownBox.min;
        const Vec2 grown = box.max - box.min;
        const Vec2 offset{textureOffset.x / own.x, textureOffset.y / own.y};
        // Growth widens the texture box in proportion, so the picture keeps its scale, held at its
        // lower left corner. An own box of 2 by 4 grown to 3 by 5 with no offset gives 0 to 1.5
        // across and 1 - 1.25 = -0.25 to 1 down; what lies outside 0 to 1 is left to the sampler.
        // An offset of 0.5 across the same quad moves the box by 0.5 / 2 = 0.25.
        const BoundingBox2d_s textureBox{{0.0f + offset.x, 1.0f - grown.y / own.y + offset.y},
                                         {grown.x / own.x + offset.x, 1.0f + offset.y}};
        // A texture the folder lacks (reported once) leaves its quad out.
        const std::shared_ptr<fna::Texture2D>& texture = texture_of(quad.texture);
        if (!texture) continue;
        set_texture_if_changed(textureParameter, texture);
        // Apply hands the parameters to the device, so it must come after the quad's texture is
        // set and before the draw; otherwise the quad would show the texture of the one before.
        pass.Apply();
        internal_draw_quad(textureBox, box);
    }
}

// Adds the quads to the batch as the caller began it, changing none of its states.
void SpriteData::gui_draw(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color)
{
    if (quadArray.is_null()) return;
    for (Quad_s& quad : quadArray) {
        const IntRect_s& d = quad.destinationRect;
        const float left = static_cast<float>(d.x) * scale.x + position.x;
        const float top = static_cast<float>(d.y) * scale.y + position.y;
        const auto x = static_cast<int32_t>(left);
        const auto y = static_cast<int32_t>(top);
        // The width is the truncated right edge less the truncated left one, not a truncated
        // width, so neighbouring quads meet. With scale 1.5 and position 0, a quad at 3 of width 5
        // runs from 4.5 to 12 and is drawn from 4 to 12; the next, at 8, starts at 12. A width of
        // 7.5 cut to 7 would leave a gap of one pixel.
        const fna::Rectangle destination{x, y, static_cast<int32_t>(left + static_cast<float>(d.width) * scale.x) - x,
                                         static_cast<int32_t>(top + static_cast<float>(d.height) * scale.y) - y};
        if (const std::shared_ptr<fna::Texture2D>& texture = texture_of(quad.texture)) batch.Draw(texture, destination, clamped(color));
    }
}

// Draws between gui_sprite_quads::begin and end, which must be given the same palette. A sprite
// with no quad array returns before the batch is touched.
void SpriteData::gui_draw(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, Vec2 origin, float rotation,
                          bool subPixel, TextureProxy* palette)
{
    if (quadArray.is_null()) return;
    gui_sprite_quads::begin(batch, *this, palette);
    for (Quad_s& quad : quadArray)
        gui_sprite_quads::draw(batch, *this, quad.destinationRect, texture_of(quad.texture), position, scale, color, origin,
                               rotation, subPixel);
    gui_sprite_quads::end(batch, palette);
}

namespace gui_sprite_quads {

void begin(fna::SpriteBatch& batch, const SpriteData& sprite, TextureProxy* palette)
{
    const std::shared_ptr<fna::SamplerState>& wanted = sampler_for(sprite.pixelStyle, false);
    // With the wanted sampler on the device and no palette, the caller's batch goes on unbroken; a
    // palette forces a restart, as it needs its own shader.
    if (graphics::get_Device().SamplerState(0) == wanted && palette == nullptr) return;
    // Ending the batch draws what the caller has gathered so far, before the sampler and the
    // palette parameters change.
    batch.End();
    // Stays null without a palette, which leaves the batch to its own default shader.
    std::shared_ptr<fna::Effect> effect;
    if (palette != nullptr) {
        effect = sprite_drawer_effect(&SpriteDrawerData::palettize);
        SpriteShaderBindings& bindings = sprite_shader_bindings();
        bindings.palettize_palette.set_value(std::static_pointer_cast<fna::Texture>(palette->texture));
        bindings.palettize_paletteRes.set_value(
            fna::Vector2{static_cast<float>(palette->Width()), static_cast<float>(palette->Height())});
        bindings.palettize_conflict.set_value(fna::Vector3{-1, -1, -1});
    }
    // Immediate mode puts the states on the device at Begin rather than at End, so the sampler
    // test in the next begin sees this sampler and can skip the restart.
    begin_gui_batch(batch, fna::SpriteSortMode::Immediate, wanted, std::move(effect));
}

void draw(fna::SpriteBatch& batch, const SpriteData& sprite, const IntRect_s& d, const std::shared_ptr<fna::Texture2D>& texture,
          Vec2 position, Vec2 scale, Color_s color, Vec2 origin, float rotation, bool subPixel)
{
    if (!texture) return;  // a texture the folder lacks, reported once
    const float x = static_cast<float>(d.x) * scale.x + position.x - static_cast<float>(sprite.size.x) * origin.x * scale.x;
    const float y = static_cast<float>(d.y) * scale.y + position.y - static_cast<float>(sprite.size.y) * origin.y * scale.y;
    const float w = static_cast<float>(d.width) * scale.x;
    const float h = static_cast<float>(d.height) * scale.y;
    const float textureWidth = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float textureHeight = texture ? static_cast<float>(texture->Height()) : 1.0f;
    // SpriteBatch takes its origin in texels of the texture, while `origin` is a fraction: 0.5 on
    // a texture 64 wide gives 32.
    const fna::Vector2 batchOrigin{origin.x * textureWidth, origin.y * textureHeight};
    if (subPixel) {
        // This form keeps the fractions of the position and sizes the quad by a scale on the
        // texture: a quad 96 wide from a texture of 64 gets 1.5.
        batch.Draw(texture, fna::Vector2{x, y}, std::nullopt, clamped(color), rotation, batchOrigin,
                   fna::Vector2{w / textureWidth, h / textureHeight}, fna::SpriteEffects::None, 0);
    } else {
        const auto left = static_cast<int32_t>(x);
        const auto top = static_cast<int32_t>(y);
        // On whole pixels both edges are truncated and then subtracted, as in the plain gui_draw,
        // so quads side by side leave no gap.
        const fna::Rectangle destination{left, top, static_cast<int32_t>(x + w) - left, static_cast<int32_t>(y + h) - top};
        batch.Draw(texture, destination, std::nullopt, clamped(color), rotation, batchOrigin, fna::SpriteEffects::None, 0);
    }
}

// Without a palette the batch is left running, along with any sampler that begin gave it. After a
// palette it is restarted without the shader, so that later sprites are not drawn through the
// palette; the states are the fixed ones given here, not those the caller first began with.
void end(fna::SpriteBatch& batch, TextureProxy* palette)
{
    if (palette == nullptr) return;
    batch.End();
    begin_gui_batch(batch, fna::SpriteSortMode::Deferred, fna::SamplerState::LinearClamp(), nullptr);
}

}  // namespace gui_sprite_quads

namespace {

// Ends the caller's batch, lets `set` give the shader its parameters, draws
// through the shader and restarts the batch without it.
template <class SetParameters, class Draw>
void draw_through(fna::SpriteBatch& batch, AssetRef_s<ShaderProxy> SpriteDrawerData::*shader, SetParameters set, Draw draw)
{
    // The caller's batch must be running. Ending it first draws the sprites already gathered
    // without this shader.
    batch.End();
    set(sprite_shader_bindings());
    begin_gui_batch(batch, fna::SpriteSortMode::Deferred, fna::SamplerState::LinearClamp(), sprite_drawer_effect(shader));
    draw();
    // In deferred mode the sprites reach the device only at this End, so the parameters given by
    // `set` must keep their values until here.
    batch.End();
    begin_gui_batch(batch, fna::SpriteSortMode::Deferred, fna::SamplerState::LinearClamp(), nullptr);
}

}  // namespace

void SpriteData::gui_draw_skew(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float fillMin,
                               float fillMax, float skew)
{
    // Both lambdas capture by reference, which holds because draw_through calls them before it
    // returns.
    draw_through(
        batch, &SpriteDrawerData::skewFill,
        [&](SpriteShaderBindings& b) {
            b.skewFill_Min.set_value(fillMin);
            b.skewFill_Max.set_value(fillMax);
            b.skewFill_Skew.set_value(skew);
        },
        [&] { gui_draw(batch, position, scale, color); });
}

void SpriteData::gui_draw_rotatingAlpha(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float angle,
                                        bool subPixel)
{
    draw_through(
        batch, &SpriteDrawerData::rotatingAlpha,
        [&](SpriteShaderBindings& b) {
            const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
            b.rotatingAlpha_angle.set_value(angle);
            // The configuration is read at each draw, so a change shows at the next one. Without a
            // configuration, width and depth keep the values the effect already holds, while the
            // angle is still set.
            if (config) {
                b.rotatingAlpha_width.set_value(config->rotalphWidth);
                b.rotatingAlpha_depth.set_value(config->rotalphDepth);
            }
        },
        [&] { gui_draw(batch, position, scale, color, {0, 0}, 0, subPixel, nullptr); });
}

void SpriteData::gui_draw_slice(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float sliceX,
                                float amount)
{
    // The plain gui_draw never restarts the batch, so the quads stay in the one batch that
    // draw_through began with the slice shader.
    draw_through(
        batch, &SpriteDrawerData::slice2,
        [&](SpriteShaderBindings& b) {
            b.slice2_sliceX.set_value(sliceX);
            b.slice2_amount.set_value(amount);
        },
        [&] { gui_draw(batch, position, scale, color); });
}
