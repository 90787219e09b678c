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

void Transcript::Line(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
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
