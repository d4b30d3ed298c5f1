#include <assetgen/pictures/Pictures.h>

namespace assetgen {

bool WritePictures(const std::string&)
{
    return true;
}

} // namespace assetgen
