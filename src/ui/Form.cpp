/*
 * Runs a form through its life. load builds the view, starts the form's timers and runs Form_Load;
 * show, showModal and hide load first and then change visibility. unload asks Form_QueryUnload and
 * then Form_Unload, and tears down only when neither cancels and neither unloaded the form itself.
 * Every handler goes through run, which keeps the form alive and brackets the call with the
 * application's handlerStarts and handlerEnded. detach clears a departing control from focus,
 * label buddies and every layout hint.
 */
#include "ui/Form.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/View.h"

namespace ui {

Form::Form(Application& app, std::string name, std::string caption)
    : app_(app), name_(std::move(name)), caption_(std::move(caption)) {}

Form::~Form() {
    // Controls are members of the derived page and are gone by now.
    view_.reset();
    app_.forget(this);
}

void Form::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    if (view_) view_->captionChanged();
}

void Form::load() {
    // Only a Created form loads, so Form_Load runs at most once and an Unloaded form is never
    // revived.
    if (state_ != State::Created) return;
    state_ = State::Loaded;
    app_.formLoaded(this);
    if (ViewFactory* f = app_.views()) view_ = f->create(*this);
    for (Control* c : controls_)
        if (c->kind() == Kind::Timer) static_cast<Timer*>(c)->activate(true);
    loading_ = true;
    // loading_ is cleared on both paths, so a throwing Form_Load does not leave isLoading true.
    try {
        run([this] { Form_Load(); }, false);
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void Form::show() {
    load();
    if (state_ != State::Loaded) return;  // Form_Load unloaded it
    modal_ = false;
    setVisible(true);
}

void Form::showModal() {
    load();
    if (state_ != State::Loaded) return;
    // Holds the form across the nested loop even if a handler unloads it and drops its last owner;
    // this is empty when no shared_ptr owns the form.
    auto keep = weak_from_this().lock();
    modal_ = true;
    setVisible(true);
    {
        // The destructor leaves the loop with the depth enterLoop returned, even when runModal
        // throws.
        struct Nested {
            Application& app;
            int outer;
            ~Nested() { app.leaveLoop(outer); }
        } nested{app_, app_.enterLoop()};
        app_.pump().runModal(*this);
    }
    modal_ = false;
}

void Form::hide() {
    load();
    if (state_ != State::Loaded) return;
    setVisible(false);
    run([this] { Form_Hide(); }, false);
}

void Form::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    if (view_) view_->visibilityChanged(on, modal_);
}

bool Form::unload(int mode) {
    // A form that is not loaded, or one already being torn down, counts as unloaded.
    if (state_ != State::Loaded || unloading_) return true;
    auto keep = weak_from_this().lock();
    int cancel = 0;
    run([&] { Form_QueryUnload(cancel, mode); }, false);
    if (state_ != State::Loaded) return true;  // unloaded by the handler itself
    if (cancel != 0) return false;
    run([&] { Form_Unload(cancel); }, false);
    if (state_ != State::Loaded) return true;
    if (cancel != 0) return false;

    // Set until teardown ends, so a nested unload returns at once.
    unloading_ = true;
    setVisible(false);
    for (Control* c : controls_)
        if (c->kind() == Kind::Timer) static_cast<Timer*>(c)->activate(false);
    view_.reset();
    state_ = State::Unloaded;
    unloading_ = false;
    app_.formUnloaded(this);
    return true;
}

Control* Form::find(const std::string& name, int index) const {
    for (Control* c : controls_)
        if (c->name() == name && c->index() == index) return c;
    return nullptr;
}

void Form::dispatch(const std::function<void()>& handler) { run(handler, true); }

void Form::run(const std::function<void()>& handler, bool event) {
    auto keep = weak_from_this().lock();
    ++running_;
    // The counter and handlerEnded are undone on both paths, so a throwing handler leaves them
    // balanced.
    try {
        app_.handlerStarts();
        handler();
    } catch (...) {
        --running_;
        app_.handlerEnded(event);
        throw;
    }
    --running_;
    app_.handlerEnded(event);
}

void Form::attach(Control* c) { controls_.push_back(c); }

void Form::detach(Control* c) {
    if (view_) view_->controlRemoved(*c);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    if (focused_ == c) focused_ = nullptr;
    for (Control* x : controls_)
        if (x->kind() == Kind::Label && static_cast<Label*>(x)->buddy() == c) static_cast<Label*>(x)->setBuddy(nullptr);
    for (auto& row : rows_) row.erase(std::remove(row.begin(), row.end(), c), row.end());
    // Grid cells become nullptr instead of being erased, so the other cells of each row keep their
    // columns.
    for (auto& grid : grids_)
        for (auto& row : grid) std::replace(row.begin(), row.end(), c, static_cast<Control*>(nullptr));
    for (auto& indent : indents_) {
        indent.controls.erase(std::remove(indent.controls.begin(), indent.controls.end(), c), indent.controls.end());
        if (indent.under == c) indent.under = nullptr;
    }
}

void Form::setFocused(Control* c) { focused_ = c; }

}  // namespace ui
