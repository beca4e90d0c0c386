#include "data_folder/texts.h"

#include "schema/localization_data.h"

#include <utility>

namespace texts {
namespace {

using Text = std::pair<const char*, const char*>;

// English: the title, character selection, the main menu's entries and the options screens.
constexpr Text english[] = {
    {"GAME_TITLE", "Kexorin 4"}, {"TITLE_PRESS_START", "Press start"},
    {"SELECT YOUR CHARACTER", "Select your character"}, {"DIFFICULTY_NORMAL", "Normal"},
    {"STORY", "Story"}, {"STAGE_SELECT", "Stage select"}, {"ARCADE", "Arcade"}, {"CHALLENGES", "Challenges"},
    {"SURVIVAL", "Survival"}, {"TRAINING", "Training"}, {"BATTLE", "Battle"}, {"JOIN", "Join"},
    {"HOW_TO_PLAY", "How to play"}, {"EXTRA", "Extras"}, {"OPTIONS", "Options"}, {"EXIT", "Exit"},
    {"BTN_SELECT", "Select"}, {"BTN_BACK", "Back"}, {"BTN_MODIFY", "Modify"}, {"OPT_ON", "On"}, {"OPT_OFF", "Off"},
    {"OPT_PERCENT", "{0}%"}, {"CONTROLLER_CONFIG", "Controllers"}, {"KEYBOARD_CONFIG", "Keyboard"},
    {"AUDIO", "Audio"}, {"VIDEO", "Video"}, {"LANGUAGE", "Language"}, {"HUD", "HUD"}, {"FOOD", "Food"},
    {"AUDIO_MUSIC", "Music"}, {"AUDIO_EFFECTS", "Effects"}, {"AUDIO_KEX2", "Earlier soundtrack"},
    {"VIDEO_SHAKE", "Screen shake"}, {"VIDEO_LUMINOSITY", "Luminosity"}, {"VIDEO_FULLSCREEN", "Full screen"},
    {"VIDEO_BTN_ICONS", "Button icons"}, {"VIDEO_ADVANCED", "Advanced"}, {"en", "English"}};

template <size_t N>
Dictionary<String, String> table(const Text (&texts)[N])
{
    auto result = Dictionary<String, String>::make();
    for (const auto& [id, value] : texts) result.set_Item(String(id), String(value));
    return result;
}

}  // namespace

void add_texts(data_folder::FolderContents& contents)
{
    auto localization = std::make_shared<LocalizationData>();
    localization->textByIdByLanguage.Add(String("en"), table(english));
    contents.add<LocalizationData>("localization", localization);
}

}  // namespace texts
