#pragma once
// ViewFixture: what drawing the gameplay view in a test needs. The process
// device records (RecordingBackend) unless a test gives it another backend,
// the window viewport is 1920 x 1080, the record model and the root content
// are installed with a sprite drawer whose post and stage-fade shaders are
// declared effects (their parameters and five and four techniques), the GUI
// engine is the recording double with the HUD's node names, and a fresh
// view (16:9, two passes) draws a TestScene. Everything is put back
// afterwards.

#include "framework/framework_recording_backend.h"
#include "render/game_drawer.h"
#include "schema/survival/survival_config_data.h"
#include "support/recording_view_gui.h"
#include "support/root_content.h"
#include "support/test_scene.h"

#include <gtest/gtest.h>

#include <memory>

class ViewFixture : public testing::Test {
protected:
    explicit ViewFixture(bool recording = true);
    ~ViewFixture() override;

    // Draws one gameplay frame of the scene with both time steps dt.
    void draw_frame(float dt = 1.0f / 60.0f);
    // The commands of the current frame and their render targets.
    const std::vector<fna::RecordedCommand>& commands() const { return backend->commands(); }
    std::vector<const fna::RecordedCommand*> clears_of(const fna::RenderTarget2D* target) const;

    fna::RecordingBackend* backend = nullptr;
    InstalledRootContent root;
    std::shared_ptr<SurvivalConfigData> survival = std::make_shared<SurvivalConfigData>();
    std::shared_ptr<fna::Effect> post;
    std::shared_ptr<fna::Effect> stageFade;
    RecordingViewGui* gui = nullptr;
    std::unique_ptr<GameDrawer> view = std::make_unique<GameDrawer>(true, true, true);
    TestScene scene;
};
