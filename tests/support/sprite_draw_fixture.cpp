/*
 * Builds the drawing environment for a sprite test and turns each draw into a snapshot that can be
 * read later. The constructor puts a recording backend, one effect per known shader layout and a
 * view on the test scene into process-wide state, and the destructor takes them out again. The
 * helpers file records in the asset cache under paths, and sprites name their textures by path, as
 * shader effects are named by theirs. Draws pass through the backend into its list, which
 * draws_of() filters by effect name.
 */
#include "support/sprite_draw_fixture.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "framework/framework_effect.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "framework/framework_shader_layout.h"
#include "render/com.h"
#include "render/decor_frame.h"
#include "schema/decor_data.h"
#include "schema/sprite_drawer_data.h"
#include "support/asset_test_records.h"

void SnapshotBackend::draw(const fna::DrawCall& call)
{
    // Must come first: the state and index below are read from the command this call appends. If
    // it is the third command, size() is 3 and the index is 2.
    recorder.draw(call);
    DrawSnapshot snapshot;
    snapshot.state = recorder.commands().back().state;
    snapshot.command = recorder.commands().size() - 1;
    const fna::Effect* effect = call.state->shader.pixelEffect;
    // Without a pixel effect the snapshot keeps its defaults: an empty name, technique -1 and no
    // parameters.
    if (effect != nullptr) {
        snapshot.effect = effect->Name();
        snapshot.technique = call.state->shader.technique;
        for (int32_t i = 0; i < effect->Parameters().Count(); ++i) {
            const fna::EffectParameter& parameter = effect->Parameters()[i];
            // Stored by value, because the same effect may hold other values by the next draw.
            snapshot.parameters[parameter.Name()] = parameter.value();
        }
    }
    draws.push_back(std::move(snapshot));
}

SpriteDrawFixture::SpriteDrawFixture()
{
    test_support::install_asset_record_model();
    // The device takes ownership on the next line; this raw pointer is kept to read the draws and
    // is good only until the destructor installs another backend.
    backend = new SnapshotBackend();
    graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
    global_content::init();
    root.graphics->zxVisualRatio = 1.0f;
    install("Shader/SpriteDrawer", std::make_shared<SpriteDrawerData>());
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts()) {
        const std::string path(layout.path);
        auto proxy = std::make_shared<ShaderProxy>();
        // The path doubles as the effect's name, which is what draws_of() compares with.
        proxy->effect = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{0x01, 0x02}, path);
        install(path, proxy);
    }
    view->gameplayPlaneProj = fna::Matrix::Identity();
    // The view points at the fixture's own scene member and does not own it.
    view->scene = &scene;
    scene.sceneDecor = std::make_shared<DecorData>();
    scene.sceneDecorInstance = std::make_shared<DecorInstance>();
    // The list has to exist before add_light() can append to it.
    scene.sceneDecorInstance->dynLightList = List<std::shared_ptr<DecorObject::Light>>::make();
    com::set_current_view(view.get());
}

SpriteDrawFixture::~SpriteDrawFixture()
{
    // Cleared while the view still exists, since members are destroyed only after this body ends.
    com::set_current_view(nullptr);
    // The map holds the latest effect for each path; install() has already disposed those it
    // replaced.
    for (auto& [path, effect] : effects)
        if (effect) effect->Dispose();
    for (const auto& [path, type] : installed) asset_cache::remove_asset_object(String(path), type);
    graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>());
    // A drawn frame leaves the view's render target selected; the next test
    // in this process draws to the back buffer, as a fresh device would.
    graphics::get_Device().SetRenderTarget(nullptr);
}

std::shared_ptr<TextureProxy> SpriteDrawFixture::add_texture(const std::string& path, int32_t width, int32_t height,
                                                             const std::vector<uint32_t>& pixels)
{
    auto proxy = std::make_shared<TextureProxy>();
    proxy->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), width, height, false, fna::SurfaceFormat::Color);
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < width * height; ++i) {
        // A non-empty pixels needs at least width * height entries, as the index is not checked.
        const uint32_t rgba = pixels.empty() ? 0xFFFFFFFFu : pixels[static_cast<size_t>(i)];
        // Writes the highest byte first, so 0x11223344 becomes 0x11, 0x22, 0x33, 0x44, that is
        // red, green, blue, alpha.
        for (int32_t shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(rgba >> shift));
    }
    proxy->texture->SetData(0, bytes);
    install(path, proxy);
    return proxy;
}

std::shared_ptr<SpriteData> SpriteDrawFixture::add_sprite(const std::string& path, int32_t width, int32_t height,
                                                          const std::string& texturePath)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(texturePath));
    quad.destinationRect = {0, 0, width, height};
    sprite->quadArray = Array<SpriteData::Quad_s>{quad};
    install(path, sprite);
    return sprite;
}

void SpriteDrawFixture::add_light(Vec3 position, float radius, bool castShadows, Color_s color)
{
    auto light = std::make_shared<DecorObject::Light>();
    light->position = position;
    light->radius = radius;
    light->castShadows = castShadows;
    light->color = color;
    scene.sceneDecorInstance->dynLightList.Add(light);
}

DecorInstance& SpriteDrawFixture::use_decor(const std::vector<std::shared_ptr<DecorObject::Sprite>>& sprites)
{
    auto decor = std::make_shared<DecorData>();
    // The range constructor converts each sprite pointer to its base type; the objects stay shared
    // with the caller, not copied.
    decor->objectArray = Array<std::shared_ptr<DecorObject>>::from(std::vector<std::shared_ptr<DecorObject>>(sprites.begin(), sprites.end()));
    decor->on_root_asset_modified("decor");
    scene.sceneDecor = decor;
    view->scene = &scene;
    DecorInstance& instance = *view->get_decor_instance();
    // The instance is dereferenced above, so the view must be able to supply one for the new
    // decor.
    decor_frame::update(instance, 0);
    return instance;
}

std::shared_ptr<DecorObject::Sprite> decor_sprite_at(IntVec3 position, const char* imagePath)
{
    auto sprite = std::make_shared<DecorObject::Sprite>();
    sprite->position = position;
    sprite->spriteDataRef = AssetRef_s<SpriteData>(String(imagePath));
    return sprite;
}

std::vector<DrawSnapshot> SpriteDrawFixture::draws_of(const std::string& shaderPath) const
{
    std::vector<DrawSnapshot> found;
    // The matches are copies in drawing order, so later draws don't appear in them. An empty path
    // selects the draws made without a pixel effect.
    for (const DrawSnapshot& draw : backend->draws)
        if (draw.effect == shaderPath) found.push_back(draw);
    return found;
}
