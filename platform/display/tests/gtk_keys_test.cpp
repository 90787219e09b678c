/*
 * Checks virtualKeyFromKeyval against a table of GDK key values and against keys that are expected
 * to have no code.
 */
#include "platform/display/gtk_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/user/keys.h"

namespace platform::display::gtk {
namespace {

TEST(GtkKeys, KeyValuesBecomeVirtualKeys) {
    // Both letter cases, the keypad and main Enter, and the right or left modifiers each fold to
    // one code; F12 is checked as VK_F1 + 11, relying on consecutive function-key codes.
    const struct {
        unsigned keyval;
        int vk;
    } cases[] = {
        {GDK_KEY_v, 'V'},
        {GDK_KEY_V, 'V'},
        {GDK_KEY_7, '7'},
        {GDK_KEY_F1, VK_F1},
        {GDK_KEY_F10, VK_F10},
        {GDK_KEY_F12, VK_F1 + 11},
        {GDK_KEY_Return, VK_RETURN},
        {GDK_KEY_KP_Enter, VK_RETURN},
        {GDK_KEY_Control_R, VK_CONTROL},
        {GDK_KEY_Shift_L, VK_SHIFT},
        {GDK_KEY_Alt_L, VK_MENU},
        {GDK_KEY_Escape, VK_ESCAPE},
        {GDK_KEY_ISO_Left_Tab, VK_TAB},
        {GDK_KEY_Delete, VK_DELETE},
        {GDK_KEY_KP_Left, VK_LEFT},
        {GDK_KEY_Page_Down, VK_NEXT},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyFromKeyval(c.keyval), c.vk) << c.keyval;
}

TEST(GtkKeys, KeysWithoutACodeAreZero) {
    // A shifted symbol, a Super key, F13 and VoidSymbol are all expected to give 0.
    for (unsigned keyval : {GDK_KEY_exclam, GDK_KEY_Super_L, GDK_KEY_F13, GDK_KEY_VoidSymbol}) {
        EXPECT_EQ(virtualKeyFromKeyval(keyval), 0) << keyval;
    }
}

}  // namespace
}  // namespace platform::display::gtk
