/*
 * Formats each host call as one line "object.operation(args)" and writes it, with passwords
 * masked, to the transcript's output. Read goes through Call only while read tracing is on, and
 * Call, Read and Line all end in the same masking write.
 */
#include "host/transcript.h"

#include "platform/strings/bstr.h"

void Transcript::Call(std::string_view object, std::string_view operation,
                      const std::string& args) {
    Line(std::string(object) + "." + std::string(operation) + "(" + args + ")");
}

void Transcript::Read(std::string_view object, std::string_view operation,
                      const std::string& args) {
    if (traceReads_) Call(object, operation, args);
}

std::string MaskPasswords(std::string_view text) {
    static constexpr std::string_view kPassword = "/p:";
    std::string masked;
    size_t pos = 0;
    // Example: x "/p:a\"b" y becomes x "/p:***" y. The backslash pair is skipped whole, so the
    // escaped quote does not end the password.
    for (size_t found; (found = text.find(kPassword, pos)) != std::string_view::npos;) {
        masked.append(text.substr(pos, found - pos)).append(kPassword).append("***");
        // The password runs to a blank or to the closing quote of a quoted text, whose escapes
        // belong to it.
        pos = found + kPassword.size();
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '"')
            pos += (text[pos] == '\\' && pos + 1 < text.size()) ? 2 : 1;
    }
    return masked.append(text.substr(pos));
}

void Transcript::Line(const std::string& text) {
    std::fprintf(out_, "%s\n", MaskPasswords(text).c_str());
    // Flushed after each line so that a reader of the output sees it at once.
    std::fflush(out_);
}

Transcript& transcript() {
    static Transcript instance;
    return instance;
}

std::string Quoted(BSTR text) { return platform::quoteC(platform::bstrToUtf8(text)); }

std::string Quoted(std::string_view text) { return platform::quoteC(text); }

std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}
