/*
 * Builds and drives the four WEP key rows that the WEP pages share. create makes each row's label,
 * key box, show box, confirm caption and confirm box in the page's control arrays, then stores
 * them as a MaskedEntry. Afterwards grid lays the rows out, and followDefaultKey enables or
 * disables them from the default key list. checkDefaultKey and confirmAll guard the Next step:
 * each shows one notice, focuses the offending box and returns false. The static helpers set up
 * and fill the default key and authentication lists, whose positions the checks rely on.
 */
#include "netcfg/pages/WepKeyRows.h"

#include <algorithm>

#include "netcfg/core/QuillonModule.h"

namespace netcfg {

void WepKeyRows::create(ui::ControlArray<ui::Label>& keyLabel, ui::ControlArray<ui::TextBox>& keyText,
                        ui::ControlArray<ui::CheckBox>& showChk, ui::ControlArray<ui::Label>& confirmLabel,
                        ui::ControlArray<ui::TextBox>& confirmTxt, const std::string& keyTip) {
    rows_.reserve(4);
    // Exactly four rows, indexes 0 to 3, so their captions run from "Key 1" to "Key 4".
    for (int i = 0; i <= 3; ++i) {
        auto& label = keyLabel.add(i, "Key " + std::to_string(i + 1) + ":");
        auto& key = keyText.add(i);
        auto& show = showChk.add(i, "Show Password");
        auto& confirmCaption = confirmLabel.add(i, "Confirm:");
        auto& confirm = confirmTxt.add(i);
        key.setToolTip(keyTip);
        show.setToolTip("Check to show encryption key entry during typing.");
        confirm.setToolTip("Encryption key re-entered for data entry verification.");
        rows_.emplace_back(label, key, show, confirmCaption, confirm);
    }
}

std::vector<std::vector<ui::Control*>> WepKeyRows::grid() const {
    std::vector<std::vector<ui::Control*>> g;
    for (const auto& r : rows_) {
        // Each key row takes two grid rows: label, key and show box, then confirm caption and
        // confirm box with an empty third cell.
        g.push_back({&r.label, &r.entry, &r.show});
        g.push_back({&r.confirmLabel, &r.confirm, nullptr});
    }
    return g;
}

void WepKeyRows::setEnabled(bool on) {
    for (auto& r : rows_) r.setEnabled(on);
}

void WepKeyRows::setMasking(bool masked) {
    for (auto& r : rows_) r.setMasking(masked);
}

void WepKeyRows::followDefaultKey(const ui::ComboBox& defaultKey, ui::Label& note) {
    // List index 0 is "Disable", so any other entry turns the rows and the note on.
    const bool on = defaultKey.listIndex() != 0;
    note.setEnabled(on);
    setEnabled(on);
}

bool WepKeyRows::checkDefaultKey(QuillonModule& m, const ui::ComboBox& defaultKey) {
    const int chosen = defaultKey.listIndex();
    // A value of 0 means "Disable", and below 0 means nothing is selected, so no key needs
    // checking.
    if (chosen <= 0) return true;
    const auto empty = [](const MaskedEntry& r) { return r.entry.text().empty(); };
    if (std::all_of(rows_.begin(), rows_.end(), empty)) {
        m.ShowNotice("At least one key must be entered.");
        rows_.front().entry.setFocus();
        return false;
    }
    // List positions are offset by the "Disable" entry. For example, "Key 3" is list index 3, so
    // the row is 2.
    const auto row = static_cast<std::size_t>(chosen) - 1;
    // The bounds check keeps a list longer than the rows from indexing past them.
    if (row < rows_.size() && empty(rows_[row])) {
        m.ShowNotice(foundation::JoinLines({"Key " + std::to_string(chosen) + " is the default key, but it is empty.",
                                            "The default key must be one of the keys entered."}));
        rows_[row].entry.setFocus();
        return false;
    }
    return true;
}

bool WepKeyRows::confirmAll(QuillonModule& m) {
    // Rows are checked in order, so only the first mismatch is reported and gets focus.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].confirmed()) {
            m.AskYesNo("Inputs for Key " + std::to_string(i + 1) + " does not match, please re-enter the key again.",
                       "");
            rows_[i].confirm.setFocus();
            return false;
        }
    }
    return true;
}

void WepKeyRows::setUpLists(ui::Label& authCaption, ui::ComboBox& authMethod, ui::Label& keyCaption,
                            ui::ComboBox& defaultKey) {
    authMethod.setToolTip("Specify the authentication method: Open or Shared.");
    defaultKey.setToolTip("Specify which encryption key to use.");
    authCaption.setBuddy(&authMethod);
    keyCaption.setBuddy(&defaultKey);
}

// Position matters: index 0 is "Disable" and index n is "Key n", which checkDefaultKey and
// followDefaultKey rely on.
const std::vector<std::string> WepKeyRows::DefaultKeyRows = {"Disable", "Key 1", "Key 2", "Key 3", "Key 4"};
const std::vector<std::string> WepKeyRows::AuthMethodRows = {"Open", "Shared"};

void WepKeyRows::fillLists(ui::ComboBox& defaultKey, ui::ComboBox& authMethod) {
    for (const auto& item : DefaultKeyRows) defaultKey.addItem(item);
    defaultKey.setListIndex(1);
    for (const auto& item : AuthMethodRows) authMethod.addItem(item);
    authMethod.setListIndex(1);
}

}  // namespace netcfg
