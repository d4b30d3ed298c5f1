#include <assetgen/models/Models.h>

namespace assetgen {

bool WriteModels(const std::string&)
{
    return true;
}

} // namespace assetgen
