/*
 * Turns a closed shore polygon into a ring of heap-allocated line obstacles, which the lake owns,
 * and derives start points and debug lines from them. build frees the previous ring before making
 * a new one, so a pointer to a segment does not survive it. pointNear and drawDebug both rest on
 * InwardNormal, which faces the water only when the corners run in the order ShorePolygon lists
 * them.
 */
#include <wildlife/CLake.h>

#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

OpenSteer::Vec3 InwardNormal(const OpenSteer::LineObstacle& segment)
{
    // From (-2.8, -4.4) to (-4.95, 1.425) in x and z, d is (-2.15, 5.825) and the result about
    // (0.94, 0.35), toward the water.
    const OpenSteer::Vec3 d = segment.end - segment.start;
    return OpenSteer::Vec3(d.z, 0, -d.x).normalize();
}

CLake::~CLake() { clear(); }

void CLake::build(const std::vector<OpenSteer::Vec3>& polygon)
{
    clear();
    if (polygon.empty())
        return;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
        obstacles.push_back(new OpenSteer::LineObstacle(polygon[i], polygon[i + 1]));
    obstacles.push_back(new OpenSteer::LineObstacle(polygon.back(), polygon.front()));
}

void CLake::clear()
{
    for (OpenSteer::LineObstacle* o : obstacles)
        delete o;
    obstacles.clear();
}

OpenSteer::Vec3 CLake::pointNear(unsigned int index) const
{
    if (obstacles.empty())
        return OpenSteer::Vec3::zero;
    float inside = 2;
    // With seven segments, birds 7 and 14 both get segment 0 at 4 units.
    if (obstacles.size() <= index) {
        index %= obstacles.size();
        inside = 4;
    }
    const OpenSteer::LineObstacle& segment = *obstacles[index];
    return (segment.start + segment.end) * 0.5f + InwardNormal(segment) * inside;
}

void CLake::drawDebug() const
{
    if (!OpenSteer::enableAnnotation)
        return;
    const OpenSteer::Color white(1, 1, 1);
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const OpenSteer::LineObstacle& segment = *obstacles[i];
        const OpenSteer::Vec3 middle = (segment.start + segment.end) * 0.5f;
        OpenSteer::drawLine(segment.start, segment.end, white);
        OpenSteer::drawLine(middle, middle + InwardNormal(segment), white);
        const OpenSteer::Color marker = static_cast<int>(i) == selected ? OpenSteer::Color(0, 1, 0)
                                                                         : OpenSteer::Color(1, 0, 0);
        OpenSteer::drawCircleOrDisk(0.3f, OpenSteer::Vec3(0, 1, 0), segment.start, marker, 10, true, false);
    }
}
