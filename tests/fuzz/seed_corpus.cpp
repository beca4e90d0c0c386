// Writes the seed corpus of every fuzz target with the project's own writers
// (the protobuf writer, the record model with every persisted root made
// empty and filled, the settings writer, the container and content file
// writers, the test builder of videos), so that no input is kept as a binary in the
// repository, and adds the inputs kept as hex text (past findings,
// hand-made wire forms).
// Usage: fuzz_seed_corpus <corpus folder> <kept inputs folder>...
// Writes <corpus>/<target>/<seed> for every target, after emptying the
// target's folder, and <corpus>/<target>/<kept folder name>-<name> for every
// <kept inputs folder>/<target>/<name>.hex.

#include "../support/data_folder_builder.h"
#include "framework/ogv_writer.h"
#include "../support/populated_game_state.h"
#include "../support/proto_test_records.h"
#include "../support/value_changer.h"
#include "../support/vorbis_lookalike_stream.h"
#include "../support/xnb_builder.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/binary_writer.h"
#include "persistence/asset_dependency_cache_data.h"
#include "schema/global_assets_data.h"
#include "persistence/proto_writer.h"
#include "persistence/settings_text.h"
#include "platform/online/online_messages.h"
#include "support/online_host_fixture.h"
#include "support/hashing_stepped_game.h"
#include "platform/online/global_state.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/protocol_version.h"
#include "support/temp_folder.h"
#include "store/lan/lan_wire.h"
#include "store/loopback/lobby_folders.h"
#include "store/loopback/packet_transport.h"
#include "store/loopback/store_files.h"
#include "persistence/standalone_type_model.h"
#include "persistence/texture_proxy.h"
#include "gameplay/game_state.h"
#include "schema/character_hit.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/level_data.h"
#include "data_folder/sample_stage.h"
#include "schema/configuration.h"
#include "schema/meta_game_global_state.h"
#include "schema/save_game.h"
#include "sound_engine/sound_bank_writer.h"
#include "support/sound_test_bank.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using test_support::Bytes;

namespace {

using Seeds = std::map<std::string, Bytes>;

// Takes the whole string, embedded NULs included. A plain literal passed in ends at its first NUL,
// though, so a seed holding one needs a std::string built with an explicit length, as the "mixed"
// seed does.
Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The program's persisted roots in registration order (the order the
// save-game target numbers them in).
std::vector<const ::Type*> persisted_roots()
{
    std::vector<const ::Type*> roots;
    // Abstract types and types without a create operation are left out, since callers instantiate
    // each entry. A root's place in this list is the number save_game_seeds writes in front of its
    // input, so changing the filter renumbers the roots after it.
    for (const ::Type* type : reflection::get_all_types_array())
        if (type->protoRoot && !type->isAbstract && type->ops.create) roots.push_back(type);
    return roots;
}

// A record of the type with every member changed from its default
// (support/value_changer.h): present collections of one element, present
// class members, other numbers and texts.
Object filled(const ::Type* type)
{
    // Starts from a default instance, so a member that different_value finds no other value for
    // keeps its default.
    const Object record = reflection::create_instance(type);
    for (const auto& member : reflection::get_member_array(type, false)) {
        // Set by different_value through its reference parameter. While it is still false the
        // returned value is not stored.
        bool differs = false;
        const Object value = different_value(member.get_value(record), member.Type(), differs);
        if (differs) member.set_value(record, value);
    }
    return record;
}

// Drives the writer call by call instead of serializing records, so each seed is a bare run of
// wire fields with no record type behind it.
Seeds proto_reader_seeds()
{
    const auto written = [](auto&& write) {
        std::string bytes;
        ProtoWriter writer(bytes);
        write(writer);
        // Comes before the string is copied, so that nothing the writer may still hold back is
        // missing from the seed.
        writer.flush();
        return bytes_of(bytes);
    };
    return {
        {"int32_minus_one", written([](ProtoWriter& w) {
             // In the protobuf wire format a negative int32 is sign-extended to 64 bits, so -1
             // takes ten varint bytes, the longest form a varint has.
             w.write_field_header(1, WireType::Varint);
             w.write_int32(-1);
         })},
        {"nested", written([](ProtoWriter& w) {
             w.write_field_header(3, WireType::LengthDelimited);
             // The length in front of a sub-message is known only once its content is written, so
             // the token returned here has to be handed back to close_sub_message. On the wire the
             // content is field 1 as 08 and 65536 as 80 80 04, which makes a length of 4.
             const ProtoWriter::SubMessage inner = w.open_sub_message();
             w.write_field_header(1, WireType::Varint);
             w.write_int32(65536);
             w.close_sub_message(inner);
         })},
        {"mixed", written([](ProtoWriter& w) {
             // 15 is the highest field number whose header fits in one byte: 15 * 8 + 2 = 122.
             // Field 23 below needs two, since 23 * 8 = 184 is above 127.
             w.write_field_header(15, WireType::LengthDelimited);
             // The explicit length of 6 keeps the NUL and the characters after it; without it the
             // string would end after the quote.
             w.write_string(std::string("\"\0*\1\2\3", 6));
             w.write_field_header(23, WireType::Varint);
             w.write_int32(188);
             w.write_field_header(10, WireType::Fixed32);
             w.write_single(1.0f);
             w.write_field_header(21, WireType::LengthDelimited);
             // 300 is above 127, so the length prefix itself takes two bytes, AC 02.
             w.write_string(std::string(300, 'x'));
         })},
    };
}

Seeds record_read_seeds()
{
    // Comes first, so that the test record types are registered before any of them is boxed and
    // written below.
    register_proto_test_family();
    const auto written = [](const Object& record) {
        std::string bytes;
        StandaloneTypeModel::serialize(bytes, record);
        return bytes_of(bytes);
    };
    auto kinds = std::make_shared<AllKinds>();
    kinds->i32 = -1;
    // Lies above the 32-bit range, so a reader that passes it through 32 bits loses the value.
    kinds->u64 = 1ull << 40;
    kinds->flag = true;
    kinds->color = ColorEnum::blue;
    kinds->single = 0.5f;
    kinds->text = "text";
    kinds->numbers = Array<int32_t>{1, -2, 3};
    kinds->countById = Dictionary<int32_t, int32_t>::make();
    kinds->countById.Add(4, 5);
    kinds->circle = std::make_shared<Circle>();
    kinds->shape = std::make_shared<Ring>();
    // Filled as a Hammer but boxed below as a Tool pointer, so the serializer meets the record
    // through its base type and the seed covers the members of both levels.
    auto hammer = std::make_shared<Hammer>();
    hammer->name = "hammer";
    hammer->power = 2;
    hammer->weight = 3;
    Seeds seeds = {
        {"kinds_defaults", written(box(std::make_shared<AllKinds>()))},
        {"kinds", written(box(kinds))},
        {"hammer", written(box(std::static_pointer_cast<Tool>(hammer)))},
    };
    // The type's full name keeps the seeds apart, as each becomes a file name. emplace keeps the
    // first seed if a name comes up twice.
    for (const ::Type* root : persisted_roots()) seeds.emplace("filled_" + root->fullName.str(), written(filled(root)));
    // A family root that cannot be made is written as each of its kinds.
    for (const ::Type* root : reflection::get_all_types_array()) {
        // Roots that can be instantiated were written by the loop above. Here only the abstract
        // ones are left, and each is replaced by its instantiable derived types.
        if (!root->protoRoot || !root->isAbstract) continue;
        for (const auto& kind : reflection::get_instantiable_derived_class_array(root))
            seeds.emplace("filled_" + kind.type->fullName.str(), written(filled(kind.type)));
    }
    return seeds;
}

// The container builder hands out the dependency table only as an entry's serialized payload, so
// it is read back into a record here. Both data_container_seeds and save_game_seeds then write
// that record in their own form.
std::shared_ptr<AssetDependencyCacheData> dependencies()
{
    const data_container::Entry entry =
        data_container::dependencies_entry({{"Levels/a", "GlobalAssetsData", {{"Tex/a", "TextureProxy"}, {"Shaders/s", "ShaderProxy"}}}});
    return unbox<std::shared_ptr<AssetDependencyCacheData>>(
        reflection::bin_deserialize(entry.payload, type_of<AssetDependencyCacheData>()));
}

Seeds data_container_seeds()
{
    using data_container::record_entry;
    const auto container = [](const std::vector<data_container::Entry>& entries) {
        return data_container::data_asset_container_file(entries);
    };
    // Tex/a is both an entry here and a dependency named in the dependencies record, while
    // Levels/a and Shaders/s are named there without having an entry. The seed therefore covers
    // names that resolve inside the container and names that do not.
    return {
        {"empty", container({})},
        {"records", container({record_entry("dependencies", box(dependencies())),
                               record_entry("Global/global", box(std::make_shared<GlobalAssetsData>())),
                               record_entry("Tex/a", box(std::make_shared<TextureProxy>()))})},
    };
}

// Gives both nested lists an element, one stage holding one result, with readable ids and scores.
// save_game_seeds writes it beside the default and the filled save game.
std::shared_ptr<SaveGame> played_save_game()
{
    auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = 1234;
    save->biggestComboDamage = 99;
    save->trainingLessonCompletedArray = Array<bool>{true, false, true};
    auto best = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
    best->id = "hero";
    best->score = 5000;
    best->time = 3600;
    auto stage = std::make_shared<SaveGame::StageBestResults>();
    stage->leaderboardId = "stage_1";
    stage->characterOrMultiplayerResultList.Add(best);
    save->stageResultList.Add(stage);
    return save;
}

// The first byte picks the root: even the game state, odd the meta-game state.
Seeds game_state_seeds()
{
    const auto input = [](uint8_t root, const Object& record) {
        // The braces make a one-element list holding the selector. Parentheses would make a buffer
        // of that many zero bytes, which for root 0 is empty.
        Bytes bytes{root};
        std::string written;
        StandaloneTypeModel::serialize(written, record);
        bytes.insert(bytes.end(), written.begin(), written.end());
        return bytes;
    };
    return {
        {"new_state", input(0, box(std::make_shared<GameState>()))},
        {"populated_state", input(0, box(populated_game_state()))},
        {"new_meta_game_state", input(1, box(std::make_shared<MetaGameGlobalState>()))},
        {"filled_meta_game_state", input(1, filled(type_of<MetaGameGlobalState>()))},
    };
}

// Hit records as the data families carry them, written alone.
Seeds hit_reception_seeds()
{
    const auto input = [](const std::shared_ptr<CharacterData::Hit>& hit) {
        std::string written;
        StandaloneTypeModel::serialize(written, box(hit));
        return Bytes(written.begin(), written.end());
    };
    // Puts negative durations, a very large count, a weapon hit id and a move name set by hand,
    // and hits nested two deep (touchGroundHit, then its bodyHit) into one record. All of it fits
    // the member types, so it survives serializing and reaches the code that receives the hit.
    auto wild = std::make_shared<CharacterData::Hit>();
    wild->hitStun = -40;
    wild->hitFreezeDuration = -7;
    wild->bounceCount = 1 << 30;
    wild->slamCount = 3;
    wild->verticalForce = Fix(0x8000);
    // NaN compares unequal to everything, itself included, so neither branch of a less-than or
    // greater-than test on it is taken as for a number.
    wild->particlesRotation = std::numeric_limits<float>::quiet_NaN();
    wild->touchGroundHit = std::make_shared<CharacterData::Hit>();
    wild->touchGroundHit->bodyHit = std::make_shared<CharacterData::Hit>();
    wild->bodyHitCount = 3;
    wild->bodyHit = std::make_shared<CharacterData::Hit>();
    wild->wallBounce.freeze = 4;
    wild->weaponHitId = 99;
    wild->grabToMove = "nowhere";
    return {
        {"default_hit", input(std::make_shared<CharacterData::Hit>())},
        {"wild_hit", input(wild)},
    };
}

// Level assets written alone: the sample stage's own level, and a two-scene
// level of looping timelines waiting on enemies, triggers and an `and` of
// conditions, whose second scene ends the level.
Seeds level_scripting_seeds()
{
    const auto input = [](const Object& level) {
        std::string written;
        StandaloneTypeModel::serialize(written, level);
        return Bytes(written.begin(), written.end());
    };
    Seeds seeds;
    // Picks the stage's level by its path. The other sample assets are passed over, and no seed is
    // added if no asset has that path.
    for (const sample_stage::Asset& asset : sample_stage::assets())
        if (asset.path == sample_stage::levelPath)
            seeds["sample_stage_level"] = input(asset.record);
    // Takes the function by value and moves it into the keyframe, so a caller can pass a fresh
    // function or, as with the `and` below, one it built beforehand.
    const auto key = [](int32_t time, std::shared_ptr<FunctionData> function) {
        auto k = std::make_shared<LevelObject::Timeline::Keyframe>();
        k->set_Time(time);
        k->function = std::move(function);
        return k;
    };
    const auto scene = [](const char* name, std::vector<std::shared_ptr<LevelObject>> children) {
        auto group = std::make_shared<LevelObject::Group>();
        group->set_Name(String(name));
        group->groupType = LevelObject::Group::GroupTypeEnum::scene;
        group->childArray = Array<std::shared_ptr<LevelObject>>::from(children);
        return group;
    };
    // The timeline of the first scene, active from the start and looping, so its waiting keyframes
    // are gone through again. Its id is 0, as are those of the triggers below, so an id alone does
    // not tell the scene's objects apart.
    auto waiting = std::make_shared<LevelObject::Timeline>();
    waiting->id = 0;
    waiting->defaultActive = true;
    waiting->loopCount = 2;
    auto both = std::make_shared<FunctionData::and_>();
    both->functionArray = Array<std::shared_ptr<FunctionData>>{std::make_shared<FunctionData::count_ennemies>(),
                                                               std::make_shared<FunctionData::check_camera_trigger>()};
    // The times rise, 0, 3 and 5: first the character trigger check, then the `and` of enemy count
    // and camera trigger, and last the killing of the enemies that the count looks at.
    waiting->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{
        key(0, std::make_shared<FunctionData::check_character_trigger>()), key(3, both),
        key(5, std::make_shared<FunctionData::kill_all_enemies>())};
    auto camera = std::make_shared<LevelObject::CameraTrigger>();
    camera->id = 0;
    auto custom = std::make_shared<LevelObject::CustomTrigger>();
    custom->id = 0;
    custom->condition = std::make_shared<FunctionData::count_ennemies>();
    auto walkIn = std::make_shared<LevelObject::CharacterTrigger>();
    walkIn->id = 0;
    walkIn->action = std::make_shared<FunctionData::transition>();
    auto level = std::make_shared<LevelData>();
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene("First", {waiting, camera, custom}), scene("Second", {walkIn})};
    seeds["two_scenes"] = input(box(level));
    // Once found by the fuzzer: a spawner naming a fighter the data does not
    // hold, or by a garbled path, ended the frame with the loading error.
    for (const auto& [name, path] : {std::pair{"spawner_names_a_missing_fighter", "Characters/NoSuchFighter"},
                                     std::pair{"spawner_names_a_garbled_fighter_path", "Cha\x01rs/../\xff\x7f" "?F*"}}) {
        // The spawner is the only object of the only scene and is of the sceneStart type, so
        // nothing else in the level has to happen before its fighter path is used.
        auto spawner = std::make_shared<LevelObject::CharacterSpawner>();
        spawner->id = 0;
        spawner->type = LevelObject::SpawnerTypeEnum::sceneStart;
        spawner->characterDataRef.set_Path(String(path));
        auto spawning = std::make_shared<LevelData>();
        spawning->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene("First", {spawner})};
        seeds[name] = input(box(spawning));
    }
    return seeds;
}

// The first two bytes pick the root (little-endian, in registration order).
Seeds save_game_seeds()
{
    Seeds seeds;
    // Counts the roots as persisted_roots lists them. Two bytes are written, low byte first: a
    // root numbered 300 would be 2C 01.
    uint16_t index = 0;
    for (const ::Type* type : persisted_roots()) {
        // Captures index by reference and reads it when called, so all seeds of a root have to be
        // made before index moves on.
        const auto input = [&](const Object& record) {
            Bytes bytes{static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
            // Uses the binary serializer, not the StandaloneTypeModel that the record and game
            // state seeds call directly.
            const Array<uint8_t> written = reflection::bin_serialize_to_memory(record);
            bytes.insert(bytes.end(), written.begin(), written.end());
            return bytes;
        };
        // create can be called without a test, because persisted_roots keeps only types that have
        // it.
        seeds.emplace("default_" + type->fullName.str(), input(type->ops.create()));
        seeds.emplace("filled_" + type->fullName.str(), input(filled(type)));
        if (type == type_of<AssetDependencyCacheData>()) seeds.emplace("dependencies", input(box(dependencies())));
        if (type == type_of<SaveGame>()) seeds.emplace("save_game", input(box(played_save_game())));
        // Advances once for each root, whether or not it had extra seeds. Skipping a root here
        // would put the number of another root in front of all later seeds.
        ++index;
    }
    return seeds;
}

Seeds texture_container_seeds()
{
    using test_support::level_pattern;
    using fna::texture_content_file;
    // The colour texture carries a full chain of levels, 4 by 2, 2 by 1 and 1 by 1, while the
    // alpha texture has just its 8 by 8 level. Each level gets a different last pattern argument,
    // 1 to 4, so that mixed-up levels can be told apart.
    const asset_cache::TextureContainerFiles files = asset_cache::texture_container_files({
        {"Tex/color", texture_content_file(fna::SurfaceFormat::Color, 4, 2, {level_pattern(fna::SurfaceFormat::Color, 4, 2, 1),
                                                                              level_pattern(fna::SurfaceFormat::Color, 2, 1, 2),
                                                                              level_pattern(fna::SurfaceFormat::Color, 1, 1, 3)})},
        {"Tex/alpha", texture_content_file(fna::SurfaceFormat::Alpha8, 8, 8, {level_pattern(fna::SurfaceFormat::Alpha8, 8, 8, 4)})},
    });
    BinaryWriter input;
    // Table and container are two separate files joined into one input. The size in front tells
    // where the table ends, and the container is whatever follows.
    input.uint32(static_cast<uint32_t>(files.table.size())).raw(files.table).raw(files.container);
    return {{"two_textures", input.bytes}};
}

Seeds xnb_content_seeds()
{
    // The texture has only its 2 by 2 level, without the 1 by 1 level that a full chain would add,
    // and the effect carries four bytes of code.
    return {
        {"texture",
         fna::texture_content_file(fna::SurfaceFormat::Color, 2, 2, {test_support::level_pattern(fna::SurfaceFormat::Color, 2, 2, 5)})},
        {"effect", fna::effect_content_file({0x01, 0x09, 0xFF, 0xFE})},
        {"sprite_font", fna::sprite_font_content_file(test_support::sample_sprite_font())},
    };
}

Seeds settings_text_seeds()
{
    const auto written = [](const std::shared_ptr<Configuration>& settings) {
        std::string text;
        simple_serializer::rec_serialize(text, box(settings), "");
        return text;
    };
    // Changes one setting each of the number, text, flag and enum kind, so that the seed holds a
    // line of every one of these forms with a value set by hand.
    auto changed = std::make_shared<Configuration>();
    changed->musicVolume = 42;
    changed->currentLanguage = "fr";
    changed->isFullScreen = false;
    changed->graphicsQuality = Configuration::GraphicsQualityEnum::low;
    // Kept because two seeds use it. The second puts the UTF-8 byte order mark EF BB BF in front,
    // so the first line's key is recognised only if the reader steps over the mark.
    const std::string defaults = written(std::make_shared<Configuration>());
    return {
        {"defaults", bytes_of(defaults)},
        {"changed", bytes_of(written(changed))},
        {"defaults_with_byte_order_mark", bytes_of("\xEF\xBB\xBF" + defaults)},
    };
}

Seeds video_reader_seeds()
{
    const auto video = [](const fna::OgvSpec& spec) {
        const std::string bytes = ogv_bytes(spec);
        return Bytes(bytes.begin(), bytes.end());
    };
    // The other video seed is made from an unchanged OgvSpec; this one moves away from those
    // defaults in size, offset, pixel format and streams.
    fna::OgvSpec offset;
    offset.pictureWidth = 48;
    offset.pictureHeight = 32;
    // With the offset the picture needs 8 + 48 = 56 columns and 6 + 32 = 38 rows. Theora frame
    // sides are multiples of 16, so the smallest frame that holds it is 64 by 48 and the reader
    // has to crop.
    offset.pictureX = 8;
    offset.pictureY = 6;
    // In 4:4:4 the chroma planes are as large as the luma plane, so plane sizes and chroma offsets
    // are not halved as they are in 4:2:0.
    offset.format = TH_PF_444;
    offset.frameCount = 2;
    // Puts a second stream into the same Ogg file, whose packets the reader has to keep apart from
    // the video's.
    offset.otherStream = std::make_shared<VorbisLookalikeStream>();
    return {{"small_420", video(fna::OgvSpec{})}, {"offset_444_with_other_stream", video(offset)}};
}

// Two paths without an extension and one with .xnb, each the whole input.
Seeds asset_path_seeds()
{
    return {
        {"character", bytes_of("Characters/hero")},
        {"menu", bytes_of("GUI/Menus/gui_main_menu_screen")},
        {"font_file", bytes_of("Fonts/Default.xnb")},
    };
}

// The engine tests' bank, and one with a stereo sound and a switch case
// that falls back.
Seeds sound_bank_seeds()
{
    // A bank of its own to edit. The plain seed below calls make_bank again, so these changes do
    // not reach it.
    Wwise::bank::Bank stereo = test_bank::make_bank();
    stereo.sounds[0].channels = 2;
    // Relies on node 3 of the test bank being the switch and having at least one case, as pop_back
    // on an empty vector is undefined. Reordering the nodes in make_bank means adjusting this
    // index.
    stereo.nodes[3].cases.pop_back();
    return {{"test_bank", Wwise::bank::write_bank(test_bank::make_bank())},
            {"stereo_and_fallback", Wwise::bank::write_bank(stereo)}};
}

Seeds subtitle_reader_seeds()
{
    // The first seed mixes comma and full stop before the milliseconds and leaves a tag open. The
    // second has cues numbered 1, 3, 2, with start times of 1, 9 and 3 seconds, and no blank lines
    // between them. The third cuts an end time short after 00:00 and stops right after the last
    // timing line, with no text.
    return {
        {"two_crlf", bytes_of("1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n\r\n2\r\n00:01:02.500 --> 00:01:04,000\r\n<Left\r\n")},
        {"out_of_order", bytes_of("1\n00:00:01,000 --> 00:00:02,000\na\n3\n00:00:09,000 --> 00:00:10,000\nx\n2\n"
                                  "00:00:03,000 --> 00:00:04,000\n^b\n")},
        {"short_timing_then_end", bytes_of("1\n00:00:01,000 --> 00:00\na\n2\n00:00:03,000 --> 00:00:04,000")},
    };
}

// Layout header (flags, width, height, point size, face, images, image
// widths) then the text.
Seeds text_render_seeds()
{
    // The text gets no length of its own: it is everything after the head, so a wrong image count
    // in the head would shift image widths into the text or text into the widths.
    const auto input = [](std::initializer_list<uint8_t> head, std::string_view text) {
        Bytes bytes(head);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    // In wrapped_centred_image the head ends in 2, 40, 80: two images, 40 and 80 wide, which the
    // text places as [0] and [1]. The last seed declares one image, but its text stops inside a
    // marker, after the opening bracket.
    return {
        {"hello_left_top", input({0, 0, 2, 64, 0, 124, 0, 0}, "Hello world")},
        {"wrapped_centred_image", input({128 | 2 | 16, 200, 0, 100, 0, 90, 1, 2, 40, 80}, "go [1] and [0] now, go")},
        {"justified_lines", input({128 | 8, 150, 0, 200, 0, 60, 2, 0}, "aa bb cc dd\nee ff gg hh ii")},
        {"markers_at_the_end", input({4, 64, 0, 32, 0, 30, 0, 1, 50}, "[")},
    };
}

// An input kept as hex digits (white space ignored), as xxd -p writes it.
Bytes decode_hex(const fs::path& path)
{
    std::ifstream file(path);
    Bytes bytes;
    std::string digits;
    for (char c; file.get(c);) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        digits += c;
        // Digits are gathered across white space, so a pair split by a line break still makes one
        // byte: 4, newline, 1 gives 0x41.
        if (digits.size() == 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    // A digit left over has no partner, so the file was cut or mistyped. Stopping here is better
    // than writing a seed that lacks its last half byte.
    if (!digits.empty()) throw std::runtime_error("odd number of hex digits in " + path.string());
    return bytes;
}

void write_file(const fs::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps: if opening failed, the stream is already in a failed state and
    // the write leaves it so.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Packets of every message kind from the client of the fuzzed host (machine
// 2 in lobby 9), each after the byte that picks the transport's sender.
Seeds online_messages_seeds()
{
    using namespace online;
    // Stamps the sender on the message it is given before building the envelope, so whatever
    // sender a message had before is overwritten and all packets here claim to come from the same
    // machine and lobby.
    const auto packet = [](const std::shared_ptr<NetworkMessage>& message) {
        message->messageSender = MachineId_s{2};
        message->messageSenderLobby = LobbyId_s(9);
        Bytes bytes{0};
        const std::vector<uint8_t> envelope = test_support::envelope_bytes(message);
        bytes.insert(bytes.end(), envelope.begin(), envelope.end());
        return bytes;
    };
    auto input = std::make_shared<PlayerInputContextArrayMessage>();
    input->playerId = 1;
    input->sessionId = 1;
    for (int i = 0; i < 6; ++i) input->inputArray.Add({static_cast<uint8_t>(i), 1});
    auto request = std::make_shared<ClientToHostGameJoinRequest>();
    request->allPlayerSlots = std::make_shared<InternalAllPlayerSlots>();
    // Asked from the program instead of written out, so the seed follows when the protocol version
    // changes. The same goes for the response and the other join request.
    request->version = String(protocol_version());
    auto slots = std::make_shared<NewAllPlayerSlotsMessage>();
    slots->slots = std::make_shared<InternalAllPlayerSlots>();
    // Gives each of the four places a slot object. The join request above leaves its slotArray as
    // constructed, so the two seeds cover both shapes.
    for (int i = 0; i < 4; ++i) slots->slots->slotArray[i] = std::make_shared<InternalPlayerSlot>();
    auto user = std::make_shared<PlayerUserDataMessage>();
    user->playerUserData = std::make_shared<PlayerUserData>();
    user->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{2}, 0);
    auto state = std::make_shared<NewMetaGameGlobalStateMessage>();
    state->metaGameState = std::make_shared<MetaGameGlobalState>();
    auto response = std::make_shared<HostToClientGameJoinRequestResponse>();
    response->version = String(protocol_version());
    // A join request for slots of machine 0 and for a pad that does not exist.
    auto grabbing = std::make_shared<ClientToHostGameJoinRequest>();
    grabbing->version = String(protocol_version());
    grabbing->allPlayerSlots = std::make_shared<InternalAllPlayerSlots>();
    for (int i = 0; i < 4; ++i) grabbing->allPlayerSlots->slotArray[i] = std::make_shared<InternalPlayerSlot>();
    // Slot 0 is claimed for controller 0 of machine 0 and slot 1 for controller 1000 of machine 3,
    // though the packet comes from machine 2. Slots 2 and 3 keep their defaults.
    for (const auto& [i, machine, controller] : {std::tuple{0, 0, 0}, std::tuple{1, 3, 1000}}) {
        grabbing->allPlayerSlots->slotArray[i]->type = PlayerSlotTypeEnum::localToMaster;
        // MachineId_s is brace-initialized, which does not allow the int from the tuple to be
        // narrowed silently, hence the cast to uint64_t.
        grabbing->allPlayerSlots->slotArray[i]->machineAndController =
            std::make_shared<MachineControllerPair>(MachineId_s{static_cast<uint64_t>(machine)}, controller);
    }
    auto badUser = std::make_shared<PlayerUserDataMessage>();
    badUser->playerUserData = std::make_shared<PlayerUserData>();
    badUser->playerUserData->menuEntryId = -7;
    badUser->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{2}, 0);
    auto emptyState = std::make_shared<NewMetaGameGlobalStateMessage>();
    emptyState->metaGameState = std::make_shared<MetaGameGlobalState>();
    // One player in its default state, where the "state" seed keeps the player array as the record
    // constructs it.
    emptyState->metaGameState->playerArray = Array<PlayerState_s>(1);
    return {
        {"request_for_other_slots", packet(grabbing)},
        {"user_data_out_of_range", packet(badUser)},
        {"state_of_one_player", packet(emptyState)},
        {"input", packet(input)},
        {"request", packet(request)},
        {"slots", packet(slots)},
        {"user_data", packet(user)},
        {"state", packet(state)},
        {"response", packet(response)},
        {"start", packet(std::make_shared<HostToClientStartGameJoinSequenceMessage>())},
    };
}

// Reads to the end of the file; a file that cannot be opened gives empty bytes. The extra
// parentheses around the first iterator keep the line from being parsed as a function declaration.
Bytes file_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Datagrams as a transport puts them on the wire (a reliable one, which
// starts its stream at 0, then an unreliable one), each after its length
// byte (127: the rest of the input).
Seeds loopback_datagram_seeds()
{
    const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Zero-initialized, so the port is 0 and bind lets the system choose a free one. getsockname
    // then writes the chosen port back into this address, which is where the sender below takes it
    // from.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length);
    platform::loopback::PacketTransport transport(platform::loopback::FaultSettings{});
    const auto wire = [&](const std::string& payload, platform::P2PSendType type) {
        transport.send(7, ntohs(address.sin_port), std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()), type, 0);
        // Larger than a UDP payload can be, so no datagram is cut off; the size recv returns then
        // trims the buffer.
        Bytes datagram(65536);
        // Waits until a datagram is there, so the send has to come first. Each call takes one
        // whole datagram, which keeps the two payloads apart.
        const ssize_t size = ::recv(receiver, datagram.data(), datagram.size(), 0);
        // recv returns -1 on failure. Without the clamp that would turn into a huge size_t in the
        // resize.
        datagram.resize(static_cast<size_t>(std::max<ssize_t>(size, 0)));
        return datagram;
    };
    // Sent first through the same transport, so it is the one that opens the reliable stream.
    const Bytes reliable = wire("first", platform::P2PSendType::reliable);
    const Bytes unreliable = wire("an unreliable one", platform::P2PSendType::unreliable);
    ::close(receiver);
    // The length has to stay below 127, because that value stands for the rest of the input. The
    // payload "first" is kept short for this.
    Bytes both{static_cast<uint8_t>(reliable.size())};
    both.insert(both.end(), reliable.begin(), reliable.end());
    both.push_back(0x7F);
    both.insert(both.end(), unreliable.begin(), unreliable.end());
    // 0xFF is 127 with the top bit added, so the low seven bits still say the rest of the input.
    // That bit, and the missing reliable datagram, are all that sets this seed apart from the
    // other.
    Bytes stranger{0xFF};
    stranger.insert(stranger.end(), unreliable.begin(), unreliable.end());
    return {{"reliable_then_unreliable", both}, {"from_a_stranger", stranger}};
}

// A lobby as created by user 11 and joined by 22: its file, NUL, the two
// member entries.
Seeds loopback_lobby_seeds()
{
    // Has to outlive the reads below, as the lobby's files are kept under it.
    const TempFolder runtime;
    platform::loopback::LobbyFolders lobbies(runtime.path().string());
    platform::loopback::LobbyRecord record;
    record.memberLimit = 3;
    record.metadata = {{"version", "release08"}, {"name", "a lobby"}};
    // Both stay in scope until the member files have been read at the end of the function.
    platform::loopback::HeldMemberEntry first, second;
    const uint64_t lobby = lobbies.create(record, 4001, 11, first);
    lobbies.join(lobby, 4002, 22, second);
    // Repeats the folder layout LobbyFolders uses, lobbies/<lobby id> with the files lobby and
    // member-<user id>, so a change there has to be followed here.
    const fs::path folder = runtime.path() / "lobbies" / std::to_string(lobby);
    Bytes seed = file_bytes(folder / "lobby");
    for (const char* entry : {"member-11", "member-22"}) {
        // The NUL goes in front of each member entry, so it separates the parts and the seed does
        // not end in one.
        seed.push_back(0);
        const Bytes bytes = file_bytes(folder / entry);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
    }
    return {{"lobby_of_two", seed}};
}

// The achievements and board files as the store writes them.
Seeds store_files_seeds()
{
    // The store writes its files under this folder, so it has to last until both have been read
    // back.
    const TempFolder save;
    platform::loopback::StoreFiles files(save.path().string());
    files.unlock_achievement(5, "18");
    files.unlock_achievement(5, "NEW_ACHIEVEMENT_1_2");
    files.upload_best("stage", 5, 300);
    files.upload_best("stage", 6, 900);
    const fs::path folder = save.path() / "LoopbackStore";
    // The file names carry the user id 5 and the board name in hex: 73 74 61 67 65 spells "stage".
    // Changing either above means changing the name here. The two uploads, 300 by user 5 and 900
    // by user 6, land in the same board file.
    return {{"achievements", file_bytes(folder / "achievements-5")}, {"board", file_bytes(folder / "board-7374616765")}};
}

// The LAN store's announcement and packets as its writers make them, each
// after the byte that picks its reader (odd: announcement).
Seeds lan_wire_seeds()
{
    using namespace platform::lan;
    const auto picked = [](uint8_t reader, const Bytes& bytes) {
        Bytes seed{reader};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        return seed;
    };
    // Shared by the announcement and the lobby state, so both describe the same lobby.
    const platform::MetadataPairs metadata{{"name", "a lobby"}, {"version", "release08"}};
    const uint8_t payload[] = {1, 2, 3, 4};
    // The numbers agree between the packets: 77 recurs in the announcement, the hello and the
    // lobby state, and member 22, "machine 1", both says hello and is listed as a member. The
    // results of write_announcement and write_data are dereferenced at once, so the values passed
    // have to be ones for which these writers return something.
    return {{"announcement", picked(1, *write_announcement({platform::gameAppId, 77, 1, 2, metadata}))},
            {"hello", picked(0, write_hello({platform::gameAppId, 77, 22, "machine 1"}))},
            {"lobby", picked(0, write_lobby_state({77, 11, platform::LobbyTypeEnum::publicLobby, 4,
                                                   {{11, "machine 0"}, {22, "machine 1"}}, metadata}))},
            {"refused", picked(0, write_refused(RefusalReason::full))},
            {"data", picked(0, *write_data(11, 0, payload))}};
}

// The replay of a short offline game of two players, as the session records
// it.
Seeds replay_playback_seeds()
{
    online::initialize();
    // The handler reads randomSeed when it is called, not when it is assigned here, so the seed
    // set further down still counts as long as it is set before the session starts.
    online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(online::GlobalState()->randomSeed); };
    // Controllers 0 and 4 give the game two local players. The inputs below address them as 0 and
    // 1, not by controller number.
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(4);
    // A fixed seed, set before the session starts, so that the recorded game does not depend on a
    // value chosen elsewhere.
    online::GlobalState()->randomSeed = 5;
    online::master_start_gameplay_session();
    for (int32_t t = 0; t < 120; ++t) {
        // Both players' inputs are set before the call that sends them and steps the game, so each
        // of the 120 frames is played with its own inputs.
        online::set_local_player_inputs(0, {static_cast<uint8_t>(t), 1});
        // The product passes 255 from t = 86 on, and the cast keeps the low byte: 86 * 3 = 258
        // becomes 2.
        online::set_local_player_inputs(1, {static_cast<uint8_t>(t * 3), 2});
        online::send_inputs_and_global_state_changes_and_update_game_state();
    }
    // No call above ends the session, so this is the replay as recorded up to the last frame.
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(online::CurrentOrLastReplay()));
    return {{"two_players_120_frames", Bytes(bytes.begin(), bytes.end())}};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus <corpus folder> <kept inputs folder>...\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    // Comes before the map below, since building the map already runs all the seed functions, and
    // these serialize and deserialize records.
    program::install_serializer_delegates();
    // All seeds are made before the first folder is emptied, so an exception in one of the
    // functions leaves the old corpus as it was. A braced list is evaluated from left to right,
    // which puts the replay, with its changes to the global online state, after all the others. A
    // new target needs an entry here, or its kept inputs are not read either.
    const std::map<std::string, Seeds> seedsByTarget = {
        {"proto_reader_fuzz", proto_reader_seeds()},
        {"record_read_fuzz", record_read_seeds()},
        {"data_container_fuzz", data_container_seeds()},
        {"save_game_fuzz", save_game_seeds()},
        {"game_state_fuzz", game_state_seeds()},
        {"hit_reception_fuzz", hit_reception_seeds()},
        {"level_scripting_fuzz", level_scripting_seeds()},
        {"texture_container_fuzz", texture_container_seeds()},
        {"xnb_content_fuzz", xnb_content_seeds()},
        {"settings_text_fuzz", settings_text_seeds()},
        {"asset_path_fuzz", asset_path_seeds()},
        {"subtitle_reader_fuzz", subtitle_reader_seeds()},
        {"sound_bank_fuzz", sound_bank_seeds()},
        {"text_render_fuzz", text_render_seeds()},
        {"video_reader_fuzz", video_reader_seeds()},
        {"online_messages_fuzz", online_messages_seeds()},
        {"loopback_datagram_fuzz", loopback_datagram_seeds()},
        {"loopback_lobby_fuzz", loopback_lobby_seeds()},
        {"store_files_fuzz", store_files_seeds()},
        {"lan_wire_fuzz", lan_wire_seeds()},
        {"replay_playback_fuzz", replay_playback_seeds()},
    };
    for (const auto& [target, seeds] : seedsByTarget) {
        const fs::path folder = corpus / target;
        // Keeps renamed or dropped seeds from staying behind, but also deletes whatever a fuzzing
        // run has added to the folder. A folder that does not exist yet is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : seeds) write_file(folder / name, bytes);
        for (int i = 2; i < argc; ++i) {
            const fs::path kept = fs::path(argv[i]) / target;
            // A kept inputs folder need not have a subfolder for every target.
            if (!fs::is_directory(kept)) continue;
            // The folder's last path component keeps equal names from different kept folders
            // apart: findings/<target>/long.hex becomes findings-long. filename() is empty for a
            // path ending in a slash, so the folders are to be given without one.
            const std::string prefix = fs::path(argv[i]).filename().string() + "-";
            for (const auto& entry : fs::directory_iterator(kept))
                if (entry.path().extension() == ".hex") write_file(folder / (prefix + entry.path().stem().string()), decode_hex(entry.path()));
        }
    }
    return 0;
}
