/*
 * Builds the extras menu in its constructor, in the order the entries appear: biographies, artwork
 * collections, credits. The collection entries come from the extras record in the asset cache, so
 * that record must be loaded before this screen is made; without it, the other two entries remain.
 */
#include "_VuvoViduVer/MetaGame/screens/extras/extras_screen.h"

#include "_VuvoViduVer/MetaGame/screens/extras/artwork_viewer_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/bio_viewer_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_content.h"
#include "platform/audio.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

// Without a localisation table the collection's name, which is otherwise the lookup key, is shown
// as it is.
String collection_name(const ExtrasScreenData::ArtworkCollection& collection)
{
    const std::shared_ptr<LocalizationData> tables = main_::get_Globals()->localization.get();
    return tables ? tables->get_string(collection.Name()) : collection.Name();
}

}  // namespace

ExtrasScreen::ExtrasScreen() : MenuScreen(String("EXTRA"), String())
{
    audio::set_music_manager_state("extra", false, true);
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (!root_content_loaded()) return;
    guiDataRef = main_::get_Globals()->guiMainSub;
    add_menu_entry_add_screen<BioViewerScreen>(main_::get_string(String("CHARACTER_INFO")), 0,
                                               main_::get_MetaGameConfig()->bioUnlockCondition);
    const std::shared_ptr<ExtrasScreenData> extras = extras_content();
    if (extras && !extras->artworkCollectionArray.is_null()) {
        for (const auto& collection : extras->artworkCollectionArray) {
            if (!collection) continue;
            // The lambda holds its own shared pointer, so the collection lives as long as the
            // entry that opens it.
            add_menu_entry(collection_name(*collection), 0, collection->unlockCondition,
                           [collection](int32_t) { open_collection(collection); });
        }
    }
    // The null condition means this entry has no lock.
    add_menu_entry_add_screen<CreditsScreen>(main_::get_string(String("CREDITS")), 0, nullptr);
}

void ExtrasScreen::open_collection(const std::shared_ptr<ExtrasScreenData::ArtworkCollection>& collection)
{
    auto viewer = std::make_shared<ArtworkViewerScreen>();
    // The album is set before the viewer is pushed, so the viewer is on the stack only with its
    // collection in place.
    viewer->album = collection;
    program::get_ScreenManager().add_screen(viewer);
}

}  // namespace program
