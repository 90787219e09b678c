/*
 * Turns the token stream into a Script. parse() reads statements until the End token; each is a
 * STRINGTABLE, a top-level LANGUAGE, or a named resource whose kind keyword selects the MENU,
 * ACCELERATORS, DIALOG or picture readers. All reading goes through peek(), which fills the
 * lookahead_ deque from source_ on demand, and take(), which pops its front. On an error a reader
 * records it with fail() and returns false, and every caller passes that false straight up, so
 * parsing stops at the first error. Shared helpers check ranges, join adjacent quoted texts, and
 * reject NULs and U+FFFF-led names, which the stored form could not keep.
 */
#include "tools/rc/parser.h"

#include <algorithm>

#include "platform/strings/text.h"
#include "tools/rc/expression.h"

namespace rc {
namespace {

// Memory flags are accepted and dropped wherever optionalStatements or picture() meets them; they
// set no bit anywhere.
bool isMemoryFlag(const Token& token) {
    for (auto word : {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL",
                      "SHARED", "NONSHARED"}) {
        if (token.isKeyword(word)) return true;
    }
    return false;
}

// Only ASCII letters are raised; UTF-8 bytes of other characters are at least 0x80 and pass
// unchanged, so "about" and "About" both name ABOUT.
std::string upperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return text;
}

}  // namespace

// Buffers tokens until index ahead exists, so peek(1) reads two. Elements of a deque keep their
// address while others are pushed at its back, so the returned reference stays usable until take()
// pops that token.
const Token& Parser::peek(size_t ahead) {
    while (lookahead_.size() <= ahead) lookahead_.push_back(source_.next());
    return lookahead_[ahead];
}

Token Parser::take() {
    // Makes sure at least one token is buffered before front() is moved out.
    peek();
    Token token = std::move(lookahead_.front());
    lookahead_.pop_front();
    return token;
}

// Keeps only the latest failure; since every caller stops on false, that is the first error met.
// When at is an Error token, its own text (the lexer's or preprocessor's message) replaces the
// parser's message.
bool Parser::fail(const Token& at, std::string message) {
    // A failure of the preprocessor or lexer is the one to report.
    failure_ = failureAt(at, at.kind == TokenKind::Error ? at.text : std::move(message));
    return false;
}

bool Parser::expect(std::string_view punct) {
    if (peek().isPunct(punct)) {
        take();
        return true;
    }
    return fail(peek(), "expected '" + std::string(punct) + "', found " + describe(peek()));
}

bool Parser::atBegin() { return peek().isKeyword("BEGIN") || peek().isPunct("{"); }
bool Parser::atEnd() { return peek().isKeyword("END") || peek().isPunct("}"); }

bool Parser::expectBegin() {
    if (atBegin()) {
        take();
        return true;
    }
    return fail(peek(), "expected BEGIN, found " + describe(peek()));
}

// Names with no known value are errors here. The result is not range-checked; number() and its
// callers do that.
bool Parser::expression(int64_t& value) {
    return evaluateExpression(*this, UnknownNames::AreErrors, value, failure_);
}

// at is copied before the expression consumes tokens, so the error points at its first token.
// Example: number(v, 0, 0xFFFF, "string id") on 70000 fails with "string id 70000 out of range (0
// to 65535)".
bool Parser::number(int64_t& value, int64_t min, int64_t max, std::string_view what) {
    Token at = peek();
    if (!expression(value)) return false;
    if (value < min || value > max) {
        return fail(at, std::string(what) + " " + std::to_string(value) + " out of range (" +
                            std::to_string(min) + " to " + std::to_string(max) + ")");
    }
    return true;
}

bool Parser::coordinate(int16_t& value) {
    int64_t number = 0;
    if (!this->number(number, -32768, 32767, "coordinate")) return false;
    value = static_cast<int16_t>(number);
    return true;
}

// At least one quoted token is needed; any that follow are appended, so "Save" " As" gives "Save
// As".
bool Parser::text(std::string& value) {
    if (peek().kind != TokenKind::String) {
        return fail(peek(), "expected a text in quotes, found " + describe(peek()));
    }
    value = take().text;
    while (peek().kind == TokenKind::String) value += take().text;  // adjacent texts join
    return true;
}

// Menus and dialogs store their texts zero-terminated: a NUL would end the text early and
// put what follows out of step with the template.
bool Parser::terminatedText(std::string& value, std::string_view what) {
    Token at = peek();
    return text(value) && storable(at, value, what);
}

bool Parser::storable(const Token& at, const std::string& value, std::string_view what) {
    if (value.find('\0') == std::string::npos) return true;
    return fail(at, std::string(what) + " cannot hold a NUL character");
}

// A stored name that begins with U+FFFF would read back as a number.
bool Parser::storableName(const Token& at, const NameOrOrdinal& value, std::string_view what) {
    // An ordinal carries no name, so there is nothing to check.
    if (value.ordinal) return true;
    if (!storable(at, value.name, what)) return false;
    // Converted to UTF-16 because the check is on the first stored unit, not the first UTF-8 byte.
    if (platform::toUtf16(value.name).starts_with(u'\xFFFF')) {
        return fail(at, std::string(what) + " cannot begin with U+FFFF");
    }
    return true;
}

bool Parser::nameOrOrdinal(NameOrOrdinal& value, std::string_view what) {
    // Identifiers and strings become names as written (not upper-cased, unlike resource names);
    // anything else is evaluated as a number in 0 to 0xFFFF.
    if (peek().kind == TokenKind::String || peek().kind == TokenKind::Identifier) {
        Token at = take();
        value.name = std::move(at.text);
        return storableName(at, value, what);
    }
    int64_t number = 0;
    if (!this->number(number, 0, 0xFFFF, "number")) return false;
    value.ordinal = static_cast<uint16_t>(number);
    return true;
}

bool Parser::parse(Script& script) {
    while (peek().kind != TokenKind::End) {
        if (!statement(script)) return false;
    }
    return true;
}

bool Parser::statement(Script& script) {
    if (peek().isKeyword("STRINGTABLE")) return stringTable(script);
    // A LANGUAGE line outside any resource is read and dropped by optionalStatements.
    if (peek().isKeyword("LANGUAGE")) return optionalStatements();
    return resource(script);
}

// LANGUAGE, CHARACTERISTICS and VERSION are read and dropped: a library holds one language.
bool Parser::optionalStatements() {
    // The statements may come in any order and repeat; the loop stops at the first other token
    // without consuming it.
    for (;;) {
        int64_t ignored = 0;
        if (isMemoryFlag(peek())) {
            take();
        } else if (peek().isKeyword("LANGUAGE")) {
            take();
            // LANGUAGE takes two expressions, as in "LANGUAGE 9, 1"; both are evaluated only to
            // check them and move past them.
            if (!expression(ignored) || !expect(",") || !expression(ignored)) return false;
        } else if (peek().isKeyword("CHARACTERISTICS") || peek().isKeyword("VERSION")) {
            take();
            if (!expression(ignored)) return false;
        } else {
            return true;
        }
    }
}

bool Parser::stringTable(Script& script) {
    take();
    if (!optionalStatements() || !expectBegin()) return false;
    while (!atEnd()) {
        Token at = peek();
        int64_t id = 0;
        if (!number(id, 0, 0xFFFF, "string id")) return false;
        // The comma between the id and the text may be left out.
        if (peek().isPunct(",")) take();
        std::string value;
        if (!text(value)) return false;
        // The length limit counts UTF-16 units, not UTF-8 bytes.
        if (platform::toUtf16(value).size() > 0xFFFF) return fail(at, "text is too long");
        // strings_ spans every STRINGTABLE of this parse, so an id repeated in a later block also
        // fails; the first definition's place is kept for the message.
        auto [first, added] =
            strings_.emplace(static_cast<uint16_t>(id), Location{at.file, at.line});
        if (!added) {
            return fail(at, "string " + std::to_string(id) + " is defined twice (first at " +
                                files_.name(first->second.file) + ":" +
                                std::to_string(first->second.line) + ")");
        }
        script.strings.push_back({static_cast<uint16_t>(id), std::move(value), {at.file, at.line}});
    }
    take();
    return true;
}

// A name is upper-cased ASCII, and an empty quoted name is rejected. A number must lie in 0 to
// 0xFFFF; "1" and "(1)" both give the ordinal 1.
bool Parser::resourceName(ResourceId& name) {
    const Token& at = peek();
    if (at.kind == TokenKind::Identifier || at.kind == TokenKind::String) {
        if (at.text.empty()) return fail(at, "a resource name cannot be empty");
        name = ResourceId(upperAscii(take().text));
        return true;
    }
    // Only a token that can begin an expression is evaluated; others get the plainer message that
    // no resource statement starts here.
    if (at.kind != TokenKind::Number && !at.isPunct("(") && !at.isPunct("-")) {
        return fail(at, "expected a resource statement, found " + describe(at));
    }
    int64_t number = 0;
    if (!this->number(number, 0, 0xFFFF, "resource number")) return false;
    name = ResourceId(static_cast<uint16_t>(number));
    return true;
}

bool Parser::resource(Script& script) {
    Token at = peek();
    ResourceId name(uint16_t{0});
    if (!resourceName(name)) return false;
    // The token after the name selects the kind; it is consumed before any branch.
    Token kind = take();
    Location where{at.file, at.line};
    if (kind.isKeyword("MENU")) {
        MenuDefinition menu;
        if (!optionalStatements()) return false;
        if (!menuItems(menu.items, 0)) return false;
        // An empty MENU is rejected here, as an empty POPUP is in popup().
        if (menu.items.empty()) return fail(at, "MENU " + name.describe() + " has no items");
        script.resources.push_back({name, where, std::move(menu)});
    } else if (kind.isKeyword("ACCELERATORS")) {
        AcceleratorDefinition table;
        if (!accelerators(table)) return false;
        script.resources.push_back({name, where, std::move(table)});
    } else if (kind.isKeyword("DIALOGEX") || kind.isKeyword("DIALOG")) {
        DialogDefinition dialog;
        if (!this->dialog(dialog, kind.isKeyword("DIALOGEX"))) return false;
        script.resources.push_back({name, where, std::move(dialog)});
    } else if (kind.isKeyword("BITMAP")) {
        BitmapDefinition bitmap;
        if (!picture(bitmap.file)) return false;
        script.resources.push_back({name, where, std::move(bitmap)});
    } else if (kind.isKeyword("ICON")) {
        IconDefinition icon;
        if (!picture(icon.file)) return false;
        script.resources.push_back({name, where, std::move(icon)});
    } else if (kind.kind == TokenKind::Identifier) {
        return fail(kind, "unknown resource kind '" + kind.text + "'");
    } else {
        return fail(kind, "expected a resource kind after " + name.describe() + ", found " +
                              describe(kind));
    }
    return true;
}

// "\" separates folders too, as in scripts written on Windows.
bool Parser::picture(PictureFile& picture) {
    while (isMemoryFlag(peek())) take();
    Token file = take();
    if (file.kind != TokenKind::String || file.text.empty()) {
        return fail(file, "expected the picture's file name in quotes, found " + describe(file));
    }
    picture.name = file.text;
    std::replace(picture.name.begin(), picture.name.end(), '\\', '/');
    const std::string& naming = files_.name(file.file);
    size_t slash = naming.rfind('/');
    picture.folder = slash == std::string::npos ? std::string() : naming.substr(0, slash + 1);
    return true;
}

}  // namespace rc
