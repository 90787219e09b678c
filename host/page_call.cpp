#include "host/page_call.h"

#include <cctype>

#include "platform/browser/browser.h"
#include "platform/strings/bstr.h"
#include "platform/user/window.h"

namespace {

// Arguments a page may leave out at the end of a call, and what stands in for them: the
// callback counts its arguments exactly, as a page that passes them all would call it.
struct OmittableArgument {
    const char* method;
    size_t position;
    VARTYPE standIn;  // VT_DISPATCH: a null object; VT_EMPTY: no value
};
constexpr OmittableArgument kOmittable[] = {
    {"OnLoad", 1, VT_DISPATCH},
    {"OnEnd", 0, VT_EMPTY},
};

// Dispatch names compare without regard to case.
bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && !b[i];
}

const OmittableArgument* omittableFor(const std::string& method, size_t given) {
    for (const auto& o : kOmittable)
        if (sameName(method, o.method) && given == o.position) return &o;
    return nullptr;
}

// The call's arguments, cleared when the call is over.
struct Arguments {
    explicit Arguments(size_t count) : items(count) {}
    ~Arguments() {
        for (VARIANT& item : items) platform::variantClear(item);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    std::vector<VARIANT> items;
};

}  // namespace

HRESULT CallByName(IDispatch& target, const std::string& method,
                   const std::vector<std::string>& args, platform::Variant& result,
                   IDispatch* standIn) {
    platform::Bstr name(method);
    char16_t* names[] = {name.get()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = target.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;

    const OmittableArgument* omitted = omittableFor(method, args.size());
    Arguments arguments(args.size() + (omitted ? 1 : 0));
    // In reverse order: the last argument comes first.
    size_t slot = arguments.items.size();
    for (const std::string& arg : args) {
        VARIANT& item = arguments.items[--slot];
        item.vt = VT_BSTR;
        item.bstrVal = platform::allocBstr(std::string_view(arg));
    }
    if (omitted) {
        arguments.items[0].vt = omitted->standIn;  // an object (which the call holds) or no value
        if (omitted->standIn == VT_DISPATCH && standIn) {
            standIn->AddRef();
            arguments.items[0].pdispVal = standIn;
        }
    }
    DISPPARAMS params;
    params.rgvarg = arguments.items.data();
    params.cArgs = static_cast<uint32_t>(arguments.items.size());
    uint32_t argumentError = 0;
    return target.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.out(), nullptr,
                         &argumentError);
}

platform::ComPtr<IDispatch> LayoutPageExternal(HWND main, std::string& error) {
    if (main == nullptr || !platform::user::isWindow(main)) {
        error = "there is no main window";
        return {};
    }
    HWND page = platform::browser::findBrowser(main);
    if (page == nullptr) {
        error = "the main window has no layout page";
        return {};
    }
    platform::ComPtr<IDispatch> external = platform::browser::external(page);
    if (!external) error = "the layout page has no external object";
    return external;
}
