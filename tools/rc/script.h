#pragma once
// A parsed resource script: what each statement defines, before picture files are read and
// payloads are encoded.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/resources/resources.h"
#include "tools/rc/diagnostic.h"

namespace rc {

using platform::resources::ResourceId;

// A name or a number where the templates take either (control classes and texts).
struct NameOrOrdinal {
    std::optional<uint16_t> ordinal;
    std::string name;
};

struct StringDefinition {
    uint16_t id = 0;
    std::string text;  // UTF-8
    Location where;
};

struct MenuEntry {
    std::string text;
    uint16_t id = 0;
    uint16_t flags = 0;  // kMenu* values of resources.h
    std::vector<MenuEntry> children;
};

struct AcceleratorEntry {
    uint8_t flags = 0;  // kAccel* values of resources.h
    uint16_t key = 0;
    uint16_t command = 0;
};

struct ControlDefinition {
    NameOrOrdinal className;
    NameOrOrdinal text;
    uint32_t id = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogDefinition {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal className;
    std::string caption;
    uint16_t fontSize = 0;
    uint16_t fontWeight = 0;
    uint8_t fontItalic = 0;
    uint8_t fontCharset = 0;
    std::string fontFace;
    std::vector<ControlDefinition> controls;
};

struct MenuDefinition {
    std::vector<MenuEntry> items;
};
struct AcceleratorDefinition {
    std::vector<AcceleratorEntry> entries;
};
// A picture file: its name as written ("\\" made "/") and the folder of the file that names
// it, where it is looked for first.
struct PictureFile {
    std::string name;
    std::string folder;
};
struct BitmapDefinition {
    PictureFile file;
};
struct IconDefinition {
    PictureFile file;
};

using ResourceBody = std::variant<MenuDefinition, AcceleratorDefinition, DialogDefinition,
                                  BitmapDefinition, IconDefinition>;

struct ResourceDefinition {
    ResourceId name;
    Location where;
    ResourceBody body;
};

struct Script {
    std::vector<StringDefinition> strings;
    std::vector<ResourceDefinition> resources;
};

}  // namespace rc
