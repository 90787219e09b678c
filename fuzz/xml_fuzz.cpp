// Loads arbitrary bytes as an XML document. Whatever loads must survive the round trip: the
// tree written out loads again without error and writes the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "xml/xml_document.h"

namespace {

bool load(const std::string& text, XmlDocument& document) {
    std::istringstream input(text);
    return document.Load(input);
}

std::string written(const XmlDocument& document) {
    std::ostringstream output;
    if (!document.Write(output)) std::abort();
    return output.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XmlDocument document("iso-8859-1");
    if (!load(std::string(reinterpret_cast<const char*>(data), size), document)) return 0;
    const std::string first = written(document);

    XmlDocument reread("iso-8859-1");
    if (!load(first, reread)) std::abort();
    if (written(reread) != first) std::abort();
    return 0;
}
