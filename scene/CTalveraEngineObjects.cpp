// The factory of the scene objects that the events files name.
#include <scene/CTalveraEngine.h>

#include <scene/CYear_Clouds.h>
#include <scene/CYear_Quad.h>
#include <scene/CYear_QuadEx.h>

#include <cstring>

// Compares kind with a fixed list of names, exactly and with case, and builds the matching object
// from the engine, the element and the start and end times. The ice and growing kinds each come in
// two names that share one class and differ only in the flag passed first. The caller gets a raw
// pointer from new that nothing here keeps, or nullptr for an unlisted kind.
CYearControl::CObject* CTalveraEngine::CreateObject(const char* kind, float start, float end,
                                                    const TiXmlElement* element)
{
    const auto is = [kind](const char* name) { return std::strcmp(kind, name) == 0; };
    if (is("quad2quad"))
        return new CYear_Quad2Quad(this, element, start, end);
    if (is("quad"))
        return new CYear_Quad(this, element, start, end);
    if (is("icequad"))
        return new CYear_IceQuad(false, this, element, start, end);
    if (is("invicequad"))
        return new CYear_IceQuad(true, this, element, start, end);
    if (is("quadgrowing"))
        return new CYear_GrowingQuad(false, this, element, start, end);
    if (is("invquadgrowing"))
        return new CYear_GrowingQuad(true, this, element, start, end);
    if (is("water"))
        return new CYear_Water(this, element, start, end);
    if (is("clouds"))
        return new CYear_Clouds(this, element, start, end);
    if (is("quadex"))
        return new CYear_QuadEx(false, this, element, start, end);
    return nullptr;
}
