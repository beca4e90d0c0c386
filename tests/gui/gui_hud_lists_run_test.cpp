// The HUD's lists over a running game, end to end: the gameplay view with
// the GUI engine draws a HUD of four player panels (star counter, extra
// life bars, bonus row), a boss column and the command list over the test
// scene for 600 frames while a script changes stars, lives, bonuses,
// bosses and commands. Two runs on the same wall-clock script draw the same
// vertices frame by frame, and the game state hashes the same every frame
// with the HUD as without it: the HUD only reads the game.
#include "framework/framework_texture.h"
#include "framework/graphics_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "gui/engine_view_gui.h"
#include "gui/gui_wall_clock.h"
#include "gui_list_fixture.h"
#include "persistence/texture_proxy.h"
#include "render/com.h"
#include "render/view_gui.h"
#include "schema/character_data.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/meta_game_global_state.h"
#include "schema/survival/survival_config_data.h"
#include "support/cached_assets.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>


namespace {

std::shared_ptr<GuiQuadData> quad(const char* name, Vec2 position, Vec2 size, Color_s color)
{
    auto q = std::make_shared<GuiQuadData>();
    q->name = String(name);
    q->position = position;
    q->size = size;
    q->color = color;
    return q;
}

// Takes the components, position and size as well, because the lists below are components on
// otherwise empty containers, and most of those containers are placed within the HUD.
std::shared_ptr<GuiContainerData> container(const char* name, std::vector<std::shared_ptr<GuiNodeData>> children,
                                            std::vector<std::shared_ptr<GuiComponentData>> components = {},
                                            Vec2 position = {}, Vec2 size = {})
{
    auto c = std::make_shared<GuiContainerData>();
    c->name = String(name);
    c->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    c->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
    c->position = position;
    c->localSize = size;
    return c;
}

// One digest per frame of what the frame's draws sent: vertices, colours
// and texture coordinates, in order.
using FrameDigests = std::vector<uint64_t>;

// Holds the HUD layout, the assets it refers to and the clock it reads. The constructor registers
// all of these, run() plays the script once against a new view and game, and the test compares
// what the runs return. The layouts stay in place between runs, while the view, the game and the
// clock's value start afresh each time.
class GuiHudListsRun : public ViewFixture {
protected:
    GuiHudListsRun()
    {
        auto blank = std::make_shared<TextureProxy>();
        blank->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
        blank->texture->SetData(0, std::vector<uint8_t>{255, 255, 255, 255});
        put("blank", blank);
        // Four bonuses, because the script hands out bonus ids 0 to 3.
        survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>(4);
        for (auto& bonus : survival->bonusArray) bonus = std::make_shared<SurvivalBonus>();
        bossData->isBoss = true;
        put("characters/boss", bossData);

        // Each list's layout holds a quad of a colour of its own, which is how quads_of() later
        // tells the lists apart; a new layout needs a colour not used by the others. The type is
        // spelled out so that the record is stored, and later dropped, as a GuiNodeData rather
        // than as its concrete kind.
        put<GuiNodeData>("GUI/test/star", quad("star", {}, {12, 12}, {255, 220, 0, 255}));
        // White here, but the list tints its bars with colorArray, so they are counted as red and
        // blue.
        put<GuiNodeData>("GUI/test/bar", quad("bar", {}, {120, 6}, {255, 255, 255, 255}));
        auto count = std::make_shared<GuiTextData>();
        count->name = String("COUNT");
        auto icon = std::make_shared<GuiAnimatedSpriteData>();
        icon->name = String("ASPRITE");
        put<GuiNodeData>("GUI/test/bonus", container("bonus", {icon, count, quad("tile", {}, {20, 20}, {0, 128, 255, 255})}, {}, {},
                                                     {20, 20}));
        auto stars = std::make_shared<GuiMovestarsData>();
        stars->guiNodeRef.set_Path(String("GUI/test/star"));
        stars->offset = {16, 0};
        // Six frames to gain or spend a star, well inside the 40 frames between changes in the
        // script, so both moving and settled stars get drawn.
        stars->gainDuration = 6;
        stars->spendDuration = 6;
        auto bars = std::make_shared<GuiExtraLifeBarsData>();
        bars->guiNodeRef.set_Path(String("GUI/test/bar"));
        bars->offset = {0, 8};
        bars->colorArray = {Color_s(255, 0, 0, 255), Color_s(0, 0, 255, 255)};
        auto bonuses = std::make_shared<GuiOneChildByBonusData>();
        bonuses->guiNodeRef.set_Path(String("GUI/test/bonus"));
        put<GuiNodeData>("GUI/test/panel",
                         container("panel",
                                   {container("stars", {}, {stars}, {0, 0}), container("bars", {}, {bars}, {0, 20}),
                                    container("bonuses", {}, {bonuses}, {0, 60}, {120, 20}),
                                    quad("frame", {}, {300, 100}, {40, 40, 40, 255})},
                                   {}, {}, {300, 100}));
        put<GuiNodeData>("GUI/test/boss", quad("boss", {}, {400, 30}, {200, 0, 200, 255}));
        auto text = std::make_shared<GuiTextData>();
        text->name = String("TEXT");
        put<GuiNodeData>("GUI/test/row", container("row", {text, quad("mark", {}, {30, 30}, {250, 250, 250, 255})}, {}, {},
                                                   {200, 30}));

        auto players = std::make_shared<GuiOneChildByPlayerData>();
        players->guiNodeRef.set_Path(String("GUI/test/panel"));
        auto bosses = std::make_shared<GuiOneChildPerBossData>();
        bosses->guiNodeRef.set_Path(String("GUI/test/boss"));
        // Both references name the same layout, so the boss quad looks the same whichever of the
        // two the list picks.
        bosses->guiNodeRefSurvival.set_Path(String("GUI/test/boss"));
        auto commandList = std::make_shared<GuiOneChildPerCommandData>();
        commandList->guiNodeRef.set_Path(String("GUI/test/row"));
        commandList->totalFadeOut = 0.8f;
        hud = container("hud",
                        {container("players", {}, {players}, {0, 0}, {1920, 100}),
                         container("bosses", {}, {bosses}, {960, 900}), container("commands", {}, {commandList}, {40, 300})},
                        {}, {}, {1920, 1080});
        // The clock function captures this fixture, so the destructor must put the real clock back
        // before the fixture is gone.
        gui_wall_clock::now = [this] { return ticks; };
    }
    ~GuiHudListsRun() override
    {
        gui_wall_clock::now = gui_wall_clock::local_time_ticks;
        // Takes out the assets put by the constructor, which would otherwise stay registered for
        // later tests.
        for (const auto& drop : drops) drop();
    }

    // Registers an asset and queues its removal under the same type and path. The path is copied
    // into the closure because the removal runs much later, from the destructor.
    template <class T>
    void put(const std::string& path, const std::shared_ptr<T>& record)
    {
        test_support::put_asset(path, record);
        drops.push_back([path] { test_support::drop_asset<T>(path); });
    }

    // Quads of each list's colour in one frame.
    struct Shown {
        int32_t panels = 0, stars = 0, extraBars = 0, bonusTiles = 0, bosses = 0, commandRows = 0;
    };
    struct Run {
        FrameDigests draws;
        std::vector<uint64_t> stateHashes;
        std::vector<Shown> shown;  // at frames 100 and 500
    };

    // 600 frames of the script, with the HUD or with an empty one.
    Run run(bool withHud)
    {
        // Whatever is under this path is dropped first, as the HUD changes from run to run. The
        // bare run still gets a HUD, an empty container, so it goes through the same GUI engine
        // and differs only in what is shown.
        test_support::drop_asset<GuiNodeData>("gui/hud");
        test_support::put_asset<GuiNodeData>("gui/hud", withHud ? hud : container("empty", {}));
        install_view_gui(make_engine_view_gui());
        // A fresh view for each run.
        com::set_current_view(nullptr);
        view->shutdown();
        view = std::make_unique<GameDrawer>(true, true, true);
        com::set_current_view(view.get());
        ListGame game(4);
        std::vector<std::shared_ptr<Character>> fighters;
        for (int32_t p = 0; p < 4; ++p) {
            auto fighter = game.add_character(p, FixVec3(Fix::from_int(p), Fix(), Fix()));
            // The script's life goes up to 299, so the maximum is raised to 300 to hold it.
            fighter->overrideMaxLife = Fix::from_int(300);
            fighter->life = Fix::from_int(250);
            fighters.push_back(fighter);
        }
        game.state->bossMode = true;
        auto boss = game.add_character(-1);
        boss->dataRef.set_Path(String("characters/boss"));
        boss->life = Fix::from_int(100);
        // Each run starts the clock at the same value, so frame n reads the same time in all of
        // them.
        ticks = 5'000'000'000;
        Run result;
        for (int32_t frame = 0; frame < 600; ++frame) {
            // The order matters: the script changes the game, the clock moves, the frame is drawn,
            // and only then is the state hashed. A write to the game made while drawing the HUD
            // would therefore show in that frame's hash.
            script(frame, game, fighters, *boss);
            ticks += 166'667;
            draw_frame();
            result.draws.push_back(digest_of_frame());
            // The two sample frames lie on either side of the boss's end at frame 400. Both are
            // multiples of 25, so the script has entered a command just before each is drawn.
            if (frame == 100 || frame == 500)
                result.shown.push_back({quads_of({40, 40, 40, 255}), quads_of({255, 220, 0, 255}),
                                        quads_of({255, 0, 0, 255}) + quads_of({0, 0, 255, 255}), quads_of({0, 128, 255, 255}),
                                        quads_of({200, 0, 200, 255}), quads_of({250, 250, 250, 255})});
            graphics::get_Device().Present();
            result.stateHashes.push_back(state_hash(*game.state));
        }
        // This path is not in the list of queued removals, so the run drops it itself.
        test_support::drop_asset<GuiNodeData>("gui/hud");
        return result;
    }

    // Everything depends on the frame number alone, with no randomness, so each run gets the same
    // input. The players are given different phases and speeds so that their panels do not change
    // in step.
    void script(int32_t frame, ListGame& game, const std::vector<std::shared_ptr<Character>>& fighters, Character& boss)
    {
        for (int32_t p = 0; p < 4; ++p) {
            // Counts run from 0 to 5 and change every 40 frames: at frame 100 the players have 2,
            // 3, 4 and 5 stars, at frame 500 they have 0, 1, 2 and 3.
            game.state->playerStateArray[p].starCount = (frame / 40 + p) % 6;
            // Life stays between 120 and 299, above the first hundred, so each player has at least
            // one extra bar. Player 1 at frame 100 has 120 + 200 % 180 = 140.
            fighters[static_cast<size_t>(p)]->life = Fix::from_int(120 + (frame * (p + 1)) % 180);
        }
        if (frame % 90 == 0) {
            // Every 90 frames each player gets the ids from 0 up to (n + p) % 4, one to four of
            // them. At frame 90 n is 1, so player 0 gets {0, 1} and player 3, where 4 % 4 is 0,
            // gets {0}.
            const int32_t n = frame / 90 % 4;
            for (int32_t p = 0; p < 4; ++p) {
                std::vector<int32_t> ids;
                for (int32_t b = 0; b <= (n + p) % 4; ++b) ids.push_back(b);
                game.global->playerArray[p].bonusIdArray = Array<int32_t>::from(ids);
            }
        }
        // The boss loses one point every 5 frames, 80 left at frame 100 and 21 at frame 399, then
        // goes straight to zero at frame 400.
        boss.life = frame >= 400 ? Fix() : Fix::from_int(100 - frame / 5);
        // A command comes every 25 frames: X on multiples of 50 and A in between, with the sign
        // turned on multiples of 75. Frame 75 gives A with -1 and frame 100 gives X with 1.
        if (frame % 25 == 0)
            view->validate_command(frame % 50 == 0 ? MoveConditionEnum::pressX : MoveConditionEnum::pressA,
                                   MoveCommandEnum::HoldForward, frame % 75 == 0 ? -1.0f : 1.0f, RawButtonEnum::none, true);
    }

    // FNV-1a over the vertex bytes in the order they were sent. Each byte is mixed in and then
    // multiplied, so the same quads drawn in another order give a different digest.
    uint64_t digest_of_frame() const
    {
        uint64_t hash = 14695981039346656037ull;
        const auto mix = [&hash](const void* bytes, size_t size) {
            for (size_t i = 0; i < size; ++i) {
                hash ^= static_cast<const uint8_t*>(bytes)[i];
                hash *= 1099511628211ull;
            }
        };
        for (const auto& command : commands()) {
            if (command.kind != fna::RecordedCommand::Kind::draw || command.vertexKind != fna::VertexKind::PositionColorTexture)
                continue;
            for (const auto& v : backend->vertices_of<fna::VertexPositionColorTexture>(command)) {
                // The fields are hashed one at a time, so any padding in the vertex struct stays
                // out of the digest.
                mix(&v.Position, sizeof v.Position);
                mix(&v.Color, sizeof v.Color);
                mix(&v.TextureCoordinate, sizeof v.TextureCoordinate);
            }
        }
        return hash;
    }

    // Counts whole quads by the colour of their first corner, which must match exactly, alpha
    // included. A quad that is still fading in is therefore not counted, and anything else in the
    // scene with the same colour would be.
    int32_t quads_of(fna::Color color) const
    {
        int32_t count = 0;
        for (const auto& command : commands()) {
            if (command.kind != fna::RecordedCommand::Kind::draw || command.vertexKind != fna::VertexKind::PositionColorTexture)
                continue;
            const auto vertices = backend->vertices_of<fna::VertexPositionColorTexture>(command);
            for (size_t v = 0; v + 4 <= vertices.size(); v += 4) count += vertices[v].Color == color;
        }
        return count;
    }

    std::shared_ptr<GuiContainerData> hud;
    std::shared_ptr<CharacterData> bossData = std::make_shared<CharacterData>();
    // Removals queued by put(), run by the destructor.
    std::vector<std::function<void()>> drops;
    int64_t ticks = 0;
};

TEST_F(GuiHudListsRun, TwoRunsDrawTheSameFramesAndTheHudNeverChangesTheGame)
{
    const Run first = run(true);
    const Run second = run(true);
    // The bare run is the reference for the game state: its hashes come from the same script with
    // nothing in the HUD, so they must match those of the run with the HUD.
    const Run bare = run(false);
    ASSERT_EQ(first.draws.size(), 600u);
    for (size_t frame = 0; frame < first.draws.size(); ++frame) {
        ASSERT_EQ(first.draws[frame], second.draws[frame]) << "frame " << frame;
        ASSERT_EQ(first.stateHashes[frame], bare.stateHashes[frame]) << "frame " << frame;
    }
    // The HUD drew something of its own.
    size_t differing = 0;
    for (size_t frame = 0; frame < first.draws.size(); ++frame) differing += first.draws[frame] != bare.draws[frame];
    // The digests must differ on all 600 frames, not just some, so a HUD that stopped drawing
    // halfway would fail.
    EXPECT_EQ(differing, first.draws.size());
    ASSERT_EQ(first.shown.size(), 2u);
    for (const Shown& s : first.shown) {
        // One panel for each of the four players. The other lists vary with the script, so for
        // those it is enough that something was drawn.
        EXPECT_EQ(s.panels, 4);
        EXPECT_GT(s.stars, 0);
        EXPECT_GT(s.extraBars, 0);
        EXPECT_GT(s.bonusTiles, 0);
        EXPECT_GT(s.commandRows, 0);
    }
    EXPECT_EQ(first.shown[0].bosses, 1);
    EXPECT_EQ(first.shown[1].bosses, 0) << "the boss is gone from frame 400";
}

}  // namespace
