#pragma once
// The kernel's transcript: every call the component makes on a host object, as one line
// "object.Operation(arguments)". Reads are printed only when asked for; passwords never are.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/com/variant.h"

class Transcript {
public:
    void SetTraceReads(bool on) { traceReads_ = on; }
    void SetOutput(std::FILE* out) { out_ = out; }

    // A call that changes something or asks the host to act.
    void Call(std::string_view object, std::string_view operation, const std::string& args = "");
    // A call that only reads.
    void Read(std::string_view object, std::string_view operation, const std::string& args = "");
    void Line(const std::string& text);

private:
    std::FILE* out_ = stdout;
    bool traceReads_ = false;
};

Transcript& transcript();

// Every "/p:PASSWORD" of a messenger's arguments as "/p:***": the kernel prints no password.
std::string MaskPasswords(std::string_view text);

// Argument formatting: texts as C strings, VARIANTs as "VT_I4 5", joined with ", ".
std::string Quoted(BSTR text);
std::string Quoted(std::string_view text);
std::string Join(std::initializer_list<std::string> parts);
