#pragma once
// Byte layouts that dashport-rc writes and the loader reads. All numbers are little-endian.
//
// The table, exported by a resource library as "DashportResources" (its size in bytes as the
// uint64_t "DashportResourcesSize"); offsets count from the start of the table:
//   header, 16 bytes:  "DPRT", u16 version, u16 0, u32 entry count, u32 0
//   entry, 20 bytes:   u16 type, u16 number, u32 name offset, u32 name size,
//                      u32 data offset, u32 data size
// A name size of 0 marks a numbered entry. Names are upper-case UTF-8 without a terminator.
//
// Payloads keep the Windows resource formats, so that their rules (string blocks of 16,
// group icons, template flags) carry over unchanged:
//   string block   16 times (u16 length, UTF-16 units)
//   bitmap         a DIB: BITMAPINFOHEADER (or a later version), masks, colour table, pixels
//   group icon     u16 0, u16 1, u16 count, then per image 14 bytes: u8 width, u8 height,
//                  u8 colours, u8 0, u16 planes, u16 bit count, u32 size, u16 icon number
//   icon           a DIB of twice the image height: colour pixels, then the 1-bit AND mask
//   menu           u16 0, u16 0, then items: u16 flags, u16 id (not for pop-ups), UTF-16 text
//                  with terminator; a pop-up's items follow it; the last of a level has kMenuEnd
//   accelerators   8 bytes each: u16 flags, u16 key, u16 command, u16 0; the last has kAccelLast
//   dialog         the extended dialog template (DLGTEMPLATEEX with DLGITEMTEMPLATEEX items)

#include <cstddef>
#include <cstdint>

namespace platform::resources::format {

constexpr char kMagic[4] = {'D', 'P', 'R', 'T'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 20;
constexpr const char* kDataSymbol = "DashportResources";
constexpr const char* kSizeSymbol = "DashportResourcesSize";

constexpr int kStringsPerBlock = 16;

constexpr uint16_t kMenuEnd = 0x0080;
constexpr uint8_t kAccelLast = 0x80;

constexpr uint16_t kDialogSignature = 0xFFFF;
constexpr uint32_t kDialogSetFont = 0x00000040;  // DS_SETFONT: the template carries a font
// A name or an ordinal: 0x0000 empty, 0xFFFF followed by a number, else UTF-16 with terminator.
constexpr uint16_t kOrdinalMark = 0xFFFF;
// Ordinals of the predefined control classes.
constexpr uint16_t kClassButton = 0x80;
constexpr uint16_t kClassEdit = 0x81;
constexpr uint16_t kClassStatic = 0x82;
constexpr uint16_t kClassListBox = 0x83;
constexpr uint16_t kClassScrollBar = 0x84;
constexpr uint16_t kClassComboBox = 0x85;

constexpr size_t kGroupIconHeaderSize = 6;
constexpr size_t kGroupIconEntrySize = 14;

}  // namespace platform::resources::format
