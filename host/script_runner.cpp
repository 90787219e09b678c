/*
 * Runs a line-based script against the kernel. Each line is split into shell-like words, and the
 * first word names a command in a fixed table. The table checks the argument count and whether the
 * component must still exist, then the command's lambda parses its arguments, calls the kernel or
 * component, and writes the results to the transcript. Parse errors are thrown as ScriptError and
 * end the script with status 2. A modal dialog that opens while a line runs re-enters the runner
 * through the dialog hook, so later lines run inside the dialog until it ends; the global
 * `running` ties that hook to the active script.
 */
#include "host/script_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "host/browser_reading.h"
#include "host/kernel.h"
#include "host/transcript.h"
#include "host/window_commands.h"
#include "host/window_reading.h"
#include "platform/strings/bstr.h"
#include "platform/strings/text.h"
#include "platform/user/controls/dialog.h"

namespace {

using Args = std::vector<std::string>;

// Thrown by the argument parsers and commands; RunLines turns it into 'name:line: reason' and
// status 2.
struct ScriptError {
    std::string reason;
};

// Accepts decimal, 0x hexadecimal and leading-0 octal (strtoll with base 0). It rejects empty
// text, trailing characters, overflow and values outside [min, max]. Example: '0x10' gives 16,
// '010' gives 8, and '12a' fails.
bool parseNumber(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 0);
    if (*end || errno == ERANGE || value < min || value > max) return false;
    out = value;
    return true;
}

// Takes both the signed and the unsigned 32-bit spellings and keeps the bits: '4294967295' and
// '-1' both give -1, and '2147483648' gives INT32_MIN.
int32_t i32(const std::string& text) {
    long long v = 0;
    if (!parseNumber(text, INT32_MIN, UINT32_MAX, v)) throw ScriptError{"not a number: " + text};
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Unsigned only: '-1' is rejected.
uint32_t u32(const std::string& text) {
    long long v = 0;
    if (!parseNumber(text, 0, UINT32_MAX, v)) throw ScriptError{"not a number: " + text};
    return static_cast<uint32_t>(v);
}

// Message parameters: 32-bit numbers, either sign.
WPARAM wordParam(const std::string& text) { return static_cast<uint32_t>(i32(text)); }
// Sign-extended from 32 bits, so '-1' gives an LPARAM of -1 at any width, while wordParam turns
// '-1' into a WPARAM of 0xFFFFFFFF.
LPARAM longParam(const std::string& text) { return i32(text); }

// A 32-bit value written in hexadecimal, with or without "0x".
uint32_t hex32(const std::string& text) {
    // At most eight digits after the optional prefix, so strtoul cannot exceed 32 bits: 'ffffffff'
    // gives 0xFFFFFFFF, while '0x' or '123456789' fail.
    const bool prefixed = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    const std::string digits = prefixed ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ScriptError{"not a hexadecimal number: " + text};
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

WORD commandId(const std::string& text) {
    long long v = 0;
    // Menu command identifiers are 16-bit: 0 to 65535.
    if (!parseNumber(text, 0, 0xFFFF, v)) throw ScriptError{"not a command identifier: " + text};
    return static_cast<WORD>(v);
}

// Callers pass at least two arguments; the command table enforces that.
POINT point(const Args& a) { return {i32(a[0]), i32(a[1])}; }

KeyChord keyChord(const std::string& text) {
    KeyChord chord;
    std::string error;
    if (!ParseKeyChord(text, chord, error)) throw ScriptError{error};
    return chord;
}

// Only the exact texts 0 and 1 are accepted; 'true' or '01' are errors.
bool onOff(const std::string& text) {
    if (text != "0" && text != "1") throw ScriptError{"not 0 or 1: " + text};
    return text == "1";
}

EGuiOnlineState onlineState(const std::string& text) {
    // Names match case-sensitively; any other text must be a number, which is passed through as
    // the enum value.
    static const std::map<std::string, EGuiOnlineState> names = {
        {"OFFLINE", EGUI_OFFLINE}, {"CONNECTING", EGUI_CONNECTING},
        {"ONLINE", EGUI_ONLINE}, {"UNK", EGUI_UNK}};
    if (auto found = names.find(text); found != names.end()) return found->second;
    return static_cast<EGuiOnlineState>(i32(text));
}

// Every command's result line has this form; S_OK prints '= 0x00000000'.
void printResult(HRESULT hr) {
    char line[32];
    std::snprintf(line, sizeof line, "= 0x%08X", static_cast<unsigned>(hr));
    transcript().Line(line);
}

void printValue(const VARIANT& value) { transcript().Line("value: " + platform::describeVariant(value)); }

// A reading of the window: its lines after the result, or the reason it failed.
void printDescription(bool described, const std::vector<std::string>& lines,
                      const std::string& error) {
    // A failed reading prints its reason first and then '= 0x80004005' (E_FAIL); any lines follow
    // the result.
    if (!described) transcript().Line("kernel: " + error);
    printResult(described ? S_OK : E_FAIL);
    for (const std::string& line : lines) transcript().Line(line);
}

// One script command. The argument counts are inclusive bounds, checked before `run`. Commands
// with needsComponent are skipped with a note once the component's Dashport interface is gone.
struct Command {
    size_t minArgs;
    size_t maxArgs;
    bool needsComponent;
    std::function<void(Kernel&, const Args&)> run;
};

// Shared by set-item and set-item-i4: converts the path and attribute to BSTRs and prints
// SetUIItemAttribute's result.
void setItem(Kernel& k, const std::string& path, const std::string& attribute, const VARIANT& value) {
    platform::Bstr item(path), attr(attribute);
    printResult(k.Support()->SetUIItemAttribute(item.get(), attr.get(), value));
}

const std::map<std::string, Command>& commands() {
    // Built once, on first lookup; the keys are the script's command words, matched exactly.
    static const std::map<std::string, Command> table = {
        {"show", {0, 1, true, [](Kernel& k, const Args& a) {
             // Without an argument, Show is called with 1.
             printResult(k.Show(a.empty() ? 1 : i32(a[0])));
         }}},
        {"main-window", {0, 0, true, [](Kernel& k, const Args&) {
             uint32_t window = 0;
             HRESULT hr = k.Dashport()->GetMainWindow(&window);
             printResult(hr);
             // The window value is printed only when the call succeeded.
             if (SUCCEEDED(hr)) transcript().Line("value: VT_I4 " + std::to_string(window));
         }}},
        {"get-item", {2, 2, true, [](Kernel& k, const Args& a) {
             platform::Bstr item(a[0]), attr(a[1]);
             platform::Variant value;
             HRESULT hr = k.Support()->GetUIItemAttribute(item.get(), attr.get(), &value.get());
             printResult(hr);
             if (SUCCEEDED(hr)) printValue(value.get());
         }}},
        {"set-item", {2, 3, true, [](Kernel& k, const Args& a) {
             platform::Variant value;
             // With two arguments the value stays empty, so the attribute is set to an empty
             // variant; a third argument sets a string.
             if (a.size() == 3) value = platform::Variant(std::string_view(a[2]));
             setItem(k, a[0], a[1], value.get());
         }}},
        {"set-item-i4", {3, 3, true, [](Kernel& k, const Args& a) {
             platform::Variant value(i32(a[2]));
             setItem(k, a[0], a[1], value.get());
         }}},
        {"online", {1, 1, true, [](Kernel& k, const Args& a) {
             EGuiOnlineState state = onlineState(a[0]);
             // The kernel's dialer takes the state before the component is told of it.
             k.dialer.state = state;
             printResult(k.Support()->SetOnlineState(state));
         }}},
        {"update-ready", {0, 0, true, [](Kernel& k, const Args&) {
             printResult(k.Support()->NotifyUpdateCheckReady());
         }}},
        {"restart-timer", {0, 0, true, [](Kernel& k, const Args&) {
             printResult(k.Support()->RestartConnTimer());
         }}},
        {"user", {2, 2, false, [](Kernel& k, const Args& a) {
             platform::Variant value{std::string_view(a[1])};
             // Writes go to the current user's key; a failed write is noted but does not end the
             // script.
             if (!k.users.Write(k.users.CurrentUserKey(), a[0], value.get()))
                 transcript().Line("kernel: cannot write " + a[0]);
         }}},
        {"user-i4", {2, 2, false, [](Kernel& k, const Args& a) {
             platform::Variant value(i32(a[1]));
             if (!k.users.Write(k.users.CurrentUserKey(), a[0], value.get()))
                 transcript().Line("kernel: cannot write " + a[0]);
         }}},
        {"user-del", {1, 1, false, [](Kernel& k, const Args& a) {
             k.users.Delete(k.users.CurrentUserKey(), a[0]);
         }}},
        {"users", {1, 1, false, [](Kernel& k, const Args& a) { k.users.SetUserListText(a[0]); }}},
        {"profiles", {1, 1, false, [](Kernel& k, const Args& a) {
             k.profiles.names = SplitList(a[0]);
         }}},
        {"current-profile", {1, 1, false, [](Kernel& k, const Args& a) {
             k.profiles.current = a[0];
         }}},
        {"device-type", {1, 1, false, [](Kernel& k, const Args& a) {
             k.profiles.deviceType = i32(a[0]);
         }}},
        {"devices", {1, 1, false, [](Kernel& k, const Args& a) { k.deviceText = a[0]; }}},
        {"traffic", {4, 4, false, [](Kernel& k, const Args& a) {
             // Exactly four unsigned values fill traffic[0] to traffic[3], in order.
             for (size_t i = 0; i < 4; ++i) k.dialer.traffic[i] = u32(a[i]);
         }}},
        {"query-state", {1, 1, false, [](Kernel& k, const Args& a) { k.queryState = i32(a[0]); }}},
        {"autodialer-state", {1, 1, false, [](Kernel& k, const Args& a) {
             // Given in hexadecimal so a failure code can be written as its bits, for example
             // 80004005.
             k.autoDialerState = static_cast<HRESULT>(hex32(a[0]));
         }}},
        {"dial-delay", {1, 1, false, [](Kernel& k, const Args& a) { k.dialer.dialDelayMs = u32(a[0]); }}},
        {"dial", {0, 0, false, [](Kernel& k, const Args&) { k.Dial(); }}},
        {"hangup", {0, 0, false, [](Kernel& k, const Args&) { k.HangUp(); }}},
        {"advance", {1, 1, false, [](Kernel& k, const Args& a) { k.Advance(u32(a[0])); }}},
        {"pump", {0, 0, false, [](Kernel& k, const Args&) { k.RunDueNow(); }}},
        {"post", {3, 3, true, [](Kernel& k, const Args& a) {
             // The message number is unsigned; wParam and lParam take signed or unsigned 32-bit
             // text.
             printResult(PostToMainWindow(k, u32(a[0]), wordParam(a[1]), longParam(a[2])));
         }}},
        {"command", {1, 1, true, [](Kernel& k, const Args& a) {
             printResult(ChooseMenuCommand(k, commandId(a[0])));
         }}},
        {"menu-select", {1, 1, true, [](Kernel& k, const Args& a) {
             printResult(ChooseMenuCommand(k, commandId(a[0])));
         }}},
        {"click-key", {1, 1, true, [](Kernel& k, const Args& a) {
             printResult(SendTextCommand(k, a[0]));
         }}},
        {"page", {1, 16, true, [](Kernel& k, const Args& a) {
             platform::Variant value;
             std::string error;
             // The first word names the page method, and up to fifteen more are its text
             // arguments. An error text is shown even when a result follows.
             HRESULT hr = CallLayoutPage(k, a[0], Args(a.begin() + 1, a.end()), value, error);
             if (!error.empty()) transcript().Line("kernel: " + error);
             printResult(hr);
             // A value line appears only when the call returned something.
             if (value.type() != VT_EMPTY) printValue(value.get());
         }}},
        {"status", {0, 0, true, [](Kernel& k, const Args&) {
             std::vector<std::string> lines;
             std::string error;
             printDescription(DescribeStatusBar(MainWindowOf(k), lines, error), lines, error);
         }}},
        {"sections", {0, 0, true, [](Kernel&, const Args&) {
             // Readings that cannot fail report success directly.
             printDescription(true, DescribeSections(), {});
         }}},
        {"navigations", {0, 0, true, [](Kernel&, const Args&) {
             printDescription(true, DescribeNavigations(), {});
         }}},
        {"views", {0, 0, true, [](Kernel& k, const Args&) {
             std::vector<std::string> lines;
             std::string error;
             printDescription(DescribeViews(MainWindowOf(k), lines, error), lines, error);
         }}},
        {"menu", {0, 0, true, [](Kernel& k, const Args&) {
             std::vector<std::string> lines;
             std::string error;
             printDescription(DescribeMenuBar(MainWindowOf(k), lines, error), lines, error);
         }}},
        {"windows", {0, 0, true, [](Kernel& k, const Args&) {
             std::vector<std::string> lines;
             std::string error;
             printDescription(DescribeWindows(MainWindowOf(k), lines, error), lines, error);
         }}},
        {"answer", {1, 1, true, [](Kernel&, const Args& a) {
             std::string error;
             // Answers the innermost open modal dialog; with none open, CurrentDialog gives null.
             const HRESULT hr = AnswerDialog(CurrentDialog(), a[0], error);
             if (FAILED(hr)) transcript().Line("kernel: " + error);
             printResult(hr);
         }}},
        {"key", {1, 1, true, [](Kernel&, const Args& a) { printResult(PressKey(keyChord(a[0]))); }}},
        {"click", {2, 2, true, [](Kernel& k, const Args& a) {
             printResult(ClickMainWindow(k, point(a)));
         }}},
        {"move", {2, 2, true, [](Kernel& k, const Args& a) {
             printResult(MoveOverMainWindow(k, point(a)));
         }}},
        {"activate-app", {1, 1, true, [](Kernel& k, const Args& a) {
             printResult(ActivateApplication(k, onOff(a[0])));
         }}},
        {"screenshot", {1, 2, true, [](Kernel& k, const Args& a) {
             std::string written, error;
             // A second argument must be the word desktop; it selects the desktop capture instead
             // of the main window's.
             if (a.size() == 2 && a[1] != "desktop") throw ScriptError{"not desktop: " + a[1]};
             HRESULT hr = a.size() == 2 ? WriteDesktopScreenshot(a[0], written, error)
                                        : WriteScreenshot(k, a[0], written, error);
             if (FAILED(hr)) transcript().Line("kernel: " + error);
             // Only a successful capture becomes LastScreenshot, which the headless demonstration
             // checks.
             if (SUCCEEDED(hr)) k.SetLastScreenshot(written);
             printResult(hr);
         }}},
        {"release", {0, 0, true, [](Kernel& k, const Args&) { k.ReleaseComponent(); }}},
    };
    return table;
}

}  // namespace

// Splits a line into words much like a shell. Blanks, tabs and carriage returns separate words,
// and a backslash takes the next character literally. Single quotes keep everything up to the next
// single quote. Double quotes end at an unescaped quote and let a backslash escape only the double
// quote, backslash, $ and backtick; before any other character the backslash is kept. A '#'
// outside a word ends the line, while a#b stays one word. Example: set-item x 'a b' "c\"d" gives
// set-item, x, a b and c"d.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            // A quoted empty string such as '' sets inWord and so yields an empty word.
            if (inWord) words.push_back(word), word.clear(), inWord = false;
            continue;
        }
        if (c == '#' && !inWord) break;
        inWord = true;
        if (c == '\\') {
            // Returns false with the reason; words already collected stay in `words`.
            if (++i >= line.size()) return error = "backslash at end of line", false;
            word += line[i];
        } else if (c == '\'') {
            size_t close = line.find('\'', i + 1);
            if (close == std::string::npos) return error = "unterminated quote", false;
            word += line.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) return error = "unterminated quote", false;
                if (line[i] == '"') break;
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                word += line[i];
            }
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return true;
}

// The script line as the transcript shows it: the messenger's password stays out of it.
static std::string EchoedLine(const std::string& line, const std::vector<std::string>& words) {
    // Only the exact three-word form is masked; the setting name matches without regard to case.
    if (words.size() == 3 && words[0] == "user" &&
        platform::equalsNoCase(words[1], "Messenger/AppPass"))
        return "user " + words[1] + " ***";
    return line;
}

namespace {

// The script being run: dialogs that open while a line runs read the lines after it.
struct RunningScript {
    // One record per RunScript call; a nested script gets its own and restores the outer one at
    // the end.
    Kernel& kernel;
    std::istream& in;
    const std::string& name;
    int number = 0;
    bool ended = false;
    int status = 0;
    std::vector<HWND> dialogs;  // open modal dialogs, innermost last
};
// The script whose lines the dialog hook runs; null when no script is running.
RunningScript* running = nullptr;

// Runs lines until the script ends or `stop` says so after a line.
void RunLines(RunningScript& script, const std::function<bool()>& stop) {
    std::string line;
    // `stop` is checked before each line, so a dialog that closed during the previous line returns
    // control to the code that opened it.
    while (!script.ended && !stop()) {
        if (!std::getline(script.in, line)) {
            script.ended = true;
            return;
        }
        ++script.number;
        std::vector<std::string> words;
        std::string error;
        // Reports 'name:line: reason' on stderr, sets status 2 and ends the script at every
        // nesting level, since the levels share `ended`.
        auto fail = [&](const std::string& reason) {
            std::fprintf(stderr, "%s:%d: %s\n", script.name.c_str(), script.number,
                         reason.c_str());
            script.status = 2;
            script.ended = true;
        };
        if (!SplitWords(line, words, error)) return fail(error);
        // Blank and comment-only lines are not echoed and run nothing, though they still count in
        // line numbers.
        if (words.empty()) continue;
        auto found = commands().find(words[0]);
        if (found == commands().end()) return fail("unknown command: " + words[0]);
        const Command& command = found->second;
        Args args(words.begin() + 1, words.end());
        if (args.size() < command.minArgs || args.size() > command.maxArgs)
            return fail("wrong number of arguments for " + words[0]);
        // The echo drops a trailing carriage return left by CRLF files; the split already treated
        // it as a blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The line is echoed before the command runs, so its output follows it; errors found while
        // splitting or matching end the script without an echo.
        transcript().Line("> " + EchoedLine(line, words));
        // After release, a command that needs the component still appears in the transcript,
        // followed by this note, and the script goes on.
        if (command.needsComponent && !script.kernel.Dashport()) {
            transcript().Line("kernel: the component is released");
            continue;
        }
        try {
            // A modal dialog opened here re-enters through DialogOpened, so later lines may run
            // before this call returns.
            command.run(script.kernel, args);
        } catch (const ScriptError& e) {
            return fail(e.reason);
        }
        // Checked after each line, including a dialog's nested lines.
        if (script.kernel.EndRequested()) {
            transcript().Line("kernel: end");
            script.ended = true;
        }
    }
}

// A modal dialog opened: the transcript shows it, and the next lines run while it is open.
void DialogOpened(HWND dialog) {
    // Dialogs opened outside a script, or after it ended, get no transcript line and run no script
    // lines.
    if (!running || running->ended) return;
    const DialogReading reading = ReadDialog(dialog);
    transcript().Line("dialog: " + platform::quoteC(reading.title) + " " +
                      platform::quoteC(reading.message) + " " +
                      platform::quoteC(reading.captions));
    running->dialogs.push_back(dialog);
    // Nested lines run until this dialog ends, for example through the answer command, or until
    // the script runs out.
    RunLines(*running, [dialog] { return platform::user::dialogEnded(dialog); });
    running->dialogs.pop_back();
    // A script that failed has already reported its error, so only a normal end with the dialog
    // still open gets this line.
    if (!platform::user::dialogEnded(dialog) && running->status == 0)
        transcript().Line("kernel: the script ends with the dialog " +
                          platform::quoteC(reading.title) + " open");
}

}  // namespace

HWND CurrentDialog() {
    // The innermost dialog, since nested dialogs are pushed on top.
    return running && !running->dialogs.empty() ? running->dialogs.back() : nullptr;
}

int RunScript(Kernel& kernel, std::istream& script, const std::string& scriptName) {
    RunningScript state{kernel, script, scriptName, 0, false, 0, {}};
    // The previous script and hook are saved and restored, so RunScript may be called from within
    // a running script.
    RunningScript* outer = std::exchange(running, &state);
    auto previousHook = platform::user::setDialogOpenedHook(DialogOpened);
    RunLines(state, [] { return false; });
    platform::user::setDialogOpenedHook(previousHook);
    running = outer;
    // 0 when every line ran, 2 after the first bad line.
    return state.status;
}
