#pragma once
// UI item paths and attributes by which the kernel names parts of the start window:
// "root.area.name", e.g. "dashport.statusbar.clock", and attributes such as "text".

#include <string>
#include <string_view>

#include "platform/com/hresult.h"

enum class ItemRoot { Dashport = 1, Pilot = 2 };
enum class ItemArea { Menu = 1, Client = 2, StatusBar = 3, Notifier = 4 };
enum class ItemAttribute {
    Unknown = 0,
    Text = 1,
    Enable = 2,
    Disable = 3,
    Show = 4,
    Hide = 5,
    Tooltip = 6,
    Status = 7,
    Channels = 8,
    Check = 9,
    Uncheck = 10,
};
// Status-bar fields; the status-bar part index is the field code minus 1.
enum class StatusField {
    None = 0,
    Help = 1,
    UserProfile = 2,
    AccessProfile = 3,
    OnlineState = 4,
    Extra = 5,
    Clock = 6,
    Icon = 7,
    MultiChannel = 8,
};

struct UiItem {
    ItemRoot root = ItemRoot::Dashport;
    ItemArea area = ItemArea::Client;
    StatusField statusField = StatusField::None;
    std::string menuEntry;
    std::string notification;
};

constexpr HRESULT kInvalidItemPath = static_cast<HRESULT>(0x80040701);
constexpr HRESULT kUnknownAttribute = static_cast<HRESULT>(0x80040702);

// False when the path has not exactly three non-empty parts or a part is not in its table.
// Names compare case-sensitively.
bool ParseItemPath(std::string_view path, UiItem& item);
ItemAttribute ParseItemAttribute(std::string_view name);
