// A tour of the sample game as a curious player takes it, in a real window
// under Xvfb with a pad SDL makes up: from the main menu, every entry of
// every menu screen the entries open, the pause menu of every game they
// start included. Entries come from the menus themselves: on each menu the
// cursor first visits every entry, then each entry is chosen in turn and the
// screen it opens toured the same way, then left with B (a pause menu closed
// by its entry is opened again with START). An entry that leaves its screen
// for good (a game given up, started or restarted, a screen that closes
// itself) ends that screen's tour; a screen type is toured once per stack
// and game mode. A way back that B does not take (a screen that ignores B,
// or B going back past the screen it came from) and an entry the cursor
// may rest on but does not reach fail the tour.
//
// On every screen the window is read back and checked: the picture is not
// black; no text drawn is the missing-text marker ("*KEY"); every text fits
// its box and lies inside the window and inside its own panel (the nearest node around it
// with a size of its own: its entry, its panel); no two texts of different
// nodes of one screen overlap where both show; no sprite the program names (a portrait, a
// reward) is drawn as a plain quad; the value the entry under the cursor
// shows has a text in English and in French; and under a pop-up no hint of
// the screen below, and no text of it where the pop-up writes, shows (each
// hidden in turn, the picture stays the same). Each screen's problems are
// reported under its path, so one failure names every screen at fault.
//
// Each main-menu entry is toured by a test of its own (entry i by test i),
// each a fresh program, so a tour stays within a test's time and a screen
// that ends the program (its last "tour:" line names it) ends one tour only.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/framework_render_target.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "persistence/asset_ref_report.h"
#include "schema/configuration.h"
#include "schema/sprite_data.h"
#include "persistence/background_loading.h"
#include "platform/online/global_state.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

// More than the main menu has entries; a test past its last one has nothing to tour.
constexpr int32_t shardCount = 16;
// Deep enough for the story: main menu, slots, difficulty, fighters, the
// game's pause menu, its confirmation and what follows it.
constexpr int32_t maxDepth = 8;

template <class T>
std::string type_name(const T& value)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(value).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(value).name();
    std::free(name);
    const size_t scope = text.rfind("::");
    return scope == std::string::npos ? text : text.substr(scope + 2);
}

program::GameScreen* top()
{
    const auto& screens = program::get_ScreenManager().screenList;
    return screens.empty() ? nullptr : screens.back().get();
}

std::weak_ptr<program::GameScreen> top_handle()
{
    const auto& screens = program::get_ScreenManager().screenList;
    return screens.empty() ? std::weak_ptr<program::GameScreen>() : screens.back();
}

std::string game_mode_name()
{
    const auto& mode = online::GlobalState()->gameMode;
    return mode ? type_name(*mode) : std::string("no mode");
}

// A screen to come back to: the very screen while it lives, else (a menu
// built again) one of its type on the same stack.
struct Place {
    std::weak_ptr<program::GameScreen> screen;
    std::string type;
    bool inGame = false;
};

class Tour {
public:
    Tour(VirtualPad& pad, VirtualPad& second) : _pad(pad), _second(second) {}

    // Tours the screen on top, reached by `path`.
    void tour(const std::string& path, int32_t depth)
    {
        program::GameScreen* screen = top();
        if (!screen) return;
        const bool inGame = program::shell().in_gameplay();
        const std::string type = type_name(*screen);
        check(path + " (" + type + ")");
        auto* menu = dynamic_cast<program::MenuScreen*>(screen);
        if (!menu || menu->entry_count() == 0) {
            press_on(path, depth);
            return;
        }
        // Every question is its own; other screens are toured once per game mode
        // (the main menu's entries choose it) and stack.
        const std::string key = type + " in " + game_mode_name() + (inGame ? ", in a game" : "") +
                                (dynamic_cast<program::MessageBoxScreen*>(screen) ? path : "");
        if (depth >= maxDepth || !_toured.insert(key).second) return;
        if (dynamic_cast<program::PauseMenuScreen*>(screen)) pauseMenusToured.insert(game_mode_name());
        const Place here{top_handle(), type, inGame};

        for (int32_t i = 0; i < menu->entry_count(); ++i)
            if (cursor_to(*menu, i)) check(path + " (" + type + ") on " + entry_text(*menu, i));
        for (int32_t i = 0;; ++i) {
            if (!back_to(here)) return;
            menu = dynamic_cast<program::MenuScreen*>(top());
            if (!menu || i >= menu->entry_count()) return;
            if (!cursor_to(*menu, i)) continue;
            const std::string entry = path + " > " + entry_text(*menu, i);
            if (depth == 0 && i != shard) continue;
            std::fprintf(stderr, "tour: choosing %s\n", entry.c_str());
            lastStep = "choosing " + entry;
            choose();
            if (program::shell().in_gameplay() && !inGame) tour_game(entry, depth + 1);
            else if (top() != menu || program::shell().in_gameplay() != inGame) tour(entry, depth + 1);
        }
    }

    // Problems by screen, in the order met.
    std::vector<std::pair<std::string, std::vector<std::string>>> problems;
    std::vector<std::string> screensChecked;
    std::set<std::string> pauseMenusToured;
    std::vector<std::string> notes;
    // Ways back that B does not take and entries the cursor should reach but does not.
    std::vector<std::string> gaps;
    std::string lastStep;
    int32_t shard = 0;

private:
    // A screen without entries (a cut-scene, a loading screen, a title)
    // goes on at a press of A: what follows it is toured in turn, the next
    // page of a screen that turns its pages at A (a new layout) included.
    void press_on(const std::string& path, int32_t depth)
    {
        const std::weak_ptr<program::GameScreen> screen = top_handle();
        const bool inGame = program::shell().in_gameplay();
        const std::string page(top()->guiDataRef.Path().view_or_empty());
        const auto moved_on = [&] {
            const auto kept = screen.lock();
            return !kept || top() != kept.get() || program::shell().in_gameplay() != inGame ||
                   std::string(kept->guiDataRef.Path().view_or_empty()) != page;
        };
        if (depth >= maxDepth || !tap(SDL_CONTROLLER_BUTTON_A, moved_on, 240)) return;
        settle();
        const std::string next = path + " > A";
        if (program::shell().in_gameplay() && !inGame) tour_game(next, depth + 1);
        else tour(next, depth + 1);
    }

    // A game just started: its screen, then its pause menu.
    void tour_game(const std::string& path, int32_t depth)
    {
        // The stage fades in over its first second.
        tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [] { return false; }, 120);
        check(path + " (in " + game_mode_name() + ")");
        if (!open_pause()) {
            notes.push_back(path + ": no pause menu opened");
            return;
        }
        tour(path + " > pause", depth);
    }

    bool open_pause()
    {
        for (int32_t attempt = 0; attempt < 3; ++attempt) {
            if (!program::shell().in_gameplay()) return false;
            if (tap(SDL_CONTROLLER_BUTTON_START,
                    [] { return dynamic_cast<program::PauseMenuScreen*>(top()) != nullptr; }, 240)) {
                settle();
                return dynamic_cast<program::PauseMenuScreen*>(top()) != nullptr;
            }
            // A screen over the game (a stage's opening) may want a press first.
            tap(SDL_CONTROLLER_BUTTON_A, [] { return false; }, 24);
        }
        return false;
    }

    // Back on `place`: B until it is on top (a game is left through its
    // pause menu first); a pause menu closed by its entry opens again. A
    // place that an entry left for good (a game started, given up or
    // restarted, a screen that closed itself) is not looked for: nothing
    // brings it back, and B would only close what lies under it.
    bool back_to(const Place& place)
    {
        const auto on_place = [&] {
            program::GameScreen* screen = top();
            if (!screen || program::shell().in_gameplay() != place.inGame) return false;
            const auto kept = place.screen.lock();
            return kept ? kept.get() == screen : type_name(*screen) == place.type;
        };
        for (int32_t attempt = 0; attempt < 8 && !on_place(); ++attempt) {
            const bool inGame = program::shell().in_gameplay();
            if (inGame && !place.inGame) leave_game();
            else if (inGame && program::pauseMenu.IsEmpty()) open_pause();
            else if (left_for_good(place)) return false;
            else if (!go_back(place, on_place)) return false;
        }
        if (on_place()) return true;
        std::string stack;
        for (const auto& screen : program::get_ScreenManager().screenList) stack += " " + type_name(*screen);
        gaps.push_back("could not come back to " + place.type + " with B; the screens:" + stack +
                       (program::shell().in_gameplay() ? ", in a game" : ""));
        return false;
    }

    // One step back from the screen on top towards the place; false when
    // there is nothing to step back from or B went past the place.
    template <class OnPlace>
    bool go_back(const Place& place, OnPlace on_place)
    {
        program::GameScreen* screen = top();
        if (!screen) return false;
        const std::string type = type_name(*screen);
        if (!dynamic_cast<program::MenuScreen*>(screen)) {
            // A cut-scene goes on at A; a screen that A does not end (the credits) is left with B.
            if (tap(SDL_CONTROLLER_BUTTON_A, [&] { return top() != screen; }, 60)) return true;
            tap(SDL_CONTROLLER_BUTTON_B, on_place, 60);
        } else if (!tap(SDL_CONTROLLER_BUTTON_B, on_place, 60) && dynamic_cast<program::MessageBoxScreen*>(top())) {
            choose();  // a question that B does not close takes its default answer
            return true;
        } else settle();
        if (program::shell().in_gameplay() != place.inGame || !left_for_good(place)) return true;
        gaps.push_back("B on " + type + " went back past " + place.type);
        return false;
    }

    // Neither the screen itself nor one of its type is on the stack (a menu
    // built again counts as the place).
    static bool left_for_good(const Place& place)
    {
        if (!place.screen.expired()) return false;
        for (const auto& screen : program::get_ScreenManager().screenList)
            if (type_name(*screen) == place.type) return false;
        return true;
    }

    // Gives a game up: the pause menu's last entry, then every entry of the
    // question it asks until the game is over (A, a question without entries
    // of its own answering yes at A).
    void leave_game()
    {
        if (!open_pause()) return;
        auto* pause = dynamic_cast<program::MenuScreen*>(top());
        if (!pause || !cursor_to(*pause, pause->entry_count() - 1)) return;
        choose();
        auto* question = dynamic_cast<program::MessageBoxScreen*>(top());
        if (question && question->entry_count() == 0) {
            choose();
            return;
        }
        for (int32_t i = 0; question && i < question->entry_count() && program::shell().in_gameplay(); ++i) {
            if (!cursor_to(*question, i)) continue;
            choose();
            question = dynamic_cast<program::MessageBoxScreen*>(top());
        }
    }

    // One press of A, then the program until the screens settle; a binding
    // screen waiting for a key or a button gets one.
    void choose()
    {
        program::GameScreen* before = top();
        tap(SDL_CONTROLLER_BUTTON_A, [] { return false; }, 2);
        settle();
        const auto* menu = dynamic_cast<program::MenuScreen*>(top());
        // Where each player chooses for themselves, a first press may only
        // join: the player presses again, then a second player joins and
        // chooses, for screens that want two.
        if (top() == before && menu && menu->NavigationIsSimultaneous() && !waiting_for_input())
            for (VirtualPad* pad : {&_pad, &_second, &_second, &_pad, &_second, &_pad}) {
                if (top() != before || program::shell().in_gameplay()) break;
                for (int32_t tick = 0; tick < 2; ++tick) {
                    pad->set_button(SDL_CONTROLLER_BUTTON_A, true);
                    program::do_update();
                }
                pad->set_button(SDL_CONTROLLER_BUTTON_A, false);
                settle();
            }
        // A switch of the window to full screen, on a display without a
        // window manager, leaves it without the input focus (and the
        // program without input); a player's desktop gives it back.
        if (!xna::get_MainWindowIsActive()) {
            notes.push_back(where() + ": the window lost the focus; given it back");
            for (uint32_t id = 1; id < 8; ++id)
                if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                    SDL_RaiseWindow(window);
                    SDL_SetWindowInputFocus(window);
                }
            settle();
        }
        for (int32_t tries = 0; tries < 4 && waiting_for_input(); ++tries) {
            if (tries % 2 == 0) {
                push_key(SDL_KEYDOWN, SDLK_u);
                program::do_update();
                push_key(SDL_KEYUP, SDLK_u);
                settle();
            } else {
                tap(SDL_CONTROLLER_BUTTON_Y, [&] { return !waiting_for_input(); }, 24);
            }
        }
    }

    static bool waiting_for_input()
    {
        const auto* menu = dynamic_cast<program::MenuScreen*>(top());
        if (!menu) return false;
        const int32_t id = menu->get_selected_menu_entry_id(0);
        return menu->is_waiting_for_input(0, menu->entry_at(id), id);
    }

    static void push_key(Uint32 type, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    // Ticks until the top screen stays the same for a while with nothing
    // loading; a story video is skipped with Y.
    void settle()
    {
        program::GameScreen* last = top();
        int32_t still = 0;
        for (int32_t tick = 0; tick < 1200 && still < 45; ++tick) {
            const bool video = is_video_on_top();
            _pad.set_button(SDL_CONTROLLER_BUTTON_Y, video && tick % 12 < 2);
            program::do_update();
            const bool loading = !asset_cache::background_loading_finished();
            still = top() == last && !loading && !video ? still + 1 : 0;
            last = top();
        }
        _pad.set_button(SDL_CONTROLLER_BUTTON_Y, false);
    }

    template <class Done>
    bool tap(SDL_GameControllerButton button, Done done, int32_t ticks)
    {
        for (int32_t tick = 0; tick < ticks; ++tick) {
            if (done()) break;
            _pad.set_button(button, tick % 12 < 2);
            program::do_update();
        }
        _pad.set_button(button, false);
        return done();
    }

    // Whether the pad's cursor may rest on entry `index`: not on a locked
    // entry (the cursor passes over those), where each pad edits a column of
    // its own only on the pad's (controller 0's) group, and on character
    // selection only on the characters (each player's move panel below them
    // has a cursor of its own).
    static bool cursor_may_rest_on(const program::MenuScreen& menu, int32_t index)
    {
        const MenuEntry* entry = menu.entry_at(index);
        if (!entry || entry->IsLocked()) return false;
        if (menu.navigationMode == program::NavigationMode::simultaneousControllers && entry->subMenuId != 0)
            return false;
        const auto* selection = dynamic_cast<const program::CharacterSelectionScreen*>(&menu);
        return !selection || index < selection->subMenuFirstId[0];
    }

    // The cursor moved onto entry `index` with the pad: down (or, on a row
    // of entries, right) one press at a time.
    bool cursor_to(program::MenuScreen& menu, int32_t index)
    {
        if (!cursor_may_rest_on(menu, index)) return false;
        program::GameScreen* screen = &menu;
        const auto on_it = [&] { return top() == screen && menu.get_selected_menu_entry_id(0) == index; };
        for (SDL_GameControllerButton direction : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
            for (int32_t press = 0; press <= 2 * menu.entry_count() && top() == screen && !on_it(); ++press)
                tap(direction, [] { return false; }, 12);
            if (top() != screen) return false;
            if (on_it()) return true;
        }
        gaps.push_back(type_name(menu) + ": entry " + std::to_string(index) + " (" + entry_text(menu, index) +
                       ") not reached by the cursor");
        return false;
    }

    static std::string entry_text(const program::MenuScreen& menu, int32_t index)
    {
        const MenuEntry* entry = menu.entry_at(index);
        const std::string text = entry ? std::string(entry->text.view_or_empty()) : std::string();
        return "\"" + (text.empty() ? "entry " + std::to_string(index) : text) + "\"";
    }

    // A rectangle of window pixels, right and bottom excluded.
    struct Area {
        float left, top, right, bottom;
        bool holds(const Area& inner, float slack) const
        {
            return inner.left >= left - slack && inner.top >= top - slack && inner.right <= right + slack &&
                   inner.bottom <= bottom + slack;
        }
        bool overlaps(const Area& other, float slack) const
        {
            return std::min(right, other.right) - std::max(left, other.left) > slack &&
                   std::min(bottom, other.bottom) - std::max(top, other.top) > slack;
        }
    };

    struct Text {
        GuiTextInstance* instance;
        std::string node;
        std::string text;
        Area box;
        // The screen whose tree drew it (its index in the stack); -1 for
        // what no screen draws (the game's HUD).
        int32_t screen;
        // Where its nearest ancestor with a size of its own (an entry, a
        // panel) was drawn; none for a text the window alone holds.
        std::optional<Area> panel;
        std::string panelNode;
        Vec2 extent;  // what the drawn text takes of its box
    };

    static std::string name_of(const GuiNodeInstance& node)
    {
        return node._data ? std::string(node._data->name.view_or_empty()) : std::string();
    }

    // The index in the stack of the screen whose tree `node` is the root of; -1 for none.
    static int32_t screen_rooted_at(const GuiNodeInstance& node)
    {
        const auto& screens = program::get_ScreenManager().screenList;
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i]->guiInstance.get() == &node) return static_cast<int32_t>(i);
        return -1;
    }

    // Whether the text shows in the picture within `area`: hidden, the area reads otherwise.
    static bool shows(const Text& text, const Area& area, const Picture& picture)
    {
        text.instance->_isHidden = true;
        const Picture without = draw_and_read();
        text.instance->_isHidden = false;
        for (int32_t y = std::max(0, static_cast<int32_t>(area.top)); y < std::min(picture.height, static_cast<int32_t>(area.bottom)); ++y)
            for (int32_t x = std::max(0, static_cast<int32_t>(area.left));
                 x < std::min(picture.width, static_cast<int32_t>(area.right)); ++x)
                if (picture.at(x, y) != without.at(x, y)) return true;
        return false;
    }

    static Area intersection(const Area& a, const Area& b)
    {
        return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    }

    static std::string describe(const Text& text)
    {
        std::ostringstream where;
        where << "text \"" << text.text << "\" of node \"" << text.node << "\" in its box (" << text.box.left << ", "
              << text.box.top << ") " << text.box.right - text.box.left << " x " << text.box.bottom - text.box.top;
        return where.str();
    }

    // The labels of a screen's button hints.
    static bool is_hint_of(const Text& text, const program::GameScreen& screen)
    {
        for (const String* label : {&screen.aMenuAction, &screen.bMenuAction, &screen.xMenuAction, &screen.yMenuAction})
            if (!label->view_or_empty().empty() && label->view_or_empty() == text.text) return true;
        return false;
    }

    // The values the entry under the cursor shows, in each language.
    void check_option_texts(std::vector<std::string>& found)
    {
        const auto* menu = dynamic_cast<const program::MenuScreen*>(top());
        if (!menu || !program::config || menu->NavigationIsSimultaneous()) return;
        const MenuEntry* entry = menu->entry_at(menu->get_selected_menu_entry_id(0));
        if (!entry || entry->OptionCount() == 0) return;
        const String language = program::config->currentLanguage;
        for (const char* code : {"en", "fr"}) {
            program::config->currentLanguage = String(code);
            const std::string value(entry->OptionText().view_or_empty());
            if (!value.empty() && value[0] == '*')
                found.push_back("the value \"" + value + "\" of entry \"" + std::string(entry->text.view_or_empty()) +
                                "\" has no text in \"" + code + "\"");
        }
        program::config->currentLanguage = language;
    }

    // A sprite the program names (a portrait, a reward, a rank) drawn as a
    // plain quad: its picture lacks, or is the layouts' blank texture.
    static void check_named_sprite(const GuiNodeInstance& node, std::vector<std::string>& found)
    {
        const auto* sprite = dynamic_cast<const GuiSpriteInstance*>(&node);
        if (!sprite || !sprite->_sprite) return;
        const Array<SpriteData::Quad_s>& quads = sprite->_sprite->quadArray;
        if (quads.is_null() || quads.Length() == 0) {
            found.push_back("the sprite of node \"" + name_of(node) + "\" has no picture");
            return;
        }
        for (int32_t i = 0; i < quads.Length(); ++i) {
            AssetRef_s<TextureProxy> reference = quads[i].texture;
            const std::shared_ptr<TextureProxy> proxy = asset_ref_report::get_or_report(reference);
            if (!proxy || !proxy->texture)
                found.push_back("the sprite of node \"" + name_of(node) + "\" draws a quad without its texture \"" +
                                std::string(reference.Path().view_or_empty()) + "\"");
            else if (proxy->texture->Width() <= 4 && proxy->texture->Height() <= 4)
                found.push_back("the sprite of node \"" + name_of(node) + "\" draws a plain quad (texture \"" +
                                std::string(reference.Path().view_or_empty()) + "\")");
        }
    }

    void check(const std::string& screen)
    {
        std::map<const GuiNodeInstance*, Area> sized;
        std::vector<std::string> found;
        // The screens draw their trees in stack order, each whole: what is
        // drawn after a screen's root is that screen's (list entries are
        // trees of their own, with no parent).
        int32_t drawing = -1;
        GuiNodeInstance::drawnNodeListener = [&](const GuiNodeInstance& node, const GuiNodeInstance::DrawingContext_s& context) {
            if (const int32_t screen = screen_rooted_at(node); screen >= 0) drawing = screen;
            // A group of the default size (the whole layout) is no panel of its
            // own; the window holds its texts.
            const Vec2 local = node.LocalSize();
            const bool wholeLayout = dynamic_cast<const GuiContainerInstance*>(&node) && local.x == 1920 && local.y == 1080;
            const Vec2 size = local * context.scale;
            const Vec2 at = context.DrawPosition();
            if (size.x > 0 && size.y > 0 && !wholeLayout) sized[&node] = {at.x, at.y, at.x + size.x, at.y + size.y};
            check_named_sprite(node, found);
        };
        std::vector<Text> texts;
        GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& drawn) {
            // A reduced copy of the picture (the pause's blurred game behind
            // it) is not what the player reads.
            const std::shared_ptr<fna::RenderTarget2D>& target = graphics::currentRenderTarget;
            if (target && target->Width() * 2 < graphics::currentWindowViewport.Width) return;
            Text text{const_cast<GuiTextInstance*>(&drawn.node), name_of(drawn.node), std::string(drawn.text),
                      {drawn.topLeft.x, drawn.topLeft.y, drawn.topLeft.x + drawn.box.x, drawn.topLeft.y + drawn.box.y},
                      drawing, std::nullopt, std::string(), drawn.extent};
            for (const GuiNodeInstance* up = drawn.node._parent; up; up = up->_parent)
                if (const auto at = sized.find(up); at != sized.end()) {
                    text.panel = at->second;
                    text.panelNode = name_of(*up);
                    break;
                }
            texts.push_back(std::move(text));
        };
        const Picture picture = draw_and_read();
        GuiTextInstance::drawnTextListener = nullptr;
        GuiNodeInstance::drawnNodeListener = nullptr;
        screensChecked.push_back(screen);
        // A screen that ends the program is named by the last of these lines.
        std::fprintf(stderr, "tour: %s\n", screen.c_str());
        lastStep = screen;

        const Rect_s& rect = graphics::currentRenderRect;
        int64_t lit = 0;
        for (int32_t y = rect.y; y < rect.y + rect.height && y < picture.height; ++y)
            for (int32_t x = rect.x; x < rect.x + rect.width && x < picture.width; ++x) {
                const fna::Color& c = picture.at(x, y);
                if (c.R + c.G + c.B > 48) ++lit;
            }
        if (static_cast<double>(lit) * 100 < static_cast<double>(rect.width) * rect.height) found.push_back("the picture is black");
        const Area window{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.x + rect.width),
                          static_cast<float>(rect.y + rect.height)};
        const float slack = 1.0f;
        for (const Text& text : texts) {
            if (!text.text.empty() && text.text[0] == '*') found.push_back("missing text drawn: " + describe(text));
            if (!window.holds(text.box, slack)) found.push_back(describe(text) + " leaves the window");
            else if (text.panel && !text.panel->holds(text.box, slack))
                found.push_back(describe(text) + " leaves its panel \"" + text.panelNode + "\"");
            if (text.extent.x > text.box.right - text.box.left + slack || text.extent.y > text.box.bottom - text.box.top + slack)
                found.push_back(describe(text) + " does not fit it (" + std::to_string(text.extent.x) + " x " +
                                std::to_string(text.extent.y) + ")");
        }
        // Texts of one screen stand apart: where two overlap, the one drawn
        // first is hidden there (a notice's opaque strip over it) or a fault.
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (texts[i].screen == texts[j].screen && texts[i].instance != texts[j].instance &&
                    !texts[i].text.empty() && !texts[j].text.empty() && texts[i].box.overlaps(texts[j].box, slack) &&
                    shows(texts[i], intersection(texts[i].box, texts[j].box), picture))
                    found.push_back(describe(texts[i]) + " overlaps " + describe(texts[j]));
        // Under a pop-up, what the screens below write is hidden wherever the
        // pop-up writes, and their button hints are hidden or replaced.
        const auto& stack = program::get_ScreenManager().screenList;
        const int32_t topIndex = static_cast<int32_t>(stack.size()) - 1;
        if (topIndex >= 0 && stack.back()->isPopup) {
            for (const Text& text : texts) {
                if (text.screen == topIndex || text.text.empty()) continue;
                if (text.screen >= 0 && is_hint_of(text, *stack[static_cast<size_t>(text.screen)])) {
                    if (shows(text, text.box, picture))
                        found.push_back(describe(text) + ", a hint of the screen below, shows beside the pop-up's own");
                    continue;
                }
                for (const Text& other : texts)
                    if (other.screen == topIndex && other.box.overlaps(text.box, slack) &&
                        shows(text, intersection(text.box, other.box), picture)) {
                        found.push_back(describe(text) + ", of the screen below, shows through " + describe(other));
                        break;
                    }
            }
        }
        check_option_texts(found);
        if (found.empty()) return;
        std::set<std::string> unique(found.begin(), found.end());
        for (auto& [name, list] : problems)
            if (name.substr(0, name.find(") on ")) == screen.substr(0, screen.find(") on ")) &&
                std::vector<std::string>(unique.begin(), unique.end()) == list)
                return;  // the same screen, another entry under the cursor, the same faults
        problems.emplace_back(screen, std::vector<std::string>(unique.begin(), unique.end()));
    }

    VirtualPad& _pad;
    VirtualPad& _second;  // a second player, who joins where each player chooses alone
    std::set<std::string> _toured;
};

class SampleTourInTheWindow : public SampleWindowTest, public testing::WithParamInterface<int32_t> {};

}  // namespace

TEST_P(SampleTourInTheWindow, EveryScreenTheMenusOpenIsDrawnWithItsTextsInsideTheWindowAndTheirBoxes)
{
    play_two([&](VirtualPad& pad, VirtualPad& second) {
        ASSERT_TRUE(play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(pad), 600,
                               "reached the main menu"));
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);

        Tour tour(pad, second);
        tour.shard = GetParam();
        // An error out of the program (what ends it for a player) is
        // reported with the last screen checked and the choice after it.
        try {
            tour.tour("main menu", 0);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the program failed after " << tour.lastStep << ": " << error.what();
        }

        for (const auto& [screen, found] : tour.problems) {
            std::string text;
            for (const std::string& problem : found) text += "\n    " + problem;
            ADD_FAILURE() << screen << ":" << text;
        }
        std::string checked;
        for (const std::string& screen : tour.screensChecked) checked += "\n  " + screen;
        for (const std::string& gap : tour.gaps) ADD_FAILURE() << gap;
        std::string notes;
        for (const std::string& note : tour.notes) notes += "\n  " + note;
        std::printf("screens checked:%s\nnotes:%s\n", checked.c_str(), notes.c_str());
        EXPECT_GT(tour.screensChecked.size(), 1u);
    });
}

INSTANTIATE_TEST_SUITE_P(MainMenuEntries, SampleTourInTheWindow, testing::Range(0, shardCount));
