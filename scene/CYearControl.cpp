#include <scene/CYearControl.h>

#include <scene/IYearControlCallback.h>
#include <scene/XmlAttributes.h>
#include <scene/XmlText.h>

CYearControl::CYearControl(const char* text, IYearControlCallback* callback) : callback(callback)
{
    TiXmlDocument document;
    // The parser's error status is not looked at: what it built is used as it stands.
    ParseXmlText(document, text ? text : "");
    const TiXmlElement* root = document.FirstChildElement("yearcontrol");
    if (!root)
        return;
    for (const TiXmlElement* event = root->FirstChildElement("event"); event;
         event = event->NextSiblingElement("event")) {
        const char* kind = event->Attribute("name");
        if (!kind)
            continue;
        CObject* object =
            callback->CreateObject(kind, FloatAttribute(event, "start"), FloatAttribute(event, "end"), event);
        if (!object)
            continue;
        object->layer = IntAttribute(event, "layer");
        objects.push_back(object);
    }
}

CYearControl::~CYearControl()
{
    for (CObject* object : objects)
        delete object;
}

HRESULT CYearControl::Draw(IDirect3DDevice3* device, float month, int layer)
{
    for (CObject* object : objects) {
        if (object->layer != layer || !(object->start <= month && month <= object->end))
            continue;
        // An event of no length draws with progress 0 at its one month instead of 0 / 0.
        const float span = object->end - object->start;
        const float progress = span > 0.0f ? (month - object->start) / span : 0.0f;
        const HRESULT result = object->Draw(device, progress);
        if (result < 0)
            return result;
    }
    return 0;
}
