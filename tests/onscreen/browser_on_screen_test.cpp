// The skin's layout page in WebKitGTK on a virtual X server, driving the component: its frames
// load and the window shows, its commands run, a click in the key visual reaches the kernel,
// and a section that the component sets appears in the page's document.

#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "host/kernel.h"
#include "host/root_setup.h"
#include "host/transcript.h"
#include "host/window_commands.h"
#include "platform/browser/browser.h"
#include "platform/display/gtk_display.h"
#include "platform/strings/bstr.h"
#include "platform/system/roots.h"
#include "platform/user/controls/html_help.h"
#include "platform/user/event_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "tests/onscreen/x_screen.h"
#include "tests/onscreen/xvfb_server.h"

namespace {

namespace browser = platform::browser;
namespace gtk = platform::display::gtk;

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
    unsigned char header[24] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    auto number = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {number(16), number(20)};
}

class BrowserOnScreen : public ::testing::Test {
protected:
    // One X server for the suite: GTK, once open, stays connected to it.
    static void SetUpTestSuite() {
        if (XvfbServer::findProgram().empty()) return;  // each test skips
        server_ = new XvfbServer;
        if (!server_->start(1024, 768, 10000, startError_)) return;
        setenv("DISPLAY", server_->display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        if (!gtk::open()) startError_ = "GTK cannot open " + server_->display();
    }

    static void TearDownTestSuite() {
        // Nothing may reach the X server after it has gone.
        if (gtk::isOpen()) gdk_display_sync(gdk_display_get_default());
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(startError_.empty()) << startError_;
        if (!browser::currentBackend()->rendersPages()) GTEST_SKIP() << "WebKitGTK cannot start";
        std::string error;
        root_ = std::filesystem::temp_directory_path() /
                ("dashport-browser-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        platform::setRoot(root_);
        log_ = root_.string() + "-transcript.txt";
        transcriptFile_ = std::fopen(log_.c_str(), "w");
        ASSERT_TRUE(transcriptFile_);
        transcript().SetOutput(transcriptFile_);
        ASSERT_TRUE(PrepareRoot(error)) << error;
        kernel_ = std::make_unique<Kernel>();
        ASSERT_TRUE(kernel_->CreateComponent(error)) << error;
    }
    void TearDown() override {
        if (kernel_) kernel_->ReleaseComponent();
        kernel_.reset();
        platform::user::runUntilIdle();
        if (transcriptFile_) {
            transcript().SetOutput(stdout);
            std::fclose(transcriptFile_);
        }
        platform::setRoot({});
        std::filesystem::remove_all(root_);
        std::filesystem::remove(log_);
    }

    std::string Transcript() {
        std::fflush(transcriptFile_);
        std::stringstream text;
        text << std::ifstream(log_).rdbuf();
        return text.str();
    }
    bool WaitForTranscript(const std::string& wanted, uint32_t milliseconds = 30000) {
        return gtk::runUntil([&] { return Transcript().find(wanted) != std::string::npos; },
                             milliseconds);
    }
    // The value of `script` in the control's page, as text; empty when it did not run.
    static std::string ReadValue(HWND control, const std::string& script) {
        std::string value;
        bool answered = false;
        browser::runScript(control, script, [&](bool, const std::string& result) {
            value = result;
            answered = true;
        });
        gtk::runUntil([&] { return answered; }, 5000);
        return value;
    }
    // The value once it is `wanted` (the page may still be loading), or the last value read.
    static std::string WaitForValue(HWND control, const std::string& script,
                                    const std::string& wanted) {
        std::string value;
        gtk::runUntil([&] { return (value = ReadValue(control, script)) == wanted; }, 20000);
        return value;
    }

    static inline XvfbServer* server_ = nullptr;
    static inline std::string startError_;
    std::filesystem::path root_;
    std::string log_;
    std::FILE* transcriptFile_ = nullptr;
    std::unique_ptr<Kernel> kernel_;
};

TEST_F(BrowserOnScreen, TheLayoutPageDrivesTheComponent) {
    ASSERT_EQ(kernel_->Show(1), S_OK);
    // The page's main frame reported itself loaded: the window is laid out and shown.
    ASSERT_TRUE(WaitForTranscript("kernel.Notify(9, VT_I4 0)")) << Transcript();
    HWND main = MainWindowOf(*kernel_);
    HWND page = browser::findBrowser(main, "main");
    ASSERT_TRUE(page);
    EXPECT_EQ(WaitForValue(page, "document.title", "Tamsuite Dashport"), "Tamsuite Dashport");
    // The web views above the raster leave the window at the size of its raster.
    // (The screen follows the window's size asynchronously: it is read until it agrees.)
    const std::string shot = root_.string() + "-shot.png";
    RECT rect{};
    platform::user::getWindowRect(main, &rect);
    const auto size = std::make_pair(rect.right - rect.left, rect.bottom - rect.top);
    gtk::runUntil([&] { return gtk::writeScreenPng(main, shot) && PngSize(shot) == size; }, 5000);
    EXPECT_EQ(PngSize(shot), size);
    std::filesystem::remove(shot);

    // The page declared the suite's commands.
    ASSERT_EQ(SendTextCommand(*kernel_, "Fotoservice"), S_OK);
    EXPECT_TRUE(WaitForTranscript("kernel: start Browser https://www.example.org/foto"))
        << Transcript();

    // A click on a link of the key visual.
    HWND keyVisual = browser::findBrowser(main, "keyvisual");
    ASSERT_TRUE(keyVisual);
    EXPECT_EQ(WaitForValue(keyVisual, "document.getElementById('mail') ? 'ready' : ''", "ready"),
              "ready");
    browser::runScript(keyVisual, "document.getElementById('mail').click(); 0",
                       [](bool, const std::string&) {});
    EXPECT_TRUE(WaitForTranscript("kernel: start eMail")) << Transcript();

    // The notifier's text, set by the component, is in the notification frame's document. It
    // shows once the frame has reported itself loaded; setting the same text again changes
    // nothing else, so it is set until it shows.
    const std::string readBack =
        "(function(){var f=document.getElementsByName('notifFrame')[0];"
        "var e=f&&f.contentDocument&&f.contentDocument.getElementById('newsText2');"
        "return e?e.innerHTML:'';})()";
    platform::Bstr item("dashport.notifier.notifFrame"), attribute("newsText2");
    platform::Variant html{std::string_view("<b>Neue Nachricht</b>")};
    std::string shown;
    gtk::runUntil(
        [&] {
            EXPECT_EQ(
                kernel_->Support()->SetUIItemAttribute(item.get(), attribute.get(), html.get()),
                S_OK);
            shown = ReadValue(page, readBack);
            return shown == "<b>Neue Nachricht</b>";
        },
        20000);
    EXPECT_EQ(shown, "<b>Neue Nachricht</b>");
}

TEST_F(BrowserOnScreen, ViewsAndNamedFramesLoadTheirPages) {
    ASSERT_EQ(kernel_->Show(1), S_OK);
    ASSERT_TRUE(WaitForTranscript("kernel.Notify(9, VT_I4 0)")) << Transcript();
    HWND main = MainWindowOf(*kernel_);
    HWND page = browser::findBrowser(main, "main");

    // A free view is a browser of its own whose page reaches the layout's callback.
    const std::string viewPage = root_.string() + "-view.htm";
    std::ofstream(viewPage)
        << "<title>Werbung</title><script>window.external.OnClick('Internet');</script>";
    platform::Variant result;
    std::string error;
    ASSERT_EQ(
        CallLayoutPage(*kernel_, "AddView",
                       {"werbung", "10", "20", "200", "100", "file://" + viewPage}, result, error),
        S_OK)
        << error;
    EXPECT_TRUE(WaitForTranscript("kernel.StartApplication(\"Browser\"")) << Transcript();
    HWND view = browser::findBrowser(main, "view:werbung");
    ASSERT_TRUE(view);
    EXPECT_EQ(WaitForValue(view, "document.title", "Werbung"), "Werbung");

    // A named frame of the layout page navigates.
    ASSERT_TRUE(
        browser::navigate(page, "file://" + viewPage, browser::kNavNoHistory, "teaserLoadFrame"));
    EXPECT_EQ(
        WaitForValue(page, "document.getElementsByName('teaserLoadFrame')[0].contentDocument.title",
                     "Werbung"),
        "Werbung");

    // A page that is loading is busy until it has loaded or is stopped.
    ASSERT_TRUE(browser::navigate(view, "file://" + viewPage));
    EXPECT_TRUE(browser::busy(view));
    EXPECT_TRUE(gtk::runUntil([&] { return !browser::busy(view); }, 5000));
    ASSERT_TRUE(browser::navigate(view, "file://" + viewPage));
    EXPECT_TRUE(browser::busy(view));
    ASSERT_TRUE(browser::stop(view));
    EXPECT_FALSE(browser::busy(view));
    std::filesystem::remove(viewPage);
}

// A click into a page's text field gives it the keyboard: what is typed arrives in the field.
TEST_F(BrowserOnScreen, APageWithTheFocusIsTypedInto) {
    ASSERT_EQ(kernel_->Show(1), S_OK);
    ASSERT_TRUE(WaitForTranscript("kernel.Notify(9, VT_I4 0)")) << Transcript();
    HWND main = MainWindowOf(*kernel_);
    const std::string fieldPage = root_.string() + "-field.htm";
    std::ofstream(fieldPage) << "<title>Feld</title>"
                                "<input id='q' style='position:absolute;left:0;top:0;"
                                "width:200px;height:100px'>";
    platform::Variant result;
    std::string error;
    ASSERT_EQ(
        CallLayoutPage(*kernel_, "AddView",
                       {"feld", "10", "20", "200", "100", "file://" + fieldPage}, result, error),
        S_OK)
        << error;
    HWND view = browser::findBrowser(main, "view:feld");
    ASSERT_TRUE(view);
    ASSERT_EQ(WaitForValue(view, "document.title", "Feld"), "Feld");

    XScreen screen;
    ASSERT_TRUE(screen.open(server_->display()));
    POINT inField{60, 50};
    platform::user::clientToScreen(view, &inField);
    screen.click(inField.x, inField.y);
    ASSERT_EQ(WaitForValue(view, "document.activeElement.id", "q"), "q");
    for (unsigned long key : {XK_a, XK_b, XK_3}) {
        screen.pressKey(key);
        gtk::runUntil([] { return false; }, 50);
    }
    EXPECT_EQ(WaitForValue(view, "document.getElementById('q').value", "ab3"), "ab3");
    std::filesystem::remove(fieldPage);
}

// Asked to open an address in a new window (as the installed help is), the main browser keeps
// the layout page and a browser window of its own shows the address.
TEST_F(BrowserOnScreen, ANewWindowNavigationLeavesThePageInPlace) {
    ASSERT_EQ(kernel_->Show(1), S_OK);
    ASSERT_TRUE(WaitForTranscript("kernel.Notify(9, VT_I4 0)")) << Transcript();
    HWND page = browser::findBrowser(MainWindowOf(*kernel_), "main");
    const std::string title = ReadValue(page, "document.title");
    const std::string helpPage = root_.string() + "-help.htm";
    std::ofstream(helpPage) << "<title>Hilfe</title><p>Hilfe";
    const std::string address = "file://" + helpPage;
    ASSERT_TRUE(browser::navigate(page, address, 15));
    auto shownElsewhere = [&] {
        GList* windows = gtk_window_list_toplevels();
        bool found = false;
        for (GList* item = windows; item; item = item->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
            if (child && WEBKIT_IS_WEB_VIEW(child) &&
                webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child)) == address)
                found = gtk_widget_get_visible(GTK_WIDGET(item->data));
        }
        g_list_free(windows);
        return found;
    };
    EXPECT_TRUE(gtk::runUntil(shownElsewhere, 10000));
    gtk::runUntil([] { return false; }, 500);
    EXPECT_EQ(ReadValue(page, "document.title"), title);
    std::filesystem::remove(helpPage);
}

TEST_F(BrowserOnScreen, TheHelpViewerShowsThePageItself) {
    const std::string help =
        (std::filesystem::path(platform::hostExecutable()).parent_path() / "Dashport.chm").string();
    HWND viewer =
        platform::user::htmlHelp(nullptr, help + "::/Verbindung.htm", HH_DISPLAY_TOPIC, 0);
    ASSERT_TRUE(viewer);
    HWND page = platform::user::getDlgItem(viewer, platform::user::kHelpPageId);
    ASSERT_TRUE(browser::isBrowser(page));
    std::ifstream file(help + "/Verbindung.htm");
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string title = platform::user::htmlToText(html).title;
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(WaitForValue(page, "document.title", title), title);
    platform::user::destroyWindow(viewer);
}

}  // namespace
