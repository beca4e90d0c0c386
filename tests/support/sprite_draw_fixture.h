#pragma once
// SpriteDrawFixture: drawing sprites in a test. The record model and the
// root content are installed (the graphics configuration's depth ratio set
// to 1), the sprite drawer in use names the fourteen shipped shader paths,
// each an effect with our layer's techniques and parameters, and a view
// (identity projections) draws a TestScene whose decor instance holds the
// test's lights. The device records every draw together with the values the
// drawing shader's parameters held at that moment (ParameterSnapshots), so a
// test reads what each draw was given. Everything is put back afterwards.
//
// Helpers make textures, sprites, decor sprites and animated-sprite assets and install
// them in the asset cache under a path.

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "framework/framework_recording_backend.h"
#include "render/game_drawer.h"
#include "schema/decor/decor_instance.h"
#include "schema/sprite_data.h"
#include "support/cached_assets.h"
#include "support/root_content.h"
#include "support/test_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// One draw: the shader applied and its parameters' values then.
struct DrawSnapshot {
    std::string effect;  // the pixel effect's asset name, empty for the sprite batch
    int32_t technique = -1;
    std::map<std::string, fna::EffectParameter::Value> parameters;
    fna::RecordedState state;
    size_t command = 0;  // index of the draw in the recorder's commands

    float single(const std::string& name) const { return std::get<float>(parameters.at(name)); }
    fna::Vector4 vector4(const std::string& name) const { return std::get<fna::Vector4>(parameters.at(name)); }
    fna::Vector3 vector3(const std::string& name) const { return std::get<fna::Vector3>(parameters.at(name)); }
    fna::Matrix matrix(const std::string& name) const { return std::get<fna::Matrix>(parameters.at(name)); }
};

class SnapshotBackend final : public fna::GraphicsBackend {
public:
    std::string name() const override { return "Recording"; }
    std::string renderer() const override { return "none"; }
    void clear(const fna::DeviceState& state, fna::Vector4 color) override { recorder.clear(state, color); }
    void draw(const fna::DrawCall& call) override;
    void copy(const fna::RenderTarget2D& source, const fna::RenderTarget2D* destination, int32_t x, int32_t y) override
    {
        recorder.copy(source, destination, x, y);
    }
    void present() override { recorder.present(); }
    void read_back_buffer(int32_t width, int32_t height, std::span<fna::Color> pixels) override
    {
        recorder.read_back_buffer(width, height, pixels);
    }
    void read_render_target(const fna::RenderTarget2D& target, std::span<std::byte> bytes) override
    {
        recorder.read_render_target(target, bytes);
    }
    void texture_released(const fna::Texture& texture) override { recorder.texture_released(texture); }

    fna::RecordingBackend recorder;
    std::vector<DrawSnapshot> draws;
};

// A decor sprite at the position (hundredths of a unit) drawing the sprite at imagePath.
std::shared_ptr<DecorObject::Sprite> decor_sprite_at(IntVec3 position, const char* imagePath);

class SpriteDrawFixture : public testing::Test {
protected:
    SpriteDrawFixture();
    ~SpriteDrawFixture() override;

    // A width x height texture of the given RGBA pixels (white when none),
    // installed as a TextureProxy at path.
    std::shared_ptr<TextureProxy> add_texture(const std::string& path, int32_t width, int32_t height,
                                              const std::vector<uint32_t>& pixels = {});
    // A sprite of one quad covering its whole frame with the texture at texturePath.
    std::shared_ptr<SpriteData> add_sprite(const std::string& path, int32_t width, int32_t height,
                                           const std::string& texturePath);
    void add_light(Vec3 position, float radius, bool castShadows = false, Color_s color = Color_s::white);
    // The sprites as the scene's decor, its instance made and updated once.
    DecorInstance& use_decor(const std::vector<std::shared_ptr<DecorObject::Sprite>>& sprites);
    // Puts the record into the asset cache at path until the test ends. A
    // shader replacing another disposes it, as unloading does, so the
    // process-wide bindings find the new one.
    template <class T>
    void install(const std::string& path, const std::shared_ptr<T>& record)
    {
        if constexpr (std::is_same_v<T, ShaderProxy>) {
            if (auto old = effects.find(path); old != effects.end() && old->second) old->second->Dispose();
            effects[path] = record->effect;
        }
        test_support::put_asset(path, record);
        installed.emplace_back(path, type_of<T>());
    }
    std::shared_ptr<fna::Effect> effect(const std::string& path) const { return effects.at(path); }
    // The draws made through the named shader.
    std::vector<DrawSnapshot> draws_of(const std::string& shaderPath) const;

    SnapshotBackend* backend = nullptr;
    InstalledRootContent root;
    std::map<std::string, std::shared_ptr<fna::Effect>> effects;
    std::unique_ptr<GameDrawer> view = std::make_unique<GameDrawer>(true, true, false);
    TestScene scene;
    std::vector<std::pair<std::string, const Type*>> installed;
};
