#include "battle/Getting_Input.h"

#include "core/game_data.h"
#include "platform/services/settings_store.h"

namespace bc {

std::string Getting_Input::continent_of(const std::string& flag_name) {
    const auto dot = flag_name.find('.');
    return dot == std::string::npos ? flag_name : flag_name.substr(dot + 1);
}

void Getting_Input::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    Dropdown* list = dropdown.get();
    if (!list) return;
    std::vector<std::string> options;
    for (const auto& flag : flags) options.push_back(flag ? continent_of(flag->name()) : std::string());
    list->set_options(std::move(options));
    list->option_images = flags;
}

void Getting_Input::Dropdown_indexChanged(int index) {
    if (index < 0 || index >= static_cast<int>(flags.size()) || !flags[static_cast<std::size_t>(index)]) return;
    const std::string continent = continent_of(flags[static_cast<std::size_t>(index)]->name());
    SettingsStore& store = world().require_service<SettingsStore>("Getting_Input needs the settings store");
    store.set_string("continent", continent);
    store.set_int("current_rank", 1);
    game_data& data = game_data::Instance(world());
    data.set_mplayer_continent(continent);
    data.set_mplayer_rank("1");
}

void Getting_Input::GetInput(const std::string& data) {
    world().require_service<SettingsStore>("Getting_Input needs the settings store").set_string("name", data);
    game_data::Instance(world()).set_mplayer_name(data);
}

}  // namespace bc
