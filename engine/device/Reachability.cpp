/*
 * Maps each Reachability to fixed text for display; a value outside the enumerators falls through
 * to "unknown".
 */
#include "engine/device/Reachability.h"

namespace engine {

const char* ReachabilityName(Reachability r) {
  switch (r) {
    case Reachability::NotReachable:
      return "not reachable";
    case Reachability::ViaCarrierData:
      return "carrier data";
    case Reachability::ViaLocalAreaNetwork:
      return "local area network";
  }
  return "unknown";
}

}  // namespace engine
