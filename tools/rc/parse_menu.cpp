// MENU and ACCELERATORS statements.
#include "platform/strings/text.h"
#include "tools/rc/parser.h"

namespace rc {
namespace {

namespace res = platform::resources;

// Deeper than any menu of the suite; bounds the recursion on hostile scripts.
constexpr int kMaxMenuDepth = 8;

// Returns the option's flag, or 0 for a token that is no menu option; menuOptions stops on 0, so
// every recognized option must give a non-zero flag.
uint16_t menuOption(const Token& token) {
    if (token.isKeyword("GRAYED")) return res::kMenuGrayed;
    if (token.isKeyword("INACTIVE")) return 0x0002;
    if (token.isKeyword("CHECKED")) return res::kMenuChecked;
    if (token.isKeyword("MENUBARBREAK")) return 0x0020;
    if (token.isKeyword("MENUBREAK")) return 0x0040;
    if (token.isKeyword("HELP")) return 0x4000;
    return 0;
}

// NOINVERT's flag, defined locally; acceleratorOption returns it alongside the flags from
// platform::resources.
constexpr uint8_t kAccelNoInvert = 0x02;

// Same shape as menuOption: 0 means no flag. ASCII sets no bit, so accelerator() checks it
// separately.
uint8_t acceleratorOption(const Token& token) {
    if (token.isKeyword("VIRTKEY")) return res::kAccelVirtualKey;
    if (token.isKeyword("NOINVERT")) return kAccelNoInvert;
    if (token.isKeyword("SHIFT")) return res::kAccelShift;
    if (token.isKeyword("CONTROL")) return res::kAccelControl;
    if (token.isKeyword("ALT")) return res::kAccelAlt;
    return 0;
}

}  // namespace

// The top menu starts at depth 0 and each POPUP adds one, so levels 0 to 8 are read and a ninth
// nested POPUP fails.
bool Parser::menuItems(std::vector<MenuEntry>& items, int depth) {
    if (depth > kMaxMenuDepth) return fail(peek(), "menus nest too deeply");
    if (!expectBegin()) return false;
    while (!atEnd()) {
        if (peek().isKeyword("MENUITEM")) {
            if (!menuItem(items)) return false;
        } else if (peek().isKeyword("POPUP")) {
            if (!popup(items, depth)) return false;
        } else {
            return fail(peek(), "expected MENUITEM, POPUP or END, found " + describe(peek()));
        }
    }
    take();
    return true;
}

bool Parser::menuItem(std::vector<MenuEntry>& items) {
    take();
    MenuEntry entry;
    // "MENUITEM SEPARATOR" is stored with the separator flag only: no text, id or options.
    if (peek().isKeyword("SEPARATOR")) {
        take();
        entry.flags = res::kMenuSeparator;
        items.push_back(std::move(entry));
        return true;
    }
    int64_t id = 0;
    if (!terminatedText(entry.text, "a menu text") || !expect(",") ||
        !number(id, -32768, 0xFFFF, "command id")) {
        return false;
    }
    // A negative id wraps in uint16_t: -1 is stored as 0xFFFF.
    entry.id = static_cast<uint16_t>(id);
    if (!menuOptions(entry.flags)) return false;
    items.push_back(std::move(entry));
    return true;
}

bool Parser::popup(std::vector<MenuEntry>& items, int depth) {
    Token at = take();
    MenuEntry entry;
    // A POPUP has a text and options but no id; kMenuPopup marks it and its items go to children.
    if (!terminatedText(entry.text, "a menu text") || !menuOptions(entry.flags)) return false;
    entry.flags |= res::kMenuPopup;
    if (!menuItems(entry.children, depth + 1)) return false;
    if (entry.children.empty()) return fail(at, "POPUP \"" + entry.text + "\" has no items");
    items.push_back(std::move(entry));
    return true;
}

// Options follow with or without commas: "..., ID, GRAYED, CHECKED" or "... GRAYED CHECKED".
bool Parser::menuOptions(uint16_t& flags) {
    // Looks past an optional comma: after a comma a non-option fails, while without one it ends
    // the list and nothing is consumed. Example: ", GRAYED CHECKED END" takes ", GRAYED", then
    // "CHECKED", and stops at END.
    for (;;) {
        size_t comma = peek().isPunct(",") ? 1 : 0;
        uint16_t option = menuOption(peek(comma));
        if (option == 0) {
            if (comma) return fail(peek(1), "expected a menu option, found " + describe(peek(1)));
            return true;
        }
        // Takes the comma, if there was one, and then the option.
        for (size_t i = 0; i <= comma; ++i) take();
        flags |= option;
    }
}

bool Parser::accelerators(AcceleratorDefinition& table) {
    if (!optionalStatements() || !expectBegin()) return false;
    while (!atEnd()) {
        AcceleratorEntry entry;
        if (!accelerator(entry)) return false;
        table.entries.push_back(entry);
    }
    take();
    return true;
}

// KEY, COMMAND [, ASCII | VIRTKEY] [, NOINVERT] [, ALT] [, SHIFT] [, CONTROL]; KEY is "a",
// "^C" (the control character) or a number such as VK_F1.
bool Parser::accelerator(AcceleratorEntry& entry) {
    // A copy, since a reference from peek() does not outlive take(); it gives error positions and
    // tells a quoted key from a numeric one.
    Token at = peek();
    int64_t key = 0, command = 0;
    std::string keyText;
    if (at.kind == TokenKind::String) {
        keyText = take().text;
    } else if (!number(key, 0, 0xFFFF, "key")) {
        return false;
    }
    if (!expect(",") || !number(command, -32768, 0xFFFF, "command id")) return false;
    bool ascii = false;
    // Same comma rule as menuOptions; options may repeat and come in any order.
    for (;;) {
        size_t comma = peek().isPunct(",") ? 1 : 0;
        const Token& option = peek(comma);
        uint8_t flag = acceleratorOption(option);
        bool isAscii = option.isKeyword("ASCII");
        if (!flag && !isAscii) {
            if (comma) {
                return fail(peek(1), "expected an accelerator option, found " + describe(peek(1)));
            }
            break;
        }
        ascii = ascii || isAscii;
        entry.flags |= flag;
        for (size_t i = 0; i <= comma; ++i) take();
    }
    bool virtualKey = entry.flags & platform::resources::kAccelVirtualKey;
    // Both checks run only after every option is read, so the order of the options does not
    // matter.
    if (ascii && virtualKey) return fail(at, "an accelerator is either ASCII or VIRTKEY");
    if (!virtualKey && (entry.flags & (res::kAccelShift | res::kAccelControl))) {
        return fail(at, "SHIFT and CONTROL need VIRTKEY");
    }
    entry.command = static_cast<uint16_t>(command);
    // A quoted key must hold a character; "" fails here rather than in acceleratorKey.
    if (keyText.empty() && at.kind == TokenKind::String) {
        return fail(at, "an accelerator key cannot be empty");
    }
    if (at.kind != TokenKind::String) {
        entry.key = static_cast<uint16_t>(key);
        return true;
    }
    return acceleratorKey(at, keyText, virtualKey, entry.key);
}

bool Parser::acceleratorKey(const Token& at, const std::string& text, bool virtualKey,
                            uint16_t& key) {
    std::u16string units = platform::toUtf16(text);
    if (units.size() == 2 && units[0] == u'^') {
        // Lower-case letters are raised first, so "^c" and "^C" both give 'C' minus '@', that is
        // 0x43 - 0x40 = 3.
        char16_t letter = units[1] >= u'a' && units[1] <= u'z' ? units[1] - 32 : units[1];
        if (letter < u'A' || letter > u'Z') return fail(at, "\"^X\" needs a letter");
        if (virtualKey) return fail(at, "\"^X\" is a control character, not a VIRTKEY");
        key = static_cast<uint16_t>(letter - u'@');
        return true;
    }
    // A character outside the Basic Multilingual Plane takes two UTF-16 units and so fails here.
    if (units.size() != 1) return fail(at, "an accelerator key is one character");
    key = units[0];
    // Virtual keys of letters are their capitals.
    if (virtualKey && key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 32);
    return true;
}

}  // namespace rc
