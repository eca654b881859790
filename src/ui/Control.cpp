/*
 * Implements the forms layer's controls. Each control attaches itself to its Form when built and
 * detaches when destroyed. Each setter returns early when nothing changes; otherwise it stores the
 * property, tells the form's view which property changed and, for values a handler watches, fires
 * that handler through Form::dispatch. The user and click methods stand for user input: they do
 * nothing unless the control is usable, and then go through the same setters, so a change made by
 * the program fires the same handlers as the user's. Timers register with the Application, which
 * fires them as they fall due.
 */
#include "ui/Control.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Ansi.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/View.h"

namespace ui {

Control::Control(Form& form, Kind kind, std::string name, int index, Control* container)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index), container_(container) {
    form_.attach(this);
}

Control::~Control() { form_.detach(this); }

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed(Property::Enabled);
}

void Control::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    changed(Property::Visible);
}

void Control::setBackColor(std::uint32_t colour) {
    if (backColor_ == colour) return;
    backColor_ = colour;
    changed(Property::BackColor);
}

void Control::setToolTip(std::string text) {
    if (toolTip_ == text) return;
    toolTip_ = std::move(text);
    changed(Property::ToolTip);
}

void Control::setFocus() {
    form_.setFocused(this);
    changed(Property::Focus);
}

bool Control::usable() const {
    // A control is usable only when it and every container above it are enabled and visible, and
    // its form is loaded.
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_ || !c->visible_) return false;
    return form_.isLoaded();
}

void Control::changed(Property p) {
    // Without a view, the change is only stored.
    if (FormView* v = form_.view()) v->controlChanged(*this, p);
}

void Control::fire(const Handler& h) {
    // Handlers run through the form's dispatch, never directly.
    if (h) form_.dispatch(h);
}

// ---------------------------------------------------------------------------

Label::Label(Form& form, std::string name, std::string caption, int index, Control* container)
    : Control(form, Kind::Label, std::move(name), index, container), caption_(std::move(caption)) {}

void Label::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    changed(Property::Caption);
}

void Label::setFont(Font f) {
    if (font_ == f) return;
    font_ = f;
    changed(Property::Font);
}

void Label::setBuddy(Control* c) {
    if (buddy_ == c) return;
    buddy_ = c;
    changed(Property::Buddy);
}

// ---------------------------------------------------------------------------

TextBox::TextBox(Form& form, std::string name, int index, Control* container)
    : Control(form, Kind::TextBox, std::move(name), index, container) {}

void TextBox::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed(Property::Text);
    // onChange fires for the program's writes as well as the user's.
    fire(onChange);
}

void TextBox::setPasswordChar(char c) {
    if (passwordChar_ == c) return;
    passwordChar_ = c;
    changed(Property::Style);
}

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t utf8Length(unsigned char lead) {
    // Lead bytes from 0xF8 up and continuation bytes 0x80 to 0xBF are taken as single stray bytes.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> charsOf(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text keeps only the bytes left: a lone 0xE2 at the
        // end becomes a character of one byte.
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// C0, DEL and C1.
bool isControl(const std::string& ch) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
    // The two-byte check matches U+0080 to U+009F, encoded as 0xC2 0x80 to 0xC2 0x9F.
    if (ch.size() == 1) return byte(0) < 0x20 || byte(0) == 0x7F;
    return ch.size() == 2 && byte(0) == 0xC2 && byte(1) < 0xA0;
}

}  // namespace

bool TextRule::takesChar(const std::string& utf8Char) const {
    // Control characters are refused whatever the rule's chars function says; with no chars
    // function, every other character is taken.
    return !isControl(utf8Char) && (!chars || chars(utf8Char));
}

bool TextRule::takes(const std::string& text) const {
    const auto all = charsOf(text);
    // maxLength counts characters, not bytes; 0 or less means no limit.
    if (maxLength > 0 && static_cast<int>(all.size()) > maxLength) return false;
    return std::all_of(all.begin(), all.end(), [this](const std::string& ch) { return takesChar(ch); });
}

bool TextBox::takesChar(const std::string& utf8Char) const {
    return rule_.takesChar(utf8Char) || (multiLine_ && (utf8Char == "\r" || utf8Char == "\n"));
}

void TextBox::userType(std::string text) {
    if (!usable() || locked_) return;
    // The edit: what stands between the unchanged head and tail.
    const auto before = charsOf(text_), after = charsOf(text);
    std::size_t head = 0, tail = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    // The tail stops short of the head so the two never overlap: from aa to aaa, head takes both
    // characters and tail stays 0, so the edit is the third a.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const auto first = after.begin() + static_cast<std::ptrdiff_t>(head);
    const auto last = after.end() - static_cast<std::ptrdiff_t>(tail);
    // A refused character in the edited span rejects the whole edit and leaves the text as it was.
    if (!std::all_of(first, last, [this](const std::string& ch) { return takesChar(ch); })) return;
    auto inserted = static_cast<std::size_t>(last - first);
    if (rule_.maxLength > 0) {
        const auto room = static_cast<std::size_t>(rule_.maxLength);
        // Inserted characters are cut to the room left beside head and tail: with maxLength 3,
        // typing X into abc to give abXc keeps 0 of them, and the text stays abc.
        inserted = std::min(inserted, room > head + tail ? room - head - tail : 0);
    }
    std::string kept;
    for (std::size_t i = 0; i < head; ++i) kept += before[i];
    for (auto it = first; it != first + static_cast<std::ptrdiff_t>(inserted); ++it) kept += *it;
    for (auto it = last; it != after.end(); ++it) kept += *it;
    setText(std::move(kept));
}

void TextBox::userKey(int keyAscii) {
    if (!usable()) return;
    if (onKeyPress) {
        int key = keyAscii;
        // onKeyPress may change the key, or set it to 0 to drop it.
        form().dispatch([&] { onKeyPress(key); });
        keyAscii = key;
    }
    if (keyAscii == 0 || locked_) return;
    if (keyAscii == 8) {
        // Backspace removes the last character, all of its bytes.
        if (text_.empty()) return;
        // Steps back over continuation bytes: for a then é (61 C3 A9), cut moves from 2 to 1 and
        // the text becomes a.
        std::size_t cut = text_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
        setText(text_.substr(0, cut));
    } else if (keyAscii >= 32 && keyAscii < 256 && keyAscii != 127) {
        // Keys 32 to 255 other than 127 are taken as ANSI codes and added as UTF-8; a code with no
        // Unicode mapping is dropped.
        const char32_t ch = ansiToUnicode(keyAscii);
        if (ch == 0) return;
        std::string typed = utf8Of(ch);
        if (!takesChar(typed)) return;
        // The limit counts characters, so a typed character is refused once the text is full.
        if (rule_.maxLength > 0 && utf8Count(text_) >= rule_.maxLength) return;
        setText(text_ + typed);
    }
}

// ---------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, std::string name, std::string caption, int index, Control* container)
    : Control(form, Kind::CommandButton, std::move(name), index, container), caption_(std::move(caption)) {}

void CommandButton::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    changed(Property::Caption);
}

void CommandButton::click() {
    if (!usable()) return;
    fire(onClick);
}

// ---------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, std::string name, std::string caption, int index, Control* container)
    : Control(form, Kind::CheckBox, std::move(name), index, container), caption_(std::move(caption)) {}

void CheckBox::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    changed(Property::Caption);
}

void CheckBox::setValue(int v) {
    // Values outside 0 to 2 throw; a change, whether made by the program or by click, fires
    // onClick.
    if (v < 0 || v > 2) throw std::invalid_argument("check box value must be 0, 1 or 2");
    if (value_ == v) return;
    value_ = v;
    changed(Property::Value);
    fire(onClick);
}

void CheckBox::click() {
    if (!usable()) return;
    // Any value other than 1, including 2, becomes 1, and 1 becomes 0.
    setValue(value_ == 1 ? 0 : 1);
}

// ---------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, std::string name, std::string caption, int index, Control* container)
    : Control(form, Kind::OptionButton, std::move(name), index, container), caption_(std::move(caption)) {}

void OptionButton::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    changed(Property::Caption);
}

void OptionButton::setValue(bool on) {
    // Turning an option off notifies the view but fires no handler.
    if (!on) {
        if (!value_) return;
        value_ = false;
        changed(Property::Value);
        return;
    }
    if (value_) return;
    // Options of one container form one group.
    for (Control* c : form().controls()) {
        if (c != this && c->kind() == Kind::OptionButton && c->container() == container()) {
            // The other options are cleared directly, so only this option's onClick fires.
            auto* o = static_cast<OptionButton*>(c);
            if (o->value_) {
                o->value_ = false;
                o->changed(Property::Value);
            }
        }
    }
    value_ = true;
    changed(Property::Value);
    fire(onClick);
}

void OptionButton::click() {
    if (!usable()) return;
    setValue(true);
}

// ---------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, std::string name, Style style, int index, Control* container)
    : Control(form, Kind::ComboBox, std::move(name), index, container), style_(style) {}

void ComboBox::setStyle(Style s) {
    style_ = s;
    changed(Property::Style);
}

void ComboBox::addItem(std::string item) {
    items_.push_back(std::move(item));
    changed(Property::List);
}

void ComboBox::removeItem(int row) {
    if (row < 0 || row >= listCount()) throw std::out_of_range("combo box row " + std::to_string(row));
    items_.erase(items_.begin() + row);
    // Removing the selected row leaves nothing selected, and a selected row after it moves up one
    // index; neither case fires onClick.
    if (listIndex_ == row) {
        listIndex_ = -1;
        if (style_ == Style::DropDownList) text_.clear();
    } else if (listIndex_ > row) {
        --listIndex_;
    }
    changed(Property::List);
    changed(Property::ListIndex);
}

void ComboBox::clear() {
    items_.clear();
    listIndex_ = -1;
    text_.clear();
    changed(Property::List);
    changed(Property::ListIndex);
}

const std::string& ComboBox::list(int row) const {
    static const std::string none;
    // A row out of range gives an empty string rather than throwing.
    if (row < 0 || row >= listCount()) return none;
    return items_[static_cast<std::size_t>(row)];
}

void ComboBox::setListIndex(int row) {
    // -1 selects nothing and is allowed; any other row out of range throws.
    if (row < -1 || row >= listCount()) throw std::out_of_range("combo box row " + std::to_string(row));
    if (row == listIndex_) return;
    listIndex_ = row;
    // Selecting nothing clears a drop-down list's text but keeps text typed into the other styles.
    if (row >= 0)
        text_ = items_[static_cast<std::size_t>(row)];
    else if (style_ == Style::DropDownList)
        text_.clear();
    changed(Property::ListIndex);
    fire(onClick);
}

void ComboBox::setText(std::string text) {
    auto it = std::find(items_.begin(), items_.end(), text);
    if (style_ == Style::DropDownList) {
        // A drop-down list takes only a text that is one of its rows and selects that row, firing
        // onClick rather than onChange.
        if (it == items_.end()) throw std::invalid_argument("no row \"" + text + "\" in " + name());
        setListIndex(static_cast<int>(it - items_.begin()));
        return;
    }
    if (text_ == text) return;
    text_ = std::move(text);
    // Typed text selects the first row equal to it, or none.
    listIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    changed(Property::Text);
    fire(onChange);
}

void ComboBox::userSelect(int row) {
    if (!usable()) return;
    setListIndex(row);
}

void ComboBox::userType(std::string text) {
    if (!usable() || style_ == Style::DropDownList) return;
    setText(std::move(text));
}

void ComboBox::userDropDown() {
    if (!usable()) return;
    fire(onDropDown);
}

// ---------------------------------------------------------------------------

Frame::Frame(Form& form, std::string name, std::string caption, int index, Control* container)
    : Control(form, Kind::Frame, std::move(name), index, container), caption_(std::move(caption)) {}

void Frame::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    changed(Property::Caption);
}

Picture::Picture(Form& form, std::string name, std::string image, int index, Control* container)
    : Control(form, Kind::Picture, std::move(name), index, container), image_(std::move(image)) {}

void Picture::setImage(std::string image) {
    image_ = std::move(image);
    changed(Property::Value);
}

// ---------------------------------------------------------------------------

Timer::Timer(Form& form, std::string name, int intervalMs, bool enabled)
    : Control(form, Kind::Timer, std::move(name)), interval_(intervalMs) {
    // The base setter is used here; activate sets the schedule, at once when the form is already
    // loaded.
    Control::setEnabled(enabled);
    setVisible(false);
    form.app().addTimer(this);
    if (form.isLoaded()) activate(true);
}

Timer::~Timer() { form().app().removeTimer(this); }

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    reschedule();
}

void Timer::setEnabled(bool on) {
    Control::setEnabled(on);
    reschedule();
}

void Timer::activate(bool on) {
    active_ = on;
    reschedule();
}

void Timer::reschedule() {
    const std::uint32_t now = form().app().clock().milliseconds();
    const auto interval = static_cast<std::uint32_t>(interval_);
    // Outside a tick, and for an interval of 0, the next due time counts from now.
    due_ = now + interval;
    if (!inTick_ || interval == 0) return;
    // Inside its own tick the count goes on from the tick's due time, so a
    // late tick does not make the later ones late; ticks missed meanwhile
    // are skipped, not made up in a burst.
    due_ = tickDue_ + interval;
    const auto behind = static_cast<std::int32_t>(now - due_);
    // Example: interval 100, tick due at 1000, now 1350: due becomes 1100, which is 250 behind, so
    // 300 is added and the next tick is due at 1400.
    if (behind >= 0) due_ += (static_cast<std::uint32_t>(behind) / interval + 1) * interval;
}

void Timer::tick() {
    if (!running() || inTick_) return;
    auto keep = form().weak_from_this().lock();  // the tick may unload the form
    // tickDue_ and inTick_ are set before reschedule so it counts from the tick's due time; a
    // handler that changes the interval or the enabled state also reschedules from there.
    tickDue_ = due_;
    inTick_ = true;
    reschedule();
    try {
        fire(onTimer);
    } catch (...) {
        // An exception from the handler clears inTick_ first, so the timer can tick again.
        inTick_ = false;
        throw;
    }
    inTick_ = false;
}

// ---------------------------------------------------------------------------

ProgressBar::ProgressBar(Form& form, std::string name, int index, Control* container)
    : Control(form, Kind::ProgressBar, std::move(name), index, container) {}

void ProgressBar::setValue(int v) {
    // Only 0 to 100 is taken; anything else throws.
    if (v < 0 || v > 100) throw std::out_of_range("progress value " + std::to_string(v));
    if (value_ == v) return;
    value_ = v;
    changed(Property::Value);
}

ScrollBar::ScrollBar(Form& form, std::string name, int min, int max, int index, Control* container)
    : Control(form, Kind::ScrollBar, std::move(name), index, container), min_(min), max_(max), value_(min) {}

void ScrollBar::setRange(int min, int max) {
    min_ = min;
    max_ = max;
    changed(Property::Range);
    // The value is clamped to the new range, firing onChange if it moved.
    setValue(value_);
}

void ScrollBar::setValue(int v) {
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // The bounds are ordered first, so a range set as 10 to 0 still clamps 15 to 10.
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    changed(Property::Value);
    fire(onChange);
}

void ScrollBar::setSteps(int small, int large) {
    // The steps are only stored, and no view is told.
    smallChange_ = small;
    largeChange_ = large;
}

void ScrollBar::userSet(int v) {
    if (!usable()) return;
    setValue(v);
}

}  // namespace ui
