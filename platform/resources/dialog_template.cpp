/*
 * Decodes an extended dialog template into a DialogTemplate with its controls. decodeDialog checks
 * the version and signature, reads the dialog's own fields and, only when the style asks for one,
 * its font, then hands the same ByteReader to readControl once per declared control. The reader's
 * failure flag is checked after the header and after each control, so cut-short bytes give nullopt
 * rather than a partial dialog.
 */
#include "platform/resources/byte_reader.h"
#include "platform/resources/formats.h"
#include "platform/resources/payloads.h"
#include "platform/strings/text.h"

namespace platform::resources {
namespace {

struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;
};

// The first unit decides the form: the ordinal mark takes the next unit as the number, zero leaves
// an empty text, and anything else is already the first character, so it seeds the string before
// utf16z reads the rest; units 'O', 'K', 0 read as "OK".
NameOrOrdinal readNameOrOrdinal(ByteReader& reader) {
    NameOrOrdinal result;
    uint16_t first = reader.u16();
    if (first == format::kOrdinalMark) {
        result.isOrdinal = true;
        result.ordinal = reader.u16();
    } else if (first != 0) {
        std::u16string text(1, static_cast<char16_t>(first));
        text += reader.utf16z();
        result.text = toUtf8(text);
    }
    return result;
}

// Ordinals read as "#128", the Windows spelling of a number where a name is expected.
std::string asText(const NameOrOrdinal& value) {
    if (!value.isOrdinal) return value.text;
    std::string text = "#";
    text += std::to_string(value.ordinal);
    return text;
}

// Ordinals outside the predefined classes fall back to asText, so 0x90 reads as "#144".
std::string className(const NameOrOrdinal& value) {
    if (!value.isOrdinal) return value.text;
    switch (value.ordinal) {
        case format::kClassButton:
            return "BUTTON";
        case format::kClassEdit:
            return "EDIT";
        case format::kClassStatic:
            return "STATIC";
        case format::kClassListBox:
            return "LISTBOX";
        case format::kClassScrollBar:
            return "SCROLLBAR";
        case format::kClassComboBox:
            return "COMBOBOX";
        default:
            return asText(value);
    }
}

template <typename T>
void readBox(ByteReader& reader, T& item) {
    item.x = reader.i16();
    item.y = reader.i16();
    item.cx = reader.i16();
    item.cy = reader.i16();
}

bool readControl(ByteReader& reader, DialogControl& control) {
    // Items start on 4-byte boundaries counted from the start of the template, since the reader
    // was built on its first byte.
    reader.align(4);
    reader.skip(4);  // help id
    control.exStyle = reader.u32();
    control.style = reader.u32();
    readBox(reader, control);
    // The id is stored in 32 bits; only its low 16 are kept.
    control.id = static_cast<uint16_t>(reader.u32());
    control.className = className(readNameOrOrdinal(reader));
    control.text = asText(readNameOrOrdinal(reader));
    // A creation-data length beyond the remaining bytes fails the reader, so this control returns
    // false.
    reader.skip(reader.u16());  // creation data
    return reader.ok();
}

}  // namespace

std::optional<DialogTemplate> decodeDialog(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    uint16_t version = reader.u16(), signature = reader.u16();
    // Too few bytes read as zeros, so a short payload fails the version test here.
    if (version != 1 || signature != format::kDialogSignature) return std::nullopt;
    DialogTemplate dialog;
    reader.skip(4);  // help id
    dialog.exStyle = reader.u32();
    dialog.style = reader.u32();
    uint16_t count = reader.u16();
    readBox(reader, dialog);
    readNameOrOrdinal(reader);  // menu: dialogs of the component have none
    dialog.className = className(readNameOrOrdinal(reader));
    dialog.caption = toUtf8(reader.utf16z());
    // Without this flag no font block is present and the controls follow the caption directly.
    if (dialog.style & format::kDialogSetFont) {
        dialog.fontPointSize = reader.u16();
        dialog.fontWeight = reader.u16();
        dialog.fontItalic = reader.u8() != 0;
        reader.skip(1);  // character set
        dialog.fontFace = toUtf8(reader.utf16z());
    }
    if (!reader.ok()) return std::nullopt;
    for (uint16_t i = 0; i < count; ++i) {
        DialogControl control;
        if (!readControl(reader, control)) return std::nullopt;
        dialog.controls.push_back(std::move(control));
    }
    return dialog;
}

}  // namespace platform::resources
