#pragma once
// The windows of a program whose forms are Qt pages. A wizard has one window
// for its life, whose page changes as the user goes on or back; while it has
// no page it waits, greyed, and then is minimized. A form shown over a page that
// stays is a dialog of that page's window. Where each window stands on the
// screen is decided here too: a window keeps its top-left while its page fits
// below it, moves up and left just enough to show a page whole, and a dialog
// or box opens centred over the window it belongs to.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QScreen;

namespace ui {

class Form;

// A form's page: its controls and its button row, in one window at a time
// (its parent), or in none. The view that builds it says what Enter and
// Escape do there and where the focus goes when it shows.
class QtPage : public QWidget {
public:
    explicit QtPage(Form& form) : form_(&form) {}
    // The form it shows; nullptr once that is gone.
    Form* form() const { return form_; }
    void forgetForm() {
        form_ = nullptr;
        onKey = nullptr;
        onShown = nullptr;
    }

    // Enter or Escape anywhere in its window; true when the page took it.
    std::function<bool(int key)> onKey;
    // It shows: the focus goes where the page starts.
    std::function<void()> onShown;

private:
    Form* form_;
};

// The windows of one running program, made with its views. The views tell
// it which pages are shown and hidden; the changes take effect on the screen
// together, in settle(): when the handlers that made them return (the forms
// layer says so), when a modal form or a box opens, or, for a change made
// while no handler runs, once the program is back in the event loop. A page
// shown in place of one hidden meanwhile takes over that page's window; one
// shown over a page that stays becomes a dialog of that page's window.
//
// The program keeps each window's place from where it put it (or where the
// user moved it while it was on screen) and never reads it back from a
// hidden window, where managers that reparent report the frame's corner.
// A maximized or full-screen window, and every window on Wayland, is sized
// and placed by the manager or compositor: the page is laid out in it. On
// Wayland the program only sizes a normal window to its page, and shows it
// anew where the page needs it taller.
class QtWindowBoard {
public:
    QtWindowBoard();
    ~QtWindowBoard();  // closes the windows still open
    QtWindowBoard(const QtWindowBoard&) = delete;
    QtWindowBoard& operator=(const QtWindowBoard&) = delete;

    // The form of `page` was shown (`modal`: its loop runs until it is hidden).
    void shown(QtPage* page, bool modal);
    // The form of `page` was hidden.
    void hidden(QtPage* page);
    // `form` goes, and with it its page (which may be gone already): the
    // page may stay in its window until the next page comes.
    void gone(QtPage* page, const Form& form);
    // The window that shows `page`; nullptr while it shows none.
    QWidget* windowShowing(const QtPage* page) const;
    // The window's title follows its page's caption.
    void captionChanged(const QtPage* page, const QString& caption);

    // The page changes made so far take effect now.
    void settle();

    struct Board;

private:
    friend class OpenBox;
    std::unique_ptr<Board> board_;
};

// While it lives a message box or file dialog is open: the page changes made
// so far that give a page a window take effect, and the windows on screen
// stay as they are until it is gone. Then the window it went over is the
// active one again, with the focus where it was.
class OpenBox {
public:
    explicit OpenBox(QtWindowBoard& board);
    ~OpenBox();
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
    // The window the box goes over: the one the user works in; nullptr when none.
    QWidget* over() const;

private:
    QtWindowBoard::Board& board_;
    QPointer<QWidget> over_;
};

// Room a window manager's frame and title bar take around a window, in
// device pixels: the manager draws them at the screen's own scale.
constexpr int FrameAllowanceWidth = 16;
constexpr int FrameAllowanceHeight = 48;
// The same room in the logical pixels of `screen` (the primary one when
// null): less where the program is scaled up.
QSize frameAllowance(const QScreen* screen);

// The width a form window takes when the screen has room; long texts wrap
// at this width rather than widen the window.
constexpr int PreferredWindowWidth = 600;

// The size of a top-level window with a layout on a screen whose free area is
// `available`, where the window manager's frame takes `frame`: as wide as
// what cannot wrap needs, at least the preferred width where the screen has
// room, and as high as its contents need at that width (no higher than the
// screen unless the contents cannot shrink).
QSize fittedWindowSize(QWidget* window, const QRect& available, const QSize& frame);

// Sizes a top-level window as it would be shown on the primary screen.
void fitToScreen(QWidget* window);

// Makes a top-level window no bigger than the free area of its screen (the
// primary one until it has one) and centres it there.
void centreOnScreen(QWidget* window);

// Centres a window over another one, keeping it on that window's screen.
void centreOver(QWidget* window, const QWidget* over);

}  // namespace ui
