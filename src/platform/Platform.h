// Adapters between the program and the desktop toolkit / operating system.
#pragma once

namespace tessel::platform {

// Placeholder until the adapters land.
int PlatformVersion();

}  // namespace tessel::platform
