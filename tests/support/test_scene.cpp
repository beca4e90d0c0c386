/*
 * Records what the view draws and feeds it a scene built by the test. The make functions create
 * drawables that the scene owns and that share its log; each draw appends a record there, and
 * drawn() turns the log into text for comparison. Decor sprites are also kept with a route, which
 * add_decor_sprites uses to pick the view's add operation.
 */
#include "support/test_scene.h"

#include "framework/graphics_host.h"
#include "framework/framework_sprite_batch.h"
#include "render/com.h"

void TestDrawable::draw(RenderStyleEnum style, bool flag)
{
    const GameDrawer* view = com::View();
    // Without a current view the plane flag is false. The target is kept as a bare pointer, which
    // identifies it but does not keep it alive.
    _log->push_back({this, style, flag, view && view->onGameplayPlane, graphics::get_Device().RenderTarget().get()});
    if (fill && style == RenderStyleEnum::normal) {
        // Shared by all drawables and made on the first filled draw; one white pixel is enough, as
        // the batch stretches it over the rectangle and tints it with the fill colour.
        static std::shared_ptr<fna::Texture2D> white;
        static std::shared_ptr<fna::SpriteBatch> batch;
        if (!white) {
            white = std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
            const uint8_t pixel[4] = {255, 255, 255, 255};
            white->SetData(0, pixel);
            batch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        }
        const Rect_s& r = graphics::currentRenderRect;
        batch->Begin();
        batch->Draw(white, fna::Rectangle{int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height)}, *fill);
        batch->End();
    }
    if (drawsQuad) {
        // A unit square in strip order: with x = 2 it spans 2 to 3 across and 0 to 1 up, and its
        // four corners make two triangles.
        const fna::VertexPositionColor quad[4] = {{{x, 0, 0}, fna::Color::White()}, {{x + 1, 0, 0}, fna::Color::White()},
                                                  {{x, 1, 0}, fna::Color::White()}, {{x + 1, 1, 0}, fna::Color::White()}};
        graphics::get_Device().DrawUserPrimitives(fna::PrimitiveType::TriangleStrip, quad, 0, 2);
    }
}

TestScene::TestScene()
{
    sceneCamera.position = FixVec3(Fix::from_int(10), Fix::from_int(5), Fix::from_int(13));
    // Up to 4096 records fit before a draw has to allocate, and clearing the vector keeps that
    // capacity.
    log.reserve(4096);
}

TestDrawable& TestScene::make(const std::string& name)
{
    _owned.push_back(std::make_unique<TestDrawable>(name, log));
    return *_owned.back();
}

SinkingDrawable& TestScene::make_sinking(const std::string& name)
{
    auto sinking = std::make_unique<SinkingDrawable>(name, log);
    // Taken before the move, because _owned would only give it back as a TestDrawable.
    SinkingDrawable& result = *sinking;
    _owned.push_back(std::move(sinking));
    return result;
}

TestDrawable& TestScene::add_decor_sprite(const std::string& name, DecorRoute route)
{
    TestDrawable& sprite = make(name);
    decorSprites.emplace_back(&sprite, route);
    return sprite;
}

std::vector<std::string> TestScene::drawn() const
{
    // Indexed by the numeric value of the style, so the order must follow RenderStyleEnum. A
    // flagged shadow draw of "tree" reads "tree/shadow+".
    static const char* styles[] = {"normal", "shadow", "lit", "glow", "shield", "isReflect", "hasReflect"};
    std::vector<std::string> names;
    for (const DrawRecord& record : log)
        names.push_back(record.drawable->name + "/" + styles[static_cast<int32_t>(record.style)] + (record.flag ? "+" : ""));
    return names;
}

void TestScene::add_decor_sprites(GameDrawer& view)
{
    for (auto& [sprite, route] : decorSprites) {
        switch (route) {
        case DecorRoute::underlay: view.add_underlay(*sprite); break;
        case DecorRoute::overlay: view.add_overlay(*sprite); break;
        case DecorRoute::gameplayPlane: view.add_gameplay_plane(*sprite); break;
        case DecorRoute::ambiance: view.add_ambiance(*sprite); break;
        case DecorRoute::reflection: view.add_reflection(*sprite); break;
        }
    }
}

void TestScene::add_shadow_mask_zones(GameDrawer& view)
{
    for (Zone_s* zone : shadowMaskZones) view.add_shadowMask(*zone);
}

std::optional<BonusTexts> TestScene::bonus_texts(int32_t index, int32_t playerId) const
{
    // With bonusCount 3, indices 0 to 2 have texts while -1 and 3 have none.
    if (index < 0 || index >= bonusCount) return std::nullopt;
    return BonusTexts{String("bonus " + std::to_string(index) + " for " + std::to_string(playerId)), String("description")};
}
