/*
 * Collects the EAP mode, user name and password for the wireless setup and checks them before the
 * finish page. On load the mode list is filled with PEAP chosen. Opening the list starts a 100 ms
 * timer that keeps the user name and password rows enabled only while a mode other than "None" is
 * picked. The MaskedEntry member handles masking and the confirm field over the password controls.
 * Next checks the name length, the password length and the confirmation in that order, and stops
 * at the first failure.
 */
#include "netcfg/pages/LEAPDlg.h"

#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/QuillonModule.h"

namespace netcfg {

using foundation::JoinLines;

// Row 0, "None", is the one that turns the credential fields off in UpdateCredentialFields.
const std::vector<std::string> LEAPDlg::Combo1Rows = {"None", "PEAP", "LEAP", "TTLS"};

LEAPDlg::LEAPDlg(QuillonModule& module)
    : Page(module, "LEAPDlg", "Configure Wireless Authentication"),
      Label1(*this, "Label1", "EAP Configuration"),
      Label6(*this, "Label6",
             "Please select the EAP operating mode, and enter the user name and password required for wireless "
             "network access."),
      Label4(*this, "Label4", "EAP Mode:"),
      Combo1(*this, "Combo1"),
      Label2(*this, "Label2", "EAP User Name:"),
      UserName(*this, "UserName"),
      Label3(*this, "Label3", "EAP Password:"),
      Password(*this, "Password"),
      ShowCheck(*this, "ShowCheck", "Show Password"),
      ConfirmLabel(*this, "ConfirmLabel", "Confirm:"),
      ConfirmTxt(*this, "ConfirmTxt"),
      Prev(*this, "Prev", "< Back"),
      Next(*this, "Next", "Next >"),
      Cancel(*this, "Cancel", "Cancel"),
      Timer1(*this, "Timer1", 0, false),
      password_(Label3, Password, ShowCheck, ConfirmLabel, ConfirmTxt) {
    Label1.setFont(ui::HeadingFont);
    Next.setDefault(true);
    Cancel.setCancel(true);
    Label4.setBuddy(&Combo1);
    Label2.setBuddy(&UserName);
    UserName.setRule(CodePageText);
    UserName.setToolTip("Enter the use name for wireless network access.");
    Password.setToolTip("Enter the password for wireless network access.");
    ShowCheck.setToolTip("Check to show the password as it is being entered.");
    ConfirmTxt.setToolTip("Re-enter the password for data entry verification.");
    layoutGrid({{&Label4, &Combo1, nullptr},
                {&Label2, &UserName, nullptr},
                {&Label3, &Password, &ShowCheck},
                {&ConfirmLabel, &ConfirmTxt, nullptr}});

    Combo1.onDropDown = [this] { Combo1_DropDown(); };
    ShowCheck.onClick = [this] { ShowCheck_Click(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    Next.onClick = [this] { Next_Click(); };
    Prev.onClick = [this] { Prev_Click(); };
    Cancel.onClick = [this] { Cancel_Click(); };
}

void LEAPDlg::Form_Load() {
    // Starts stopped; only opening the mode list starts it. The tick box is cleared and its
    // handler run so the MaskedEntry member matches an unticked box before the page shows.
    Timer1.setEnabled(false);
    ShowCheck.setValue(0);
    ShowCheck_Click();
    for (const auto& item : Combo1Rows) Combo1.addItem(item);
    // Index 1 selects "PEAP".
    Combo1.setListIndex(1);
}

void LEAPDlg::ShowCheck_Click() { password_.showClicked(); }

void LEAPDlg::Combo1_DropDown() {
    // Polls the mode every 100 ms from the first opening of the list, so the fields follow a row
    // picked after the list closes.
    Timer1.setInterval(100);
    Timer1.setEnabled(true);
}

void LEAPDlg::Timer1_Timer() { UpdateCredentialFields(); }

void LEAPDlg::UpdateCredentialFields() {
    // Any mode but "None" (index 0) enables the user name row and the password controls.
    const bool on = Combo1.listIndex() != 0;
    EnableInputs({&Label2, &UserName}, on);
    password_.setEnabled(on);
}

void LEAPDlg::Next_Click() {
    // Stopped first so the polling cannot change the fields while a notice is up or after the page
    // is left.
    Timer1.setEnabled(false);
    // Lengths are counted with CharCount: a 33-character name is refused and one of exactly 32
    // passes. Each failure shows a notice, puts focus on the field at fault and leaves the page
    // open.
    if (CharCount(UserName.text()) > 32) {
        m_.ShowNotice(JoinLines(
            {"User Name too long.", "Maximum number of characters allowed is 32.", "Please enter a valid User Name."}));
        UserName.setFocus();
        return;
    }
    if (CharCount(Password.text()) > 32) {
        m_.ShowNotice(JoinLines(
            {"Password too long.", "Maximum number of characters allowed is 32.", "Please enter a valid password."}));
        Password.setFocus();
        return;
    }
    if (!password_.confirmed()) {
        m_.ShowNotice("Inputs for the password does not match, please re-enter the password again.");
        ConfirmTxt.setFocus();
        return;
    }
    hide();
    ShowNext(m_.FinishDialogForm());
}

void LEAPDlg::Prev_Click() {
    // With no Caller set, Back does nothing and the page stays on screen.
    if (!Caller) return;
    hide();
    Caller->show();
}

void LEAPDlg::Cancel_Click() {
    // The polling is stopped before the cancel question is asked.
    Timer1.setEnabled(false);
    m_.ConfirmCancel();
}

}  // namespace netcfg
