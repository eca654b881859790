/*
 * Combines a label, a masked text box, a show tick box and a confirming label and box into one
 * secret entry. Showing the text in clear hides the confirming pair. The entry counts as confirmed
 * when it is shown or when both boxes agree.
 */
#include "netcfg/core/MaskedEntry.h"

#include "foundation/WizardPage.h"
#include "netcfg/core/Page.h"

namespace netcfg {

MaskedEntry::MaskedEntry(ui::Label& label_, ui::TextBox& entry_, ui::CheckBox& show_, ui::Label& confirmLabel_,
                         ui::TextBox& confirm_)
    : label(label_), entry(entry_), show(show_), confirmLabel(confirmLabel_), confirm(confirm_) {
    label.setBuddy(&entry);
    confirmLabel.setBuddy(&confirm);
    entry.setRule(CodePageText);
    confirm.setRule(CodePageText);
    entry.setPasswordChar('*');
    confirm.setPasswordChar('*');
}

void MaskedEntry::reveal(bool clear) {
    entry.setPasswordChar(clear ? 0 : '*');
    confirm.setVisible(!clear);
    confirmLabel.setVisible(!clear);
}

void MaskedEntry::setMasking(bool masked) {
    show.setValue(masked ? 0 : 1);
    reveal(!masked);
}

// While shown, the confirming box is hidden by reveal, so only a masked entry must match it.
bool MaskedEntry::confirmed() const { return show.ticked() || entry.text() == confirm.text(); }

void MaskedEntry::setEnabled(bool on) {
    foundation::WizardPage::EnableInputs({&label, &entry, &show, &confirm, &confirmLabel}, on);
}

int CharCount(const std::string& utf8) {
    int n = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é" (0xC3 0xA9) counts
    // once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace netcfg
