/*
 * Gives the platform layer's version number, which is always 1.
 */
#include "platform/Platform.h"

namespace tessel::platform {
int PlatformVersion() { return 1; }
}  // namespace tessel::platform
