#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

// One language file read and checked: its id, its name and its translations, or why it
// cannot be used (the reason names the file).
struct LanguageFile {
    int id = -1;
    std::string name;
    std::map<std::string, std::string> texts;
    std::string problem;
};

// The game's own text table: the language file chosen by "language_selected", whose
// translations replace the texts of the labels that ask for them. Kept for the whole run.
class Language_Changer_Manager : public Behaviour {
    BC_BEHAVIOUR(Language_Changer_Manager, Behaviour)

public:
    // The language whose texts are shaped and ordered right to left.
    static constexpr int arabic_language = 5;
    // English, the first-run choice: also the language of a player who was never asked.
    static constexpr int first_run_language = 1;

    // The language files, in language-number order.
    std::vector<std::filesystem::path> languageFiles;
    int Current_Language_Number = 0;
    std::map<int, std::string> lang_dictionary;
    std::map<std::string, std::string> key_text_dictionary;

    static inline Language_Changer_Manager* instance = nullptr;
    static inline bool objCreated = false;

    // Reads a language file; `position` is where it stands in the list, which its "ID" must match.
    static LanguageFile read_file(const std::filesystem::path& file, int position);

    std::string GetText(const std::string& key);
    void language_has_been_changed();
    // A language button: the player's choice is stored and its table loaded.
    void select_language(int language);

    void awake() override;
    void on_destroy() override;

private:
    int stored_language();
    void load();
};
BC_MESSAGES(Language_Changer_Manager, BC_HANDLER(Language_Changer_Manager, language_has_been_changed),
            BC_HANDLER(Language_Changer_Manager, select_language))

}  // namespace bc
