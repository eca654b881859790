// Writing page records back into the pages' controls, through the controls'
// handlers as a user change would; or checking, without touching a page, that
// every value is one its control takes from a user. A record that does not
// fit its page never fails the writing: a value without a place (a missing
// control, a row outside its list, a field that is no number where one is
// written) is skipped.

#include <optional>
#include <string>
#include <vector>

#include "netcfg/core/PortSelect.h"
#include "netcfg/core/QuillonModule.h"
#include "netcfg/core/ReadSettings.h"
#include "netcfg/pages/EncryptQuestionDlg.h"
#include "netcfg/pages/LEAPDlg.h"
#include "netcfg/pages/NetworkDlg.h"
#include "netcfg/pages/QuestionDlg.h"
#include "netcfg/pages/WEPDlg.h"
#include "netcfg/pages/WEPkeyDlg.h"
#include "netcfg/pages/WEPphraseDlg.h"
#include "netcfg/pages/WPADlg.h"
#include "netcfg/pages/WiredDlg.h"
#include "netcfg/pages/WirelessDlg.h"
#include "netcfg/pages/WirelessQuestionDlg.h"

namespace netcfg {

namespace {

using Fields = std::vector<std::string>;

// Every piece is kept, empty ones too: "a||b" gives {"a", "", "b"}, and "" gives {""}. The result
// therefore always has at least one element.
std::vector<std::string> splitAt(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + sep.size();
    }
}

// A record is split into lines at CR LF and each line into fields at "|". An empty record gives
// one line holding one empty field.
std::vector<Fields> linesOf(const std::string& record) {
    std::vector<Fields> lines;
    for (const auto& line : splitAt(record, "\r\n")) lines.push_back(splitAt(line, "|"));
    return lines;
}

// A decimal integer of 16 bits, blanks around it allowed; nothing otherwise.
std::optional<int> number(const std::string& field) {
    // Only spaces count as blanks around the number. A blank inside it, as in "1 2", fails at the
    // digit test.
    const auto first = field.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = field.find_last_not_of(' ');
    std::size_t at = first;
    const bool negative = field[at] == '-';
    if (field[at] == '-' || field[at] == '+') ++at;
    // A lone sign such as "-" or "+" has no digits and is rejected.
    if (at > last) return std::nullopt;
    long value = 0;
    for (; at <= last; ++at) {
        const char c = field[at];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The running value is checked after every digit, so it never grows past 32768. That value
        // is allowed only so that "-32768" can pass: " 32768" fails at the check after negation,
        // and "-32768" gives -32768.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

// Field k; an absent field reads as "".
const std::string& field(const Fields& f, std::size_t k) {
    // The empty string is static, so the returned reference stays valid after the call.
    static const std::string none;
    return k < f.size() ? f[k] : none;
}

// Comparisons are numeric: a field that is no number is never equal.
bool isOne(const std::string& f) { return number(f) == 1; }

void setTick(ui::CheckBox& box, bool on) { box.setValue(on ? 1 : 0); }

// "True" or "False" in any case, or a number (0 false); nothing otherwise.
std::optional<bool> truth(const std::string& f) {
    std::string lower;
    // Only ASCII letters are lowered, so "TRUE" and "False" match. "2" gives true through number,
    // and "" gives nothing because number rejects it.
    for (char c : f) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    if (const auto n = number(f)) return *n != 0;
    return std::nullopt;
}

// One walk over the records, which writes them into the pages or, without a
// module, only checks them. Each value call returns what to write: nothing
// while checking, for a field the line does not have, or for a value without
// a place.
class Walk {
public:
    // A null module makes this a check: no page is touched and only fits_ is kept.
    explicit Walk(QuillonModule* m) : m_(m) {}
    bool writes() const { return m_ != nullptr; }
    QuillonModule& m() const { return *m_; }
    bool fits() const { return fits_; }

    // A text for a box that takes `rule`.
    bool text(const ui::TextRule& rule, const Fields& f, std::size_t k) {
        // A field the line lacks is skipped without being noted, so a short line never fails a
        // check.
        if (k >= f.size()) return false;
        return note(rule.takes(f[k]));
    }
    // A row of a list of `rows` rows.
    std::optional<int> row(std::size_t rows, const Fields& f, std::size_t k) {
        if (k >= f.size()) return std::nullopt;
        const auto n = number(f[k]);
        // With rows 4, "3" gives 3. "4", "-1" and "x" give nothing and, while checking, clear
        // fits_.
        return note(n && *n >= 0 && static_cast<std::size_t>(*n) < rows) ? n : std::nullopt;
    }
    // A check box value: a click gives 0 or 1; a greyed box (2) is written too.
    std::optional<int> tick(const std::string& f) {
        const auto n = number(f);
        const bool written = n && *n >= 0 && *n <= 2;
        // Writing accepts 2 for a greyed box, but a check fails it because a user's click gives
        // only 0 or 1. A field that is no number, or that lies outside 0 to 2, fails in both
        // modes.
        if (!writes()) fits_ = fits_ && written && *n != 2;
        return writes() && written ? n : std::nullopt;
    }
    // An option's "True" or "False".
    std::optional<bool> option(const std::string& f) {
        const auto on = truth(f);
        return note(on.has_value()) ? on : std::nullopt;
    }
    // Whether to write a value that is good; a check notes a bad one.
    bool note(bool good) {
        // While checking, this never returns true. That keeps every w.m() behind it from being
        // reached with the null module.
        if (!writes()) fits_ = fits_ && good;
        return writes() && good;
    }

private:
    QuillonModule* m_;
    // This starts true and is only ever cleared, so one bad value fails the whole set of records.
    bool fits_ = true;
};

void applyPort(Walk& w, const std::string& record) {
    // Both boxes are cleared first, so a record that names neither a TCP address nor a file leaves
    // no old text behind.
    if (w.writes()) {
        w.m().PortSelectForm().IPAddr.setText("");
        w.m().PortSelectForm().FileName.setText("");
    }
    const auto lines = linesOf(record);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Fields& f = lines[i];
        // The line's position picks the port kind: 0 LPT, 1 COM, 2 USB, 3 TCP, 4 file. Only the
        // first line flagged 1 with at least two fields is applied, because each of those cases
        // returns.
        if (f.size() < 2 || !isOne(f[0])) continue;
        auto local = [&](ui::OptionButton& (*option)(PortSelect&), ui::ComboBox& (*list)(PortSelect&)) {
            const auto row = number(f[1]);
            // A row that is negative or no number fails a check. While checking, note returns
            // false here, so the page below is never reached.
            if (!w.note(row && *row >= 0)) return;
            // A port this computer does not have leaves the page's own choice.
            auto& p = w.m().PortSelectForm();
            // A row past the list's end leaves the page as it was but does not fail a check,
            // because this bound is tested only while writing. For example, row 5 with three COM
            // ports.
            if (*row >= list(p).listCount()) return;
            option(p).setValue(true);
            list(p).setListIndex(*row);
        };
        // The port page's boxes take any character but the control characters.
        const ui::TextRule any;
        switch (i) {
            case 0:
                local([](PortSelect& p) -> ui::OptionButton& { return p.PortLPT; },
                      [](PortSelect& p) -> ui::ComboBox& { return p.LPTCombo; });
                return;
            case 1:
                local([](PortSelect& p) -> ui::OptionButton& { return p.PortCOM; },
                      [](PortSelect& p) -> ui::ComboBox& { return p.ComCombo; });
                return;
            case 2:
                local([](PortSelect& p) -> ui::OptionButton& { return p.PortUSB; },
                      [](PortSelect& p) -> ui::ComboBox& { return p.USBCombo; });
                return;
            case 3:
                if (w.text(any, f, 1)) {
                    w.m().PortSelectForm().PortTCP.setValue(true);
                    w.m().PortSelectForm().IPAddr.setText(f[1]);
                }
                return;
            case 4:
                if (w.text(any, f, 1)) {
                    w.m().PortSelectForm().PortFile.setValue(true);
                    w.m().PortSelectForm().FileName.setText(f[1]);
                }
                return;
            default:
                break;  // no such output: the search goes on
        }
    }
}

void applyNetworkChoices(Walk& w, const std::string& record) {
    // An empty record leaves the boxes as they are. Fields past ChoiceCount are ignored.
    if (record.empty()) return;
    const auto f = splitAt(record, "|");
    for (std::size_t i = 0; i < f.size() && i < QuestionDlg::ChoiceCount; ++i)
        if (const auto v = w.tick(f[i])) w.m().QuestionDlgForm().Check1[static_cast<int>(i)].setValue(*v);
}

void applyWired(Walk& w, const std::string& record) {
    const auto lines = linesOf(record);
    if (lines.size() < 2) return;
    const Fields& f = lines[1];
    if (w.writes()) {
        auto& wired = w.m().WiredDlgForm();
        const bool cable = isOne(field(lines[0], 0)) && lines[0].size() == 1;
        wired.NicOption[cable ? 1 : 0].setValue(false);
        wired.NicOption[cable ? 0 : 1].setValue(true);
    }
    if (f.size() < 2) return;
    if (isOne(f[0])) {
        // The automatic-address branch has nothing to check: its flags are read with isOne and not
        // validated.
        if (!w.writes()) return;
        auto& wired = w.m().WiredDlgForm();
        wired.useAutoIP.setValue(true);
        // The three address boxes are emptied, so no static address remains beside the automatic
        // one.
        for (ui::TextBox* box : {&wired.IPAddr, &wired.SubMask, &wired.Gateway}) box->setText("");
        setTick(wired.BootP, isOne(field(f, 1)));
        setTick(wired.DHCP, isOne(field(f, 2)));
        return;
    }
    if (w.writes()) {
        w.m().WiredDlgForm().useAutoIP.setValue(false);
        w.m().WiredDlgForm().useStaticIP.setValue(true);
    }
    // Fields 1, 2 and 3 go to the address, subnet mask and gateway boxes, each written only if
    // CodePageText takes it.
    for (std::size_t k = 1; k <= 3; ++k) {
        if (!w.text(CodePageText, f, k)) continue;
        auto& wired = w.m().WiredDlgForm();
        ui::TextBox* boxes[] = {&wired.IPAddr, &wired.SubMask, &wired.Gateway};
        boxes[k - 1]->setText(f[k]);
    }
}

void applyNetwork(Walk& w, const std::string& record) {
    const auto lines = linesOf(record);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Fields& f = lines[i];
        const int row = static_cast<int>(i);
        if (f.size() < 2 || !isOne(f[0]) || row < 1 || row > 5) continue;
        if (const auto r = w.row(NetworkDlg::Combo1Rows(row).size(), f, 1))
            w.m().NetworkDlgForm().Combo1[row].setListIndex(*r);
        if (row != 5) continue;
        if (w.text(CodePageText, f, 2)) w.m().NetworkDlgForm().Packet.setText(f[2]);
        if (w.text(CodePageText, f, 3)) w.m().NetworkDlgForm().Period.setText(f[3]);
    }
}

void applyWirelessChoices(Walk& w, const std::string& record) {
    if (record.empty()) return;
    const auto f = splitAt(record, "|");
    // The last field is always the encryption box, even when it is the only field. The fields
    // before it go to the choice boxes, up to ChoiceCount.
    if (const auto v = w.tick(f.back())) w.m().WirelessQuestionDlgForm().EncryptionCB.setValue(*v);
    for (std::size_t i = 0; i + 1 < f.size() && i < WirelessQuestionDlg::ChoiceCount; ++i)
        if (const auto v = w.tick(f[i])) w.m().WirelessQuestionDlgForm().check[static_cast<int>(i)].setValue(*v);
}

void applyWireless(Walk& w, const std::string& record) {
    const auto lines = linesOf(record);
    for (std::size_t i = 0; i < lines.size() && i <= 9; ++i) {
        Fields f = lines[i];
        if (f.size() < 2) continue;
        const bool chosen = isOne(f[0]);
        const int row = static_cast<int>(i);
        // A row that is not chosen is replaced, so its recorded value is neither written nor
        // checked.
        if (!chosen) f[1] = row == 0 ? "" : "0";  // a row not chosen: an empty SSID, a list's first row
        if (w.writes()) setTick(w.m().WirelessQuestionDlgForm().check[row], chosen);
        if (row == 0) {
            if (w.text(WirelessDlg::SSIDText, f, 1)) w.m().WirelessDlgForm().SSID.setText(f[1]);
            continue;
        }
        if (const auto r = w.row(WirelessDlg::ListRows(row).size(), f, 1)) {
            auto& radio = w.m().WirelessDlgForm();
            ui::ComboBox* lists[] = {nullptr,        &radio.OpMode,     &radio.Speed,   &radio.Channel,
                                     &radio.Antenna, &radio.Preamble,   &radio.TxPower, &radio.PowerMgmt,
                                     &radio.Devices, &radio.CountryCode};
            lists[row]->setListIndex(*r);
        }
        if (row == 9 && w.writes()) setTick(w.m().WirelessDlgForm().Check2, isOne(field(f, 2)));
    }
}

void applyEncryptionChoices(Walk& w, const std::string& record) {
    const auto f = splitAt(record, "|");
    // A record with fewer than two fields sets nothing. An empty record splits to one field.
    if (f.size() < 2) return;
    // The last two fields are the WPA and EAP boxes, and the fields before them are the method
    // options. For example, "True|False|1|0" sets click[0] on, click[1] off, WPA 1 and EAP 0.
    for (std::size_t k = 0; k + 2 < f.size() && k < EncryptQuestionDlg::MethodCount; ++k)
        if (const auto on = w.option(f[k])) w.m().EncryptQuestionDlgForm().click[static_cast<int>(k)].setValue(*on);
    if (const auto v = w.tick(f[f.size() - 2])) w.m().EncryptQuestionDlgForm().WPA.setValue(*v);
    if (const auto v = w.tick(f[f.size() - 1])) w.m().EncryptQuestionDlgForm().EAP.setValue(*v);
}

void applySecurity(Walk& w, const std::string& record) {
    const auto lines = linesOf(record);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Fields& f = lines[i];
        if (f.size() < 2 || !isOne(f[0])) continue;
        // The four keys from field `first` on; a key's box is a masked entry.
        auto keys = [&](ui::ControlArray<ui::TextBox>& (*text)(QuillonModule&), std::size_t first) {
            for (std::size_t k = 0; k <= 3; ++k)
                if (w.text(CodePageText, f, first + k)) text(w.m())[static_cast<int>(k)].setText(f[first + k]);
        };
        switch (i) {
            case 1:
                if (isOne(f[1])) {
                    if (w.writes()) w.m().WEPDlgForm().Phrase.setValue(true);
                    if (const auto r = w.row(WepKeyRows::DefaultKeyRows.size(), f, 2))
                        w.m().WEPphraseDlgForm().DefaultKey.setListIndex(*r);
                    if (const auto r = w.row(WepKeyRows::AuthMethodRows.size(), f, 3))
                        w.m().WEPphraseDlgForm().AuthMethod.setListIndex(*r);
                    keys(
                        [](QuillonModule & m) -> auto& { return m.WEPphraseDlgForm().KeyText; }, 4);
                    // The key rows are updated after the lists and keys are written, so they
                    // follow the new values.
                    if (w.writes()) w.m().WEPphraseDlgForm().UpdateKeyRows();
                } else {
                    if (w.writes()) w.m().WEPDlgForm().EntryManual.setValue(true);
                    if (const auto r = w.row(WEPkeyDlg::KeySizeRows.size(), f, 2))
                        w.m().WEPkeyDlgForm().KeySize.setListIndex(*r);
                    if (const auto r = w.row(WepKeyRows::AuthMethodRows.size(), f, 3))
                        w.m().WEPkeyDlgForm().AuthMethod.setListIndex(*r);
                    if (const auto r = w.row(WepKeyRows::DefaultKeyRows.size(), f, 4))
                        w.m().WEPkeyDlgForm().DefaultKey.setListIndex(*r);
                    // For manual entry the keys start one field later than for a phrase, after the
                    // key size in field 2.
                    keys(
                        [](QuillonModule & m) -> auto& { return m.WEPkeyDlgForm().KeyText; }, 5);
                    if (w.writes()) w.m().WEPkeyDlgForm().UpdateKeyRows();
                }
                break;
            case 2:
                if (isOne(f[1])) {
                    if (w.text(CodePageText, f, 2)) w.m().WPADlgForm().PassPhrase.setText(f[2]);
                    if (const auto r = w.row(WPADlg::EncryptMethodRows.size(), f, 3))
                        w.m().WPADlgForm().EncryptMethod.setListIndex(*r);
                    if (const auto r = w.row(WPADlg::WPAModeRows.size(), f, 4))
                        w.m().WPADlgForm().WPAMode.setListIndex(*r);
                    // The WPA fields are updated only after the phrase and both lists are written,
                    // so they reflect the new values.
                    if (w.writes()) w.m().WPADlgForm().UpdateWpaFields();
                }
                break;
            case 3:
                if (isOne(f[1])) {
                    if (w.text(CodePageText, f, 2)) w.m().LEAPDlgForm().UserName.setText(f[2]);
                    if (w.text(CodePageText, f, 3)) w.m().LEAPDlgForm().Password.setText(f[3]);
                    if (const auto r = w.row(LEAPDlg::Combo1Rows.size(), f, 4))
                        w.m().LEAPDlgForm().Combo1.setListIndex(*r);
                    // The credential fields are updated only after the name, password and list are
                    // written.
                    if (w.writes()) w.m().LEAPDlgForm().UpdateCredentialFields();
                }
                break;
            default:
                break;  // line 0 (open) has nothing to write
        }
    }
}

void walk(Walk& w, const PageRecords& r) {
    // Record k always feeds the same page, in one order that serves both writing and checking.
    applyPort(w, r[0]);
    applyNetworkChoices(w, r[1]);
    applyWired(w, r[2]);
    applyNetwork(w, r[3]);
    applyWirelessChoices(w, r[4]);
    applyWireless(w, r[5]);
    applyEncryptionChoices(w, r[6]);
    applySecurity(w, r[7]);
}

}  // namespace

void ApplySettings(QuillonModule& m) {
    // The records are copied before the walk, so a control's handler cannot change what the walk
    // reads.
    const auto records = m.CurrentSettings;
    Walk w(&m);
    walk(w, records);
}

bool RecordsFitPages(const PageRecords& records) {
    // With no module the walk only checks the values, and no page is touched.
    Walk w(nullptr);
    walk(w, records);
    return w.fits();
}

}  // namespace netcfg
