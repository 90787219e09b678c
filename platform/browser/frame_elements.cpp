/*
 * Builds the COM objects that frameElements hands out: a collection bound to one browser window
 * and frame name, whose item call makes an element bound to that window, frame and name. Neither
 * object holds the page. An element's put_innerHTML goes straight to setInnerHtml, which records
 * the write and passes it to the control's backend.
 */
#include "platform/browser/frame_elements.h"

#include <new>
#include <span>
#include <string>

#include "platform/browser/browser.h"
#include "platform/com/object.h"
#include "platform/strings/bstr.h"

namespace platform::browser {

namespace {

ModuleCounter& elementObjects() {
    // Never deleted, so objects released after static teardown still have their counter.
    static ModuleCounter* count = new ModuleCounter;  // objects may outlive static teardown
    return *count;
}

template <typename T>
ComPtr<T> makeObject(auto&&... args) {
    // Allocation failure yields an empty pointer instead of throwing; the one AddRef is then owned
    // by the returned pointer.
    T* made = new (std::nothrow) T(std::forward<decltype(args)>(args)...);
    if (!made) return {};
    made->AddRef();
    return ComPtr<T>::adopt(made);
}

class Element final : public ComObjectRoot, public DispatchImpl<IHTMLElement, Element> {
public:
    Element(HWND browser, std::string frame, std::string name)
        : ComObjectRoot(nullptr, elementObjects()),
          browser_(browser),
          frame_(std::move(frame)),
          name_(std::move(name)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    HRESULT put_innerHTML(BSTR html) override {
        // A page that went takes no more HTML; that is no error of the caller's.
        setInnerHtml(browser_, frame_, name_, bstrToUtf8(html));
        return S_OK;
    }

    static std::span<const DispatchMember<Element>> dispatchMembers(
        std::type_identity<IHTMLElement>) {
        return {};
    }

private:
    // IDispatch is answered with the IHTMLElement pointer, the only dispatch interface this object
    // has.
    void* findInterface(const IID& iid) override {
        if (iid == IID_IHTMLElement || iid == IID_IDispatch)
            return static_cast<IHTMLElement*>(this);
        return nullptr;
    }

    HWND browser_;
    std::string frame_;
    std::string name_;
};

class FrameElements final : public ComObjectRoot,
                            public DispatchImpl<IHTMLElementCollection, FrameElements> {
public:
    FrameElements(HWND browser, std::string frame)
        : ComObjectRoot(nullptr, elementObjects()), browser_(browser), frame_(std::move(frame)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    // Only a string name is accepted, and the second argument is ignored. Each call builds a new
    // element, so asking twice for one name gives two objects, and no name is checked against the
    // page.
    HRESULT item(VARIANT name, VARIANT, IDispatch** element) override {
        if (!element) return E_POINTER;
        *element = nullptr;
        if (name.vt != VT_BSTR) return E_INVALIDARG;
        ComPtr<Element> made = makeObject<Element>(browser_, frame_, bstrToUtf8(name.bstrVal));
        if (!made) return E_OUTOFMEMORY;
        *element = static_cast<IHTMLElement*>(made.detach());
        return S_OK;
    }

    static std::span<const DispatchMember<FrameElements>> dispatchMembers(
        std::type_identity<IHTMLElementCollection>) {
        return {};
    }

private:
    void* findInterface(const IID& iid) override {
        if (iid == IID_IHTMLElementCollection || iid == IID_IDispatch)
            return static_cast<IHTMLElementCollection*>(this);
        return nullptr;
    }

    HWND browser_;
    std::string frame_;
};

}  // namespace

ComPtr<IDispatch> makeFrameElements(HWND browser, std::string_view frame) {
    // The reference moves from one pointer to the other without an extra AddRef or Release.
    ComPtr<FrameElements> made = makeObject<FrameElements>(browser, std::string(frame));
    if (!made) return {};
    return ComPtr<IDispatch>::adopt(static_cast<IHTMLElementCollection*>(made.detach()));
}

}  // namespace platform::browser
