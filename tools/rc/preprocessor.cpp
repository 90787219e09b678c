/*
 * Turns resource-script text into tokens, handling includes, argument-less macros and conditional
 * sections. next() reads from a stack of Frames, one per open file, each lexing its own text.
 * conditionals_ is shared by all frames, and each Frame remembers how many were open when it
 * started, so an included file cannot close an outer #if. Directives go through directive(), which
 * hands off to conditional(), include() and define(), while macro uses are expanded into the
 * expanded_ queue, which next() drains before reading on. Helpers report failures through
 * pending_; next() turns that into an Error token and, via failed_, returns the same failure on
 * every later call.
 */
#include "tools/rc/preprocessor.h"

#include <algorithm>
#include <string_view>

#include "tools/rc/expression.h"

namespace rc {
namespace {

// Compared with the count of open frames, which includes the script itself, so at most 15 includes
// can be nested.
constexpr size_t kMaxIncludeDepth = 16;
// Bounds how many macro names may be expanding at once within one use.
constexpr size_t kMaxExpansionDepth = 32;
// Tokens and expansions that one use of a macro may produce; bounds hostile definitions.
constexpr size_t kExpansionBudget = 100000;

std::string_view trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r\f\v");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\f\v");
    return text.substr(start, end - start + 1);
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return lower;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash so a name can be appended directly: "res/app.rc" gives "res/", and a
// bare name gives "", leaving the include path as written.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The Windows headers whose constants are built in.
bool isWindowsHeader(const std::string& path) {
    static constexpr std::string_view kHeaders[] = {
        "windows.h",  "winres.h", "winresrc.h", "afxres.h", "winuser.h", "winuser.rh", "commctrl.h",
        "richedit.h", "dlgs.h",   "winver.h",   "winnt.h",  "windef.h",  "prsht.h"};
    // Only the base name counts, without regard to case, so "sdk/WinUser.h" matches as well.
    std::string name = lowerAscii(baseName(path));
    return std::find(std::begin(kHeaders), std::end(kHeaders), name) != std::end(kHeaders);
}

bool readsOnlyDirectives(const std::string& path) {
    std::string name = lowerAscii(baseName(path));
    for (std::string_view extension : {".h", ".hh", ".hpp", ".c"}) {
        // The name must be longer than the extension, so a file called just ".h" is read in full.
        if (name.size() > extension.size() && name.ends_with(extension)) return true;
    }
    return false;
}

// These words are handled even in left-out text, so nested #if and #endif keep their pairing
// there.
bool isConditionalWord(const std::string& word) {
    return word == "if" || word == "ifdef" || word == "ifndef" || word == "elif" ||
           word == "else" || word == "endif";
}

}  // namespace

struct Preprocessor::Frame {
    Frame(std::string content, int fileIndex, bool onlyDirectives, size_t base)
        : text(std::move(content)),
          lexer(text, fileIndex),
          file(fileIndex),
          directivesOnly(onlyDirectives),
          conditionalBase(base) {}

    std::string text;  // before `lexer`, which reads it
    Lexer lexer;
    int file;
    bool directivesOnly;
    size_t conditionalBase;  // conditionals opened before this file
};

Preprocessor::Preprocessor(SourceFiles& files, FileReader reader,
                           std::vector<std::string> searchFolders)
    : files_(files), reader_(std::move(reader)), searchFolders_(std::move(searchFolders)) {}

Preprocessor::~Preprocessor() = default;

void Preprocessor::begin(const std::string& path, std::string text) {
    int index = files_.add(path);
    frames_.push_back(std::make_unique<Frame>(std::move(text), index, false, 0));
    // end_ is returned once no frame is left; giving it the script's file index lets that End
    // token name the script.
    end_.file = index;
    Token one;
    one.kind = TokenKind::Number;
    one.number = 1;
    one.text = "1";
    macros_["RC_INVOKED"] = {one};
}

Token Preprocessor::fail(Failure failure) {
    failed_ = true;
    failure_ = std::move(failure);
    // Dropping the frames and any pending expansion leaves nothing to read; later calls return the
    // stored failure through the check at the top of next().
    frames_.clear();
    expanded_.clear();
    Token token;
    token.kind = TokenKind::Error;
    token.text = failure_.message;
    token.file = failure_.where.file;
    token.line = failure_.where.line;
    return token;
}

Token Preprocessor::next() {
    if (failed_) return fail(failure_);
    for (;;) {
        if (!expanded_.empty()) {
            Token token = std::move(expanded_.front());
            expanded_.pop_front();
            return token;
        }
        if (frames_.empty()) return end_;
        Frame& frame = *frames_.back();
        // Left-out text and the C code of headers are skipped line by line, unread.
        if (!active() || frame.directivesOnly) frame.lexer.skipToDirective();
        Token token = frame.lexer.next();
        if (token.kind == TokenKind::Error) return fail(failureAt(token, token.text));
        if (token.kind == TokenKind::End) {
            if (!endOfFile(frame)) return fail(pending_);
            // The outermost file's own End token is kept, so its location is reported on every
            // later call.
            if (frames_.size() == 1) end_ = token;
            frames_.pop_back();
            continue;
        }
        // A '#' starts a directive only as the first token of a line; elsewhere it is passed on as
        // punctuation.
        if (token.lineStart && token.isPunct("#")) {
            if (!directive(frame, token)) return fail(pending_);
            continue;
        }
        if (token.kind == TokenKind::Identifier && macros_.contains(token.text)) {
            std::vector<Token> out;
            std::vector<std::string> activeNames;
            size_t budget = kExpansionBudget;
            if (!expand(token, out, activeNames, budget)) return fail(pending_);
            expanded_.insert(expanded_.end(), out.begin(), out.end());
            continue;
        }
        return token;
    }
}

bool Preprocessor::endOfFile(const Frame& frame) {
    // Conditionals opened before this file belong to the including file; any beyond the base were
    // opened here and not closed. The first of them is reported: with base 2 and three open,
    // conditionals_[2].
    if (conditionals_.size() > frame.conditionalBase) {
        pending_ = {conditionals_[frame.conditionalBase].where, "#if has no #endif"};
        return false;
    }
    return true;
}

bool Preprocessor::directive(Frame& frame, const Token& hash) {
    // The rest of the line is taken from the file and lexed again on its own, numbered from the
    // '#' line, so a directive cannot reach past its line.
    std::string line = frame.lexer.restOfLine();
    Lexer lineLexer(line, frame.file, hash.line);
    Token name = lineLexer.next();
    if (name.kind == TokenKind::End) return true;  // a lone '#'
    if (name.kind != TokenKind::Identifier) {
        if (!active()) return true;
        pending_ = failureAt(name, name.kind == TokenKind::Error
                                       ? name.text
                                       : "expected a directive after '#', found " + describe(name));
        return false;
    }
    bool isConditional = isConditionalWord(name.text);
    // Other directives, #include and #error among them, have no effect in left-out text; the
    // conditional words are still followed for nesting.
    if (!isConditional && !active()) return true;
    if (name.text == "include") return include(frame, name, lineLexer.restOfLine());
    if (name.text == "pragma") return true;  // code pages and the like: scripts are UTF-8
    if (name.text == "error") {
        pending_ = failureAt(name, "#error " + std::string(trim(lineLexer.restOfLine())));
        return false;
    }
    std::vector<Token> tokens;
    for (Token token = lineLexer.next(); token.kind != TokenKind::End; token = lineLexer.next()) {
        if (token.kind == TokenKind::Error) {
            if (!active()) break;  // left-out text need not make sense
            pending_ = failureAt(token, token.text);
            return false;
        }
        tokens.push_back(std::move(token));
    }
    if (isConditional) return conditional(frame, name, tokens);
    if (name.text == "define") return define(name, tokens);
    if (name.text == "undef") {
        if (tokens.empty() || tokens[0].kind != TokenKind::Identifier) {
            pending_ = failureAt(name, "#undef needs a name");
            return false;
        }
        macros_.erase(tokens[0].text);
        return true;
    }
    pending_ = failureAt(name, "unknown directive '#" + name.text + "'");
    return false;
}

bool Preprocessor::conditional(Frame& frame, const Token& name, std::vector<Token>& tokens) {
    const std::string& word = name.text;
    Location where{name.file, name.line};
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        bool parent = active();
        bool value = false;
        // Inside a left-out parent the condition is not evaluated, so value stays false and no
        // branch of this #if is ever read.
        if (parent && word == "if" && !evaluateCondition(name, tokens, value)) return false;
        if (parent && word != "if") {
            if (tokens.empty() || tokens[0].kind != TokenKind::Identifier) {
                pending_ = failureAt(name, "#" + word + " needs a name");
                return false;
            }
            value = macros_.contains(tokens[0].text) == (word == "ifdef");
        }
        // Example: #if 0, #elif 1, #else. The #if pushes active and taken false; the #elif
        // evaluates 1 and sets both true; the #else then sets active to parentActive && !taken,
        // which is false.
        conditionals_.push_back({parent && value, value, false, parent, where});
        return true;
    }
    // An #else, #elif or #endif may only close a conditional opened in the same file.
    if (conditionals_.size() <= frame.conditionalBase) {
        pending_ = {where, "#" + word + " without #if"};
        return false;
    }
    Conditional& open = conditionals_.back();
    if (word == "endif") {
        conditionals_.pop_back();
        return true;
    }
    // #endif was handled above, so only a further #else or #elif is refused here.
    if (open.sawElse) {
        pending_ = {where, "#" + word + " after #else"};
        return false;
    }
    if (word == "else") {
        open.active = open.parentActive && !open.taken;
        open.taken = open.sawElse = true;
        return true;
    }
    bool value = false;  // #elif
    // Once a branch is taken, or the parent is left out, the #elif expression is not evaluated, so
    // errors in it are not reported.
    if (!open.taken && open.parentActive && !evaluateCondition(name, tokens, value)) return false;
    open.active = open.parentActive && !open.taken && value;
    open.taken = open.taken || value;
    return true;
}

bool Preprocessor::evaluateCondition(const Token& name, std::vector<Token>& tokens, bool& result) {
    std::vector<Token> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        // defined NAME and defined(NAME) become 1 or 0 before macro expansion, so the name itself
        // is never expanded.
        if (token.kind == TokenKind::Identifier && token.text == "defined") {
            bool paren = i + 1 < tokens.size() && tokens[i + 1].isPunct("(");
            size_t at = i + 1 + (paren ? 1 : 0);
            if (at >= tokens.size() || tokens[at].kind != TokenKind::Identifier ||
                (paren && (at + 1 >= tokens.size() || !tokens[at + 1].isPunct(")")))) {
                pending_ = failureAt(token, "defined needs a name");
                return false;
            }
            Token value = token;
            value.kind = TokenKind::Number;
            value.number = macros_.contains(tokens[at].text) ? 1 : 0;
            value.text = std::to_string(value.number);
            resolved.push_back(value);
            // Skips the name and, with parentheses, the closing ')'. Example: with FOO defined and
            // BAR defined as 2, "defined(FOO) && BAR" becomes 1 && 2.
            i = at + (paren ? 1 : 0);
        } else if (token.kind == TokenKind::Identifier && macros_.contains(token.text)) {
            std::vector<std::string> activeNames;
            size_t budget = kExpansionBudget;
            if (!expand(token, resolved, activeNames, budget)) return false;
        } else {
            resolved.push_back(token);
        }
    }
    Token end = name;
    end.kind = TokenKind::End;
    end.text = "end of the line";
    VectorStream stream(std::move(resolved), end);
    int64_t value = 0;
    if (!evaluateExpression(stream, UnknownNames::AreZero, value, pending_)) return false;
    // Anything after a complete expression, as in "#if 1 2", fails.
    if (stream.peek().kind != TokenKind::End) {
        pending_ =
            failureAt(stream.peek(), "unexpected " + describe(stream.peek()) + " in #" + name.text);
        return false;
    }
    result = value != 0;
    return true;
}

bool Preprocessor::include(Frame& frame, const Token& name, const std::string& rest) {
    std::string_view text = trim(rest);
    char close = text.empty() ? 0 : text[0] == '"' ? '"' : text[0] == '<' ? '>' : 0;
    size_t end = close ? text.find(close, 1) : std::string_view::npos;
    // end == 1 is an empty name, as in "" or <>.
    if (end == std::string_view::npos || end == 1) {
        pending_ = failureAt(name, "#include expects \"FILE\" or <FILE>");
        return false;
    }
    std::string file(text.substr(1, end - 1));
    // Backslashes become slashes so the folder helpers, which look only for '/', split the path.
    std::replace(file.begin(), file.end(), '\\', '/');
    std::string_view after = trim(text.substr(end + 1));
    if (!after.empty() && !after.starts_with("//") && !after.starts_with("/*")) {
        pending_ = failureAt(name, "unexpected text after #include");
        return false;
    }
    // An angle-bracketed Windows header is skipped without a lookup; a quoted one is looked for
    // first and skipped only if no candidate opens.
    if (close == '>' && isWindowsHeader(file)) return true;
    if (frames_.size() >= kMaxIncludeDepth) {
        pending_ = failureAt(name, "#include nests too deeply");
        return false;
    }
    // A relative name is tried beside the including file first, then in each search folder in
    // order, adding a '/' where the folder lacks one.
    std::vector<std::string> candidates{file[0] == '/' ? file
                                                       : folderOf(files_.name(frame.file)) + file};
    if (file[0] != '/') {
        for (const auto& folder : searchFolders_) {
            candidates.push_back(folder + (folder.ends_with('/') ? "" : "/") + file);
        }
    }
    std::string path, content, reason, firstReason;
    for (const auto& candidate : candidates) {
        if (reader_(candidate, content, reason)) {
            path = candidate;
            break;
        }
        // When no candidate opens, the reason from the first attempt is the one reported.
        if (firstReason.empty()) firstReason = reason;
    }
    if (path.empty()) {
        if (isWindowsHeader(file)) return true;
        pending_ = failureAt(name, "cannot open include file '" + file + "': " + firstReason);
        return false;
    }
    included_.push_back(path);
    int index = files_.add(path);
    // The new frame records how many conditionals are open now as its base; .h, .hh, .hpp and .c
    // files are read for directives only.
    frames_.push_back(std::make_unique<Frame>(std::move(content), index, readsOnlyDirectives(path),
                                              conditionals_.size()));
    return true;
}

bool Preprocessor::define(const Token& name, std::vector<Token>& tokens) {
    if (tokens.empty() || tokens[0].kind != TokenKind::Identifier) {
        pending_ = failureAt(name, "#define needs a name");
        return false;
    }
    // A '(' directly after the name makes a macro with arguments; with a space before it, as in
    // "#define X (1)", the parenthesis is part of the body.
    if (tokens.size() > 1 && tokens[1].isPunct("(") && !tokens[1].spaceBefore) {
        pending_ = failureAt(name, "macros with arguments are not supported");
        return false;
    }
    // A later #define of the same name replaces the body; an empty body makes each use expand to
    // nothing.
    macros_[tokens[0].text] = std::vector<Token>(tokens.begin() + 1, tokens.end());
    return true;
}

bool Preprocessor::expand(const Token& use, std::vector<Token>& out,
                          std::vector<std::string>& activeNames, size_t& budget) {
    // Named by the macro the script used, not by one nested inside it.
    const std::string& used = activeNames.empty() ? use.text : activeNames.front();
    // The depth limit counts names being expanded at once; the budget, shared by the whole use,
    // loses one for each macro expanded and each token produced.
    if (activeNames.size() >= kMaxExpansionDepth || budget == 0) {
        pending_ = failureAt(use, "macro expansion of '" + used + "' is too large");
        return false;
    }
    --budget;
    activeNames.push_back(use.text);
    for (const Token& body : macros_.find(use.text)->second) {
        Token token = body;
        // Every expanded token reports the place of the use, not of the definition.
        token.file = use.file;
        token.line = use.line;
        token.lineStart = false;
        // A name already being expanded is emitted as a plain identifier. Example: with "#define A
        // A + 1", A gives the tokens A, +, 1.
        bool nested =
            token.kind == TokenKind::Identifier && macros_.contains(token.text) &&
            std::find(activeNames.begin(), activeNames.end(), token.text) == activeNames.end();
        if (nested) {
            if (!expand(token, out, activeNames, budget)) return false;
            continue;
        }
        if (budget == 0) {
            pending_ =
                failureAt(use, "macro expansion of '" + activeNames.front() + "' is too large");
            return false;
        }
        --budget;
        out.push_back(std::move(token));
    }
    // The name is popped so a later token of the enclosing body may expand it again.
    activeNames.pop_back();
    return true;
}

}  // namespace rc
