/*
 * Runs the WEP key page. It has key size, authentication method and default key lists, then four
 * key rows with show and confirm boxes built by the WepKeyRows member. Opening the default-key
 * list starts a 100 ms timer that lets the key rows follow the chosen default key. Next first
 * checks the format and length of every typed key. It then has the key rows check the
 * confirmations and the default key, and only after that goes to the finish page.
 */
#include "netcfg/pages/WEPkeyDlg.h"

#include <cctype>

#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/QuillonModule.h"
#include "netcfg/pages/WEPDlg.h"

namespace netcfg {

using foundation::JoinLines;

namespace {

// Splits at every sep and keeps empty pieces. "A7F3-0C9E" gives {"A7F3", "0C9E"}, "A7-" gives
// {"A7", ""}, and text without sep, even empty text, gives one piece.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

// Index 0 is 64-bit and index 1 is 128-bit; ValidateHexKeys reads the index, not the text.
const std::vector<std::string> WEPkeyDlg::KeySizeRows = {"64 Bit Key (10 hex digits)", "128 Bit Key (26 hex digits)"};

WEPkeyDlg::WEPkeyDlg(QuillonModule& module)
    : Page(module, "WEPkeyDlg", "Configure Wireless Authentication"),
      Label1(*this, "Label1"),
      Label6(AddWepHeading(*this, Label1), "Label6",
             "Please enter the encryption key used by your wireless network. At least one key must be entered."),
      Label0(*this, "Label0"),
      KeySize(after(Label0, 0, "Key Size:"), "KeySize"),
      Label3(*this, "Label3", "Authentication Method:"),
      AuthMethod(*this, "AuthMethod"),
      DefaultKey(after(Label0, 1, "Default Key:"), "DefaultKey"),
      Label2(*this, "Label2",
             "Enter key in double or quad-digit HEX numbers separated by colon(:) or dash(-) characters. Example: "
             "A7F3-0C9E-5B21-D84A-36E0-F19B-7C"),
      KeyLabel(*this, "KeyLabel"),
      KeyText(*this, "KeyText"),
      ShowChk(*this, "ShowChk"),
      ConfirmLabel(*this, "ConfirmLabel"),
      ConfirmTxt(*this, "ConfirmTxt"),
      Prev(keyRows(), "Prev", "< Back"),
      Next(*this, "Next", "Next >"),
      Cancel(*this, "Cancel", "Cancel"),
      Timer1(*this, "Timer1", 0, false) {
    Next.setDefault(true);
    Cancel.setCancel(true);
    KeySize.setToolTip("Specify the encryption key size.");
    Label0[0].setBuddy(&KeySize);
    WepKeyRows::setUpLists(Label3, AuthMethod, Label0[1], DefaultKey);
    // Two rows: the three lists side by side need a window wider than a page.
    layoutGrid({{&Label0[0], &KeySize, &Label3, &AuthMethod}, {&Label0[1], &DefaultKey, nullptr, nullptr}});
    layoutGrid(keys_.grid());

    DefaultKey.onDropDown = [this] { DefaultKey_DropDown(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    ShowChk.onClick = [this](int i) { ShowChk_Click(i); };
    Next.onClick = [this] { Next_Click(); };
    Prev.onClick = [this] { Prev_Click(); };
    Cancel.onClick = [this] { Cancel_Click(); };
}

// Runs from Prev's initialiser so the key rows are created before the buttons. It returns the page
// to serve as Prev's parent.
ui::Form& WEPkeyDlg::keyRows() {
    keys_.create(KeyLabel, KeyText, ShowChk, ConfirmLabel, ConfirmTxt, "Encryption key value, in hexadecimal format.");
    return *this;
}

void WEPkeyDlg::Form_Load() {
    Timer1.setEnabled(false);
    for (const auto& item : KeySizeRows) KeySize.addItem(item);
    // The 128-bit size is picked on load.
    KeySize.setListIndex(1);
    WepKeyRows::fillLists(DefaultKey, AuthMethod);
    SetKeyMasking(true);
}

bool WEPkeyDlg::IsHexText(const std::string& text) {
    for (unsigned char c : text) {
        // The cast to unsigned char keeps std::toupper's argument in range for bytes above 127.
        // Lower-case a to f pass as digits.
        const int u = std::toupper(c);
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

int WEPkeyDlg::CheckKeyGroups(const std::vector<std::string>& groups, int& total) {
    for (const auto& g : groups) {
        // The length is added before the checks, so total is meaningful only when 0 is returned.
        const int n = CharCount(g);
        total += n;
        if (n < 2 || n > 4) return 1;
        if (!IsHexText(g)) return 1;
    }
    return 0;
}

int WEPkeyDlg::ValidateHexKeys() {
    // Every key that is typed is sent, so each one is checked on its own.
    const int size = KeySize.listIndex();
    int result = -1;
    // Key rows 0 to 3 are checked. Empty rows are skipped, so with no key typed the result stays
    // -1.
    for (int i = 0; i <= 3; ++i) {
        const std::string& text = KeyText[i].text();
        if (text.empty()) continue;
        // Set before the checks so that a refused key leaves its own row here for Next_Click to
        // focus.
        refusedKey_ = i;
        int total = 0;
        auto groups = split(text, ':');
        // Colons are tried first, and dashes only when the text has no colon. Mixed separators
        // fail: "A7:F3-0C" splits into "A7" and "F3-0C", and the five-character piece is refused.
        if (groups.size() < 2) groups = split(text, '-');
        if (groups.size() < 2) {
            // No separators: hexadecimal digits only.
            if (!IsHexText(text)) return 1;
            total = CharCount(text);
        } else if (CheckKeyGroups(groups, total) != 0) {
            return 1;
        }
        // Digit counts leave out the separators. "A7F3-0C9E-5B21-D84A-36E0-F19B-7C" is six groups
        // of four plus one of two, 26 digits, which fits only the 128-bit size.
        if ((size == 1 && total != 26) || (size == 0 && total != 10)) return 2;
        result = 0;
    }
    return result;
}

void WEPkeyDlg::UpdateKeyRows() { keys_.followDefaultKey(DefaultKey, Label2); }

void WEPkeyDlg::SetKeyMasking(bool masked) { keys_.setMasking(masked); }

void WEPkeyDlg::DefaultKey_DropDown() {
    Timer1.setInterval(100);
    Timer1.setEnabled(true);
}

void WEPkeyDlg::Timer1_Timer() { UpdateKeyRows(); }

void WEPkeyDlg::ShowChk_Click(int index) { keys_[index].showClicked(); }

void WEPkeyDlg::Next_Click() {
    // Stopped first so the key rows cannot change while a message is up or after the page is left.
    Timer1.setEnabled(false);
    const int check = ValidateHexKeys();
    // The answer to either dialog is not read; both only report the error and move focus to the
    // refused key.
    if (check == 1) {
        m_.AskYesNo(JoinLines({"Invalid key format.",
                               "Enter key in double or quad-digit HEX numbers separated by colon(:) or dash(-) "
                               "characters.",
                               "Example: A7F3-0C9E-5B21-D84A-36E0-F19B-7C"}),
                    "");
        KeyText[refusedKey_].setFocus();
        return;
    }
    if (check == 2) {
        m_.AskYesNo(JoinLines({"Invalid key size.", "64 Bit Key requires 10 hex numbers (characters).",
                               "128 Bit Key requires 26 hex numbers (characters)."}),
                    "");
        KeyText[refusedKey_].setFocus();
        return;
    }
    // Reached on 0 or -1. The key rows then check the confirmations and the default key, and a
    // false from either keeps the page open.
    if (!keys_.confirmAll(m_)) return;
    if (!keys_.checkDefaultKey(m_, DefaultKey)) return;
    hide();
    ShowNext(m_.FinishDialogForm());
}

void WEPkeyDlg::Prev_Click() {
    m_.WEPDlgForm().show();
    hide();
}

void WEPkeyDlg::Cancel_Click() {
    Timer1.setEnabled(false);
    m_.ConfirmCancel();
}

}  // namespace netcfg
