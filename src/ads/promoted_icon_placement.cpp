/*
 * Fills three parallel lists from the catalogue and shows games from them by one shared index,
 * rand. Each draw sets that index, and a later tap reads the link at the same place. So a picture,
 * its name and its link must keep the same slot.
 */
#include "ads/promoted_icon_placement.h"

#include "ads/store_link.h"
#include "platform/input/device.h"

namespace bc {

namespace {

constexpr int icon_games = 5;

template <class T>
const T* entry(const std::vector<T>& list, std::size_t i) {
    // A negative index turns into a huge unsigned one and gives nullptr too.
    return i < list.size() ? &list[i] : nullptr;
}

template <class T>
void set_entry(std::vector<T>& list, std::size_t i, T value) {
    // Writing slot 3 of an empty list grows it to four entries, with 0 to 2 left empty.
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}

}  // namespace

void promoted_icon_placement::open_link() {
    if (const std::string* link = entry(games_links, static_cast<std::size_t>(rand))) open_promoted_game(world(), *link);
}

void promoted_icon_placement::take_over_catalogue_icons() {
    const Get_Data_From_Server* catalogue = server_script.get();
    if (!catalogue) return;
    const std::string& own = world().system<Device>().package_id;
    for (std::size_t i = 1; i < catalogue->native_images.size(); ++i) {
        const std::string* link = entry(catalogue->native_links, i);
        // A skipped game leaves its slot untouched in all three lists, so they stay matched.
        if (!catalogue->native_images[i] || !link || !promotes_another_game(*link, own)) continue;
        const std::string* name = entry(catalogue->native_names, i);
        set_entry(game_images, i, catalogue->native_images[i]);
        set_entry(games_links, i, *link);
        set_entry(game_names, i, name ? *name : std::string());
    }
}

bool promoted_icon_placement::show_random_game() {
    rand = random_game();
    Image* picture = icon.get();
    Text* name = game_name.get();
    if (!picture || !name) return false;
    const std::shared_ptr<Picture>* shown = entry(game_images, static_cast<std::size_t>(rand));
    picture->picture = shown ? *shown : nullptr;
    const std::string* text = entry(game_names, static_cast<std::size_t>(rand));
    name->text = text ? *text : std::string();
    return true;
}

// The end is excluded: range(1, 6) gives 1 to 5.
int promoted_icon_placement::random_game() { return world().random().range(1, icon_games + 1); }

}  // namespace bc
