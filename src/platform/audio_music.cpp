// The music side of the audio layer: the music manager state, the tracked
// state group, event states and the survival music. The engine is told only
// about changes.
#include "platform/audio.h"

#include "core/utils_log.h"
#include "schema/configuration.h"

#include <algorithm>
#include <map>
#include <vector>

namespace audio {

namespace {

// The last state sent, with its "_kex2" suffix if it had one; empty until the first call.
std::string currentMusicManagerState;
// The tracked group, its current state and the state before that. The previous state has meaning
// just for this group, so it is dropped when the group changes.
std::optional<std::string> currentStateGroup;
std::optional<std::string> currentStateName;
std::optional<std::string> previousStateName;
// The transparent comparison lets find take a string_view without building a string. Entries are
// not erased, and map nodes do not move, so references to the cached parts stay valid.
std::map<std::string, std::vector<std::string>, std::less<>> splitByString;
// Names whose state is on; set_event_state keeps each name in it at most once.
std::vector<std::string> eventStateList;
bool wasSurvivalMusic = false;

bool equals(const std::optional<std::string>& known, std::string_view text)
{
    // An unset value equals no text, not even an empty one, so the first state after a reset
    // counts as a change.
    return known && *known == text;
}

const std::vector<std::string>& split_at_bangs(std::string_view text)
{
    const auto cached = splitByString.find(text);
    if (cached != splitByString.end()) return cached->second;
    std::vector<std::string> parts;
    size_t start = 0;
    // Cuts at each "!" and keeps empty parts: "a!b" gives "a" and "b", "a!" gives "a" and "", and
    // "a" gives itself alone.
    for (size_t bang = text.find('!'); bang != std::string_view::npos; bang = text.find('!', start)) {
        parts.emplace_back(text.substr(start, bang - start));
        start = bang + 1;
    }
    parts.emplace_back(text.substr(start));
    return splitByString.emplace(std::string(text), std::move(parts)).first->second;
}

}  // namespace

void set_music_manager_state(std::string_view state, bool allowEarlierSoundtrack, bool clearStateGroup)
{
    if (state.empty()) return;
    std::string wanted(state);
    // The suffix is added before the comparison below, so the same state asked for after the
    // setting has changed is sent again.
    if (allowEarlierSoundtrack && program::config && program::config->useKex2Musics) wanted += "_kex2";
    if (wanted == currentMusicManagerState) return;
    // An unchanged state has already returned, so the tracked group is cleared only together with
    // a real change.
    if (clearStateGroup) {
        Wwise::set_state(currentStateGroup.value_or(""), "none");
        currentStateGroup.reset();
        currentStateName.reset();
        previousStateName.reset();
    }
    Wwise::set_state("music_manager", wanted);
    currentMusicManagerState = std::move(wanted);
}

const std::string& get_music_manager_state()
{
    return currentMusicManagerState;
}

void set_state_group_state(std::string_view groupAndState, bool switchGroup)
{
    if (groupAndState.empty()) return;
    const std::vector<std::string>& parts = split_at_bangs(groupAndState);
    // Parts after the second are ignored: "a!b!c" sets group a to b.
    if (parts.size() >= 2) set_state_group_state(parts[0], parts[1], switchGroup);
    else utils::log_write_line("Problem with music state: " + std::string(groupAndState), utils::LogImportanceEnum::info);
}

void set_state_group_state(std::string_view group, std::string_view state, bool switchGroup)
{
    if (equals(currentStateGroup, group) && equals(currentStateName, state)) return;
    // Leaving a group sets it to "none" and forgets its history. Within the same group the current
    // state becomes the previous one: after "calm" then "fight" in group "area", the previous text
    // is "area!calm".
    if (switchGroup && !equals(currentStateGroup, group)) {
        Wwise::set_state(currentStateGroup.value_or(""), "none");
        currentStateGroup = std::string(group);
        previousStateName.reset();
    } else {
        previousStateName = currentStateName;
    }
    Wwise::set_state(group, state);
    currentStateName = std::string(state);
}

std::string get_previous_state_group_and_name()
{
    if (!currentStateGroup || currentStateGroup->empty() || !previousStateName || previousStateName->empty()) return "";
    return *currentStateGroup + "!" + *previousStateName;
}

void set_event_state(std::string_view name, bool on)
{
    if (name.empty()) return;
    // A name never seen counts as off, so turning it off posts nothing. The iterator is kept for
    // the erase below, which is valid because the list is not changed in between.
    const auto known = std::find(eventStateList.begin(), eventStateList.end(), name);
    const bool isOn = known != eventStateList.end();
    if (on == isOn) return;
    post_event(std::string(name) + (on ? "_on" : "_off"));
    if (on) eventStateList.emplace_back(name);
    else eventStateList.erase(known);
}

void play_survival_music()
{
    // The flag pairs the two events: a repeated play, or a stop without a play, posts nothing.
    if (wasSurvivalMusic) return;
    post_event("play_music_survival");
    wasSurvivalMusic = true;
}

void stop_survival_music()
{
    if (!wasSurvivalMusic) return;
    post_event("stop_music_survival");
    wasSurvivalMusic = false;
}

}  // namespace audio
