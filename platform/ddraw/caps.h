// What the device reports about itself: the capabilities record of GetCaps and EnumDevices.
#pragma once

#include <platform/d3dcaps.h>

namespace ddraw {

D3DDEVICEDESC DeviceCapabilities();

} // namespace ddraw
