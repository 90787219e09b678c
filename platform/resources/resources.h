#pragma once
// Resources of resource-only libraries: strings, bitmaps, icons, menus, accelerator tables and
// dialog templates, compiled from resource scripts by dashport-rc. A library holds one table
// of resources exported under the symbol "DashportResources"; a resource is found by type and
// by number or name, as on Windows (names compare without case).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/system/library.h"

namespace platform::resources {

// Type numbers of the Windows resource formats.
enum class Type : uint16_t {
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,  // blocks of 16 strings: block n holds the ids (n - 1) * 16 .. n * 16 - 1
    Accelerator = 9,
    GroupIcon = 14,
};

// A resource's identifier: a number or an upper-case name.
struct ResourceId {
    std::variant<uint16_t, std::string> value;
    ResourceId(uint16_t number) : value(number) {}           // NOLINT: ids are written as numbers
    ResourceId(std::string_view name) : value(std::string(name)) {}  // NOLINT
    ResourceId(const char* name) : value(std::string(name)) {}       // NOLINT
    ResourceId(const std::string& name) : value(name) {}             // NOLINT
    std::string describe() const;  // "128" or "\"BG_MENU\""
};

struct ResourceInfo {
    Type type;
    ResourceId id;
    size_t size;
};

// All resources of a library, in table order; empty when it holds no table.
std::vector<ResourceInfo> listResources(const Library& library);
// The raw bytes of one resource; nullopt when missing.
std::optional<std::span<const uint8_t>> findResource(const Library& library, Type type,
                                                     const ResourceId& id);

// Strings: the block of `id` is looked up first; false when the block or the string is missing
// (an empty string in a present block is missing too, as on Windows).
bool loadString(const Library& library, uint32_t id, std::string& text);
// Size in bytes of the string block that holds `id`; nullopt when the block is missing.
std::optional<size_t> stringBlockSize(const Library& library, uint32_t id);

// A picture as 32-bit pixels, 0xAARRGGBB, row 0 at the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
std::optional<Bitmap> loadBitmap(const Library& library, const ResourceId& id);

// An icon: the image of the requested size (or the nearest), with its transparency mask
// folded into the alpha channel.
std::optional<Bitmap> loadIcon(const Library& library, const ResourceId& id, int size);

// Menu item flags, with the values of the Windows menu templates.
constexpr uint16_t kMenuGrayed = 0x0001;
constexpr uint16_t kMenuChecked = 0x0008;
constexpr uint16_t kMenuPopup = 0x0010;
constexpr uint16_t kMenuSeparator = 0x0800;
constexpr uint16_t kMenuOwnerDraw = 0x0100;

struct MenuItem {
    std::string text;  // with "&" marks and "\t" before a shortcut text
    uint16_t id = 0;   // command identifier; 0 for pop-ups and separators
    uint16_t flags = 0;
    std::vector<MenuItem> children;  // a pop-up's items
};
std::optional<std::vector<MenuItem>> loadMenu(const Library& library, const ResourceId& id);

// Accelerator flags, with the Windows values.
constexpr uint8_t kAccelVirtualKey = 0x01;
constexpr uint8_t kAccelShift = 0x04;
constexpr uint8_t kAccelControl = 0x08;
constexpr uint8_t kAccelAlt = 0x10;

struct Accelerator {
    uint8_t flags = 0;
    uint16_t key = 0;  // a virtual-key code with kAccelVirtualKey, else a character
    uint16_t command = 0;
};
std::optional<std::vector<Accelerator>> loadAccelerators(const Library& library,
                                                         const ResourceId& id);

// Dialog templates in dialog units. A control's class is its name ("BUTTON", "STATIC", "EDIT",
// "LISTBOX", "COMBOBOX", "SCROLLBAR" or a custom class). A text that names a resource by number
// (an ICON control's picture) reads "#128", as Windows spells such names.
struct DialogControl {
    std::string className;
    std::string text;
    uint16_t id = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string className;
    std::string fontFace;  // empty when the template names no font
    int fontPointSize = 0;
    int fontWeight = 0;
    bool fontItalic = false;
    std::vector<DialogControl> controls;
};
std::optional<DialogTemplate> loadDialog(const Library& library, const ResourceId& id);

}  // namespace platform::resources
