#include <assetgen/sounds/Sounds.h>

namespace assetgen {

bool WriteSounds(const std::string&)
{
    return true;
}

} // namespace assetgen
