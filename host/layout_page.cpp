/*
 * Replays the skin page's declarations against the layout page's external object. A fixed, ordered
 * list of method names with text arguments is played through CallByName, and the run stops at the
 * first call that fails.
 */
#include "host/layout_page.h"

#include <vector>

#include "host/page_call.h"

namespace {

struct PageCall {
    const char* method;
    std::vector<std::string> args;
};

// What the standard skin's page declares: the suite's applications under the keys of the menu
// entries, the programme button, then its main frame.
const std::vector<PageCall>& layoutCalls() {
    // Built once, on first use. The order matters: each command is declared before the button
    // whose last argument names them by key, joined with '|', and OnLoad comes last.
    static const std::vector<PageCall> calls = {
        {"AddCommand", {"Internet", "Browser", "https://www.example.org/"}},
        {"AddCommand", {"E-Mail", "eMail", ""}},
        {"AddOfflineCommand", {"Fotoservice", "Fotoservice", "https://www.example.org/", ""}},
        {"AddCommand", {"Messenger", "Messenger", ""}},
        {"AddOfflineCommand", {"SMS-Mail", "SMSMail", "https://www.example.org/", ""}},
        {"AddButton", {"Programme", "Internet|E-Mail|Fotoservice|Messenger|SMS-Mail"}},
        {"OnLoad", {"mainView"}},
    };
    return calls;
}

}  // namespace

bool PlayLayoutPage(HWND main, std::string& error) {
    platform::ComPtr<IDispatch> page = LayoutPageExternal(main, error);
    if (!page) return false;
    // A failing call ends the run; the calls before it stay made.
    for (const PageCall& call : layoutCalls()) {
        platform::Variant result;
        if (FAILED(CallByName(*page, call.method, call.args, result))) {
            error = std::string("the layout page's call ") + call.method + " failed";
            return false;
        }
    }
    return true;
}
