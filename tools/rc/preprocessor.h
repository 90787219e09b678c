#pragma once
// The C preprocessor subset that resource scripts use: #include "FILE" (relative to the
// including file, then in the search folders; the Windows headers are built in and skipped),
// #define NAME [TEXT] without arguments, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif with
// defined(), #pragma (ignored) and #error. Like the Windows resource compiler, it reads only the
// directives of included .h and .c files. RC_INVOKED is defined.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/rc/diagnostic.h"
#include "tools/rc/lexer.h"
#include "tools/rc/token_stream.h"

namespace rc {

class Preprocessor {
public:
    // `searchFolders` are looked in for includes not found beside the including file.
    Preprocessor(SourceFiles& files, FileReader reader,
                 std::vector<std::string> searchFolders = {});
    ~Preprocessor();

    // Starts on the script `path` whose text has been read already.
    void begin(const std::string& path, std::string text);
    // The next token after directives and macros: End at the end, Error on the first failure
    // (and from then on).
    Token next();
    // Files that #include read, in order.
    const std::vector<std::string>& includedFiles() const { return included_; }

private:
    struct Frame;
    struct Conditional {
        bool active = false;  // this branch is being read
        bool taken = false;   // some branch of this #if has been taken
        bool sawElse = false;
        bool parentActive = false;
        Location where;
    };

    Token fail(Failure failure);
    bool active() const { return conditionals_.empty() || conditionals_.back().active; }
    bool directive(Frame& frame, const Token& hash);
    bool conditional(Frame& frame, const Token& name, std::vector<Token>& tokens);
    bool include(Frame& frame, const Token& name, const std::string& rest);
    bool define(const Token& name, std::vector<Token>& tokens);
    bool evaluateCondition(const Token& name, std::vector<Token>& tokens, bool& result);
    bool expand(const Token& use, std::vector<Token>& out, std::vector<std::string>& active,
                size_t& budget);
    bool endOfFile(const Frame& frame);

    SourceFiles& files_;
    FileReader reader_;
    std::vector<std::string> searchFolders_;
    std::vector<std::unique_ptr<Frame>> frames_;
    std::deque<Token> expanded_;
    std::map<std::string, std::vector<Token>, std::less<>> macros_;
    std::vector<Conditional> conditionals_;
    std::vector<std::string> included_;
    Token end_;
    Failure failure_;
    bool failed_ = false;
    Failure pending_;  // a failure of a helper, turned into an Error token by next()
};

}  // namespace rc
