/*
 * Destroys the mesh colliders present at start; ones created later stay.
 */
#include "core/env_component_toner.h"

#include "platform/physics/mesh_collider.h"

namespace bc {

void env_component_toner::start() {
    for (MeshCollider* collider : world().find_all<MeshCollider>()) world().destroy(*collider);
}

}  // namespace bc
