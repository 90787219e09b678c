#pragma once
// The tree of a package, one element a line in the order the package lists them: the size,
// whether the element is encrypted, and its path ("/" between levels, a folder ends in "/").

#include <ostream>
#include <string>

#include "platform/com/hresult.h"

// The error of opening the package; S_OK once listed.
HRESULT ListPackage(const std::string& package, std::ostream& out);
// A readable word for a storage or crypto error, e.g. "not a compound file".
std::string DescribeResult(HRESULT hr);
