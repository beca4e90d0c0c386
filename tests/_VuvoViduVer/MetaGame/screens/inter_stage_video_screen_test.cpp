// The video screen on the real main-menu stack: a real Theora video and its
// ".srt" file in the data folder's "videos", the player on a test clock,
// subtitles shown in the layout's region nodes, the skip prompt and skip on
// the master only, and names from the host that are not plain.
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "framework/data_folders.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "platform/audio.h"
#include "sound_engine/wwise_recording.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "framework/ogv_writer.h"
#include "support/temp_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace std::chrono_literals;

namespace {

// The player's clock captures this object by address, so a VideoWorld must stay where it was
// built. Its destructor body runs before its members go, so the player is stopped and the clock
// replaced while the temporary folder and the time still exist.
struct VideoWorld {
    MenuWorld world;
    TempFolder data;
    std::chrono::nanoseconds now{1s};

    VideoWorld()
    {
        std::filesystem::create_directories(data.path() / "videos");
        fna::OgvSpec spec;
        spec.frameCount = 90;
        write_ogv_file((data.path() / "videos/intro.ogv").string(), spec);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // screen reads it. Cue 1 runs from 1,000 to 2,000 ms, cue 2 from 1,500 to 2,500 and cue 3
        // from 2,000 to 2,800. A plain cue goes to the center, a leading < to the left and a
        // leading ^ to the scrolling region.
        std::ofstream((data.path() / "videos/intro.srt").string())
            << "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n\r\n2\r\n00:00:01,500 --> 00:00:02,500\r\n<Left\r\n\r\n"
            << "3\r\n00:00:02,000 --> 00:00:02,800\r\n^Credits\r\n";
        platform::set_data_folder_for_tests(data.path().string());
        platform::videoClock = [this] { return now; };
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(new fna::RecordingBackend()));
        graphics::set_current_window(nullptr, fna::Viewport(0, 0, 640, 360));
        // The keys join the video's name and the cue's number. Their words differ from the cues'
        // own for the first two, so a test that sees "Hello" and not "Hi" knows the text table was
        // used.
        world.root->add_texts("en", {{"INTRO_1", "Hello"}, {"INTRO_2", "Left words"}, {"INTRO_3", "Credits"}});
        auto layout = std::make_shared<GuiContainerData>();
        layout->name = "subtitles";
        std::vector<std::shared_ptr<GuiNodeData>> regions;
        for (const char* region : {"center", "left", "right", "scrolling"}) {
            auto text = std::make_shared<GuiTextData>();
            text->name = region;
            regions.push_back(text);
        }
        auto scroller = std::make_shared<GuiCutsceneData>();
        scroller->name = "scroller";
        scroller->cutsceneGlobalDuration = 120;  // two seconds from its start pose to its end pose
        regions.push_back(scroller);
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>::from(regions);
        // The path in the globals and the one the asset is stored under must be the same, and both
        // must be in place before a test makes its screen.
        world.root->globals->guiVideoSubTitles.set_Path(String("GUI/VideoSubTitles"));
        test_support::put_asset("GUI/VideoSubTitles", std::static_pointer_cast<GuiNodeData>(layout));
    }
    ~VideoWorld()
    {
        platform::video_end();
        // The test clock refers to this object, so leaving it installed would let a later call
        // read a destroyed time.
        platform::videoClock = fna::steady_video_clock();
        platform::set_data_folder_for_tests(std::nullopt);
    }
    // The text shown by the region's node; empty when hidden.
    static std::string shown(const program::InterStageVideoScreen& screen, const char* region)
    {
        auto* text = dynamic_cast<GuiTextInstance*>(screen.find_gui_node(region));
        // A missing node gives a text of its own, because an empty one would pass for a hidden
        // subtitle.
        if (!text) return "<no node>";
        return text->_isHidden ? "" : text->_text.str();
    }
};

TEST(VideoScreen, SubtitlesShowInTheirRegionsStrictlyInsideTheirTimesOnThePlayersClock)
{
    run_in_fresh_process([] {
        VideoWorld w;
        auto screen = std::make_shared<program::InterStageVideoScreen>(String("intro"), false);
        program::mainMenu.add_screen(screen);
        ASSERT_EQ(screen->subList.size(), 3u);
        // Adding the screen also publishes a video menu in the global state, which carries the
        // name of the video.
        auto* menu = dynamic_cast<MetaGameGlobalState::Menu::Video*>(online::GlobalState()->currentMenu.get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->videoName.str(), "intro");
        EXPECT_TRUE(screen->is_the_right_screen_corresponding_to_global_state_menu(online::GlobalState()->currentMenu));

        platform::video_draw();  // the first draw starts the clock
        // Both ends of a cue are excluded: nothing shows at 1,000 ms, cue 1 shows at 1,001 and is
        // gone at 2,000. At 1,600 ms cues 1 and 2 overlap, and each keeps its own region.
        const struct {
            std::chrono::milliseconds at;
            const char* center;
            const char* left;
        } moments[] = {{1000ms, "", ""}, {1001ms, "Hello", ""}, {1600ms, "Hello", "Left words"}, {2000ms, "", "Left words"},
                       {2500ms, "", ""}};
        // Taken after the first draw, so the moments count from the player's zero and not from the
        // clock's initial one second.
        const auto start = w.now;
        for (const auto& moment : moments) {
            SCOPED_TRACE(moment.at.count());
            w.now = start + moment.at;
            w.world.tick();
            EXPECT_EQ(VideoWorld::shown(*screen, "center"), moment.center);
            EXPECT_EQ(VideoWorld::shown(*screen, "left"), moment.left);
            EXPECT_EQ(VideoWorld::shown(*screen, "right"), "");
        }
    });
}

TEST(VideoScreen, AScrollingSubtitleDrivesTheScrollerFromItsStartPoseToItsEndPose)
{
    run_in_fresh_process([] {
        VideoWorld w;
        auto screen = std::make_shared<program::InterStageVideoScreen>(String("intro"), false);
        program::mainMenu.add_screen(screen);
        platform::video_draw();  // the first draw starts the clock
        auto* scroller = dynamic_cast<GuiCutsceneInstance*>(screen->find_gui_node("scroller"));
        // The cue lasts 800 ms and the scroller two seconds. At 2,200 ms the progress is 200 / 800
        // = 0.25, which gives 0.5 seconds; at 2,700 ms it is 0.875, which gives 1.75.
        const auto start = w.now;
        // Seconds into the scroller's two: the subtitle's progress (2,000 to 2,800 ms) times its length.
        const struct {
            std::chrono::milliseconds at;
            const char* text;
            float scroll;
        } moments[] = {{2200ms, "Credits", 0.5f}, {2400ms, "Credits", 1.0f}, {2700ms, "Credits", 1.75f}};
        for (const auto& moment : moments) {
            SCOPED_TRACE(moment.at.count());
            w.now = start + moment.at;
            w.world.tick();
            scroller = dynamic_cast<GuiCutsceneInstance*>(screen->find_gui_node("scroller"));
            ASSERT_NE(scroller, nullptr);
            // The scroller is held paused, so its time comes from the subtitle's progress and the
            // ticks add nothing to it.
            EXPECT_TRUE(scroller->isPaused);
            EXPECT_FLOAT_EQ(scroller->accumulatedTime, moment.scroll);
            EXPECT_EQ(VideoWorld::shown(*screen, "scrolling"), moment.text);
        }
        w.now = start + 2800ms;  // the subtitle has ended: the scroller stays where it was, paused
        // Two ticks, so that a scroller that went on playing by itself would show a changed time.
        // It stays at the last value set, 1.75, and does not jump to its full two seconds.
        w.world.tick();
        w.world.tick();
        EXPECT_FLOAT_EQ(scroller->accumulatedTime, 1.75f);
        EXPECT_EQ(VideoWorld::shown(*screen, "scrolling"), "");
    });
}

TEST(VideoScreen, AnyButtonShowsTheSkipPromptAndOption2SkipsOnTheMasterOnly)
{
    run_in_fresh_process([] {
        VideoWorld w;
        auto screen = std::make_shared<program::InterStageVideoScreen>(String("intro"), false);
        program::mainMenu.add_screen(screen);
        // This button only brings up the prompt. The tick that sees it sets the timer to its full
        // length, and the next tick without a button takes one off.
        w.world.pads->pads[0].x = true;
        w.world.tick();
        EXPECT_EQ(screen->guiSkipTimer, program::InterStageVideoScreen::skipPromptTicks);
        w.world.pads->pads[0].x = false;
        w.world.tick();
        EXPECT_EQ(screen->guiSkipTimer, program::InterStageVideoScreen::skipPromptTicks - 1);

        online::set_GlobalMode(online::GlobalModeEnum::client);
        w.world.pads->pads[0].y = true;
        w.world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);  // a client follows the host instead
        // The button goes up for a tick, so the press made offline below is a new one and not the
        // client's press still held.
        w.world.pads->pads[0].y = false;
        w.world.tick();

        // Offline play counts as the master, so the same button that a client could not use now
        // removes the screen and ends its video.
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        w.world.pads->pads[0].y = true;
        w.world.tick();
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        EXPECT_TRUE(platform::video_is_finished());  // ended on removal
    });
}

TEST(VideoScreen, TheFirstDrawWaitsOnlyForTheMusicTheScreenStarted)
{
    // The video's music state starts its music at the engine's next update,
    // and the update after reads the music's entry (events are read before
    // the engine renders): the wait ends there, not a second on.
    run_in_fresh_process([] {
        VideoWorld w;
        program::InterStageVideoScreen screen(String("intro"), false);
        // Read after the screen is built, so only the updates made by drawing are counted.
        const int64_t before = Wwise::recording::update_count();
        screen.draw();
        EXPECT_EQ(Wwise::recording::update_count() - before, 2);
        EXPECT_TRUE(audio::musicSyncEntryReceived);
        screen.draw();  // once per screen
        EXPECT_EQ(Wwise::recording::update_count() - before, 2);
    });
}

TEST(VideoScreen, ANameThatIsNotPlainOpensNoFileAndIsLogged)
{
    run_in_fresh_process([] {
        VideoWorld w;
        // Seen from the data folder, videos/../intro.srt is this very file, and it holds one good
        // cue.
        std::ofstream((w.data.path() / "intro.srt").string()) << "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
        // Capturing starts before the screen is made, since the constructor is what logs the
        // refusal.
        const LogLinesSince log;
        program::InterStageVideoScreen screen(String("videos/../intro"), false);
        EXPECT_TRUE(screen.subList.empty());
        EXPECT_TRUE(platform::video_is_finished());  // no player was started
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("not a plain video name") != std::string::npos; }));
    });
}

}  // namespace
