/*
 * Shows each browser control as a WebKitGTK web view and connects its page to the host. attach
 * builds the view with a script that defines window.external and with a message handler that
 * receives its calls; onMessage unpacks each call and call invokes the control's external object
 * through IDispatch. navigate, setInnerHtml and runScript act on the page by loading or evaluating
 * scripts. A 50 ms timer and place keep each view's holder at its control's position in the
 * top-level window's GTK container. The views_ map, keyed by control handle, is the state these
 * share; a call for a control that was never attached does nothing, and runScript reports it as
 * failed.
 */
#include "platform/browser/webkit_backend.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/com/variant.h"
#include "platform/display/gtk_display.h"
#include "platform/strings/bstr.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::browser {

namespace {

namespace user = platform::user;

// Must match both the messageHandlers name the shim posts to and the detail of the
// "script-message-received" signal connected in attach; otherwise the page's calls never arrive.
constexpr const char* kMessageHandler = "dpexternal";

// window.external for every frame. The element collections live on the top window, where the
// host's later scripts find them; a frame of another origin keeps its own.
constexpr const char* kExternalShim = R"JS((function () {
  var top = window;
  try { top = window.top; void top.document; } catch (e) { top = window; }
  if (!top.__dpFrames) top.__dpFrames = {};
  var external = new Proxy({}, { get: function (target, name) {
    if (typeof name !== 'string' || name === 'then') return undefined;
    return function () {
      var args = Array.prototype.slice.call(arguments);
      if (name === 'OnLoad' && args.length > 1) { top.__dpFrames[String(args[0])] = args[1]; args = [args[0]]; }
      for (var i = 0; i < args.length; ++i) {
        var t = typeof args[i];
        if (t !== 'string' && t !== 'number' && t !== 'boolean') args[i] = (args[i] == null) ? '' : String(args[i]);
      }
      window.webkit.messageHandlers.dpexternal.postMessage({ method: name, args: args });
      return 0;
    };
  } });
  Object.defineProperty(window, 'external', { value: external, configurable: true, writable: true });
})();)JS";

// A JavaScript string literal of UTF-8 text.
std::string jsString(const std::string& text) {
    // Builds the literal byte by byte, so bytes of 0x80 and above pass through unchanged and UTF-8
    // sequences stay whole. Example: the text a"b< becomes "a\"b\x3C".
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '<':
                out += "\\x3C";
                break;  // never closes a script element
            default:
                // Other control characters become hex escapes, so a tab (0x09) becomes \x09 and no
                // raw control byte reaches the script.
                if (c < 0x20) {
                    char escaped[8];
                    g_snprintf(escaped, sizeof escaped, "\\x%02X", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The address as WebKit takes it: "file://" and a plain path become a file URI.
std::string webAddress(const std::string& address) {
    const std::string file = "file://";
    if (address.rfind(file, 0) == 0 && address.size() > file.size() &&
        address[file.size()] == '/') {
        gchar* uri = g_filename_to_uri(address.c_str() + file.size(), nullptr, nullptr);
        if (uri) {
            std::string converted = uri;
            g_free(uri);
            return converted;
        }
    }
    if (!address.empty() && address[0] == '/') {
        gchar* uri = g_filename_to_uri(address.c_str(), nullptr, nullptr);
        std::string converted = uri ? uri : address;
        g_free(uri);
        return converted;
    }
    return address;
}

void startScript(WebKitWebView* view, const std::string& script) {
    // Fire and forget: there is no cancellable and no callback, so the script's result and any
    // error are dropped.
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

// The argument of a page's call as the external object takes it.
void toVariant(JSCValue* value, VARIANT& out) {
    // Whole numbers from -2147483648 to 4294967295 become VT_I4. Above 2147483647 the int64 cast
    // wraps, so 4294967295 arrives as -1. Fractions such as 1.5, NaN and values out of range fall
    // through and are sent as text.
    if (jsc_value_is_number(value)) {
        const double number = jsc_value_to_double(value);
        if (number >= -2147483648.0 && number <= 4294967295.0 &&
            number == static_cast<int64_t>(number)) {
            out.vt = VT_I4;
            out.lVal = static_cast<int32_t>(static_cast<int64_t>(number));
            return;
        }
    }
    if (jsc_value_is_boolean(value)) {
        out.vt = VT_BOOL;
        out.boolVal = jsc_value_to_boolean(value) ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    // Any other value is sent as its string form. A null result from jsc_value_to_string gives an
    // empty BSTR.
    gchar* text = jsc_value_to_string(value);
    out.vt = VT_BSTR;
    out.bstrVal = allocBstr(std::string_view(text ? text : ""));
    g_free(text);
}


struct View {
    HWND control = nullptr;
    WebKitWebView* web = nullptr;
    // Holds the web view at the control's size. A GtkLayout asks its container for its own
    // size only, not for its child's natural size (a web view's is its page's), so the top-level
    // window keeps the size of its raster.
    GtkWidget* holder = nullptr;
    // The GtkFixed of the control's top-level window that currently holds `holder`, or null when
    // that window has none.
    GtkWidget* container = nullptr;
    // Starts with -1 values that no real rectangle matches, so the first sync always moves and
    // sizes the holder.
    RECT placed{-1, -1, -1, -1};
    // Whether the holder is currently shown. sync compares against this and calls show or hide
    // only when the state changes.
    bool shown = false;
    // From a load asked for or started until it finished or was stopped. (The view's own
    // "is-loading" stays set when a load is stopped before it was committed.)
    bool loading = false;
};

class WebKitBackend final : public Backend {
public:
    WebKitBackend() = default;
    ~WebKitBackend() override {
        // The timer callback uses `this`, so it is removed before the backend goes.
        if (syncTimer_) g_source_remove(syncTimer_);
    }

    bool rendersPages() const override { return true; }

    // The shim and the message handler go on the content manager before the view is created with
    // it, so the shim is already in place when the view's first document starts.
    void attach(HWND control) override {
        auto view = std::make_unique<View>();
        view->control = control;
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* shim =
            webkit_user_script_new(kExternalShim, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, shim);
        webkit_user_script_unref(shim);
        g_signal_connect(content, "script-message-received::dpexternal",
                         G_CALLBACK(&WebKitBackend::onMessage), view.get());
        webkit_user_content_manager_register_script_message_handler(content, kMessageHandler);
        // Views of one backend share a web process: a second process would cost more time to
        // start than the small pages of a skin take to load.
        WebKitWebView* related = views_.empty() ? nullptr : views_.begin()->second->web;
        view->web =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content,
                                         related ? "related-view" : nullptr, related, nullptr));
        // The view keeps its own reference to the content manager; this drops only the local one.
        g_object_unref(content);
        // Sinks the floating reference, so the backend owns the view until detach unrefs it.
        g_object_ref_sink(view->web);
        g_signal_connect(view->web, "load-changed", G_CALLBACK(&WebKitBackend::onLoadChanged),
                         view.get());
        view->holder = gtk_layout_new(nullptr, nullptr);
        g_object_ref_sink(view->holder);
        gtk_layout_put(GTK_LAYOUT(view->holder), GTK_WIDGET(view->web), 0, 0);
        gtk_widget_show(GTK_WIDGET(view->web));
        WebKitSettings* settings = webkit_web_view_get_settings(view->web);
        // The skin's pages are local files with frames that reach each other.
        webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
        // The view is stored before the first sync, and the timer starts with the first view and
        // ticks every 50 ms.
        views_[control] = std::move(view);
        sync(*views_[control]);
        if (!syncTimer_) syncTimer_ = g_timeout_add(50, &WebKitBackend::syncAll, this);
    }

    void detach(HWND control) override {
        auto found = views_.find(control);
        if (found == views_.end()) return;
        View& view = *found->second;
        // The holder is taken out of its container first, then destroyed, and the two sunk
        // references are dropped. Reaching `view` through the map entry ends with the erase.
        if (view.container) gtk_container_remove(GTK_CONTAINER(view.container), view.holder);
        gtk_widget_destroy(view.holder);
        g_object_unref(view.holder);
        g_object_unref(view.web);
        views_.erase(found);
        // The timer stops with the last view; the next attach starts it again.
        if (views_.empty() && syncTimer_) {
            g_source_remove(syncTimer_);
            syncTimer_ = 0;
        }
    }

    void place(HWND control) override {
        if (View* view = find(control)) sync(*view);
    }

    void navigate(HWND control, const Navigation& navigation) override {
        View* view = find(control);
        if (!view) return;
        const std::string address = webAddress(navigation.url);
        // A request for a new window leaves the control's own page and its `loading` state
        // untouched.
        if (navigation.flags & kNavOpenInNewWindow) {
            openInNewWindow(*view, address);
            return;
        }
        // Only a whole-page load marks the view busy. A load into a named frame goes through
        // window.open in the page and does not change `loading`.
        if (navigation.targetFrame.empty()) view->loading = true;
        if (!navigation.targetFrame.empty()) {
            startScript(view->web, "window.open(" + jsString(address) + ", " +
                                       jsString(navigation.targetFrame) + "); 0");
        } else if (!navigation.url.empty() && navigation.url[0] == '<') {
            webkit_web_view_load_html(view->web, navigation.url.c_str(), nullptr);
        } else {
            webkit_web_view_load_uri(view->web, address.c_str());
        }
    }

    // A browser window of its own on `address`, as a page asks for one: the control keeps its
    // page. The window goes when the user closes it.
    static void openInNewWindow(View& opener, const std::string& address) {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
        GtkWidget* web =
            GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener.web, nullptr));
        gtk_container_add(GTK_CONTAINER(window), web);
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), address.c_str());
        gtk_widget_show_all(window);
    }

    void setInnerHtml(HWND control, const SectionWrite& write) override {
        View* view = find(control);
        if (!view) return;
        // Looks up the collection that the shim's OnLoad stored under the frame name in
        // __dpFrames. It takes the element by namedItem or by property; when the match is a list
        // (it has a length but no tagName), it takes the list's first entry. The script returns
        // false when there is no collection or no element, and that result is discarded.
        startScript(
            view->web,
            "(function(){var c=window.__dpFrames&&window.__dpFrames[" + jsString(write.frame) +
                "];if(!c)return false;var n=" + jsString(write.element) +
                ";var "
                "e=c.namedItem?c.namedItem(n):c[n];if(e&&e.length!==undefined&&!e.tagName)e=e[0];"
                "if(!e)return false;e.innerHTML=" +
                jsString(write.html) + ";return true;})()");
    }

    bool busy(HWND control) override {
        View* view = find(control);
        return view && view->loading;
    }

    void stop(HWND control) override {
        View* view = find(control);
        if (!view) return;
        webkit_web_view_stop_loading(view->web);
        // Cleared by hand because the view's "is-loading" can stay set when a load is stopped
        // before it was committed.
        view->loading = false;
    }

    void runScript(HWND control, const std::string& script, ScriptDone done) override {
        View* view = find(control);
        // A control that was never attached gets its callback at once with done false and an empty
        // reason.
        if (!view) {
            done(false, {});
            return;
        }
        // The heap copy of the callback goes to scriptDone, which owns and frees it.
        webkit_web_view_evaluate_javascript(view->web, script.c_str(), -1, nullptr, nullptr,
                                            nullptr, &WebKitBackend::scriptDone,
                                            new ScriptDone(std::move(done)));
    }

private:
    View* find(HWND control) {
        auto found = views_.find(control);
        return found == views_.end() ? nullptr : found->second.get();
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* view = static_cast<View*>(data);
        // Only start and finish change the flag; committed and redirected events leave it as it
        // is.
        if (event == WEBKIT_LOAD_STARTED) view->loading = true;
        if (event == WEBKIT_LOAD_FINISHED) view->loading = false;
    }

    static void scriptDone(GObject* web, GAsyncResult* result, gpointer data) {
        // The unique_ptr frees the callback on both the failure path and the success path.
        std::unique_ptr<ScriptDone> done(static_cast<ScriptDone*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web), result, &error);
        if (!value) {
            // An error without a message, or a missing error, is reported as an empty reason.
            std::string reason = error ? error->message : "";
            g_clear_error(&error);
            (*done)(false, reason);
            return;
        }
        gchar* text = jsc_value_to_string(value);
        (*done)(true, text ? text : "");
        g_free(text);
        g_object_unref(value);
    }

    // The window system tells a control of its own moves only, not of its ancestors': every
    // view is checked against its control's place now and then.
    static gboolean syncAll(gpointer data) {
        auto* self = static_cast<WebKitBackend*>(data);
        for (auto& [control, view] : self->views_) self->sync(*view);
        // Returning G_SOURCE_CONTINUE keeps the timer running until detach or the destructor
        // removes it.
        return G_SOURCE_CONTINUE;
    }

    void sync(View& view) {
        HWND top = user::getAncestor(view.control, GA_ROOT);
        auto* container = static_cast<GtkWidget*>(display::gtk::containerOf(top));
        // When the top-level window or its container changed, the holder moves into the new
        // container and `placed` is reset, so the comparison below repositions it.
        if (container != view.container) {
            if (view.container) gtk_container_remove(GTK_CONTAINER(view.container), view.holder);
            view.container = container;
            view.placed = {-1, -1, -1, -1};
            if (container) gtk_fixed_put(GTK_FIXED(container), view.holder, 0, 0);
        }
        if (!container) return;
        RECT outer{}, rect{};
        user::getWindowRect(top, &outer);
        user::getWindowRect(view.control, &rect);
        // The control's rectangle relative to its top-level window. Example: top at (100,50) and
        // control at (110,80)-(310,280) gives (10,30)-(210,230), which is 200 by 200.
        const RECT placed{rect.left - outer.left, rect.top - outer.top, rect.right - outer.left,
                          rect.bottom - outer.top};
        if (placed.left != view.placed.left || placed.top != view.placed.top ||
            placed.right != view.placed.right || placed.bottom != view.placed.bottom) {
            view.placed = placed;
            // A rectangle that has collapsed still asks for at least 1 by 1; the visibility check
            // below hides it anyway.
            const int width = std::max<int>(1, placed.right - placed.left);
            const int height = std::max<int>(1, placed.bottom - placed.top);
            gtk_fixed_move(GTK_FIXED(container), view.holder, placed.left, placed.top);
            gtk_widget_set_size_request(view.holder, width, height);
            gtk_widget_set_size_request(GTK_WIDGET(view.web), width, height);
        }
        // The holder is hidden while the control is invisible or its rectangle is empty.
        const bool visible = user::isWindowVisible(view.control) && placed.right > placed.left &&
                             placed.bottom > placed.top;
        if (visible != view.shown) {
            view.shown = visible;
            if (visible)
                gtk_widget_show(view.holder);
            else
                gtk_widget_hide(view.holder);
        }
    }

    // A method call of the page on its external object.
    static void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                          gpointer data) {
        auto* view = static_cast<View*>(data);
        JSCValue* message = webkit_javascript_result_get_js_value(result);
        // A message that is not an object is ignored, so nothing is called.
        if (!jsc_value_is_object(message)) return;
        JSCValue* methodValue = jsc_value_object_get_property(message, "method");
        gchar* method = jsc_value_to_string(methodValue);
        g_object_unref(methodValue);
        JSCValue* argsValue = jsc_value_object_get_property(message, "args");
        std::vector<JSCValue*> args;
        if (jsc_value_is_array(argsValue)) {
            JSCValue* lengthValue = jsc_value_object_get_property(argsValue, "length");
            const int length = jsc_value_to_int32(lengthValue);
            g_object_unref(lengthValue);
            // At most 32 arguments are read. An args value that is not an array, or a length of
            // zero or less, gives a call without arguments.
            for (int i = 0; i < length && i < 32; ++i)
                args.push_back(jsc_value_object_get_property_at_index(argsValue, i));
        }
        g_object_unref(argsValue);
        // A method name that cannot be read becomes an empty name, which the name lookup in call
        // presumably rejects.
        call(view->control, method ? method : "", args);
        for (JSCValue* arg : args) g_object_unref(arg);
        g_free(method);
    }

    static void call(HWND control, const std::string& method, const std::vector<JSCValue*>& args) {
        ComPtr<IDispatch> target = external(control);
        // Without an external object, or when the object does not know the name, the call is
        // dropped.
        if (!target) return;
        Bstr name(method);
        char16_t* names[] = {name.get()};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(target->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return;
        // The shim strips OnLoad(frame, elements) down to the frame name. Here an extra slot is
        // added, so items[1] holds the frame name (the first argument, because slots are reversed)
        // and items[0] gets the collection for that frame, and the object sees two arguments.
        const bool frameLoaded = method == "OnLoad" && args.size() == 1;
        std::vector<VARIANT> items(args.size() + (frameLoaded ? 1 : 0));
        for (VARIANT& item : items) variantInit(item);
        // In reverse order: the last argument comes first.
        size_t slot = items.size();
        for (JSCValue* arg : args) toVariant(arg, items[--slot]);
        // When the frame name did not arrive as text (for example a number, which becomes VT_I4),
        // slot 0 stays empty.
        if (frameLoaded && items[1].vt == VT_BSTR) {
            items[0].vt = VT_DISPATCH;
            // detach hands the collection's reference to the argument, which is cleared with the
            // others after Invoke.
            items[0].pdispVal = frameElements(control, bstrToUtf8(items[1].bstrVal)).detach();
        }
        DISPPARAMS params;
        params.rgvarg = items.data();
        params.cArgs = static_cast<uint32_t>(items.size());
        VARIANT returned;
        variantInit(returned);
        uint32_t argumentError = 0;
        // The result and the HRESULT are ignored; the page already received 0 from the shim.
        target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &returned, nullptr,
                       &argumentError);
        variantClear(returned);
        for (VARIANT& item : items) variantClear(item);
    }

    // Zero while no timer runs.
    guint syncTimer_ = 0;
    std::map<HWND, std::unique_ptr<View>> views_;
};

}  // namespace

std::shared_ptr<Backend> makeWebKitBackend() {
    // Without an open GTK display there is no backend, and the caller gets null.
    if (!display::gtk::isOpen()) return nullptr;
    return std::make_shared<WebKitBackend>();
}

}  // namespace platform::browser
