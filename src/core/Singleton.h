#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// Keeps one instance of behaviour T per process: the one placed in the loaded scenes, or a
// new one made on first use that survives scene loads.
template <class T>
class Singleton : public Behaviour {
    BC_BEHAVIOUR(Singleton, Behaviour)

public:
    static T& Instance(World& world) {
        if (T* live = mInstance.get()) return *live;
        const std::vector<T*> placed = world.find_all<T>();
        if (placed.size() == 1) {
            T& only = *placed.front();
            only.object().set_name(only.class_name());
            mInstance = only.template ref<T>();
            return only;
        }
        if (placed.size() > 1) {
            world.log().write(std::string("You have more than one ") + placed.front()->class_name() +
                              " in the scene. You only need 1, it's a singleton!");
            for (T* t : placed) world.destroy(t->object());
        }
        Object& holder = world.create("singleton");
        T& made = holder.add<T>();
        holder.set_name(made.class_name());
        holder.keep_across_scenes();
        mInstance = made.template ref<T>();
        return made;
    }

private:
    inline static Ref<T> mInstance;
};

template <class T>
inline const ::bc::MessageTable& Singleton<T>::message_table() {
    static const ::bc::MessageTable table({}, &Super::message_table());
    return table;
}

}  // namespace bc
