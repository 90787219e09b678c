// Late binding of IScriptCallback: the layout page calls it by name.

#include "core/script_callback.h"

using platform::Bstr;
using platform::DispatchArgs;
using platform::DispatchMember;
using Self = ScriptCallback;

namespace {

// Each member's DISPID is kFirstMethodDispid plus its position in kMembers, so id(0) is
// kFirstMethodDispid itself and id(16) is sixteen above it; the positions written in the table
// must stay 0 to 16 in table order.
constexpr DISPID id(int position) { return kFirstMethodDispid + position; }

// Converts the first N arguments to texts.
template <size_t N>
HRESULT texts(const DispatchArgs& args, Bstr (&out)[N], uint32_t first = 0) {
    // Converts arguments first to first+N-1 into out[0] to out[N-1] and returns at the first
    // failing conversion, leaving the later entries unset; texts(args, options, 4) reads argument
    // 4 alone.
    for (size_t i = 0; i < N; ++i)
        if (HRESULT hr = args.text(first + static_cast<uint32_t>(i), out[i]); FAILED(hr)) return hr;
    return S_OK;
}

// Argument 0 is the background text, 1 to 3 are the unsigned ox, oy and offs, and 4 is the options
// text; each step runs only while the previous one succeeded, so the first failure's code comes
// back and PopupMenu is not called.
HRESULT popupMenu(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[1], options[1];
    uint32_t ox = 0, oy = 0, offs = 0;
    HRESULT hr = texts(args, t);
    if (SUCCEEDED(hr)) hr = args.u4(1, ox);
    if (SUCCEEDED(hr)) hr = args.u4(2, oy);
    if (SUCCEEDED(hr)) hr = args.u4(3, offs);
    if (SUCCEEDED(hr)) hr = texts(args, options, 4);
    return SUCCEEDED(hr) ? self.PopupMenu(t[0].get(), ox, oy, offs, options[0].get()) : hr;
}

// Methods taking one text.
template <HRESULT (Self::*Method)(BSTR)>
HRESULT oneText(Self& self, const DispatchArgs& args, VARIANT*) {
    // There is one instance per member function; argument 0 is converted, and the member runs only
    // if that worked.
    Bstr t[1];
    HRESULT hr = texts(args, t);
    return SUCCEEDED(hr) ? (self.*Method)(t[0].get()) : hr;
}

template <HRESULT (Self::*Method)(BSTR, BSTR)>
HRESULT twoTexts(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[2];
    HRESULT hr = texts(args, t);
    return SUCCEEDED(hr) ? (self.*Method)(t[0].get(), t[1].get()) : hr;
}

// Argument 1 reaches OnLoad only when it holds VT_DISPATCH; any other type, such as an empty or
// null argument, arrives as a null pointer instead of failing the call.
HRESULT onLoad(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[1];
    if (HRESULT hr = texts(args, t); FAILED(hr)) return hr;
    const VARIANT& elems = args.at(1);
    return self.OnLoad(t[0].get(), elems.vt == VT_DISPATCH ? elems.pdispVal : nullptr);
}

HRESULT getImage(Self& self, const DispatchArgs& args, VARIANT* result) {
    Bstr t[1];
    if (HRESULT hr = texts(args, t); FAILED(hr)) return hr;
    IDispatch* image = nullptr;
    HRESULT hr = self.GetImage(t[0].get(), &image);
    // The result is written only when GetImage succeeded, the caller asked for a result and an
    // image came back; the pointer is stored as returned, with no AddRef here.
    if (SUCCEEDED(hr) && result && image) {
        platform::variantClear(*result);
        result->vt = VT_DISPATCH;
        result->pdispVal = image;
    }
    return hr;
}

HRESULT addTab(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[1];
    uint32_t tabId = 0;
    HRESULT hr = texts(args, t);
    if (SUCCEEDED(hr)) hr = args.u4(1, tabId);
    return SUCCEEDED(hr) ? self.AddTab(t[0].get(), tabId) : hr;
}

HRESULT setPage(Self& self, const DispatchArgs& args, VARIANT*) {
    uint32_t pageId = 0;
    int32_t type = 0;
    Bstr t[3];
    // The page id is argument 0, then frame, section and content are 1 to 3, and the signed type
    // is 4, which is cast to ESectionContentType as it stands.
    HRESULT hr = args.u4(0, pageId);
    if (SUCCEEDED(hr)) hr = texts(args, t, 1);
    if (SUCCEEDED(hr)) hr = args.i4(4, type);
    return SUCCEEDED(hr) ? self.SetPage(pageId, t[0].get(), t[1].get(), t[2].get(),
                                        static_cast<ESectionContentType>(type))
                         : hr;
}

HRESULT addView(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr name[1], content[1];
    uint32_t box[4] = {};
    HRESULT hr = texts(args, name);
    // x, y, w and h are arguments 1 to 4; the loop stops at the first failed conversion, and
    // content is read from argument 5.
    for (uint32_t i = 0; i < 4 && SUCCEEDED(hr); ++i) hr = args.u4(1 + i, box[i]);
    if (SUCCEEDED(hr)) hr = texts(args, content, 5);
    return SUCCEEDED(hr)
               ? self.AddView(name[0].get(), box[0], box[1], box[2], box[3], content[0].get())
               : hr;
}

HRESULT addCommand(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[3];
    HRESULT hr = texts(args, t);
    return SUCCEEDED(hr) ? self.AddCommand(t[0].get(), t[1].get(), t[2].get()) : hr;
}

HRESULT addOfflineCommand(Self& self, const DispatchArgs& args, VARIANT*) {
    Bstr t[4];
    HRESULT hr = texts(args, t);
    return SUCCEEDED(hr) ? self.AddOfflineCommand(t[0].get(), t[1].get(), t[2].get(), t[3].get())
                         : hr;
}

// Each entry gives the script name, the DISPID, the number of arguments its handler reads and the
// handler; LeaveMenu reads nothing, and OnEnd gets argument 0 as the raw VARIANT.
constexpr DispatchMember<Self> kMembers[] = {
    {u"PopupMenu", id(0), 5, popupMenu},
    {u"LeaveMenu", id(1), 0, [](Self& s, const DispatchArgs&, VARIANT*) { return s.LeaveMenu(); }},
    {u"OnClick", id(2), 1, oneText<&Self::OnClick>},
    {u"OnProp", id(3), 1, oneText<&Self::OnProp>},
    {u"OnLoad", id(4), 2, onLoad},
    {u"OnUnload", id(5), 1, oneText<&Self::OnUnload>},
    {u"OnEnd", id(6), 1,
     [](Self& s, const DispatchArgs& a, VARIANT*) { return s.OnEnd(a.at(0)); }},
    {u"GetImage", id(7), 1, getImage},
    {u"AddTab", id(8), 2, addTab},
    {u"AddButton", id(9), 2, twoTexts<&Self::AddButton>},
    {u"AddConnectMenu", id(10), 1, oneText<&Self::AddConnectMenu>},
    {u"AddPartnerButton", id(11), 2, twoTexts<&Self::AddPartnerButton>},
    {u"SetPage", id(12), 5, setPage},
    {u"AddView", id(13), 6, addView},
    {u"AddCommand", id(14), 3, addCommand},
    {u"AddOfflineCommand", id(15), 4, addOfflineCommand},
    {u"OpenBrowser", id(16), 1, oneText<&Self::OpenBrowser>},
};

}  // namespace

std::span<const DispatchMember<Self>> ScriptCallback::dispatchMembers(
    std::type_identity<IScriptCallback>) {
    return kMembers;
}
