/*
 * Declares the interface identifiers and slot layouts of the host's kernel objects, the Notify
 * codes and the values IAutoDialer::State returns. These interfaces derive only from IUnknown, not
 * IDispatch, so the component reaches them solely by vtable slot. A method numbered n sits at
 * vtable index 2 + n counting from zero: IKernelSettings::DeviceText, number 13, is at index 15.
 */
#pragma once
// The host's objects that the component is handed and calls. Methods are counted after the
// three IUnknown methods; slots the component never calls are kept as Reserved placeholders so
// that every called method stands at its number.

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

using platform::makeGuid;

inline constexpr IID IID_IKernel =
    makeGuid(0x76ADFDA7, 0x0D95, 0x11D5, {0xBA, 0x38, 0x00, 0x00, 0xB4, 0x5D, 0x1A, 0x3D});
inline constexpr IID IID_IKernelSettings =
    makeGuid(0x76ADFDB5, 0x0D95, 0x11D5, {0xBA, 0x38, 0x00, 0x00, 0xB4, 0x5D, 0x1A, 0x3D});
inline constexpr IID IID_IUserSettings =
    makeGuid(0x76ADFDB4, 0x0D95, 0x11D5, {0xBA, 0x38, 0x00, 0x00, 0xB4, 0x5D, 0x1A, 0x3D});
inline constexpr IID IID_IAccessModeProfile =
    makeGuid(0x8B836310, 0xB9BA, 0x4575, {0x8F, 0x40, 0x6C, 0x97, 0x19, 0x66, 0x48, 0x11});
inline constexpr IID IID_IDialer =
    makeGuid(0x8B836100, 0xB9BA, 0x4575, {0x8F, 0x40, 0x6C, 0x97, 0x19, 0x66, 0x48, 0x11});
inline constexpr IID IID_IAutoDialer =
    makeGuid(0x8B836400, 0xB9BA, 0x4575, {0x8F, 0x40, 0x6C, 0x97, 0x19, 0x66, 0x48, 0x11});

// Codes of IKernel::Notify.
enum KernelNotification : int32_t {
    kNotifySettings = 0,
    kNotifyProfiles = 1,
    kNotifyConnect = 2,
    kNotifyHangUp = 3,
    kNotifyDevices = 4,
    kNotifyUsers = 5,
    kNotifyOptions = 6,  // with the options page to show
    // No enumerator has the value 7; Notify takes any int32_t, so this list bounds only what is
    // named here.
    kNotifyEndRequest = 8,
    kNotifyWindowShown = 9,
    kNotifyProfileRefresh = 10,
    kNotifyActivatedOnline = 11,
};

// States of IAutoDialer::State.
inline constexpr HRESULT kAutoDialerOn = 0x40304;
inline constexpr HRESULT kAutoDialerOff = 0x40307;
// The literal lies above the signed 32-bit range, hence the conversion. With the high bit set,
// FAILED() holds for these two states, whereas On and Off count as success.
inline constexpr HRESULT kAutoDialerFailed = hresult(0x80040305);
inline constexpr HRESULT kAutoDialerUnavailable = hresult(0x80040306);

struct IKernel : IUnknown {
    virtual HRESULT StartApplication(BSTR application, BSTR arguments) = 0;  // 1
    virtual HRESULT Notify(int32_t code, VARIANT value) = 0;                 // 2
    virtual HRESULT GetSettings(IUnknown** settings, uint32_t* userKey) = 0; // 3
    virtual HRESULT QueryState() = 0;  // 4: 1 when the kernel is in its ready state
};

// Each ReservedN stands where number N belongs, so dropping or reordering one shifts Read,
// ReadInSection, UserList and DeviceText onto other slots of the host's object.
struct IKernelSettings : IUnknown {
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    virtual HRESULT Read(uint32_t userKey, BSTR name, VARIANT* value) = 0;  // 6
    virtual HRESULT Reserved7() = 0;
    virtual HRESULT ReadInSection(uint32_t userKey, BSTR section, BSTR name,
                                  VARIANT* value) = 0;                   // 8
    virtual HRESULT UserList(uint32_t userKey, VARIANT* users) = 0;      // 9
    virtual HRESULT Reserved10() = 0;
    virtual HRESULT Reserved11() = 0;
    virtual HRESULT Reserved12() = 0;
    virtual HRESULT DeviceText(BSTR* text) = 0;  // 13
};

struct IUserSettings : IUnknown {
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    virtual HRESULT Read(uint32_t userKey, BSTR name, VARIANT* value) = 0;  // 6
    virtual HRESULT Write(uint32_t userKey, BSTR name, VARIANT value) = 0;  // 7
};

// CurrentProfileName comes fifth, after four placeholders. Nothing past StartEnumeration, number
// 12, is declared, so this layout says nothing about later slots.
struct IAccessModeProfile : IUnknown {
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT CurrentProfileName(BSTR* name) = 0;        // 5
    virtual HRESULT SelectProfile(BSTR name) = 0;              // 6
    virtual HRESULT ProfileName(BSTR* name) = 0;               // 7
    virtual HRESULT FirstProfileName(BSTR* name) = 0;          // 8
    virtual HRESULT NextProfileName(BSTR* name) = 0;           // 9
    virtual HRESULT Reserved10() = 0;
    virtual HRESULT ReadProperty(BSTR name, VARIANT* value) = 0;  // 11
    virtual HRESULT StartEnumeration() = 0;                       // 12
};

// Eleven placeholders put TrafficCounters at number 12, vtable index 14; it fills its four
// counters through out-pointers.
struct IDialer : IUnknown {
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    virtual HRESULT Reserved6() = 0;
    virtual HRESULT Reserved7() = 0;
    virtual HRESULT Reserved8() = 0;
    virtual HRESULT Reserved9() = 0;
    virtual HRESULT Reserved10() = 0;
    virtual HRESULT Reserved11() = 0;
    virtual HRESULT TrafficCounters(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) = 0;  // 12
};

// State gives its result as the HRESULT itself rather than through an out-parameter, so a caller
// compares it with the kAutoDialer constants instead of testing only SUCCEEDED.
struct IAutoDialer : IUnknown {
    virtual HRESULT Switch(int32_t on, int32_t reserved) = 0;  // 1
    virtual HRESULT Action() = 0;                              // 2
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT State() = 0;  // 4
};
