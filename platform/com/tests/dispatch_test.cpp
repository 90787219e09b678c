/*
 * Tests DispatchImpl through Recorder, whose member table maps names to DISPIDs, argument counts
 * and static handlers that log each call. Arguments builds DISPPARAMS the way callers do, last
 * argument first. The tests check that names match regardless of case and that wrong counts and
 * unknown ids never reach a handler. They also check that arguments are converted, reach handlers
 * in call order, and are read by call-order index through DispatchArgs.
 */
#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr DISPID kPing = 1;
constexpr DISPID kJoin = 2;
constexpr DISPID kAdd = 3;

// A script-facing object that records the calls that reach its methods.
class Recorder final : public DispatchImpl<IDispatch, Recorder> {
public:
    // Reference counting is fixed, since the fixture owns the recorder by value and tests call its
    // dispatch methods directly.
    HRESULT QueryInterface(const IID&, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    static std::span<const DispatchMember<Recorder>> dispatchMembers(std::type_identity<IDispatch>);

    std::vector<std::string> calls;

private:
    static HRESULT ping(Recorder& self, const DispatchArgs&, VARIANT*) {
        self.calls.push_back("Ping");
        return S_OK;
    }
    // Joins its three arguments in the order they were passed.
    static HRESULT join(Recorder& self, const DispatchArgs& args, VARIANT* result) {
        std::string joined;
        for (uint32_t i = 0; i < args.count(); ++i) {
            Bstr part;
            // text converts non-string arguments, so Variant(2) becomes "2"; a failed conversion
            // ends the call with its error.
            if (HRESULT hr = args.text(i, part); FAILED(hr)) return hr;
            // The first part gets no comma: first, 2 and third give "first,2,third".
            joined += (i ? "," : "") + part.utf8();
        }
        self.calls.push_back("Join " + joined);
        // result is null when the caller wants no value, which is what invoke passes by default.
        if (result) {
            result->vt = VT_BSTR;
            result->bstrVal = allocBstr(joined);
        }
        return S_OK;
    }
    static HRESULT add(Recorder& self, const DispatchArgs& args, VARIANT* result) {
        int32_t a = 0, b = 0;
        // Both conversions run before the call is recorded, so a mismatched argument leaves calls
        // unchanged.
        if (HRESULT hr = args.i4(0, a); FAILED(hr)) return hr;
        if (HRESULT hr = args.i4(1, b); FAILED(hr)) return hr;
        self.calls.push_back("Add");
        if (result) {
            result->vt = VT_I4;
            result->lVal = a + b;
        }
        return S_OK;
    }

    static const std::array<DispatchMember<Recorder>, 3> kMembers;
};

// Each entry gives the name, the id, the argument count that Invoke checks before calling, and the
// handler.
const std::array<DispatchMember<Recorder>, 3> Recorder::kMembers = {{
    {u"Ping", kPing, 0, &Recorder::ping},
    {u"Join", kJoin, 3, &Recorder::join},
    {u"Add", kAdd, 2, &Recorder::add},
}};

std::span<const DispatchMember<Recorder>> Recorder::dispatchMembers(std::type_identity<IDispatch>) {
    return kMembers;
}

// Arguments in call order, laid out in reverse as callers pass them.
class Arguments {
public:
    // values_ holds the arguments reversed: {a, b, c} in call order becomes rgvarg {c, b, a}.
    explicit Arguments(std::vector<Variant> inCallOrder)
        : values_(inCallOrder.rbegin(), inCallOrder.rend()) {
        // raw_ is filled once values_ is complete, and neither vector grows afterwards, so rgvarg
        // stays valid.
        for (Variant& value : values_) raw_.push_back(value.get());
        params_.rgvarg = raw_.data();
        params_.cArgs = static_cast<uint32_t>(raw_.size());
    }
    DISPPARAMS* params() { return &params_; }

private:
    std::vector<Variant> values_;
    std::vector<VARIANT> raw_;  // shallow copies; values_ owns what they point to
    // Points into raw_ of this same object; a copy would keep pointing at the original's storage.
    DISPPARAMS params_;
};

class DispatchTest : public ::testing::Test {
protected:
    HRESULT idOf(std::u16string name, DISPID& id) {
        // GetIDsOfNames takes non-const names, so this points into the local string, which lives
        // through the call.
        char16_t* names[] = {name.data()};
        return recorder.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    }
    HRESULT invoke(DISPID id, DISPPARAMS* params, VARIANT* result = nullptr) {
        return recorder.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, params, result, nullptr, nullptr);
    }
    Recorder recorder;
};

TEST_F(DispatchTest, FindsNamesIgnoringCase) {
    for (const char16_t* name : {u"Join", u"join", u"JOIN", u"jOiN"}) {
        DISPID id = 0;
        EXPECT_EQ(idOf(name, id), S_OK);
        EXPECT_EQ(id, kJoin);
    }
    DISPID id = 0;
    EXPECT_EQ(idOf(u"add", id), S_OK);
    EXPECT_EQ(id, kAdd);
}

TEST_F(DispatchTest, UnknownNameIsReported) {
    // Near misses, the empty name and a non-ASCII capital that does not fold to 'i' all fail.
    for (const char16_t* name : {u"Joins", u"Joi", u"", u"Jo\u0130n"}) {
        DISPID id = 0;
        EXPECT_EQ(idOf(name, id), DISP_E_UNKNOWNNAME);
        // A failed lookup writes DISPID_UNKNOWN rather than leaving the id untouched.
        EXPECT_EQ(id, DISPID_UNKNOWN);
    }
}

TEST_F(DispatchTest, ArgumentNamesAreUnknown) {
    std::u16string method = u"Add", argument = u"a";
    char16_t* names[] = {method.data(), argument.data()};
    DISPID ids[2] = {0, 0};
    // Names after the first are argument names, which are not supported: the method id is still
    // written, but the call fails.
    EXPECT_EQ(recorder.GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kAdd);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(recorder.GetIDsOfNames(IID_NULL, nullptr, 1, 0, ids), E_POINTER);
}

TEST_F(DispatchTest, ArgumentsReachTheMethodInCallOrder) {
    Arguments args({Variant("first"), Variant(2), Variant("third")});
    Variant result;
    ASSERT_EQ(invoke(kJoin, args.params(), result.out()), S_OK);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Join first,2,third"}));
    EXPECT_EQ(result.text(), "first,2,third");
}

TEST_F(DispatchTest, ConvertsArgumentsAndReturnsResult) {
    // "40" converts to 40, and 40 + 2 gives 42.
    Arguments args({Variant("40"), Variant(2)});
    Variant result;
    ASSERT_EQ(invoke(kAdd, args.params(), result.out()), S_OK);
    EXPECT_EQ(result.type(), VT_I4);
    EXPECT_EQ(result.get().lVal, 42);

    Arguments notANumber({Variant("forty"), Variant(2)});
    EXPECT_EQ(invoke(kAdd, notANumber.params()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Add"}));
}

TEST_F(DispatchTest, WrongArgumentCountDoesNotCall) {
    Arguments one({Variant(1)});
    Arguments three({Variant(1), Variant(2), Variant(3)});
    // Add takes 2 arguments; one argument, three arguments and null parameters are all turned away
    // before the handler.
    EXPECT_EQ(invoke(kAdd, one.params()), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kAdd, three.params()), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kAdd, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kPing, one.params()), DISP_E_BADPARAMCOUNT);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(DispatchTest, NoParametersCallsAMethodWithoutArguments) {
    Arguments none({});
    // Null parameters count as zero arguments.
    EXPECT_EQ(invoke(kPing, nullptr), S_OK);
    EXPECT_EQ(invoke(kPing, none.params()), S_OK);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping", "Ping"}));
}

TEST_F(DispatchTest, UnknownDispidIsMemberNotFound) {
    Arguments none({});
    EXPECT_EQ(invoke(99, none.params()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(DISPID_UNKNOWN, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(DispatchTest, OffersNoTypeInformation) {
    uint32_t count = 5;
    EXPECT_EQ(recorder.GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    // Preset to a non-null dummy, never dereferenced, to show that the failed call clears it.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(recorder.GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
}

TEST(DispatchArgsTest, ConvertsByIndexInCallOrder) {
    VARIANT ui4{};
    ui4.vt = VT_UI4;
    // 4000000000 exceeds the int32 maximum 2147483647, so i4 refuses it while u4 and text accept
    // it.
    ui4.ulVal = 4000000000u;
    Variant owned;
    *owned.out() = ui4;
    Arguments args({Variant("-5"), owned, Variant("x")});
    // Index 0 is the first argument in call order, although it sits last in rgvarg.
    DispatchArgs view(*args.params());
    ASSERT_EQ(view.count(), 3u);
    EXPECT_EQ(describeVariant(view.at(0)), "VT_BSTR \"-5\"");
    EXPECT_EQ(describeVariant(view.at(2)), "VT_BSTR \"x\"");

    int32_t i4 = 0;
    EXPECT_EQ(view.i4(0, i4), S_OK);
    EXPECT_EQ(i4, -5);
    uint32_t u4 = 0;
    EXPECT_EQ(view.u4(1, u4), S_OK);
    EXPECT_EQ(u4, 4000000000u);
    EXPECT_EQ(view.i4(1, i4), DISP_E_TYPEMISMATCH);
    Bstr text;
    EXPECT_EQ(view.text(1, text), S_OK);
    EXPECT_EQ(text.utf8(), "4000000000");
    // A failed conversion leaves the output at its previous value, -5.
    EXPECT_EQ(view.i4(2, i4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(i4, -5);
    // Index 3 is past the three arguments.
    EXPECT_EQ(view.text(3, text), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(view.i4(3, i4), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(view.u4(3, u4), DISP_E_PARAMNOTFOUND);
}

}  // namespace
}  // namespace platform
