/*
 * Runs the settings-choice page: seven tick boxes, one per group of settings, each with a help
 * button that shows its help text. Next looks at the boxes in index order and opens the page for
 * the first one ticked. Box 0 opens the wired IP page, boxes 1 to 5 open the Ethernet services
 * page, and box 6 opens the wireless question page. Later pages read these boxes again to enable
 * their rows and to pick what follows them.
 */
#include "netcfg/pages/QuestionDlg.h"

#include "netcfg/core/PortSelect.h"
#include "netcfg/core/QuillonModule.h"
#include "netcfg/pages/HelpTexts-private.h"
#include "netcfg/pages/NetworkDlg.h"
#include "netcfg/pages/WiredDlg.h"
#include "netcfg/pages/WirelessQuestionDlg.h"

namespace netcfg {

namespace {

// Caption and tool tip of one tick box.
struct Choice {
    const char* caption;
    const char* toolTip;
};

// Index order is the order of Check1 and of the help buttons in the constructor: 0 is the IP
// address, 1 to 5 are the Ethernet services rows, and 6 is wireless.
const Choice Choices[QuestionDlg::ChoiceCount] = {
    {"Assign an IP Address to your network adapter, or specify how the IP Address is assigned.",
     "Select this option if you want to either specify a unique IP Address for the network adapter or specify how the "
     "IP Addess gets assigned. IP Address gets assigned."},
    {"Specify the Ethernet transmission speed",
     "Select this option if you want to specify the maximum transmission speed."},
    {"Specify the Keep Alive Timer setting", "Select this option if you want to configure the keep alive timer."},
    {"Specify the Job Control mode", "Select this option if you want to configure the job control mode."},
    {"Enable or disable the NetBIOS protocol", "Select this option if you want to enable or disable NetBIOS support."},
    {"Enable or disable periodic ping ", "Select this option if you want to enable or disable periodic PING support."},
    {"Configure the wireless adapter settings.", "Select this option if you want to configure your wireless adapter."},
};

}  // namespace

QuestionDlg::QuestionDlg(QuillonModule& module)
    : Page(module, "QuestionDlg", "Configure Network"),
      Label1(*this, "Label1", "Network Settings"),
      Label6(*this, "Label6", "Please select the settings you wish to configure:"),
      Check1(*this, "Check1"),
      HelpIP(choices(), "HelpIP", "What is this?"),
      HelpSpeed(*this, "HelpSpeed", "What is this?"),
      HelpTimer(*this, "HelpTimer", "What is this?"),
      HelpJob(*this, "HelpJob", "What is this?"),
      HelpNetBios(*this, "HelpNetBios", "What is this?"),
      HelpPing(*this, "HelpPing", "What is this?"),
      HelpWireless(*this, "HelpWireless", "What is this?"),
      Prev(*this, "Prev", "< Back"),
      Next(*this, "Next", "Next >"),
      Cancel(*this, "Cancel", "Cancel") {
    Label1.setFont(ui::HeadingFont);
    Next.setDefault(true);
    Cancel.setCancel(true);

    // Ordered as Choices, so row i pairs Check1(i) with its own help button.
    ui::CommandButton* helps[7] = {&HelpIP, &HelpSpeed, &HelpTimer, &HelpJob, &HelpNetBios, &HelpPing, &HelpWireless};
    std::vector<std::vector<ui::Control*>> grid;
    for (int i = 0; i < ChoiceCount; ++i) {
        helps[i]->setToolTip(help::ToolTip);
        grid.push_back({&Check1[i], helps[i]});
    }
    layoutGrid(std::move(grid));

    HelpIP.onClick = [this] { HelpIP_Click(); };
    HelpSpeed.onClick = [this] { HelpSpeed_Click(); };
    HelpTimer.onClick = [this] { HelpTimer_Click(); };
    HelpJob.onClick = [this] { HelpJob_Click(); };
    HelpNetBios.onClick = [this] { HelpNetBios_Click(); };
    HelpPing.onClick = [this] { HelpPing_Click(); };
    HelpWireless.onClick = [this] { HelpWireless_Click(); };
    Prev.onClick = [this] { Prev_Click(); };
    Next.onClick = [this] { Next_Click(); };
    Cancel.onClick = [this] { Cancel_Click(); };
}

// Runs from HelpIP's initialiser so the boxes are created before any help button. It returns the
// page so it can stand as that button's parent argument.
ui::Form& QuestionDlg::choices() {
    for (int i = 0; i < ChoiceCount; ++i) Check1.add(i, Choices[i].caption).setToolTip(Choices[i].toolTip);
    return *this;
}

void QuestionDlg::Next_Click() {
    hide();
    // Only the first ticked box decides the next page; the others are read later. For example,
    // with boxes 2 and 6 ticked, the Ethernet services page opens and its Next goes on to the
    // wireless questions.
    for (int i = 0; i < ChoiceCount; ++i) {
        if (Check1[i].value() != 1) continue;
        if (i == 0) {
            m_.WiredDlgForm().show();
        } else if (i <= 5) {
            // InitForm runs on the page that ShowNext returns, so its rows follow the current
            // ticks even when the page was loaded on an earlier visit.
            ShowNext(m_.NetworkDlgForm()).InitForm();
        } else {
            ShowNext(m_.WirelessQuestionDlgForm());
        }
        return;
    }
    // When nothing is ticked, the page hidden above is shown again before the error, so the user
    // stays here.
    show();
    m_.ShowError(help::NothingSelected(), false, "Selection Error");
}

void QuestionDlg::Prev_Click() {
    // The port selection page is shown before this one is hidden.
    m_.PortSelectForm().show();
    hide();
}

void QuestionDlg::Cancel_Click() { m_.ConfirmCancel(); }

void QuestionDlg::HelpIP_Click() { m_.ShowNotice(help::IP()); }
void QuestionDlg::HelpSpeed_Click() { m_.ShowNotice(help::Speed()); }
void QuestionDlg::HelpTimer_Click() { m_.ShowNotice(help::Timer()); }
void QuestionDlg::HelpJob_Click() { m_.ShowNotice(help::Job()); }
void QuestionDlg::HelpNetBios_Click() { m_.ShowNotice(help::NetBios()); }
void QuestionDlg::HelpPing_Click() { m_.ShowNotice(help::Ping()); }
void QuestionDlg::HelpWireless_Click() { m_.ShowNotice(help::Wireless()); }

}  // namespace netcfg
