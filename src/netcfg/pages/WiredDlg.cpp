/*
 * Runs the wired network page. The user picks automatic addressing (BootP or DHCP) or a manual IP
 * address, subnet mask and gateway. The constructor builds the controls, lays them out and wires
 * the buttons, and Form_Load resets everything to automatic addressing with DHCP. The two address
 * radio buttons call EnableManual, which switches the manual boxes and the BootP/DHCP options on
 * and off as opposite groups. Next validates the manual addresses only when manual is chosen, then
 * uses the service boxes ticked on the question page to pick the network, wireless question or
 * finish page.
 */
#include "netcfg/pages/WiredDlg.h"

#include "netcfg/core/DottedAddress.h"
#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/QuillonModule.h"
#include "netcfg/pages/NetworkDlg.h"
#include "netcfg/pages/QuestionDlg.h"
#include "netcfg/pages/WirelessQuestionDlg.h"

namespace netcfg {

using foundation::JoinLines;

// adapterOptions runs while useAutoIP is being initialized, so Frame1, NicOption and Label6 must
// already exist by then.
WiredDlg::WiredDlg(QuillonModule& module)
    : Page(module, "WiredDlg", "Configure Network Settings"),
      Label1(*this, "Label1", "IP Address Assignment"),
      Label6(*this, "Label6"),
      NicOption(*this, "NicOption"),
      Label5(*this, "Label5"),
      Label2(*this, "Label2"),
      Frame1(after(Label6, 1, "Please specify the network interface adapter to be configured."), "Frame1"),
      useAutoIP(adapterOptions(), "useAutoIP", "&Automatic IP Address Assignment"),
      BootP(*this, "BootP", "Enable BootP"),
      DHCP(after(Label5, 0, "Use the BootP protocol for network  address assignment"), "DHCP", "Enable DHCP"),
      useStaticIP(after(Label5, 1, "Use the DHCP server for network address assignment"), "useStaticIP",
                  "&Manual IP Address Assignment"),
      IPAddr(after(Label2, 0, "IP Address:"), "IPAddr"),
      SubMask(after(Label2, 1, "Subnet Mask:"), "SubMask"),
      Gateway(after(Label2, 2, "Gateway:"), "Gateway"),
      Prev(*this, "Prev", "< Back"),
      Next(*this, "Next", "Next >"),
      Cancel(*this, "Cancel", "Cancel") {
    Label1.setFont(ui::HeadingFont);
    useAutoIP.setToolTip("Select this option if your network uses the BootP protocol to assign IP address.");
    useStaticIP.setToolTip("Select this option if your want to manually assign an IP address.");
    IPAddr.setToolTip("Enter the IP address for the printer.");
    SubMask.setToolTip("Enter the subnet mask for the printer.");
    Gateway.setToolTip("Enter the IP address of the gateway for the printer.");
    // The texts go into the job as 8-bit text.
    for (ui::TextBox* box : {&IPAddr, &SubMask, &Gateway}) box->setRule(CodePageText);
    Label2[0].setBuddy(&IPAddr);
    Label2[1].setBuddy(&SubMask);
    Label2[2].setBuddy(&Gateway);
    Next.setDefault(true);
    Cancel.setCancel(true);

    // Layout calls come after every control exists and captions are buddied, so each grid refers
    // to complete controls.
    layoutRow({&NicOption[0], &NicOption[1]});
    layoutGrid({{&BootP, &Label5[0]}, {&DHCP, &Label5[1]}});
    layoutIndent(&useAutoIP, {&BootP, &DHCP});
    layoutGrid({{&Label2[0], &IPAddr}, {&Label2[1], &SubMask}, {&Label2[2], &Gateway}});

    useAutoIP.onClick = [this] { useAutoIP_Click(); };
    useStaticIP.onClick = [this] { useStaticIP_Click(); };
    Prev.onClick = [this] { Prev_Click(); };
    Next.onClick = [this] { Next_Click(); };
    Cancel.onClick = [this] { Cancel_Click(); };
}

// Adds the two adapter options inside Frame1 and Label6's caption at index 0. It returns the form
// as the parent for useAutoIP, which lets this run during member initialization.
ui::Form& WiredDlg::adapterOptions() {
    NicOption.addIn(&Frame1, 0, "&Wired");
    NicOption.addIn(&Frame1, 1, "Wireles&s");
    Label6.add(0, "Please specify how the IP Address will be assigned.");
    return *this;
}

void WiredDlg::Form_Load() { SetDefaultState(); }

// Default state is automatic addressing with DHCP on and BootP off. The manual captions and boxes
// start disabled to match.
void WiredDlg::SetDefaultState() {
    for (auto& label : Label2) label.setEnabled(false);
    NicOption[0].setValue(true);
    NicOption[1].setValue(false);
    useAutoIP.setValue(true);
    useAutoIP.setEnabled(true);
    BootP.setEnabled(true);
    DHCP.setEnabled(true);
    DHCP.setValue(1);
    BootP.setValue(0);
    useStaticIP.setValue(false);
    EnableInputs({&IPAddr, &SubMask, &Gateway}, false);
}

// Manual and automatic controls are always set to opposite states, so only one group is editable
// at a time.
void WiredDlg::EnableManual(bool on) {
    EnableInputs({&Label2[0], &Label2[1], &Label2[2], &IPAddr, &SubMask, &Gateway}, on);
    EnableInputs({&BootP, &DHCP, &Label5[0], &Label5[1]}, !on);
}

void WiredDlg::useAutoIP_Click() { EnableManual(false); }

void WiredDlg::useStaticIP_Click() { EnableManual(true); }

void WiredDlg::Next_Click() {
    // Automatic addressing skips validation. On a failed check the page stays shown, because hide
    // has not run yet.
    if (useStaticIP.value() && !ValidateStaticAddress()) return;
    hide();
    auto& choices = m_.QuestionDlgForm();
    bool services = false;
    // Any of choices 1 to 5 ticked on the question page leads to the network page. Choice 6 is
    // consulted only when none of those is ticked.
    for (int i = 1; i <= 5; ++i) services = services || choices.Check1[i].value() == 1;
    if (services) {
        // InitForm is called on the page that ShowNext returns, after it is shown.
        ShowNext(m_.NetworkDlgForm()).InitForm();
    } else if (choices.Check1[6].value() == 1) {
        ShowNext(m_.WirelessQuestionDlgForm());
    } else {
        ShowNext(m_.FinishDialogForm());
    }
}

bool WiredDlg::ValidateStaticAddress() {
    // The focus goes to the box the error box spoke of.
    ui::TextBox* refused = !ValidateDottedAddress(IPAddr.text(), "IP Address")         ? &IPAddr
                           : !ValidateDottedAddress(Gateway.text(), "Gateway Address") ? &Gateway
                           : !ValidateSubnetMask(SubMask.text())                       ? &SubMask
                                                                                       : nullptr;
    // The ternary chain stops at the first failure, so checks run in the order IP, Gateway,
    // SubMask and the user sees only one error box.
    if (refused) refused->setFocus();
    return !refused;
}

bool WiredDlg::ValidateDottedAddress(const std::string& text, const std::string& name) {
    // Any fault other than None is turned into a message by HostAddressMessage. The empty-field
    // text names the field, for example "Gateway Address cannot be empty…".
    const DottedFault fault = CheckHostAddress(text);
    if (fault == DottedFault::None) return true;
    m_.ShowError(HostAddressMessage(fault, name, name + " cannot be empty when the Static  option is selected."),
                 false);
    return false;
}

bool WiredDlg::ValidateSubnetMask(const std::string& text) {
    // Each reported fault shows its own error and falls through to return false. Only None passes.
    switch (CheckSubnetMask(text)) {
        case DottedFault::None:
            return true;
        case DottedFault::Empty:
            m_.ShowError(JoinLines({"Submask cannot be empty when the Static option is selected.",
                                    "Please enter a valid IP Address"}),
                         false);
            break;
        case DottedFault::Format:
            m_.ShowError(JoinLines({"Invalid submask format.", "Correct format is ###.###.###.###",
                                    "Example: 255.255.0.0", "Please enter a valid IP Address"}),
                         false);
            break;
        case DottedFault::Segment:
            m_.ShowError(JoinLines({"Invalid submask format. Segment value must be between 0 and 255",
                                    "Please enter a valid IP Address"}),
                         false);
            break;
    }
    return false;
}

void WiredDlg::Prev_Click() {
    // The question page is shown before this page is hidden.
    m_.QuestionDlgForm().show();
    hide();
}

void WiredDlg::Cancel_Click() { m_.ConfirmCancel(); }

}  // namespace netcfg
