#pragma once
// Loading and saving an XML settings file, encrypted or plain.

#include <string>

#include "xml/xml_document.h"

// Encrypted: the document as text in memory, encrypted into an encrypted file (the line ends
// stay single line feeds); true when the encryption succeeded. Plain: a text file whose lines
// end in carriage return and line feed.
bool SaveXmlDocument(const XmlDocument& document, const std::string& path, bool encrypted);
// Encrypted: the file is decrypted and loaded when it carries the tag and decrypts on this
// machine; otherwise (and when `encrypted` is off) the same file is loaded as plain XML, so a
// plain file is still accepted and the next save encrypts it.
bool LoadXmlDocument(XmlDocument& document, const std::string& path, bool encrypted);
