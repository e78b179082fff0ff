/*
 * Finds scene and template builders by a linear search. The builder pointers handed out point into
 * the vectors, so an add that grows or shifts a vector leaves earlier ones dangling.
 */
#include "platform/engine/scene.h"

#include <algorithm>

namespace bc {

void SceneRegistry::add(std::string name, int build_index, Builder builder) {
    // Name and index both stay unique, so one add can drop two entries: with A at 0 and B at 1,
    // adding A at 1 removes both.
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name || e.build_index == build_index; });
    entries_.push_back({std::move(name), build_index, std::move(builder)});
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

std::string SceneRegistry::name_of(int build_index) const {
    for (const Entry& e : entries_) {
        if (e.build_index == build_index) return e.name;
    }
    return {};
}

int SceneRegistry::index_of(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->build_index : -1;
}

const SceneRegistry::Builder* SceneRegistry::builder(std::string_view name) const {
    const Entry* e = find(name);
    return e ? &e->builder : nullptr;
}

void TemplateRegistry::add(std::string name, Builder builder) {
    for (auto& [n, b] : entries_) {
        if (n == name) {
            // Replaced in place, so a pointer from find stays valid and leads to the new builder.
            b = std::move(builder);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(builder));
}

const TemplateRegistry::Builder* TemplateRegistry::find(std::string_view name) const {
    for (const auto& [n, b] : entries_) {
        if (n == name) return &b;
    }
    return nullptr;
}

}  // namespace bc
