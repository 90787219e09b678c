#pragma once
// Keys of the GTK display: GDK key values as virtual-key codes.

namespace platform::display::gtk {

// The virtual key of a GDK key value, given as the key makes it without modifiers (1, not !);
// letters in either case. 0 for keys the window system has no code for.
int virtualKeyFromKeyval(unsigned keyval);

}  // namespace platform::display::gtk
