/*
 * Replaces a label's text with its translation at each enabling.
 */
#include "menus/Langauge_Changer_UI_Text.h"

#include "menus/Language_Changer_Manager.h"
#include "platform/ui/text.h"

namespace bc {

void Langauge_Changer_UI_Text::on_enable() {
    Text* label = object().get<Text>();
    if (!label) return;
    // Taken once: a later enabling would find the translation here and use it as the key.
    if (!save_orignal_word) {
        temp = label->text;
        save_orignal_word = true;
    }
    Language_Changer_Manager* table = Language_Changer_Manager::instance;
    label->text = table ? table->GetText(temp) : temp;
}

}  // namespace bc
