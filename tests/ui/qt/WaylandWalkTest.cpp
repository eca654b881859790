// Both wizards as native Wayland windows: kwin_wayland on a virtual screen
// (1280x800, or the size QUILL_WAYLAND_SCREEN gives as "WxH"), walked page by
// page on the real clock. On Wayland no input reaches a window from outside
// and the program knows no window's place: the pages are driven through
// their accessibility actions, and where each window stands, and how big it
// is, is what the compositor reports. Every report from a step's action on
// shows at most one wizard window; once the windows hold still the step's
// windows are on screen, every page of the wizard in the program's one
// wizard window (which may be shown anew, for the compositor to place it),
// each window whole on the screen and at its page's own size where that fits
// below where it stands (else shorter, its page scrolling), and never at
// another size meanwhile once it had that one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/KAEIntro.h"
#include "netcfg/core/LoadDlg.h"
#include "netcfg/core/PortSelect.h"
#include "netcfg/pages/EncryptQuestionDlg.h"
#include "netcfg/pages/QuestionDlg.h"
#include "netcfg/pages/WEPDlg.h"
#include "netcfg/pages/WEPphraseDlg.h"
#include "netcfg/pages/WirelessQuestionDlg.h"
#include "printercfg/core/LoadDlg.h"
#include "printercfg/pages/SelectDlg.h"
#include "printercfg/pages/Selection.h"
#include "support/MarrowbyGuiWorld.h"
#include "support/QuillonGuiWorld.h"
#include "support/WaylandDisplay.h"
#include "ui/qt/QtView.h"
#include "ui/qt/QtWindowBoard.h"

namespace {

testsupport::WaylandDisplay* display = nullptr;  // made by main, before the QApplication

using Window = testsupport::WaylandDisplay::Window;
using Windows = testsupport::WaylandDisplay::Windows;

// How long the windows must hold still after a step (nothing tells when the
// program and the compositor are done answering each other: real time must
// pass), and how long a step may take to show.
constexpr auto Hold = std::chrono::milliseconds(400);
constexpr auto Limit = std::chrono::seconds(10);

// Lets real time pass in Qt's event loop, so that the program and the
// compositor act meanwhile.
void letTheServersAct(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Windows ours(const Windows& all) {
    Windows out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const Window& w) { return w.pid == ::getpid(); });
    return out;
}

// What a step shows: the wizard window with its page's title, and the
// dialogs over it.
struct Screen {
    std::string wizard;
    std::vector<std::string> dialogs = {};
};

bool shows(const Windows& windows, const Screen& screen) {
    std::vector<std::string> dialogs, wizards;
    for (const Window& w : windows) (w.dialog ? dialogs : wizards).push_back(w.title);
    std::vector<std::string> expected = screen.dialogs;
    std::sort(dialogs.begin(), dialogs.end());
    std::sort(expected.begin(), expected.end());
    return wizards == std::vector<std::string>{screen.wizard} && dialogs == expected;
}

// The program's window titled `title`.
QWidget* qtWindow(const std::string& title) {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->windowTitle().toStdString() == title) return t;
    return nullptr;
}

bool scrolls(const QWidget* window) {
    const auto areas = window->findChildren<QScrollArea*>();
    return std::any_of(areas.begin(), areas.end(),
                       [](const QScrollArea* a) { return a->verticalScrollBar()->isVisible(); });
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A walk through a wizard's pages, one step at a time.
class Walk {
public:
    // The button's press action, as a screen reader gives it.
    void press(const ui::Control& c) {
        if (QAccessibleActionInterface* a = actions(c, QAccessibleActionInterface::pressAction()))
            a->doAction(QAccessibleActionInterface::pressAction());
    }
    // A check or option box set on through its accessible toggle.
    void check(const ui::Control& c) {
        QAccessibleActionInterface* a = actions(c, QAccessibleActionInterface::toggleAction());
        if (!a) return;
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ui::widgetOf(c));
        if (!box->state().checked) a->doAction(QAccessibleActionInterface::toggleAction());
        if (!box->state().checked) fail(c.name() + " is not checked");
    }

    // Runs `act` and waits until the compositor shows `screen` with `form`
    // on it and its windows hold still; then checks them as above.
    void step(const std::string& name, const std::function<void()>& act, const ui::Form& form, const Screen& screen) {
        if (broken_) return;
        const std::size_t from = display->changes();
        act();
        const auto deadline = std::chrono::steady_clock::now() + Limit;
        std::size_t seen = from;
        auto since = std::chrono::steady_clock::now();
        bool arrived = false;
        while (!arrived && std::chrono::steady_clock::now() < deadline) {
            letTheServersAct(10);
            const auto now = std::chrono::steady_clock::now();
            if (display->changes() != seen) {
                seen = display->changes();
                since = now;
            }
            arrived = form.isVisible() && shows(ours(display->windows()), screen) && now - since >= Hold;
        }
        for (const Windows& reported : display->since(from)) {
            const Windows mine = ours(reported);
            if (std::count_if(mine.begin(), mine.end(), [](const Window& w) { return !w.dialog; }) > 1)
                return fail(name + ": two wizard windows at once:" + display->describe(mine));
        }
        const Windows now = ours(display->windows());
        if (!arrived)
            return fail(name + ": expected \"" + screen.wizard + "\" and " + std::to_string(screen.dialogs.size()) +
                        " dialogs, the compositor shows:" + display->describe(now));
        for (const Window& w : now) checkWindow(name, w);
        if (!broken_) checkSteady(name, display->since(from), now);
        if (broken_) return;
        // Every page in the program's one wizard window.
        const auto wizard = std::find_if(now.begin(), now.end(), [](const Window& w) { return !w.dialog; });
        QWidget* shown = qtWindow(wizard->title);
        if (!wizard_) wizard_ = shown;
        if (shown != wizard_) fail(name + ": \"" + wizard->title + "\" is not in the first page's window");
    }

private:
    QAccessibleActionInterface* actions(const ui::Control& c, const QString& action) {
        if (broken_) return nullptr;
        QWidget* w = ui::widgetOf(c);
        QAccessibleInterface* a = w && w->isVisible() ? QAccessible::queryAccessibleInterface(w) : nullptr;
        QAccessibleActionInterface* acts = a ? a->actionInterface() : nullptr;
        if (!acts || !acts->actionNames().contains(action)) {
            fail(c.name() + (a ? " has no " + action.toStdString() + " action" : " is not on screen"));
            return nullptr;
        }
        return acts;
    }

    // The window whole on the screen, at its page's own size where that fits
    // below where it stands, else no taller than that and scrolling.
    void checkWindow(const std::string& step, const Window& w) {
        const std::string what = step + ": \"" + w.title + "\" at " + std::to_string(w.x) + "," + std::to_string(w.y) +
                                 ", " + sizeText(w.width, w.height) + " with its frame";
        QWidget* win = qtWindow(w.title);
        if (!win) return fail(what + " is no window of the program");
        if (w.x < 0 || w.y < 0 || w.x + w.width > display->width() || w.y + w.height > display->height())
            return fail(what + ", is not whole on the " + sizeText(display->width(), display->height()) + " screen");
        const QSize own =
            ui::fittedWindowSize(win, QRect(0, 0, display->width(), display->height()), ui::frameAllowance(nullptr));
        const bool fits = w.y + (w.height - w.insideHeight) + own.height() <= display->height();
        const std::string inside = ", inside " + sizeText(w.insideWidth, w.insideHeight) + " (its page's own size " +
                                   sizeText(own.width(), own.height()) + ")";
        if (fits && (QSize(w.insideWidth, w.insideHeight) != own || scrolls(win)))
            return fail(what + inside + (scrolls(win) ? ", scrolls" : "") + ": not at its page's own size");
        if (!fits && (w.insideHeight >= own.height() || !scrolls(win)))
            return fail(what + inside + ", does not fit below where it stands and does not scroll");
    }

    // Once at the size it ends at, a window showing the step's page never
    // again shows it at another one (the page before's, say) meanwhile.
    void checkSteady(const std::string& step, const std::vector<Windows>& reports, const Windows& now) {
        for (const Window& last : now) {
            bool reached = false;
            for (const Windows& report : reports)
                for (const Window& w : ours(report)) {
                    if (w.dialog != last.dialog || w.title != last.title) continue;
                    const bool same = w.insideWidth == last.insideWidth && w.insideHeight == last.insideHeight;
                    if (reached && !same)
                        return fail(step + ": \"" + w.title + "\" showed at " +
                                    sizeText(last.insideWidth, last.insideHeight) + ", then at " +
                                    sizeText(w.insideWidth, w.insideHeight) + ", then at " +
                                    sizeText(last.insideWidth, last.insideHeight) + " again");
                    reached = reached || same;
                }
        }
    }

    void fail(const std::string& what) {
        broken_ = true;  // the steps after it would only wait in vain
        ADD_FAILURE() << what;
    }

    bool broken_ = false;
    QPointer<QWidget> wizard_;
};

struct QuillonOnWayland : ::testing::Test, testsupport::BasicQuillonGuiWorld<guitest::RealTimeGuiWorld> {
    QuillonOnWayland() { listedPorts = "LPT1:\r\nFILE:\r\n"; }
    void SetUp() override { ASSERT_TRUE(display->started()) << display->error(); }
    Walk walk;
};

// The port page after the load page, then the wireless pages, the tallest of
// the wizard, which on a small screen do not fit below the smaller pages
// before them, and back to a smaller one.
TEST_F(QuillonOnWayland, OneWindowWithEachPageAtItsOwnSize) {
    module->Main("");
    auto& intro = module->KAEIntroForm();
    walk.step("Welcome", [] {}, intro, {"Welcome"});
    auto& load = module->LoadDlgForm();
    walk.step("load page", [&] { walk.press(intro.Next); }, load, {"Welcome", {"Load Wizard Settings"}});
    auto& ports = module->PortSelectForm();
    walk.step("port page", [&] { walk.press(load.Next); }, ports, {"Printer Port Selection"});
    auto& question = module->QuestionDlgForm();
    walk.step("settings choice", [&] { walk.press(ports.Next); }, question, {"Configure Network"});
    walk.check(question.Check1[6]);
    auto& wireless = module->WirelessQuestionDlgForm();
    walk.step("wireless choice", [&] { walk.press(question.Next); }, wireless, {"Configure Wireless Network"});
    walk.check(wireless.EncryptionCB);
    auto& security = module->EncryptQuestionDlgForm();
    walk.step("security choice", [&] { walk.press(wireless.Next); }, security, {"Configure Wireless Network"});
    walk.check(security.click[1]);
    auto& wep = module->WEPDlgForm();
    walk.step("WEP choice", [&] { walk.press(security.Next); }, wep, {"Configure Wireless Authentication"});
    auto& phrase = module->WEPphraseDlgForm();
    walk.step("WEP pass phrase", [&] { walk.press(wep.Next); }, phrase, {"Configure Wireless Authentication"});
    walk.step("back to the WEP choice", [&] { walk.press(phrase.Prev); }, wep, {"Configure Wireless Authentication"});
}

struct MarrowbyOnWayland : ::testing::Test, testsupport::BasicMarrowbyGuiWorld<guitest::RealTimeGuiWorld> {
    void SetUp() override {
        ASSERT_TRUE(display->started()) << display->error();
        addPrinters();
    }
    Walk walk;
};

// The printer page after the operation choice over the welcome page.
TEST_F(MarrowbyOnWayland, OneWindowWithEachPageAtItsOwnSize) {
    m->Main("");
    auto& intro = m->KAEIntroForm();
    walk.step("Welcome", [] {}, intro, {"Welcome"});
    auto& choice = m->SelectDlgForm();
    walk.step("operation choice", [&] { walk.press(intro.Next); }, choice, {"Welcome", {"Select Operation"}});
    walk.check(choice.CfgPrinter);
    auto& selection = m->SelectionForm();
    walk.step("printer selection", [&] { walk.press(choice.Next); }, selection, {"Printer Selection"});
    walk.step("load page", [&] { walk.press(selection.Next); }, m->LoadDlgForm(), {"Load Wizard Settings"});
}

}  // namespace

// The compositor comes up before the QApplication, which connects to it;
// listing the tests (at build time) needs none. A compositor that did not
// start fails every test; the program then runs on no screen at all.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::string(argv[i]) == "--gtest_list_tests";
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();
    int width = 1280, height = 800;
    if (const char* screen = std::getenv("QUILL_WAYLAND_SCREEN")) std::sscanf(screen, "%dx%d", &width, &height);
    testsupport::WaylandDisplay compositor(width, height);
    display = &compositor;
    if (compositor.started()) {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(compositor.runtimeFolder()));
        qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString(compositor.socket()));
        qputenv("QT_QPA_PLATFORM", "wayland");
        // No message bus for the program, which would outlive the test.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
