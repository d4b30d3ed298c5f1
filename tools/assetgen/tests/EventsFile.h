// The scene's timetables read back from the installed archive with TinyXML, as plain records.
#pragma once

#include "ArchiveReader.h"

#include <tinyxml.h>

#include <string>
#include <vector>

// One timetable entry; only kind, start, end and layer are certain to come from the file, while
// textures may stay empty.
struct Event {
    std::string kind;
    float start = 0, end = 0;
    int layer = 0;
    std::vector<std::string> textures;
    std::string rect;  // the coords as text, "x y width height "
    float x = 0, y = 0, width = 0, height = 0;
};

// The events of "0N/events.xml"; empty with a problem when it is missing, does not parse or an
// event lacks what the year control reads.
inline std::vector<Event> ReadEvents(InstalledArchive& archive, int scene, std::string& problem)
{
    // Each failure sets problem and returns no events; success leaves problem untouched, so the
    // caller passes it in empty.
    std::vector<std::uint8_t> bytes;
    const std::string path = "0" + std::to_string(scene) + "/events.xml";
    if (!archive.Read(path, bytes)) {
        problem = path + " is missing";
        return {};
    }
    TiXmlDocument document;
    // Parse takes zero-terminated text, which the raw bytes do not guarantee, so they are copied
    // into a string first.
    const std::string text(bytes.begin(), bytes.end());
    document.Parse(text.c_str());
    if (document.Error()) {
        problem = path + ": " + document.ErrorDesc();
        return {};
    }
    std::vector<Event> events;
    TiXmlElement* root = document.FirstChildElement("yearcontrol");
    if (!root) {
        problem = path + " has no yearcontrol";
        return {};
    }
    for (TiXmlElement* e = root->FirstChildElement("event"); e; e = e->NextSiblingElement("event")) {
        Event event;
        const char* name = e->Attribute("name");
        double start = -1, end = -1;
        int layer = -1;
        // A missing attribute and one that is not a number both fail here, so the -1 starting
        // values never reach an event. One bad event also drops those already read.
        if (!name || e->QueryDoubleAttribute("start", &start) != TIXML_SUCCESS ||
            e->QueryDoubleAttribute("end", &end) != TIXML_SUCCESS || e->QueryIntAttribute("layer", &layer) != TIXML_SUCCESS) {
            problem = path + ": an event lacks its name, start, end or layer";
            return {};
        }
        event.kind = name, event.start = float(start), event.end = float(end), event.layer = layer;
        if (TiXmlElement* t = e->FirstChildElement("textures")) {
            // Absent attributes are skipped without leaving a gap: with only tex1 and tex3
            // present, tex3 becomes textures[1], so an index does not tell which attribute it came
            // from.
            for (const char* attribute : {"tex1", "tex2", "tex3"}) {
                if (const char* value = t->Attribute(attribute))
                    event.textures.push_back(value);
            }
        }
        // A single texture element is appended after whatever the textures element gave.
        if (TiXmlElement* t = e->FirstChildElement("texture")) {
            if (const char* value = t->Attribute("name"))
                event.textures.push_back(value);
        }
        TiXmlElement* coords = e->FirstChildElement("coords");
        if (!coords) {
            problem = path + ": an event has no coords";
            return {};
        }
        // A missing attribute shows as a question mark, for instance "0 300 ? 468 ", so the text
        // tells it apart from a written zero.
        for (const char* attribute : {"x", "y", "width", "height"})
            event.rect += std::string(coords->Attribute(attribute) ? coords->Attribute(attribute) : "?") + " ";
        // The query results are not checked: a missing coordinate stays 0 in the numbers and is
        // not reported as a problem.
        double x = 0, y = 0, width = 0, height = 0;
        coords->QueryDoubleAttribute("x", &x), coords->QueryDoubleAttribute("y", &y);
        coords->QueryDoubleAttribute("width", &width), coords->QueryDoubleAttribute("height", &height);
        event.x = float(x), event.y = float(y), event.width = float(width), event.height = float(height);
        events.push_back(event);
    }
    return events;
}

