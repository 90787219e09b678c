// Loads arbitrary bytes as an XML document, writes the tree back and reads that output again.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    XmlDocument document("iso-8859-1");
    document.Load(input);

    std::ostringstream output;
    document.Write(output);

    std::istringstream written(output.str());
    XmlDocument reread("iso-8859-1");
    reread.Load(written);
    return 0;
}
