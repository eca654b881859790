#include "ui/qt/QtWindowBoard.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

// ---------------------------------------------------------------------------
// Placement

namespace {

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QRect freeArea(const QScreen* screen) { return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768); }

// What the window manager's frame adds around a window's inside: as it is on
// screen; until the manager has said, as around `like` (a window of the
// program on screen), else the room a frame may take, the title bar above.
QMargins frameOf(const QWidget* w, const QWidget* like = nullptr) {
    for (const QWidget* x : {w, like}) {
        if (!x || !x->isVisible()) continue;
        const QRect f = x->frameGeometry(), g = x->geometry();
        if (f != g) return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    const QSize room = frameAllowance(screenOf(w));
    const int side = room.width() / 2;
    return {side, room.height() - side, side, side};
}

QSize extent(const QMargins& m) { return {m.left() + m.right(), m.top() + m.bottom()}; }

// A window's size and the room around it on its screen.
struct Fitting {
    QRect avail;     // the free area of its screen
    QMargins frame;  // its frame
    QSize size;      // its inside
};

// As big as its page wants on its screen, as far as the screen has room.
Fitting fitting(QWidget* w, const QWidget* like) {
    w->ensurePolished();
    Fitting f{freeArea(screenOf(w)), frameOf(w, like), {}};
    f.size = fittedWindowSize(w, f.avail, extent(f.frame));
    return f;
}

// Puts the inside of a window at `topLeft`, moved up and left just enough for
// the window, frame and all, to end on the free area, never past its top-left;
// `whole`: a window placed anew, kept clear of the area's top-left edges too.
// The window is placed by its inside, which the window manager keeps where it
// is put however thick its frame turns out, also at a scale where the frame
// is a fraction of a pixel.
QPoint put(QWidget* w, const Fitting& f, QPoint topLeft, bool whole) {
    auto along = [whole](int at, int low, int high) {
        if (at > high) return std::max(high, low);
        return whole ? std::max(at, low) : at;
    };
    topLeft = {
        along(topLeft.x(), f.avail.left() + f.frame.left(), f.avail.right() + 1 - f.frame.right() - f.size.width()),
        along(topLeft.y(), f.avail.top() + f.frame.top(), f.avail.bottom() + 1 - f.frame.bottom() - f.size.height())};
    if (topLeft != w->geometry().topLeft() || !w->testAttribute(Qt::WA_Moved))
        w->setGeometry(QRect(topLeft, f.size));
    else if (f.size != w->size())
        w->resize(f.size);
    return topLeft;
}

QPoint centredIn(const QRect& area, const QSize& size) {
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

}  // namespace

QSize frameAllowance(const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? std::max<qreal>(1, screen->devicePixelRatio()) : 1;
    return {static_cast<int>(std::ceil(FrameAllowanceWidth / ratio)),
            static_cast<int>(std::ceil(FrameAllowanceHeight / ratio))};
}

QSize fittedWindowSize(QWidget* window, const QRect& available, const QSize& frame) {
    QLayout* layout = window->layout();
    if (!layout) return window->sizeHint();
    const QSize minimum = layout->totalMinimumSize().expandedTo(window->minimumSize());
    const int roomWidth = available.width() - frame.width();
    const int roomHeight = available.height() - frame.height();
    auto heightAt = [&](int width) {
        const int h =
            layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        return std::max(h, minimum.height());
    };
    int width = std::max(minimum.width(), std::min(PreferredWindowWidth, roomWidth));
    int height = heightAt(width);
    // Too high for the screen: wider, so that texts take fewer lines.
    constexpr int Step = 40;
    while (height > roomHeight && width < roomWidth) {
        width = std::min(roomWidth, width + Step);
        height = heightAt(width);
    }
    return {width, std::min(height, std::max(minimum.height(), roomHeight))};
}

void fitToScreen(QWidget* window) {
    window->ensurePolished();
    const QScreen* screen = QGuiApplication::primaryScreen();
    window->resize(fittedWindowSize(window, freeArea(screen), frameAllowance(screen)));
}

void centreOnScreen(QWidget* window) {
    Fitting f{freeArea(screenOf(window)), frameOf(window), window->size()};
    f.size = f.size.boundedTo(f.avail.size() - extent(f.frame));
    put(window, f, centredIn(f.avail, f.size), true);
}

void centreOver(QWidget* window, const QWidget* over) {
    const Fitting f{freeArea(screenOf(over)), frameOf(window, over), window->size()};
    put(window, f, centredIn(over->geometry(), f.size), true);
}

// ---------------------------------------------------------------------------
// Windows

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Sized and placed by the window manager: the page is laid out in it as it is.
bool managerSized(const QWidget* w) { return (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0; }

}  // namespace

// A window of the program: the wizard window, whose page changes as the user
// goes on or back, or a dialog over the window it was opened from (its
// parent), decided when it is made. It shows one page; Enter, Escape and the
// close button go to that page.
class QtFormWindow : public QWidget {
public:
    QtFormWindow(QtWindowBoard::Board& board, QWidget* opener, bool dialog);

    QtWindowBoard::Board& board;

    bool isDialog() const { return windowType() == Qt::Dialog; }
    QtPage* page() const {
        for (QObject* c : children())
            if (auto* p = dynamic_cast<QtPage*>(c)) return p;
        return nullptr;
    }
    Form* form() const {
        QtPage* p = page();
        return p ? p->form() : nullptr;
    }
    // Its page was hidden or unloaded.
    bool vacant() const {
        const Form* f = form();
        return !f || !f->isVisible();
    }

    // Puts `p` in this window in place of the page it shows.
    void showPage(QtPage* p) {
        QtPage* old = page();
        if (old && old != p) {
            old->hide();
            old->setParent(nullptr);
            if (!old->form()) old->deleteLater();  // its form is gone
        }
        if (p->parentWidget() != this) {
            p->setParent(this);
            layout()->addWidget(p);
        }
        p->setEnabled(true);
        p->show();
        setObjectName(p->objectName());
        setWindowTitle(QString::fromStdString(p->form()->caption()));
    }

    bool closed = false;  // gone from the screen for good, to be deleted
    QPoint placedAt;      // where the program put its inside last

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        QPointer<QtPage> p = page();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) && p && !vacant() && p->onKey) {
            const auto onKey = p->onKey;  // the key may unload the form
            if (onKey(k)) {
                e->accept();
                return;
            }
            if (!p || !p->form()) return;
        }
        QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
};

namespace {

// A dialog, or a window that blocks others, is a dialog for assistive
// technology; the wizard window is a frame.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(QtFormWindow* w) : QAccessibleWidget(w, QAccessible::Window), window_(w) {}
    QAccessible::Role role() const override {
        return window_->isDialog() || window_->isModal() ? QAccessible::Dialog : QAccessible::Window;
    }

private:
    QtFormWindow* window_;
};

QAccessibleInterface* formWindowAccessible(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<QtFormWindow*>(object)) return new FormWindowAccessible(w);
    return nullptr;
}

QtFormWindow* windowOfPage(const QWidget* page) {
    return page ? dynamic_cast<QtFormWindow*>(page->parentWidget()) : nullptr;
}

// The window the user is to work in now.
void activate(QWidget* w) {
    // The off-screen platform has no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
}

// A modal window that blocks `w`: one that blocks the whole program, else
// one that blocks the window it was opened over.
QWidget* blockerOf(const QWidget* w) {
    QWidget* found = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t == w || !t->isVisible() || !t->isModal()) continue;
        if (t->windowModality() == Qt::ApplicationModal) return t;
        for (const QWidget* p = t->parentWidget(); p && !found; p = p->parentWidget())
            if (p == w) found = t;
    }
    return found;
}

bool visible(const QtPage* page) { return page->form() && page->form()->isVisible(); }

// A form shown since the last settling.
struct Shown {
    QtPage* page;
    bool modal;
    QPointer<QtFormWindow> opener;  // the window the user worked in then
};

}  // namespace

struct QtWindowBoard::Board {
    std::vector<Shown> waiting;  // in the order shown
    int boxes = 0;               // message boxes and file dialogs open
    bool queued = false;
    bool settling = false;
    Application* app = nullptr;  // of the forms shown last
    // The window that is to have the keyboard, where the window manager may
    // give it to another one first, or after: until the user presses a key
    // or a button.
    QPointer<QWidget> keyboard;
    QObject context;  // of the calls queued

    // Sees the user act anywhere in the program.
    struct UserInput : QObject {
        QPointer<QWidget>* claim = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            const QEvent::Type t = e->type();
            if (e->spontaneous() && (t == QEvent::KeyPress || t == QEvent::MouseButtonPress)) *claim = nullptr;
            return false;
        }
    } userInput;

    // The program's windows: Qt's top-level widgets that are this board's.
    std::vector<QtFormWindow*> windows() const {
        std::vector<QtFormWindow*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<QtFormWindow*>(t); w && &w->board == this && !w->closed) out.push_back(w);
        return out;
    }

    QtFormWindow* wizard() const {
        for (QtFormWindow* w : windows())
            if (!w->isDialog()) return w;
        return nullptr;
    }

    // The window the user works in: of the windows showing a page, a modal
    // one, else the one furthest up a line of dialogs.
    QtFormWindow* active() const {
        QtFormWindow* best = nullptr;
        int bestRank = -1;
        for (QtFormWindow* w : windows()) {
            if (!w->isVisible() || w->vacant()) continue;
            int rank = w->isModal() ? 1000 : 0;
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) ++rank;
            if (rank > bestRank || (rank == bestRank && w->isActiveWindow())) {
                best = w;
                bestRank = rank;
            }
        }
        return best;
    }

    // The window the user is to work in; the window manager may give the
    // keyboard to another one first, as it chooses when a window goes.
    void giveKeyboard(QWidget* w) {
        if (!userInput.claim) {
            userInput.claim = &keyboard;
            QCoreApplication::instance()->installEventFilter(&userInput);
        }
        keyboard = w;
        activate(w);
    }

    // The changes take effect when the handler that made them returns; one
    // made while none runs, once the program is back in the event loop.
    void later() {
        if (app && app->inHandler()) return;
        if (queued) return;
        queued = true;
        QTimer::singleShot(0, &context, [this] {
            if (queued) settle(false);
        });
    }

    void shown(QtPage* page, bool modal) {
        app = &page->form()->app();
        waiting.push_back({page, modal, active()});
        if (modal)
            settle(false);  // a modal form opens its window before its loop runs
        else
            later();
    }

    void hidden(QtPage* page) {
        forget(page);
        later();
    }

    void gone(QtPage* page, const Form& form) {
        forget(page);
        if (page) page->forgetForm();
        if (!QCoreApplication::instance()) return;
        const bool inWindow = windowOfPage(page) != nullptr;
        if (!inWindow && page) {
            page->hide();
            page->deleteLater();  // a signal of one of its widgets may be on its way right now
        }
        const auto& loaded = form.app().loadedForms();
        if (std::none_of(loaded.begin(), loaded.end(), [&](const Form* f) { return f != &form && f->isLoaded(); }))
            closeAll();  // nothing can come any more
        else if (inWindow)
            later();  // its window keeps the page until the next one comes
    }

    void forget(QtPage* page) {
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [page](const Shown& s) { return s.page == page; }),
                      waiting.end());
    }

    // `forBox`: a box is about to open: forms waiting for a window take over
    // windows left by pages hidden meanwhile, and nothing else changes.
    void settle(bool forBox) {
        if (!forBox) queued = false;
        if (settling || (boxes > 0 && !forBox)) return;
        settling = true;
        const std::vector<QtFormWindow*> all = windows();
        std::vector<QtFormWindow*> free;
        for (QtFormWindow* w : all)
            if (w->vacant() && !w->isModal()) free.push_back(w);
        // A page taking a window over takes the wizard window before a dialog.
        std::stable_partition(free.begin(), free.end(), [](const QtFormWindow* w) { return !w->isDialog(); });
        std::vector<std::pair<QtFormWindow*, QtPage*>> takes;
        std::vector<QtFormWindow*> back;  // shown again in the window it was in
        std::vector<Shown> opens;
        std::vector<Shown> shown;
        shown.swap(waiting);
        for (const Shown& s : shown) {
            if (!visible(s.page)) continue;
            if (QtFormWindow* w = windowOfPage(s.page)) {
                if (!w->closed) back.push_back(w);
                continue;
            }
            if (!free.empty() && !s.modal) {
                takes.emplace_back(free.front(), s.page);
                free.erase(free.begin());
            } else if (forBox) {
                waiting.push_back(s);
            } else {
                opens.push_back(s);
            }
        }
        // The windows whose page went and that no page takes over.
        QtFormWindow* wiz = wizard();
        std::vector<QtFormWindow*> leaving;
        for (QtFormWindow* w : all)
            if (w != wiz && w->vacant() &&
                std::none_of(takes.begin(), takes.end(), [w](const auto& t) { return t.first == w; }))
                leaving.push_back(w);
        // A wizard window whose page went while a page shown over it stays
        // (the welcome page unloaded under the page after it) takes that
        // page in.
        if (!forBox && wiz && wiz->isVisible() && wiz->vacant() &&
            std::find(free.begin(), free.end(), wiz) != free.end()) {
            for (QtFormWindow* d : all) {
                if (d == wiz || d->parentWidget() != wiz || d->isModal() || d->vacant() || !d->isVisible()) continue;
                takes.emplace_back(wiz, d->page());
                leaving.push_back(d);
                break;
            }
        }
        // The page after a dialog page the user moved opens where the user
        // put it (a place no compositor tells on Wayland).
        std::optional<QPoint> userPlace;
        for (QtFormWindow* d : leaving)
            if (d->isVisible() && !onWayland() && (d->geometry().topLeft() - d->placedAt).manhattanLength() > 2)
                userPlace = d->geometry().topLeft();
        // Under a box the windows on screen stay.
        if (forBox) leaving.clear();
        const bool leftActive =
            std::any_of(leaving.begin(), leaving.end(), [](const QtFormWindow* d) { return d->isActiveWindow(); });
        // Gone before the next page shows, so that no window stays beside it.
        for (QtFormWindow* d : leaving) close(d);
        for (QtFormWindow* w : back)
            if (!w->closed) showAgain(w);  // else the wizard window took its page in
        for (const auto& [w, p] : takes) takeOver(w, p, w->isDialog() ? std::nullopt : userPlace);
        for (const Shown& s : opens) open(s);
        if (!forBox && wiz && !wiz->closed && wiz->vacant()) {
            // Greyed while it waits for the next page (see idle).
            if (QtPage* p = wiz->page()) p->setEnabled(false);
        }
        if (leftActive && opens.empty())
            if (QtFormWindow* w = active()) giveKeyboard(w);
        settling = false;
        // Shown or hidden meanwhile (a handler the focus ran).
        if (!forBox && !waiting.empty()) later();
    }

    // Sizes a window to its page: a normal window on the X server is also
    // put with its inside at `topLeft`, moved up and left just enough to
    // show whole; the manager sizes a maximized one, a compositor places.
    void fit(QtFormWindow* w, const Fitting& f, QPoint topLeft, bool whole) {
        if (managerSized(w)) return;
        if (onWayland())
            w->resize(f.size);
        else
            w->placedAt = put(w, f, topLeft, whole);
    }

    // Shows a window again, where it stood.
    void map(QtFormWindow* w) {
        if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        activate(w);
    }

    // A page shown again in the window it was in before the next page came.
    void showAgain(QtFormWindow* w) {
        QtPage* p = w->page();
        p->setEnabled(true);
        if (!w->isVisible() || w->isMinimized()) map(w);
        if (p->onShown) p->onShown();
    }

    // The window takes over `p`, and keeps its top-left unless it goes
    // where the user put the dialog page before it.
    void takeOver(QtFormWindow* w, QtPage* p, std::optional<QPoint> at) {
        bool managed = w->isVisible();  // on screen or minimized
        w->showPage(p);
        const Fitting f = fitting(w, nullptr);
        // On Wayland the program cannot tell where the window stands, nor
        // move it: a taller page shows it anew, for the compositor to place
        // it whole.
        if (onWayland() && managed && !managerSized(w) && f.size.height() > w->height()) {
            w->hide();
            managed = false;
        }
        // A window the manager has (minimized too) stands where it is: the
        // user may have moved it. A hidden one stands where the program put it:
        // its own place is the manager's, the frame's corner for some.
        fit(w, f, at.value_or(managed ? w->geometry().topLeft() : w->placedAt), false);
        if (!managed || w->isMinimized()) map(w);
        if (p->onShown) p->onShown();
    }

    // A window for a form that takes over none: a dialog of the window the
    // user worked in when it was shown, where that one still shows its page;
    // else the wizard window, centred on the screen.
    void open(const Shown& s) {
        QtFormWindow* opener = s.opener;
        if (!opener || opener->closed || opener->vacant() || !opener->isVisible()) opener = active();
        const bool dialog = opener || s.modal;
        auto* w = new QtFormWindow(*this, opener, dialog);
        w->setWindowModality(s.modal                                     ? Qt::ApplicationModal
                             : opener && s.page->form()->modalToOpener() ? Qt::WindowModal
                                                                         : Qt::NonModal);
        if (!dialog) watchIdle(w);
        w->showPage(s.page);
        // Placed before it is first mapped.
        const Fitting f = fitting(w, opener);
        fit(w, f, opener ? centredIn(opener->geometry(), f.size) : centredIn(f.avail, f.size), true);
        w->show();
        activate(w);
        if (s.page->onShown) s.page->onShown();
    }

    // The wizard window left without a page waits, greyed, while a forms
    // timer may bring a page back, a page loads or a box is open; then it is minimized,
    // and so keeps its frame and its place. A compositor cannot be asked to
    // bring a minimized window back: there it hides.
    void watchIdle(QtFormWindow* w) {
        if (auto* d = QAbstractEventDispatcher::instance())
            QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, w, [this, w] { idle(w); });
    }

    void idle(QtFormWindow* w) {
        if (w->closed || !w->isVisible() || w->isMinimized() || !w->vacant() || queued || settling || boxes > 0) return;
        if (app && app->msUntilNextTimer() >= 0) return;
        // The next page loads (and may wait for a program meanwhile).
        if (app && std::any_of(app->loadedForms().begin(), app->loadedForms().end(),
                               [](const Form* f) { return f->isLoading(); }))
            return;
        if (onWayland())
            w->hide();
        else
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
    }

    void close(QtFormWindow* w) {
        w->closed = true;
        w->hide();
        if (QtPage* p = w->page(); p && p->form()) p->setParent(nullptr);
        w->deleteLater();  // with a page whose form is gone
    }

    void closeAll() {
        waiting.clear();
        app = nullptr;
        for (QtFormWindow* w : windows()) close(w);
    }
};

QtFormWindow::QtFormWindow(QtWindowBoard::Board& b, QWidget* opener, bool dialog)
    : QWidget(opener, dialog ? Qt::Dialog : Qt::Window), board(b) {
    static const bool accessible = (QAccessible::installFactory(formWindowAccessible), true);
    (void)accessible;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

bool QtFormWindow::event(QEvent* e) {
    // The window has the keyboard (Qt tells its dialogs too, which share
    // the activation): a modal window that blocks it takes the keyboard back
    // (the user clicked the blocked window), and so does a window that is to
    // have it where the window manager chose another one, also after it had
    // it: a manager may choose once more when a box goes.
    if (e->type() == QEvent::WindowActivate && QGuiApplication::focusWindow() == windowHandle()) {
        QPointer<QWidget>& keyboard = board.keyboard;
        QWidget* want = blockerOf(this);
        const bool claimed = !want && keyboard && keyboard != this && keyboard->isVisible();
        if (claimed) want = keyboard;
        if (want)
            QTimer::singleShot(0, want, [want, claimed, &keyboard] {
                if (!claimed || keyboard == want) activate(want);  // unless the user acted meanwhile
            });
    }
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::LayoutRequest && isVisible() && layout() && layout()->hasHeightForWidth() &&
        !managerSized(this)) {
        // Texts that got longer or controls that appeared while the window
        // is up: it grows to show them whole, as far as the screen has room.
        Fitting f{freeArea(screenOf(this)), frameOf(this), size()};
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height()) {
            f.size = QSize(width(), std::max(height(), std::min(needed, f.avail.height() - extent(f.frame).height())));
            if (f.size != size()) board.fit(this, f, geometry().topLeft(), false);
        }
    }
    return handled;
}

void QtFormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();  // the page's form decides; the window goes when it has no page left
    Form* f = form();
    if (!f || vacant()) return;
    Application& app = f->app();
    f->userClose();
    if (!app.inHandler()) board.settle(false);  // what the close changed shows now
}

QtWindowBoard::QtWindowBoard() : board_(std::make_unique<Board>()) {}

QtWindowBoard::~QtWindowBoard() {
    if (!QCoreApplication::instance()) return;
    // Its windows go with it, closed ones too; a dialog goes with its opener.
    std::vector<QPointer<QtFormWindow>> windows;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<QtFormWindow*>(t); w && &w->board == board_.get()) windows.emplace_back(w);
    for (const QPointer<QtFormWindow>& w : windows)
        if (QtPage* p = w ? w->page() : nullptr; p && p->form()) p->setParent(nullptr);
    for (const QPointer<QtFormWindow>& w : windows) delete w.data();
}

void QtWindowBoard::shown(QtPage* page, bool modal) { board_->shown(page, modal); }
void QtWindowBoard::hidden(QtPage* page) { board_->hidden(page); }
void QtWindowBoard::gone(QtPage* page, const Form& form) { board_->gone(page, form); }

QWidget* QtWindowBoard::windowShowing(const QtPage* page) const {
    QtFormWindow* w = windowOfPage(page);
    return w && !w->closed ? w : nullptr;
}

void QtWindowBoard::captionChanged(const QtPage* page, const QString& caption) {
    if (QWidget* w = windowShowing(page)) w->setWindowTitle(caption);
}

void QtWindowBoard::settle() { board_->settle(false); }

OpenBox::OpenBox(QtWindowBoard& board) : board_(*board.board_) {
    board_.settle(true);
    ++board_.boxes;
    over_ = board_.active();
}

QWidget* OpenBox::over() const { return over_.data(); }

OpenBox::~OpenBox() {
    // The window the box went over takes the keyboard back, whatever the
    // window manager chose when the box went.
    if (over_ && over_->isVisible()) board_.giveKeyboard(over_);
    if (--board_.boxes == 0) board_.later();
}

}  // namespace ui
