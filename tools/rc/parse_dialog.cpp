// DIALOGEX and DIALOG statements with their controls.
#include <string_view>

#include "platform/resources/formats.h"
#include "tools/rc/constants.h"
#include "tools/rc/expression.h"
#include "tools/rc/parser.h"

namespace rc {
namespace {

namespace format = platform::resources::format;

// One row of kControlKinds: the keyword of a shorthand control statement, the class ordinal its
// control gets, the style bits added to WS_CHILD | WS_VISIBLE, and whether a quoted text comes
// before the id. With hasText false the statement starts straight at the id.
struct ControlKind {
    std::string_view keyword;
    uint16_t classAtom;
    uint32_t style;  // besides WS_CHILD | WS_VISIBLE
    bool hasText;
};

// The defaults of the Windows resource compiler for each control statement.
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", format::kClassStatic, 0x0000 | kWsGroup, true},
    {"CTEXT", format::kClassStatic, 0x0001 | kWsGroup, true},
    {"RTEXT", format::kClassStatic, 0x0002 | kWsGroup, true},
    {"PUSHBUTTON", format::kClassButton, 0x0000 | kWsTabStop, true},
    {"DEFPUSHBUTTON", format::kClassButton, 0x0001 | kWsTabStop, true},
    {"CHECKBOX", format::kClassButton, 0x0002 | kWsTabStop, true},
    {"AUTOCHECKBOX", format::kClassButton, 0x0003 | kWsTabStop, true},
    {"RADIOBUTTON", format::kClassButton, 0x0004 | kWsTabStop, true},
    {"STATE3", format::kClassButton, 0x0005 | kWsTabStop, true},
    {"AUTO3STATE", format::kClassButton, 0x0006 | kWsTabStop, true},
    {"GROUPBOX", format::kClassButton, 0x0007, true},
    {"AUTORADIOBUTTON", format::kClassButton, 0x0009 | kWsTabStop, true},
    {"PUSHBOX", format::kClassButton, 0x000A | kWsTabStop, true},
    {"EDITTEXT", format::kClassEdit, kWsBorder | kWsTabStop, false},
    {"LISTBOX", format::kClassListBox, 0x0001 | kWsBorder, false},
    {"COMBOBOX", format::kClassComboBox, 0x0001 | kWsTabStop, false},
    {"SCROLLBAR", format::kClassScrollBar, 0x0000, false},
};

// Style bit added to an ICON control, which has no kControlKinds row and takes the static class
// ordinal.
constexpr uint32_t kSsIcon = 0x0003;

// Linear search by case-insensitive keyword. Null means the token is no shorthand control, and
// control() reports it; CONTROL and ICON are checked before this is called.
const ControlKind* controlKind(const Token& token) {
    for (const auto& kind : kControlKinds) {
        if (token.isKeyword(kind.keyword)) return &kind;
    }
    return nullptr;
}

// The predefined classes by name, in any case, become their ordinals as Windows stores them.
std::optional<uint16_t> classAtom(const std::string& name) {
    // An Identifier token is built only to reuse isKeyword's case-insensitive comparison, so
    // "button" and "Button" both give kClassButton. Any other name gives nullopt and
    // genericControl keeps it as a named class.
    Token word;
    word.kind = TokenKind::Identifier;
    word.text = name;
    constexpr std::pair<std::string_view, uint16_t> kClasses[] = {
        {"BUTTON", format::kClassButton},       {"EDIT", format::kClassEdit},
        {"STATIC", format::kClassStatic},       {"LISTBOX", format::kClassListBox},
        {"SCROLLBAR", format::kClassScrollBar}, {"COMBOBOX", format::kClassComboBox}};
    for (auto [className, atom] : kClasses) {
        if (word.isKeyword(className)) return atom;
    }
    return std::nullopt;
}

}  // namespace

// Reads what follows DIALOG or DIALOGEX: optional statements, x, y, cx, cy, DIALOGEX's help id,
// the options, then controls up to END. Example: "DIALOGEX 0, 0, 200, 100, 5" sets helpId 5; for
// plain DIALOG the fifth value is not read, and the comma then fails as no option and no BEGIN.
bool Parser::dialog(DialogDefinition& dialog, bool extended) {
    if (!optionalStatements()) return false;
    if (!coordinate(dialog.x) || !expect(",") || !coordinate(dialog.y) || !expect(",") ||
        !coordinate(dialog.cx) || !expect(",") || !coordinate(dialog.cy)) {
        return false;
    }
    int64_t helpId = 0;
    if (extended && peek().isPunct(",")) {
        take();
        if (!expression(helpId)) return false;
        dialog.helpId = static_cast<uint32_t>(helpId);
    }
    // Default style, kept unless STYLE replaces it; the caption and font bits below are added even
    // after STYLE.
    dialog.style = kWsPopup | kWsBorder | kWsSysMenu;
    bool hasCaption = false;
    // dialogOption clears more when the next token is no option, so the loop ends at BEGIN or any
    // other token. The CAPTION check comes before the call because the call consumes the keyword.
    for (bool more = true; more;) {
        hasCaption = hasCaption || peek().isKeyword("CAPTION");
        if (!dialogOption(dialog, more)) return false;
    }
    // As the Windows resource compiler does: a caption brings its bar, a font its flag.
    if (hasCaption) dialog.style |= kWsCaption;
    // font() rejects an empty face, so a non-empty face means a FONT option was read.
    if (!dialog.fontFace.empty()) dialog.style |= kDsSetFont;
    if (!expectBegin()) return false;
    while (!atEnd()) {
        // Checked before each control is read, so the 65536th control fails at its first token.
        if (dialog.controls.size() == 0xFFFF) return fail(peek(), "too many controls");
        if (!control(dialog)) return false;
    }
    // Consumes the END or '}' that ended the loop.
    take();
    return true;
}

// Handles one option before BEGIN: when it recognizes one it consumes it with its operands and
// leaves more true; otherwise it consumes nothing and sets more false. LANGUAGE, CHARACTERISTICS
// and VERSION go to optionalStatements, which reads any run of them.
bool Parser::dialogOption(DialogDefinition& dialog, bool& more) {
    const Token& at = peek();
    more = true;
    if (at.isKeyword("STYLE")) {
        take();  // replaces the default style
        dialog.style = 0;
        return evaluateStyle(*this, dialog.style, failure_);
    }
    if (at.isKeyword("EXSTYLE")) {
        take();
        // Starts from zero like STYLE, so a repeated EXSTYLE keeps only the bits of the last one.
        dialog.exStyle = 0;
        return evaluateStyle(*this, dialog.exStyle, failure_);
    }
    if (at.isKeyword("CAPTION")) {
        take();
        return terminatedText(dialog.caption, "a dialog caption");
    }
    if (at.isKeyword("FONT")) return font(dialog);
    if (at.isKeyword("CLASS")) {
        take();
        // CLASS and MENU take a quoted or bare name, kept as written, or a number in 0 to 0xFFFF.
        return nameOrOrdinal(dialog.className, "a dialog class");
    }
    if (at.isKeyword("MENU")) {
        take();
        return nameOrOrdinal(dialog.menu, "a dialog menu");
    }
    if (at.isKeyword("LANGUAGE") || at.isKeyword("CHARACTERISTICS") || at.isKeyword("VERSION")) {
        return optionalStatements();
    }
    more = false;
    return true;
}

// FONT size, "face" [, weight [, italic [, charset]]]
bool Parser::font(DialogDefinition& dialog) {
    // at is kept so that an empty face is reported at the FONT keyword. Example: "FONT 8,
    // "Tahoma", 700, 1" gives size 8, weight 700, italic 1 and charset 0.
    Token at = take();
    int64_t size = 0, weight = 0, italic = 0, charset = 0;
    if (!number(size, 0, 0xFFFF, "font size") || !expect(",") ||
        !terminatedText(dialog.fontFace, "a font name")) {
        return false;
    }
    if (dialog.fontFace.empty()) return fail(at, "a font needs a face name");
    // The two arrays pair by index: the first extra value goes to weight (up to 0xFFFF), then
    // italic and charset (up to 0xFF). A fourth comma is not read here; it ends the options and
    // then fails at BEGIN.
    int64_t* optional[] = {&weight, &italic, &charset};
    const int64_t maxima[] = {0xFFFF, 0xFF, 0xFF};
    for (int i = 0; i < 3 && peek().isPunct(","); ++i) {
        take();
        if (!number(*optional[i], 0, maxima[i], "font value")) return false;
    }
    // These casts keep every bit: number() already held each value within its field's range.
    dialog.fontSize = static_cast<uint16_t>(size);
    dialog.fontWeight = static_cast<uint16_t>(weight);
    dialog.fontItalic = static_cast<uint8_t>(italic);
    dialog.fontCharset = static_cast<uint8_t>(charset);
    return true;
}

// Every control starts from WS_CHILD | WS_VISIBLE. CONTROL goes to genericControl, ICON to its own
// form, and the shorthand keywords to their kControlKinds row. The control is appended only once
// it is fully read, so a failed one leaves the dialog's list unchanged.
bool Parser::control(DialogDefinition& dialog) {
    Token at = take();
    ControlDefinition control;
    control.style = kWsChild | kWsVisible;
    if (at.isKeyword("CONTROL")) {
        if (!genericControl(control)) return false;
    } else if (at.isKeyword("ICON")) {
        // ICON picture, id, x, y [, cx, cy [, style [, exstyle [, help id]]]]
        control.className.ordinal = format::kClassStatic;
        // ICON's first operand is a name or an ordinal, not only a quoted text.
        control.style |= kSsIcon;
        // controlBox with sizeOptional true reads the optional tail itself, so no controlTail call
        // follows here.
        if (!nameOrOrdinal(control.text, "a control text") || !expect(",") ||
            !controlBox(control, true)) {
            return false;
        }
    } else if (const ControlKind* kind = controlKind(at)) {
        control.className.ordinal = kind->classAtom;
        control.style |= kind->style;
        // Copied before text() consumes the strings, so a NUL or U+FFFF error points at the text's
        // first token.
        Token textAt = peek();
        if (kind->hasText &&
            (!text(control.text.name) || !storableName(textAt, control.text, "a control text") ||
             !expect(","))) {
            return false;
        }
        if (!controlBox(control, false) || !controlTail(control)) return false;
    } else {
        return fail(at, "expected a control or END, found " + describe(at));
    }
    dialog.controls.push_back(std::move(control));
    return true;
}

// CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
bool Parser::genericControl(ControlDefinition& control) {
    // A quoted text is taken as a single token here; a name or a number goes through
    // nameOrOrdinal.
    int64_t id = 0;
    if (peek().kind == TokenKind::String) {
        Token at = take();
        control.text.name = std::move(at.text);
        if (!storableName(at, control.text, "a control text")) return false;
    } else if (!nameOrOrdinal(control.text, "a control text")) {
        return false;
    }
    if (!expect(",") || !number(id, -32768, 0xFFFF, "control id") || !expect(",")) return false;
    // Through int32 a negative id sign-extends: -1 becomes 0xFFFFFFFF, while 65535 stays
    // 0x0000FFFF.
    control.id = static_cast<uint32_t>(static_cast<int32_t>(id));
    if (peek().kind != TokenKind::String && peek().kind != TokenKind::Identifier) {
        return fail(peek(), "expected a control class, found " + describe(peek()));
    }
    Token classToken = take();
    // Known class names become their ordinals; any other name is stored as written and checked
    // like a text.
    if (auto atom = classAtom(classToken.text)) {
        control.className.ordinal = atom;
    } else {
        control.className.name = std::move(classToken.text);
        if (!storableName(classToken, control.className, "a control class")) return false;
    }
    // Here the style is required; it is evaluated onto the WS_CHILD | WS_VISIBLE already in
    // control.style.
    if (!expect(",") || !evaluateStyle(*this, control.style, failure_) || !expect(",")) {
        return false;
    }
    if (!coordinate(control.x) || !expect(",") || !coordinate(control.y) || !expect(",") ||
        !coordinate(control.cx) || !expect(",") || !coordinate(control.cy)) {
        return false;
    }
    int64_t value = 0;
    // Both trailing fields are optional but positional: one extra value is the exstyle, a second
    // is the help id.
    if (peek().isPunct(",")) {
        take();
        if (!evaluateStyle(*this, control.exStyle, failure_)) return false;
    }
    if (peek().isPunct(",")) {
        take();
        if (!expression(value)) return false;
        control.helpId = static_cast<uint32_t>(value);
    }
    return true;
}

// id, x, y, cx, cy; for ICON the size and all after it may be left out.
bool Parser::controlBox(ControlDefinition& control, bool sizeOptional) {
    // Reads id, x and y, then cx and cy unless sizeOptional is set and no comma follows y.
    // Example: "ICON "app", 1, 10, 10" stops after y with cx and cy unset.
    int64_t id = 0;
    if (!number(id, -32768, 0xFFFF, "control id") || !expect(",")) return false;
    control.id = static_cast<uint32_t>(static_cast<int32_t>(id));
    if (!coordinate(control.x) || !expect(",") || !coordinate(control.y)) return false;
    if (sizeOptional && !peek().isPunct(",")) return true;
    if (!expect(",") || !coordinate(control.cx) || !expect(",") || !coordinate(control.cy)) {
        return false;
    }
    // Only ICON reads its style tail here; for shorthand controls control() calls controlTail
    // after this returns.
    return !sizeOptional || controlTail(control);
}

// [, style [, exstyle [, help id]]]: the style adds to (or with NOT takes from) the defaults.
bool Parser::controlTail(ControlDefinition& control) {
    // Each field is optional but positional: a help id needs the style and exstyle commas before
    // it.
    if (peek().isPunct(",")) {
        take();
        if (!evaluateStyle(*this, control.style, failure_)) return false;
    }
    if (peek().isPunct(",")) {
        take();
        if (!evaluateStyle(*this, control.exStyle, failure_)) return false;
    }
    if (peek().isPunct(",")) {
        take();
        int64_t helpId = 0;
        if (!expression(helpId)) return false;
        control.helpId = static_cast<uint32_t>(helpId);
    }
    return true;
}

}  // namespace rc
