/*
 * Builds the sample game's main sound bank from the names the game will ask for. sound_names
 * gathers them from the program's list, the decoded records and the folder's file paths;
 * sample_bank then gives each event at most one action and each music state a track, with sounds
 * made by sound_synth. Sounds and nodes refer to one another by index, so the order in which
 * sample_bank appends them matters. add_sound_feedbacks has to run before add_sound_banks, or its
 * cue names get no events.
 */
#include "data_folder/sound_banks.h"
#include "data_folder/sound_banks_synth.h"
#include "core/utils_text.h"
#include "persistence/attributes.h"
#include "schema/feedback_data.h"
#include "schema/meta_game_config_data.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "sound_engine/sound_bank_writer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace sound_banks {

namespace {

using namespace Wwise::bank;

struct ProgramName {
    const char* kind;
    const char* name;
};

// What the program's sources post, read by cmake/program_sound_names.cmake.
constexpr ProgramName programNames[] = {
#include "program_sound_names.inc"
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Sets, so a name found in several places is kept once and comes out sorted, whatever order the
// records were read in; the bank's events and tracks follow that order.
struct Gathered {
    std::set<std::string> banks;
    std::set<std::string> events;
    std::set<std::pair<std::string, std::string>> states;

    void state(const std::string& groupAndState)
    {
        // Splits at the first "!": "music_manager!Level_01" becomes the group "music_manager" and
        // the state "Level_01". A value with nothing on one side, such as "!x" or "x!", is
        // dropped.
        const size_t bang = groupAndState.find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == groupAndState.size()) return;
        states.emplace(groupAndState.substr(0, bang), groupAndState.substr(bang + 1));
    }
};

// A member that names a sound to post or a music state to set.
void gather_text(const std::string& member, const std::string& value, Gathered& found)
{
    if (utils::is_null_or_whitespace(value)) return;
    const std::string name = lower(member);
    // Tested first, since a member whose name holds "sound" as well as "bank" or "switch" would
    // otherwise have its value taken for an event.
    if (name.find("bank") != std::string::npos || name.find("switch") != std::string::npos) return;
    // A "!" marks a group and state, so such a value never becomes an event, even when the
    // member's name leaves it ignored.
    if (value.find('!') != std::string::npos) {
        if (name.find("music") != std::string::npos || name.find("audio") != std::string::npos ||
            name.find("state") != std::string::npos)
            found.state(value);
        return;
    }
    if (name.find("sound") != std::string::npos || name.find("audioevent") != std::string::npos) found.events.insert(value);
}

// Walks a record depth first through its lists and members. It keeps no note of the objects it has
// visited, so a record must hold no reference back to an object it is inside.
void gather(const Object& obj, Gathered& found)
{
    if (obj.is_null() || reflection::is_primitive(obj.type())) return;
    const Type* type = obj.type();
    if (reflection::is_list(type)) {
        const int32_t count = type->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) gather(type->ops.get_at(obj.data(), i), found);
        return;
    }
    for (const reflection::Member_s& member : reflection::get_member_array(obj, false)) {
        const Object value = member.get_value(obj);
        if (value.is_null()) continue;
        if (reflection::has_attribute<WwiseBankAttribute>(member.AttributeProvider(), true)) {
            if (value.type() == type_of<String>() && !utils::is_null_or_whitespace(unbox<String>(value).str()))
                found.banks.insert(unbox<String>(value).str());
            continue;
        }
        if (value.type() == type_of<String>()) gather_text(member.Name().str(), unbox<String>(value).str(), found);
        else gather(value, found);
    }
}

// Names that end in "_" are the start of names the program completes at run
// time; the records complete "start_" (a decor's name).
bool is_whole(const std::string& name) { return !name.empty() && name.back() != '_' && name.front() != '_'; }

// 32-bit FNV-1a. sample_bank picks a state's music loop with it, so it must depend on the bytes
// alone; std::hash may give other values with another standard library.
uint32_t hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// The event that a "stop_..." or "..._off" event stops, when there is one
// (names compared without case: "Training_Music_Off" stops "Training_Music_On").
std::string stopped_by(const std::string& name, const std::set<std::string>& events)
{
    // "Stop_Rain" looks for "play_rain" and then "rain"; the first candidate with a match wins.
    // The event comes back in its own spelling, which the stop action then names, and an empty
    // string means there is nothing to stop.
    const std::string low = lower(name);
    std::vector<std::string> candidates;
    if (low.rfind("stop_", 0) == 0) candidates = {"play_" + low.substr(5), low.substr(5)};
    if (low.size() > 4 && low.substr(low.size() - 4) == "_off") candidates.push_back(low.substr(0, low.size() - 4) + "_on");
    for (const std::string& candidate : candidates)
        for (const std::string& event : events)
            if (lower(event) == candidate) return event;
    return {};
}

std::string two_digits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The names the game modes and screens make of the configuration: the music
// states "Level_NN" and "Map_NN" of the story's stages, "Challenge_T_S" of
// the other tiers', "Versus_N" of the arenas, and each playable character's
// selection event.
void gather_configuration_names(const MetaGameConfigData& config, Gathered& found)
{
    const auto add = [&](const std::string& state) { found.states.emplace("music_manager", state); };
    // Tier 0 is the story: its stage 3 gives "Level_03", "Level_03_kex2" and "Map_03", while stage
    // 3 of tier 2 gives "Challenge_2_3". Tiers count from 0, but stages and arenas from 1. A null
    // tier adds nothing and keeps its number.
    for (int32_t tier = 0; tier < config.challengeTierArray.Length(); ++tier) {
        const auto& stages = config.challengeTierArray[tier];
        if (!stages) continue;
        for (int32_t stage = 1; stage <= stages->stageArray.Length(); ++stage) {
            if (tier != 0) add("Challenge_" + std::to_string(tier) + "_" + std::to_string(stage));
            else {
                add("Level_" + two_digits(stage));
                add("Level_" + two_digits(stage) + "_kex2");
                add("Map_" + two_digits(stage));
            }
        }
    }
    for (int32_t arena = 1; arena <= config.versusArenaArray.Length(); ++arena) add("Versus_" + std::to_string(arena));
    // The character selection greets each playable character by its name.
    for (int32_t i = 0; i < config.playableCharacterArray.Length(); ++i)
        if (const auto& character = config.playableCharacterArray[i])
            found.events.insert("gui_character_select_" + lower(character->name.str()));
}

}  // namespace

// Names come from three sources in turn, and the sets merge them. A video's path loses the 7
// characters of "videos/" and the 4 of ".ogv": "videos/intro.ogv" is 16 long, so 5 are kept and
// the event is "video_intro". Files ending in "_vl.ogv" give no event.
SoundNames sound_names(const data_folder::FolderContents& contents)
{
    Gathered found;
    for (const ProgramName& entry : programNames) {
        const std::string kind = entry.kind;
        const std::string name = entry.name;
        if (!is_whole(name)) continue;
        if (kind == "event") found.events.insert(name);
        else if (kind == "event_state") {
            found.events.insert(name + "_on");
            found.events.insert(name + "_off");
        } else if (kind == "music") {
            // A mode that allows the earlier soundtrack may ask for its "_kex2" state.
            found.states.emplace("music_manager", name);
            if (!name.ends_with("_kex2")) found.states.emplace("music_manager", name + "_kex2");
        }
        else if (kind == "state") found.state(name);
    }
    for (const data_container::Entry& entry : contents.records) {
        const Type* type = reflection::get_type_by_full_name_without_namespace(entry.typeName);
        if (!type || entry.typeName == "DataAssetDependencies") continue;
        const Object record = reflection::bin_deserialize(entry.payload, type);
        gather(record, found);
        if (entry.typeName == "DecorData") found.events.insert("start_" + utils::split_and_get(entry.assetPath, '/', -1));
        if (type == type_of<MetaGameConfigData>()) gather_configuration_names(*unbox<std::shared_ptr<MetaGameConfigData>>(record), found);
    }
    // A video's start posts "video_" and its name (it plays no sound of its own).
    for (const auto& [path, bytes] : contents.files)
        if (path.starts_with("videos/") && path.ends_with(".ogv") && !path.ends_with("_vl.ogv"))
            found.events.insert("video_" + path.substr(7, path.size() - 11));
    // add_sound_banks writes an empty bank for each name left here; with the core bank among them,
    // a second, empty file would be added under its name.
    found.banks.erase(coreBankName);
    return {{found.events.begin(), found.events.end()},
            {found.states.begin(), found.states.end()},
            {found.banks.begin(), found.banks.end()}};
}

Bank sample_bank(const SoundNames& names)
{
    Bank bank;
    // One node per effect kind: a random choice of three variations for the
    // hits, one sound for the rest.
    std::map<sound_synth::Kind, uint32_t> nodeOfKind;
    // Builds sounds and nodes side by side. hit_light takes sounds 0 to 2, nodes 0 to 2 for them
    // and node 3 for the choice; whoosh, after three such hits, is sound 9 and node 12.
    for (int k = 0; k < sound_synth::kindCount; ++k) {
        const auto kind = static_cast<sound_synth::Kind>(k);
        const bool isHit = kind == sound_synth::Kind::hit_light || kind == sound_synth::Kind::hit_medium ||
                           kind == sound_synth::Kind::hit_heavy;
        Node choice = Node::random_of({});
        for (uint32_t v = 0; v < (isHit ? 3u : 1u); ++v) {
            bank.sounds.push_back(sound_synth::effect(kind, v));
            bank.nodes.push_back(Node::of_sound(static_cast<uint32_t>(bank.sounds.size() - 1)));
            choice.children.push_back(static_cast<uint32_t>(bank.nodes.size() - 1));
        }
        if (isHit) bank.nodes.push_back(choice);
        // The last node added stands for the kind: the random choice for a hit, the sound's own
        // node for the others. A hit's choice must therefore be pushed after its three children.
        nodeOfKind[kind] = static_cast<uint32_t>(bank.nodes.size() - 1);
    }
    // A hit event chooses by the hit's "received_hit_type" switch, its own
    // strength when the hit names none.
    const std::pair<const char*, sound_synth::Kind> strengths[] = {
        {"light", sound_synth::Kind::hit_light}, {"medium", sound_synth::Kind::hit_medium}, {"heavy", sound_synth::Kind::hit_heavy}};
    std::map<sound_synth::Kind, uint32_t> hitSwitchOfKind;
    // The three switch nodes have the same cases and differ in the fallback: a "light" hit type
    // picks the light sounds even for an event named as heavy, which plays the heavy ones when no
    // type matches.
    for (const auto& [unused, kind] : strengths) {
        Node choice;
        choice.kind = Node::Kind::switch_;
        choice.switchGroup = "received_hit_type";
        for (const auto& [value, strength] : strengths) choice.cases.push_back({value, nodeOfKind[strength]});
        choice.fallback = nodeOfKind[kind];
        bank.nodes.push_back(choice);
        hitSwitchOfKind[kind] = static_cast<uint32_t>(bank.nodes.size() - 1);
    }
    // Four music loops; each state's track takes one by its name.
    constexpr float tempos[] = {96, 112, 128, 144};
    constexpr uint16_t bars = 2;
    // Must be read before the loops are added: tracks reach loop n as sound firstLoop + n, so the
    // four have to follow one another.
    const uint32_t firstLoop = static_cast<uint32_t>(bank.sounds.size());
    for (uint32_t v = 0; v < 4; ++v) bank.sounds.push_back(sound_synth::music_loop(tempos[v], bars, v));
    bank.nodes.push_back(Node::of_sound(firstLoop));
    const uint32_t survivalLoop = static_cast<uint32_t>(bank.nodes.size() - 1);

    const std::set<std::string> events(names.events.begin(), names.events.end());
    for (const std::string& name : names.events) {
        Event event{name, {}};
        // The order of the tests matters. "Stop_Music" contains "music" but stops "Play_Music"
        // when that event exists; "Play_Music" itself must start the music and not play the
        // survival loop, though its name begins with "play".
        const std::string stops = stopped_by(name, events);
        if (name == "Play_Music") event.actions.push_back(Action::of(Action::Kind::start_music));
        else if (!stops.empty()) event.actions.push_back(Action::of(Action::Kind::stop, noNode, stops));
        else if (lower(name).find("music") != std::string::npos) {
            // The states choose the music; an event that names music plays
            // the survival loop only when it asks to play.
            if (lower(name).rfind("play", 0) == 0) event.actions.push_back(Action::of(Action::Kind::play, survivalLoop));
        } else if (lower(name).rfind("stop", 0) != 0 && lower(name).find("_off") == std::string::npos &&
                   !name.starts_with("video_"))  // a video plays its pictures only
        {
            // kind_of returns blip for a name it can't place, so each event that gets here has a
            // sound to play.
            const sound_synth::Kind kind = sound_synth::kind_of(name);
            const auto hit = hitSwitchOfKind.find(kind);
            event.actions.push_back(Action::of(Action::Kind::play, hit != hitSwitchOfKind.end() ? hit->second : nodeOfKind[kind]));
        }
        // Added even without an action, as for a video or a stop with nothing to stop, so that
        // each gathered name has an event in the bank.
        bank.events.push_back(std::move(event));
    }
    for (const auto& [group, state] : names.states) {
        if (state == "none" || lower(state).rfind("video_", 0) == 0) continue;  // videos: no music under them
        // The name decides the loop, so a state keeps its music when others are added or removed.
        // The remainder, 0 to 3, picks both sound and tempo, which gives the track the tempo its
        // loop was made with.
        const uint32_t loop = hash(group + "!" + state) % 4;
        bank.tracks.push_back({group, state, firstLoop + loop, tempos[loop], 4, bars, {}});
    }
    bank.bindings = {{"MusicVolume", Bus::music}, {"SfxVolume", Bus::effects}};
    return bank;
}

void add_sound_feedbacks(data_folder::FolderContents& contents)
{
    const std::pair<const char*, const char*> feedbacks[] = {
        {"Feedbacks/FxBodyHit", "hit_body_heavy"},
        {"Feedbacks/FxTradeHit", "hit_trade"},
        {"Feedbacks/FxWallBounce", "hit_wall_bounce"},
        {"Feedbacks/FxWeaponHitGround", "weapon_hit_ground"},
        {"Feedbacks/FxJump", "jump_whoosh"},
        {"Feedbacks/FxLaunchedInAir", "launched_whoosh"},
        {"Feedbacks/FxLand", "land_light"},
        {"Feedbacks/FxPickupOnGround", "pickup_item"},
        {"Feedbacks/FxCatch", "pickup_catch"},
        {"Feedbacks/FxMenuChange", "menu_move"},
        {"Feedbacks/FxMenuSelect", "menu_confirm"},
        {"Feedbacks/FxMenuBack", "menu_back"},
        {"Feedbacks/FxMenuPause", "menu_pause_confirm"},
        {"Feedbacks/start_from_title_screen", "menu_start_confirm"},
    };
    for (const auto& [path, sound] : feedbacks) {
        const auto held = [&](const data_container::Entry& entry) { return entry.assetPath == path; };
        if (std::any_of(contents.records.begin(), contents.records.end(), held)) continue;  // another family's
        auto feedback = std::make_shared<FeedbackData>();
        // The member's name contains "sound", which is how gather_text finds this cue later and
        // gives it an event.
        feedback->soundCueData = String(sound);
        contents.add(path, std::move(feedback));
    }
}

void add_sound_banks(data_folder::FolderContents& contents)
{
    const SoundNames names = sound_names(contents);
    contents.files.emplace_back(coreBankName, write_bank(sample_bank(names)));
    for (const std::string& bank : names.banks) contents.files.emplace_back(bank, write_bank(Bank{}));
}

}  // namespace sound_banks
