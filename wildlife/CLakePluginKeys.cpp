// The shore editor and the birds' debug keys. Each key is polled once per redraw and acts only
// when it went down since the previous poll and is still down.
#include <wildlife/CLakePlugin.h>
#include <wildlife/RuntimeRandom.h>

#include <steer/OpenSteerDemo.h>

#include <platform/win32.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

bool Pressed(int virtualKey) { return static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) == 0x8001; }

} // namespace

std::string CLakePlugin::ObstaclesFilePath()
{
    // The user's data folder, as the XDG base directories name it; a relative value does not
    // count.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/talvera/obstacles.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/talvera/obstacles.txt";
    return {};
}

void CLakePlugin::writeObstacles() const
{
    const std::string path = ObstaclesFilePath();
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return;
    for (const OpenSteer::Vec3& p : shorePolygon)
        out << "pts.push_back( Vec3(" << p.x << "," << p.y << "," << p.z << "));" << std::endl;
}

void CLakePlugin::handleDebugKeys()
{
    // Keys that need a point, a selected point or a bird do nothing without one.
    const bool anyPoint = !shorePolygon.empty();
    const bool pointSelected = selectedPoint < shorePolygon.size();
    const bool anyBird = !ducks.empty();
    bool changed = false;
    if (Pressed(VK_TAB) && anyPoint) {
        selectedPoint = (selectedPoint + 1) % shorePolygon.size();
        lake->selected = static_cast<int>(selectedPoint);
    }
    if (Pressed(VK_LEFT) && pointSelected) {
        shorePolygon[selectedPoint].x -= 1;
        changed = true;
    }
    if (Pressed(VK_RIGHT) && pointSelected) {
        shorePolygon[selectedPoint].x += 1;
        changed = true;
    }
    if (Pressed(VK_UP) && pointSelected) {
        shorePolygon[selectedPoint].z += 1;
        changed = true;
    }
    if (Pressed(VK_DOWN) && pointSelected) {
        shorePolygon[selectedPoint].z -= 1;
        changed = true;
    }
    if (Pressed(VK_INSERT) && pointSelected) {
        const std::size_t next = selectedPoint + 1;
        const OpenSteer::Vec3& a = shorePolygon[selectedPoint];
        const OpenSteer::Vec3& b = shorePolygon[next % shorePolygon.size()];
        const OpenSteer::Vec3 middle((a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f);
        // After the last point the new one goes to the front, which closes the same edge.
        if (next == shorePolygon.size())
            shorePolygon.insert(shorePolygon.begin(), middle);
        else
            shorePolygon.insert(shorePolygon.begin() + static_cast<std::ptrdiff_t>(next), middle);
        changed = true;
    }
    if (Pressed(VK_DELETE) && pointSelected) {
        shorePolygon.erase(shorePolygon.begin() + selectedPoint);
        changed = true;
    }
    if (Pressed(VK_F1))
        writeObstacles();
    if (Pressed(VK_F5) && anyBird)
        ducks.front()->state = Away;
    if (Pressed(VK_F6) && anyBird)
        ducks.front()->state = Swim;
    if (Pressed(VK_F7) && anyBird) {
        CDuck* duck = ducks[static_cast<std::size_t>(RuntimeRandom()) % ducks.size()];
        if (duck->onWater && duck->state != Eat002)
            duck->startEating();
    }
    if (Pressed(VK_F8))
        landDuck();
    if (Pressed(VK_F9))
        releaseDuck();
    if (Pressed('A'))
        OpenSteer::enableAnnotation = !OpenSteer::enableAnnotation;
    if (changed)
        lake->build(shorePolygon);
}
