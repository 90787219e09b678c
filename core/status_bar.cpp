#include "core/status_bar.h"

std::string StatusBar::PartText(int) const { return {}; }

void StatusBar::SetPartText(int, const std::string&) {}

void StatusBar::SetPartTooltip(int, const std::string&) {}
