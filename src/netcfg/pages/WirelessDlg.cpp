/*
 * Runs the wireless radio settings page: ten rows, each with a caption, an input and a help
 * button, plus an International Mode box under the country list. Form_Load fills the lists from
 * ListRows with fixed default selections, then SetDefaultState enables only the rows ticked on
 * WirelessQuestionDlg. Opening the country list starts Timer1, which polls every 10 ms until the
 * country text changes and then sets International Mode on for non-USA entries and off for USA
 * ones. Next asks to confirm three inconsistent combinations, reads the settings with
 * ReadWirelessSettings, then goes to the encryption question or finish page.
 */
#include "netcfg/pages/WirelessDlg.h"

#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/QuillonModule.h"
#include "netcfg/core/ReadSettings.h"
#include "netcfg/pages/EncryptQuestionDlg.h"
#include "netcfg/pages/HelpTexts-private.h"
#include "netcfg/pages/WirelessQuestionDlg.h"
#include "platform/CodePage.h"

namespace netcfg {

using foundation::JoinLines;

const ui::TextRule WirelessDlg::SSIDText{32, platform::isAnsi};

namespace {

// Caption and tool tip of one page row. The index matches Label2, rowControls and the help button
// array.
struct Row {
    const char* caption;
    const char* tip;
};
const Row Rows[10] = {
    {"Wireless network name (SSID):", "Specifies the name of the wireless network you are connecting to"},
    {"Operating mode:", "Specifies the operating mode of the wireless network: Normal, Peer-to-peer, Pseudo IBBS."},
    {"Minimum transfer rate:", "Specifies the minimum transmission speed."},
    {"Operating channel:", "Specifies the wireless channel used by your wireless network."},
    {"Antenna:", "Specifies which wireless antenna to use."},
    {"Preamble:", "Specifies the length of the preamble."},
    {"Transmission power (%):", "Select the wireless transmission power."},
    {"Power management:", "Specifies if power management should be enabled."},
    {"Devices mix profile:",
     "Specifies the mix of wireless devices (802.11b and/or 802.11g) connected to the network."},
    {"Country Code:", "Specifies the country code the wireless NIC will use to communicate with the Access Point."},
};

// The selected value is a position in items, for example 1 in a three-item list picks the second.
void fill(ui::ComboBox& list, const std::vector<std::string>& items, int selected) {
    for (const auto& item : items) list.addItem(item);
    list.setListIndex(selected);
}

// Both ends are inclusive: numbers(1, 15) gives "1" to "15", which is 15 entries.
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> rows;
    for (int k = from; k <= to; ++k) rows.push_back(std::to_string(k));
    return rows;
}

// A substring match, so "USA" and "USA Indoor Operation" both count as USA.
bool hasUsa(const std::string& country) { return country.find("USA") != std::string::npos; }

// The empty string puts a blank line between the warning and the question.
std::string warning(const std::string& first) {
    return JoinLines({first, "This may cause improper operation of the wireless NIC.", "",
                      "Are you sure you want to continue with these settings?"});
}

}  // namespace

WirelessDlg::WirelessDlg(QuillonModule& module)
    : Page(module, "WirelessDlg", "Configure Wireless Network"),
      Label1(*this, "Label1", "Wireless Network Settings"),
      Label6(*this, "Label6", "Please configure the selected settings for your wireless network."),
      Label2(*this, "Label2"),
      SSID(after(Label2, 0, Rows[0].caption), "SSID"),
      HelpSSID(*this, "HelpSSID", "What is this?"),
      OpMode(after(Label2, 1, Rows[1].caption), "OpMode"),
      HelpOpMode(*this, "HelpOpMode", "What is this?"),
      Speed(after(Label2, 2, Rows[2].caption), "Speed"),
      HelpSpeed(*this, "HelpSpeed", "What is this?"),
      Channel(after(Label2, 3, Rows[3].caption), "Channel"),
      HelpChannel(*this, "HelpChannel", "What is this?"),
      Antenna(after(Label2, 4, Rows[4].caption), "Antenna"),
      HelpAntenna(*this, "HelpAntenna", "What is this?"),
      Preamble(after(Label2, 5, Rows[5].caption), "Preamble"),
      HelpPreamble(*this, "HelpPreamble", "What is this?"),
      TxPower(after(Label2, 6, Rows[6].caption), "TxPower"),
      HelpTxPower(*this, "HelpTxPower", "What is this?"),
      PowerMgmt(after(Label2, 7, Rows[7].caption), "PowerMgmt"),
      HelpPower(*this, "HelpPower", "What is this?"),
      Devices(after(Label2, 8, Rows[8].caption), "Devices"),
      HelpDevices(*this, "HelpDevices", "What is this?"),
      CountryCode(after(Label2, 9, Rows[9].caption), "CountryCode"),
      Check2(*this, "Check2", "International Mode"),
      HelpCountry(*this, "HelpCountry", "What is this?"),
      Prev(*this, "Prev", "< Back"),
      Next(*this, "Next", "Next >"),
      Cancel(*this, "Cancel", "Cancel"),
      Timer1(*this, "Timer1", 0, false) {
    Label1.setFont(ui::HeadingFont);
    Next.setDefault(true);
    Cancel.setCancel(true);
    SSID.setRule(SSIDText);

    // Kept in row order so that help[i] sits on the same grid row as Label2[i].
    ui::CommandButton* help[10] = {&HelpSSID,     &HelpOpMode,  &HelpSpeed, &HelpChannel, &HelpAntenna,
                                   &HelpPreamble, &HelpTxPower, &HelpPower, &HelpDevices, &HelpCountry};
    std::vector<std::vector<ui::Control*>> grid;
    for (int i = 0; i < 10; ++i) {
        // For row 9 only CountryCode is buddied and placed in the grid, because Check2 gets its
        // own grid row below.
        ui::Control* input = rowControls(i).front();
        Label2[i].setBuddy(input);
        Label2[i].setToolTip(Rows[i].tip);
        input->setToolTip(Rows[i].tip);
        help[i]->setToolTip(help::ToolTip);
        grid.push_back({&Label2[i], input, help[i]});
    }
    Check2.setToolTip("When checked, the wireless NIC adapts to international frequency requirements in Europe.");
    // Null cells leave the caption and help columns empty, so Check2 lines up under the inputs.
    grid.push_back({nullptr, &Check2, nullptr});
    layoutGrid(std::move(grid));

    HelpSSID.onClick = [this] { HelpSSID_Click(); };
    HelpOpMode.onClick = [this] { HelpOpMode_Click(); };
    HelpSpeed.onClick = [this] { HelpSpeed_Click(); };
    HelpChannel.onClick = [this] { HelpChannel_Click(); };
    HelpAntenna.onClick = [this] { HelpAntenna_Click(); };
    HelpPreamble.onClick = [this] { HelpPreamble_Click(); };
    HelpTxPower.onClick = [this] { HelpTxPower_Click(); };
    HelpPower.onClick = [this] { HelpPower_Click(); };
    HelpDevices.onClick = [this] { HelpDevices_Click(); };
    HelpCountry.onClick = [this] { HelpCountry_Click(); };
    CountryCode.onDropDown = [this] { CountryCode_DropDown(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    Next.onClick = [this] { Next_Click(); };
    Prev.onClick = [this] { Prev_Click(); };
    Cancel.onClick = [this] { Cancel_Click(); };
}

// Any index other than 0 to 8 falls to the country row, which is the only row with two controls.
std::vector<ui::Control*> WirelessDlg::rowControls(int i) {
    switch (i) {
        case 0:
            return {&SSID};
        case 1:
            return {&OpMode};
        case 2:
            return {&Speed};
        case 3:
            return {&Channel};
        case 4:
            return {&Antenna};
        case 5:
            return {&Preamble};
        case 6:
            return {&TxPower};
        case 7:
            return {&PowerMgmt};
        case 8:
            return {&Devices};
        default:
            return {&CountryCode, &Check2};
    }
}

// Built once on first call. Index 0, for SSID, and any out-of-range row return the empty list.
const std::vector<std::string>& WirelessDlg::ListRows(int row) {
    static const std::vector<std::string> rows[10] = {
        {},
        {"Normal", "Computer-to-Computer", "Pseudo IBSS"},
        {"Auto-negotiate", "1 MPS", "2 MPS", "5.5 MPS", "11 MPS"},
        [] {
            // Channels "1" to "15" with "Default" put in front, giving 16 entries where index 0 is
            // "Default".
            auto channels = numbers(1, 15);
            channels.insert(channels.begin(), "Default");
            return channels;
        }(),
        {"Primary", "Diverse", "Auxiliary"},
        {"Default", "Long", "Short"},
        numbers(0, 100),
        {"On", "Off"},
        {"802.11b Only", "Mixed: 802.11b and 802.11g", "Mixed: 802.11b,g without 5.5, 11 Mbps", "802.11g Only",
         "Test: 802.11g Only", "802.11b only without 5.5, 11 Mbps", "Mixed: 802.11b,g with 5.5, 11 Mbps"},
        {"USA", "USA Indoor Operation", "Great Britain", "Great Britain Indoor Operation", "Netherlands",
         "Netherlands Indoor Operation", "France", "France Indoor Operation", "Germany", "Germany Indoor Operation",
         "Italy", "Italy Indoor Operation"},
    };
    return rows[row >= 1 && row <= 9 ? row : 0];
}

void WirelessDlg::Form_Load() {
    // Stops any country polling left from an earlier showing before the lists are refilled.
    Timer1.setEnabled(false);
    fill(OpMode, ListRows(1), 0);
    fill(Speed, ListRows(2), 0);
    fill(Channel, ListRows(3), 0);
    fill(Antenna, ListRows(4), 0);
    fill(Preamble, ListRows(5), 0);
    // Index 100 of "0" to "100" selects "100". Devices index 1 selects "Mixed: 802.11b and
    // 802.11g".
    fill(TxPower, ListRows(6), 100);
    fill(PowerMgmt, ListRows(7), 0);
    fill(Devices, ListRows(8), 1);
    fill(CountryCode, ListRows(9), 0);
    // The enabled rows are set after filling, so they reflect the question page's ticks.
    SetDefaultState();
}

void WirelessDlg::SetDefaultState() {
    auto& choice = m_.WirelessQuestionDlgForm();
    for (int i = 0; i <= 9; ++i) {
        const bool on = choice.check[i].value() != 0;
        Label2[i].setEnabled(on);
        // Row 9 enables both CountryCode and Check2 through rowControls.
        for (ui::Control* c : rowControls(i)) c->setEnabled(on);
        // The SSID box also gets its back colour switched, so a disabled box looks greyed.
        if (i == 0) SSID.setBackColor(on ? ui::EnabledColour : ui::GreyedColour);
    }
}

void WirelessDlg::CountryCode_DropDown() {
    // The text is saved before the list opens. Any later difference means the user picked a new
    // country.
    PrevCountryText = CountryCode.text();
    Timer1.setInterval(10);
    Timer1.setEnabled(true);
}

void WirelessDlg::Timer1_Timer() { ApplyCountryChange(); }

// Until the text changes, the timer is re-armed and keeps polling, and only Form_Hide or a change
// stops it. After a change it does not run again until the list is next opened.
void WirelessDlg::ApplyCountryChange() {
    if (CountryCode.text() != PrevCountryText) {
        // USA entries clear International Mode, and every other country sets it.
        Check2.setValue(hasUsa(CountryCode.text()) ? 0 : 1);
        Timer1.setEnabled(false);
    } else {
        Timer1.setInterval(10);
    }
}

void WirelessDlg::Form_Hide() { Timer1.setEnabled(false); }

void WirelessDlg::Next_Click() {
    const bool usa = hasUsa(CountryCode.text());
    // Each warning lets the user go on. Answering No returns and leaves the page shown.
    if (!usa && Check2.value() == 0 &&
        m_.AskYesNo(warning("You selected an European country code but didn't enable International Mode."),
                    "Warning") == ui::IDNO)
        return;
    if (usa && Check2.value() == 1 &&
        m_.AskYesNo(warning("You selected the USA country code but enable International Mode."), "Warning") == ui::IDNO)
        return;
    const int devices = Devices.listIndex();
    // Device mix 2 and 5 are the two mixes "without 5.5, 11 Mbps". Speed index above 2 is "5.5
    // MPS" or "11 MPS", so for example mix 5 with index 4 triggers the warning.
    if ((devices == 2 || devices == 5) && Speed.listIndex() > 2 &&
        m_.AskYesNo(warning("You selected a minimum transmission speed that is not compatible with your device mix "
                            "setting."),
                    "Warning") == ui::IDNO)
        return;
    hide();
    ReadWirelessSettings(m_, ToCurrent);
    // The encryption choice lives on the question page, not on this one.
    if (m_.WirelessQuestionDlgForm().EncryptionCB.value() == 1) {
        ShowNext(m_.EncryptQuestionDlgForm());
    } else {
        ShowNext(m_.FinishDialogForm());
    }
}

void WirelessDlg::Prev_Click() {
    m_.WirelessQuestionDlgForm().show();
    hide();
}

void WirelessDlg::Cancel_Click() { m_.ConfirmCancel(); }

// Help text comes from help::Radio by row number, the same lookup WirelessQuestionDlg uses.
void WirelessDlg::HelpRow(int row) { m_.ShowNotice(help::Radio(row)); }

void WirelessDlg::HelpChannel_Click() {
    // Row 3 shows this fixed text instead of help::Radio(3).
    m_.ShowNotice("Specifies the wireless channel used by your wireless network.");
}

}  // namespace netcfg
