/*
 * Declares the WPA settings page: a WPA mode list and a cipher list filled from the two static row
 * tables, a passphrase box with a confirmation box and a show check box, a timer, and Back, Next
 * and Cancel buttons. The private phrase_ is a MaskedEntry, the same row type that WepKeyRows
 * keeps for each WEP key.
 */
#pragma once
// WPA page: WPA mode, cipher and passphrase.

#include <string>
#include <vector>

#include "netcfg/core/MaskedEntry.h"
#include "netcfg/core/Page.h"

namespace netcfg {

class WPADlg : public Page {
public:
    explicit WPADlg(QuillonModule& module);

    // The rows of the two lists.
    static const std::vector<std::string> WPAModeRows;
    // Shared by every instance and defined once at namespace scope.
    static const std::vector<std::string> EncryptMethodRows;

    ui::Label Label1;
    ui::Label Label6;
    ui::Label Label5;
    ui::ComboBox WPAMode;
    ui::Label Label2;
    ui::ComboBox EncryptMethod;
    ui::Label Label3;
    ui::TextBox PassPhrase;
    ui::CheckBox ShowCheck;
    ui::Label Label4;
    ui::Label ConfirmLabel;
    ui::TextBox ConfirmTxt;
    ui::CommandButton Prev;
    ui::CommandButton Next;
    ui::CommandButton Cancel;
    ui::Timer Timer1;

    void FillWpaModeList();
    void FillCipherList();
    void ShowCheck_Click();
    void WPAMode_DropDown();
    void Timer1_Timer();
    void UpdateWpaFields();
    void Next_Click();
    void Prev_Click();
    void Cancel_Click();

protected:
    void Form_Load() override;

private:
    // MaskedEntry offers entry and confirm boxes, setMasking and confirmed(), as WepKeyRows uses
    // them.
    MaskedEntry phrase_;
};

}  // namespace netcfg
