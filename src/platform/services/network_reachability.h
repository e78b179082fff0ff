#pragma once

#include "platform/input/device.h"

namespace bc {

// The desktop's answer to "is there a network": any interface other than loopback that is up
// counts as a local area network. An interface list the system cannot give reads as no network.
Reachability desktop_network_reachability();

}  // namespace bc
