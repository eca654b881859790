/*
 * Runs a modal dialog in which the user enters a custom label width and length, each in inches or
 * in millimetres. Each dimension is a Pair of an inch box and a millimetre box; the change
 * handlers note which box the user typed in last, and source picks that box when OK is pressed.
 * OKButton_Click parses both entries before storing anything, converts each to the other unit,
 * writes both units back with write, and raises or lowers values outside the allowed range,
 * staying open after such a correction. Otherwise it selects or adds the matching rows in the
 * media page's width and length lists and returns to that page.
 */
#include "printercfg/pages/CustomDialog.h"

#include <cmath>
#include <optional>

#include "printercfg/core/LabelSize.h"
#include "printercfg/core/MarrowbyModule.h"
#include "printercfg/core/ModelTable.h"
#include "printercfg/pages/Operation.h"

namespace printercfg {

namespace {

using foundation::JoinLines;

constexpr float MinWidthMM = 20.32f;
constexpr float MinLengthMM = 6.35f;
// A longer label than MaxLabelLengthInch becomes 99 inches.
constexpr float LongestInch = 99.0f, LongestMM = 2514.6f;

// Beyond any limit, and still a single-precision number.
constexpr double Huge = 1e9;

// Clamps to ±1e9 before narrowing, so a parsed value far beyond float's range, such as 1e300,
// becomes 1e9 rather than overflowing.
float toSingle(double v) { return static_cast<float>(std::fmax(-Huge, std::fmin(Huge, v))); }

}  // namespace

CustomDialog::CustomDialog(MarrowbyModule& module)
    : Page(module, "CustomDialog", "Custom Form Definition"),
      Label1(*this, "Label1", "Enter the custom form dimensions"),
      Label2(*this, "Label2",
             "Enter in the dimension(s) you which to support. You can enter in new dimensions for either the width, "
             "length, or both."),
      WidthCaption(*this, "WidthCaption", "Width:"),
      WidthValueInch(*this, "WidthValueInch"),
      WidthInchUnit(*this, "WidthInchUnit", "Inches"),
      WidthValueMM(*this, "WidthValueMM"),
      WidthMMUnit(*this, "WidthMMUnit", "mm"),
      LengthCaption(*this, "LengthCaption", "Length:"),
      HeightValueInch(*this, "HeightValueInch"),
      LengthInchUnit(*this, "LengthInchUnit", "Inches"),
      HeightValueMM(*this, "HeightValueMM"),
      LengthMMUnit(*this, "LengthMMUnit", "mm"),
      OKButton(*this, "OKButton", "OK"),
      CancelButton(*this, "CancelButton", "Cancel") {
    Label1.setFont(ui::HeadingFont);
    WidthCaption.setBuddy(&WidthValueInch);
    WidthMMUnit.setBuddy(&WidthValueMM);
    LengthCaption.setBuddy(&HeightValueInch);
    LengthMMUnit.setBuddy(&HeightValueMM);
    WidthValueInch.setToolTip("Label width in inches");
    WidthValueMM.setToolTip("Label width in millimetres");
    HeightValueInch.setToolTip("Label length in inches");
    HeightValueMM.setToolTip("Label length in millimetres");
    OKButton.setDefault(true);
    CancelButton.setCancel(true);
    setModalToOpener(true);  // the media page waits behind it
    layoutGrid({{&WidthCaption, &WidthValueInch, &WidthInchUnit, &WidthValueMM, &WidthMMUnit},
                {&LengthCaption, &HeightValueInch, &LengthInchUnit, &HeightValueMM, &LengthMMUnit}});

    // The four change handlers only record which box of a pair holds the user's latest entry;
    // nothing is converted until OK.
    WidthValueInch.onChange = [this] { WidthValueInch_Change(); };
    WidthValueMM.onChange = [this] { WidthValueMM_Change(); };
    HeightValueInch.onChange = [this] { HeightValueInch_Change(); };
    HeightValueMM.onChange = [this] { HeightValueMM_Change(); };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
}

void CustomDialog::WidthValueInch_Change() {
    // write sets writing_ around its own setText calls, which fire onChange; without the guard,
    // the program's own writes would move mmFirst.
    if (!writing_) width_.mmFirst = false;
}

void CustomDialog::WidthValueMM_Change() {
    if (!writing_) width_.mmFirst = true;
}

void CustomDialog::HeightValueInch_Change() {
    if (!writing_) length_.mmFirst = false;
}

void CustomDialog::HeightValueMM_Change() {
    if (!writing_) length_.mmFirst = true;
}

// Example: after typing in the mm box and then clearing it, mmFirst is true but the mm box is
// blank, so the inch box is used; both blank gives nullptr, meaning the dimension was not entered.
ui::TextBox* CustomDialog::source(const Pair& pair) const {
    auto blank = [](const ui::TextBox& box) { return box.text().find_first_not_of(" \t") == std::string::npos; };
    ui::TextBox& first = pair.mmFirst ? pair.mm : pair.inch;
    ui::TextBox& second = pair.mmFirst ? pair.inch : pair.mm;
    if (!blank(first)) return &first;
    if (!blank(second)) return &second;
    return nullptr;
}

void CustomDialog::write(Pair& pair, float inches, float millimetres) {
    writing_ = true;
    pair.inch.setText(NumberText(inches, m_.DecimalSeparator));
    pair.mm.setText(NumberText(millimetres, m_.DecimalSeparator));
    writing_ = false;
    // Both boxes now hold the same dimension, so the inch box is preferred again until the user
    // types in the mm box.
    pair.mmFirst = false;
}

void CustomDialog::OKButton_Click() {
    // Read both dimensions before anything is stored: a text that is no
    // number leaves every value as it was.
    struct Entry {
        Pair& pair;
        ui::TextBox* box;
        std::optional<double> value;
    };
    Entry width{width_, source(width_), std::nullopt};
    Entry length{length_, source(length_), std::nullopt};
    // A blank dimension is skipped; the first unreadable one gets the focus and ends the click
    // with nothing stored.
    for (Entry* e : {&width, &length}) {
        if (!e->box) continue;
        e->value = ParseNumber(e->box->text(), m_.DecimalSeparator);
        if (!e->value) {
            m_.ShowNotice(JoinLines(
                {"Invalid Form Dimension(s) Entered!", "Please enter each dimension as a number, in inches or in mm"}));
            e->box->setFocus();
            return;
        }
    }

    // The unit typed is stored as parsed and the other is derived from that narrowed value: 2
    // typed in the inch box stores 2 inches and 2 × MillimetresPerInch millimetres.
    auto store = [](const Entry& e, float& inches, float& millimetres) {
        if (e.box == &e.pair.inch) {
            inches = toSingle(*e.value);
            millimetres = toSingle(static_cast<double>(inches) * MillimetresPerInch);
        } else {
            millimetres = toSingle(*e.value);
            inches = toSingle(static_cast<double>(millimetres) / MillimetresPerInch);
        }
    };
    // A dimension not entered keeps the module's previous value and is left out of the checks and
    // list updates below.
    const bool widthEntered = width.box != nullptr, lengthEntered = length.box != nullptr;
    if (widthEntered) {
        store(width, m_.CustomWidthInch, m_.CustomWidthMM);
        write(width_, m_.CustomWidthInch, m_.CustomWidthMM);
    }
    if (lengthEntered) {
        store(length, m_.CustomLengthInch, m_.CustomLengthMM);
        write(length_, m_.CustomLengthInch, m_.CustomLengthMM);
    }

    bool corrected = false;
    // Sets both units to the limit and shows them in the boxes; corrected makes the click stop
    // after the checks.
    auto replace = [&](Pair& pair, float& inches, float& millimetres, float limitInch, float limitMM) {
        inches = limitInch;
        millimetres = limitMM;
        write(pair, inches, millimetres);
        corrected = true;
    };
    if (widthEntered && m_.CustomWidthInch < MinLabelWidthInch)
        replace(width_, m_.CustomWidthInch, m_.CustomWidthMM, MinLabelWidthInch, MinWidthMM);
    // Raises the module's MaxMediaWidth to at least 4 before the widest width is looked up, a
    // change that stays after the dialog closes.
    if (m_.MaxMediaWidth < 4) m_.MaxMediaWidth = 4;
    // With no maximum for the model, the width gets no upper check.
    if (const auto widest = LabelWidthMaximum(m_.MaxMediaWidth); widthEntered && widest && m_.CustomWidthInch > *widest)
        replace(width_, m_.CustomWidthInch, m_.CustomWidthMM, *widest,
                static_cast<float>(static_cast<double>(*widest) * MillimetresPerInch));
    if (lengthEntered && m_.CustomLengthInch < MinLabelLengthInch)
        replace(length_, m_.CustomLengthInch, m_.CustomLengthMM, MinLabelLengthInch, MinLengthMM);
    if (lengthEntered && m_.CustomLengthInch > MaxLabelLengthInch)
        replace(length_, m_.CustomLengthInch, m_.CustomLengthMM, LongestInch, LongestMM);
    // After any correction the click ends before the media page is touched, so the dialog stays
    // open with the limits in its boxes.
    if (corrected) {
        m_.ShowNotice(JoinLines({"Allowable Form Dimension(s) Exceeded!",
                                 "The dimension(s) have been changed to reflect the minimum/maximum allowable"}));
        return;
    }

    Operation& media = m_.OperationForm();
    // An existing row is looked up by the inch value only.
    if (widthEntered && m_.CustomWidthInch > 0)
        selectOrAdd(media.LabelWidthCombo, m_.LabelWidthCodes, media.LabelWidthExist(m_.CustomWidthInch),
                    m_.CustomWidthInch, m_.CustomWidthMM);
    if (lengthEntered && m_.CustomLengthInch > 0)
        selectOrAdd(media.LabelLengthCombo, m_.LabelLengthCodes, media.LabelLengthExist(m_.CustomLengthInch),
                    m_.CustomLengthInch, m_.CustomLengthMM);
    // The media page is shown before this dialog unloads, because Application::formUnloaded ends
    // the run once no form stays loaded.
    media.show();
    unload();
}

void CustomDialog::selectOrAdd(ui::ComboBox& list, std::vector<std::string>& codes, int found, float inches,
                               float millimetres) {
    // A code beyond the list's rows is left from an earlier list: not found.
    if (found >= 0 && found < list.listCount()) {
        list.setListIndex(found);
        return;
    }
    // Example: with 9 rows and no match, the new text becomes row 9 and is selected, and the codes
    // grow to 10 so that codes[9] holds its code.
    list.addItem(LabelSizeText(inches, millimetres));
    const int row = list.listCount() - 1;
    list.setListIndex(row);
    codes.resize(static_cast<std::size_t>(row) + 1);
    codes[static_cast<std::size_t>(row)] = LabelSizeCode(inches);
}

void CustomDialog::CancelButton_Click() {
    m_.OperationForm().show();
    unload();
}

void CustomDialog::Form_QueryUnload(int&, int unloadMode) {
    // Closing the window counts as Cancel: the module's custom values stay as they were, and the
    // media page is shown again.
    if (unloadMode == ui::UnloadByUser) CancelButton_Click();
}

}  // namespace printercfg
