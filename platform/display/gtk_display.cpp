#include "platform/display/gtk_display.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/browser/webkit_backend.h"
#include "platform/display/display.h"
#include "platform/display/gtk_keys.h"
#include "platform/system/clock.h"
#include "platform/user/desktop.h"
#include "platform/user/event_loop.h"
#include "platform/user/input.h"
#include "platform/user/keyboard.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::display::gtk {
namespace {

// One top-level window on the screen. Lives on the GTK thread.
struct ScreenWindow {
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;  // a top-level widget: GTK owns it until it is destroyed
    GtkWidget* fixed = nullptr;   // inside `window`: the raster, and web views above it
    GtkWidget* area = nullptr;    // inside `fixed` at (0, 0), showing the raster
    RECT rect{};                  // the window system's place for it
    uint64_t presented = 1;       // changes handed to the screen
    uint64_t drawn = 0;           // the last of them drawn there
};

struct Screen {
    std::thread::id thread;  // GTK's
    std::map<HWND, std::unique_ptr<ScreenWindow>> windows;

    ScreenWindow* find(HWND hwnd) {
        auto found = windows.find(hwnd);
        return found == windows.end() ? nullptr : found->second.get();
    }
};

// Never destroyed: windows may go while static objects are torn down.
Screen*& screenSlot() {
    static Screen* screen = nullptr;
    return screen;
}

using Work = std::function<void()>;

// Runs `work` on the GTK thread: now when called there, else from the GLib loop.
void onGtkThread(Work work) {
    if (std::this_thread::get_id() == screenSlot()->thread) {
        work();
        return;
    }
    auto owned = std::make_unique<Work>(std::move(work));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<Work*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned.release(), [](gpointer data) { std::unique_ptr<Work>(static_cast<Work*>(data)); });
}

// Input ---------------------------------------------------------------------------------------

POINT screenPoint(const ScreenWindow& record, double x, double y) {
    return gdi::offsetPoint({record.rect.left, record.rect.top}, static_cast<LONG>(std::floor(x)),
                            static_cast<LONG>(std::floor(y)));
}

// Makes the window system's Shift, Ctrl and Alt agree with the event's modifiers; keys pressed
// while another application had the keyboard would otherwise stay held or unheld.
void syncModifiers(guint state, int exceptVk = 0) {
    static const struct {
        int vk;
        guint mask;
    } modifiers[] = {
        {VK_SHIFT, GDK_SHIFT_MASK}, {VK_CONTROL, GDK_CONTROL_MASK}, {VK_MENU, GDK_MOD1_MASK}};
    for (const auto& modifier : modifiers) {
        if (modifier.vk == exceptVk) continue;
        const bool down = (state & modifier.mask) != 0;
        if (down != (user::asyncKeyState(modifier.vk) < 0)) user::injectKey(modifier.vk, down);
    }
}

gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    user::injectMouseMove(screenPoint(*static_cast<ScreenWindow*>(data), event->x, event->y));
    return TRUE;
}

gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    // The window system makes its own double clicks from two presses.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
    user::MouseButton button;
    switch (event->button) {
        case 1:
            button = user::MouseButton::Left;
            break;
        case 2:
            button = user::MouseButton::Middle;
            break;
        case 3:
            button = user::MouseButton::Right;
            break;
        default:
            return FALSE;
    }
    syncModifiers(event->state);
    const POINT point = screenPoint(*static_cast<ScreenWindow*>(data), event->x, event->y);
    user::injectMouseButton(button, event->type == GDK_BUTTON_PRESS, point);
    return TRUE;
}

gboolean onLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    // Grabs and moves into a child widget take the pointer nowhere.
    if (event->mode != GDK_CROSSING_NORMAL || event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    user::injectMouseMove(screenPoint(*static_cast<ScreenWindow*>(data), event->x, event->y));
    return FALSE;
}

// The key value that the key makes without modifiers, so that Shift+1 is the key 1.
guint plainKeyval(const GdkEventKey& event) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
    if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode,
                                            static_cast<GdkModifierType>(0), event.group, &keyval,
                                            nullptr, nullptr, nullptr)) {
        return keyval;
    }
    return event.keyval;
}

gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer) {
    // A page that has the keyboard focus gets its keys, so that it can be typed into and its own
    // accelerators work. Ctrl and Alt chords and the function keys stay the window system's:
    // its shortcuts, menus and accelerators come first.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    const bool chord = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
    const bool functionKey = event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F35;
    if (focus != nullptr && WEBKIT_IS_WEB_VIEW(focus) && !chord && !functionKey) return FALSE;
    const int vk = virtualKeyFromKeyval(plainKeyval(*event));
    if (vk == 0) return FALSE;
    syncModifiers(event->state, vk);
    user::injectKey(vk, event->type == GDK_KEY_PRESS);
    return TRUE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // The window decides for itself whether it closes.
    user::postMessage(static_cast<ScreenWindow*>(data)->hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// Drawing -------------------------------------------------------------------------------------

// What the screen shows of each window: copies of the rasters, taken when they are presented by
// the thread that painted them (the window's, which alone paints and sizes its raster) and
// read by the GTK thread, so that a window of another thread (a splash screen) never has its
// raster read while it changes.
class RasterCopies {
public:
    void take(HWND hwnd, const RECT& area) {
        cairo_surface_t* raster = user::windowRaster(hwnd);
        if (raster == nullptr) return;
        cairo_surface_flush(raster);
        const int width = cairo_image_surface_get_width(raster);
        const int height = cairo_image_surface_get_height(raster);
        std::lock_guard guard(mutex_);
        Surface& copy = copies_[hwnd];
        RECT part = area;
        if (!copy || cairo_image_surface_get_width(copy.get()) != width ||
            cairo_image_surface_get_height(copy.get()) != height) {
            copy.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            part = {0, 0, width, height};
        }
        cairo_t* cr = cairo_create(copy.get());
        cairo_rectangle(cr, part.left, part.top, part.right - part.left, part.bottom - part.top);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, raster, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    void drop(HWND hwnd) {
        std::lock_guard guard(mutex_);
        copies_.erase(hwnd);
    }

    void paint(HWND hwnd, cairo_t* cr) {
        std::lock_guard guard(mutex_);
        auto found = copies_.find(hwnd);
        if (found == copies_.end()) return;
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, found->second.get(), 0, 0);
        cairo_paint(cr);
    }

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

    std::mutex mutex_;
    std::map<HWND, Surface> copies_;
};

// Never destroyed, like the screen.
RasterCopies& rasterCopies() {
    static auto* copies = new RasterCopies;
    return *copies;
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* record = static_cast<ScreenWindow*>(data);
    record->drawn = record->presented;
    rasterCopies().paint(record->hwnd, cr);
    return TRUE;
}

// Windows -------------------------------------------------------------------------------------

void place(ScreenWindow& record, const RECT& rect) {
    record.rect = rect;
    const int width = std::max<int>(1, gdi::rectWidth(rect));
    const int height = std::max<int>(1, gdi::rectHeight(rect));
    gtk_widget_set_size_request(record.area, width, height);
    gtk_window_move(GTK_WINDOW(record.window), rect.left, rect.top);
    gtk_window_resize(GTK_WINDOW(record.window), width, height);
    ++record.presented;
    gtk_widget_queue_draw(record.area);
}

// Where the window system keeps the place of a new window.
struct NewWindow {
    HWND hwnd = nullptr;
    RECT rect{};
    bool popup = false;
    HWND owner = nullptr;
};

void create(Screen& screen, const NewWindow& request) {
    auto record = std::make_unique<ScreenWindow>();
    record->hwnd = request.hwnd;
    record->window = gtk_window_new(request.popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(record->window);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    if (ScreenWindow* owner = screen.find(request.owner)) {
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->window));
    }
    record->area = gtk_drawing_area_new();
    gtk_widget_add_events(record->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                            GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
    record->fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), record->fixed);
    gtk_fixed_put(GTK_FIXED(record->fixed), record->area, 0, 0);
    gtk_widget_show(record->fixed);
    gtk_widget_show(record->area);
    gtk_widget_add_events(record->window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);

    ScreenWindow* data = record.get();
    g_signal_connect(record->area, "draw", G_CALLBACK(onDraw), data);
    g_signal_connect(record->area, "motion-notify-event", G_CALLBACK(onMotion), data);
    g_signal_connect(record->area, "button-press-event", G_CALLBACK(onButton), data);
    g_signal_connect(record->area, "button-release-event", G_CALLBACK(onButton), data);
    g_signal_connect(record->area, "leave-notify-event", G_CALLBACK(onLeave), data);
    g_signal_connect(record->window, "key-press-event", G_CALLBACK(onKey), data);
    g_signal_connect(record->window, "key-release-event", G_CALLBACK(onKey), data);
    g_signal_connect(record->window, "delete-event", G_CALLBACK(onDelete), data);
    place(*record, request.rect);
    screen.windows[request.hwnd] = std::move(record);
}

void destroy(Screen& screen, HWND hwnd) {
    auto found = screen.windows.find(hwnd);
    if (found == screen.windows.end()) return;
    gtk_widget_destroy(found->second->window);
    screen.windows.erase(found);
}

void show(Screen& screen, HWND hwnd, bool visible) {
    ScreenWindow* record = screen.find(hwnd);
    if (record == nullptr) return;
    if (!visible) {
        gtk_widget_hide(record->window);
    } else if (gtk_window_get_window_type(GTK_WINDOW(record->window)) == GTK_WINDOW_POPUP) {
        gtk_widget_show(record->window);
    } else {
        gtk_window_present(GTK_WINDOW(record->window));
    }
}

bool waitForModalMessage();

// Owned pop-ups without a caption (menus, lists, tips) are placed exactly and never focused.
bool isPopup(HWND hwnd) {
    const auto style = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE));
    return user::getWindow(hwnd, GW_OWNER) != nullptr && (style & WS_POPUP) &&
           (style & WS_CAPTION) != WS_CAPTION;
}

class GtkDisplay : public Display {
public:
    void windowCreated(HWND hwnd) override {
        NewWindow request;
        request.hwnd = hwnd;
        user::getWindowRect(hwnd, &request.rect);
        request.popup = isPopup(hwnd);
        request.owner = user::getWindow(hwnd, GW_OWNER);
        onGtkThread([request] { create(*screenSlot(), request); });
    }
    void windowDestroyed(HWND hwnd) override {
        rasterCopies().drop(hwnd);
        onGtkThread([hwnd] { destroy(*screenSlot(), hwnd); });
    }
    void windowPlaced(HWND hwnd, const RECT& rect) override {
        onGtkThread([hwnd, rect] {
            if (ScreenWindow* record = screenSlot()->find(hwnd)) place(*record, rect);
        });
    }
    void windowShown(HWND hwnd, bool visible) override {
        onGtkThread([hwnd, visible] { show(*screenSlot(), hwnd, visible); });
    }
    void present(HWND hwnd, const RECT& area) override {
        rasterCopies().take(hwnd, area);
        onGtkThread([hwnd, area] {
            ScreenWindow* record = screenSlot()->find(hwnd);
            if (record == nullptr) return;
            ++record->presented;
            gtk_widget_queue_draw_area(record->area, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
        });
    }
    bool waitInModalLoop() override { return waitForModalMessage(); }
};

// The loop ------------------------------------------------------------------------------------

// The window system's messages as a GLib source: ready when the window system has woken the
// thread or a timer is due; dispatching pumps them.
struct LoopState {
    std::atomic<bool> woken{true};  // anything sent before the source existed counts
    std::atomic<bool> quitAsked{false};
    int modalDepth = 0;  // GTK thread only: modal loops take their messages themselves
};

LoopState& loopState() {
    static auto* state = new LoopState;
    return *state;
}

// At most this many messages per turn, so that screen events get their turn.
constexpr size_t kMessagesPerTurn = 500;

gboolean prepareSource(GSource*, gint* timeout) {
    if (loopState().woken) {
        *timeout = 0;
        return TRUE;
    }
    const uint32_t next = user::millisecondsToNextTimer();
    if (next == 0) return TRUE;
    *timeout =
        next == clock::kWaitForever ? -1 : static_cast<gint>(std::min<uint32_t>(next, INT_MAX));
    return FALSE;
}

gboolean checkSource(GSource*) { return loopState().woken || user::millisecondsToNextTimer() == 0; }

gboolean dispatchSource(GSource*, GSourceFunc, gpointer) {
    loopState().woken = false;
    if (loopState().modalDepth > 0) return G_SOURCE_CONTINUE;
    if (user::pump(kMessagesPerTurn) >= kMessagesPerTurn) loopState().woken = true;
    return G_SOURCE_CONTINUE;
}

// One turn of the GLib loop that ends when a message may have come. The message source may be
// blocked (the modal loop runs inside its dispatch), so the next timer gets an alarm of its own.
bool waitForModalMessage() {
    if (std::this_thread::get_id() != screenSlot()->thread) {
        user::waitMessage(clock::kWaitForever);
        return true;
    }
    if (loopState().woken.exchange(false)) return true;
    const uint32_t next = user::millisecondsToNextTimer();
    if (next == 0) return true;
    GSource* alarm = nullptr;
    if (next != clock::kWaitForever) {
        alarm = g_timeout_source_new(next);
        g_source_set_callback(
            alarm, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(alarm, nullptr);
    }
    ++loopState().modalDepth;
    g_main_context_iteration(nullptr, TRUE);
    --loopState().modalDepth;
    if (alarm != nullptr) {
        g_source_destroy(alarm);
        g_source_unref(alarm);
    }
    // Whatever the modal loop leaves behind, the outer loop looks at.
    if (loopState().modalDepth == 0) loopState().woken = true;
    return true;
}

GSourceFuncs sourceFuncs = {prepareSource, checkSource, dispatchSource, nullptr, nullptr, nullptr};

void attachMessageSource() {
    GSource* source = g_source_new(&sourceFuncs, sizeof(GSource));
    g_source_set_name(source, "window messages");
    g_source_attach(source, nullptr);
    g_source_unref(source);  // the context keeps it
    user::setWakeHandler([] {
        loopState().woken = true;
        g_main_context_wakeup(nullptr);
    });
}

// The screen's size and work area become the desktop's.
void adoptScreenSize() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return;
    GdkRectangle geometry{}, work{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work);
    user::setDesktop({geometry.x + geometry.width, geometry.y + geometry.height},
                     {work.x, work.y, work.x + work.width, work.y + work.height});
}

}  // namespace

bool open() {
    if (isOpen()) return true;
    // Numbers and texts are formatted by the program's own rules, not the user's locale.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    auto screen = std::make_unique<Screen>();
    screen->thread = std::this_thread::get_id();
    screenSlot() = screen.release();
    adoptScreenSize();
    attachMessageSource();
    install(std::make_shared<GtkDisplay>());
    // Browser controls made from now on render their pages in WebKitGTK.
    browser::setScreenBackendFactory(browser::makeWebKitBackend);
    return true;
}

bool isOpen() { return screenSlot() != nullptr; }

void run(const std::function<bool()>& shouldEnd) {
    if (!isOpen()) return;
    while (!loopState().quitAsked && !user::quitPending() && !(shouldEnd && shouldEnd())) {
        g_main_context_iteration(nullptr, TRUE);
    }
    loopState().quitAsked = false;
}

void quit() {
    loopState().quitAsked = true;
    g_main_context_wakeup(nullptr);
}

bool runUntil(const std::function<bool()>& done, uint32_t milliseconds) {
    if (!isOpen()) return done();
    const gint64 deadline = g_get_monotonic_time() + gint64{milliseconds} * 1000;
    while (!done()) {
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) return done();
        // Wakes the iteration at the deadline when nothing else happens.
        GSource* alarm = g_timeout_source_new(static_cast<guint>(left / 1000 + 1));
        g_source_set_callback(
            alarm, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(alarm, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        g_source_destroy(alarm);
        g_source_unref(alarm);
    }
    return true;
}

void* containerOf(HWND hwnd) {
    if (!isOpen()) return nullptr;
    ScreenWindow* record = screenSlot()->find(hwnd);
    return record != nullptr ? record->fixed : nullptr;
}

bool isShownOnScreen(HWND hwnd) {
    if (!isOpen()) return false;
    ScreenWindow* record = screenSlot()->find(hwnd);
    return record != nullptr && gtk_widget_get_mapped(record->window) &&
           record->drawn == record->presented;
}

bool writeScreenPng(HWND hwnd, const std::string& path, std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    if (!isOpen()) return fail("no screen");
    ScreenWindow* record = screenSlot()->find(hwnd);
    if (record == nullptr) return fail("not a top-level window");
    GdkWindow* window = gtk_widget_get_window(record->window);
    if (window == nullptr || !gtk_widget_get_mapped(record->window))
        return fail("not on the screen");
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y,
                                   gdk_window_get_width(window), gdk_window_get_height(window));
    if (shot == nullptr) return fail("the screen cannot be read there");
    GError* saveError = nullptr;
    const bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", &saveError, nullptr);
    g_object_unref(shot);
    if (!saved) {
        std::string reason = saveError != nullptr ? saveError->message : "cannot write";
        g_clear_error(&saveError);
        return fail(reason);
    }
    return true;
}

}  // namespace platform::display::gtk
