#pragma once

namespace engine {

// How the device reaches the internet, in the terms phones report it.
enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

const char* ReachabilityName(
    Reachability r);  // "not reachable", "carrier data", "local area network"

}  // namespace engine
