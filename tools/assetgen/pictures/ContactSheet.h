// A contact sheet: pictures side by side on a checkerboard, each scaled into a cell, so that the
// pictures of a scene can be looked at together and their alpha shows.
#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace assetgen {

bool WriteContactSheet(const std::string& path, const std::vector<const Picture*>& pictures);

} // namespace assetgen
