#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

class World;

// A background scene load: progress climbs to 0.9, then the load waits until activation is
// allowed, and the scene switch completes it.
struct AsyncLoad {
    std::string scene;
    float progress = 0.0f;
    bool allow_scene_activation = true;
    bool is_done = false;
};

// Scene builders by name and by build index.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    void add(std::string name, int build_index, Builder builder);
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The name registered for a build index, or empty.
    std::string name_of(int build_index) const;
    int index_of(std::string_view name) const;
    const Builder* builder(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        int build_index;
        Builder builder;
    };
    const Entry* find(std::string_view name) const;
    std::vector<Entry> entries_;
};

// Object templates by name: a builder makes the hierarchy and returns its root.
class Object;
class TemplateRegistry {
public:
    using Builder = std::function<Object&(World&)>;

    void add(std::string name, Builder builder);
    const Builder* find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Builder>> entries_;
};

}  // namespace bc
