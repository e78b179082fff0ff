/*
 * Walks the system's interface list until one entry fits; the flags tell that an interface is up,
 * not that any server can be reached through it.
 */
#include "platform/services/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace bc {

Reachability desktop_network_reachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace bc
