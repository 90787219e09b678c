#pragma once
// Programs that the component starts itself rather than through the kernel: the additional
// software of the suite, the hotline information tool, and the address of the installed help.

#include <string>
#include <string_view>

// Starts the additional software named `product` with `arguments` (appended after a blank when
// not empty). False when it is not installed or its program cannot be started.
bool StartAdditionalSoftware(std::string_view product, std::string_view arguments);
// Starts "hotline_info" in the suite's program folder; the outcome is not checked.
void StartHotlineInfo();
// The installed help's "Exec" value; empty when the help is not installed.
std::string InstalledHelpValue();
// Expands a leading "%appinst%" (the suite's program folder) or "%appdata%" (the suite's common
// data folder) token of a help value; other values come back unchanged.
std::string ExpandHelpValue(const std::string& value);
