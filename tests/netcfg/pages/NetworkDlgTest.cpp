/*
 * Tests the wizard's network page: which of its five option rows and which PING fields (Packet,
 * Period and the two Label3 captions) are enabled. Three things drive this: the question page's
 * Check1 ticks, the selection in Combo1[5], and a timer that starts only once a list has been
 * dropped down. The fixture's tick sets the seven Check1 boxes from a digit string, rows reads the
 * enabled states back as a string such as "01000|0", and settle moves the fake clock on and then
 * fires due timers. The last test checks that Packet and Period drop typed text holding a
 * character outside the code page.
 */
#include <gtest/gtest.h>

#include <string>

#include "netcfg/pages/NetworkDlg.h"
#include "netcfg/pages/QuestionDlg.h"
#include "support/QuillonWorld.h"

using testsupport::QuillonWorld;

namespace {

struct NetworkPage : ::testing::Test {
    QuillonWorld w;
    netcfg::QuestionDlg& choices = w.q.QuestionDlgForm();

    void tick(const char* ticks) {
        // Each character must be '0' or '1', and at least seven must be given. For example,
        // "0010000" ticks only Check1[2].
        for (int i = 0; i < 7; ++i) choices.Check1[i].setValue(ticks[i] - '0');
    }
    // "1"/"0" for rows 1 to 5 enabled, then "|" and the PING fields.
    std::string rows(netcfg::NetworkDlg& p) {
        std::string s;
        for (int i = 1; i <= 5; ++i) {
            // Each row's caption must follow its list, so one digit stands for both.
            EXPECT_EQ(p.Label2[i].enabled(), p.Combo1[i].enabled()) << i;
            s += p.Combo1[i].enabled() ? '1' : '0';
        }
        const bool ping = p.Packet.enabled();
        for (ui::Control* c : std::initializer_list<ui::Control*>{&p.Period, &p.Label3[0], &p.Label3[1]})
            EXPECT_EQ(c->enabled(), ping) << c->name();
        for (ui::TextBox* box : {&p.Packet, &p.Period})
            EXPECT_EQ(box->backColor(), ping ? ui::EnabledColour : ui::GreyedColour) << box->name();
        return s + "|" + (ping ? '1' : '0');
    }
    void settle(std::uint32_t ms) {
        w.clock.advance(ms);
        // Moving the clock alone runs nothing; timers act only when fireDueTimers is called.
        w.app.fireDueTimers();
    }
};

TEST_F(NetworkPage, InitFormEnablesTheTickedRowsAndKeepsTheValues) {
    tick("0010000");
    auto& p = w.q.NetworkDlgForm();
    // Check1[k] enables row k for k from 1 to 5, and Check1[0] enables none. So "0010000" gives
    // row 2 only, and "1001000" further down gives row 3 only.
    EXPECT_EQ(rows(p), "01000|0");
    const char* presets[] = {"", "Auto Select", "3 min", "Standard", "Enable", "Enable"};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.Combo1[i].text(), presets[i]) << i;
    EXPECT_EQ(p.Combo1[2].listCount(), 10);
    EXPECT_EQ(p.Packet.text() + p.Period.text(), "15");

    const std::pair<const char*, const char*> cases[] = {
        {"1001000", "00100|0"},
        {"0111110", "11111|1"},
        {"0000010", "00001|1"},
        {"0000000", "00000|0"},
    };
    // These values are changed before the repeated InitForm calls, so the last check proves
    // InitForm keeps them rather than restoring the presets.
    p.Combo1[3].setListIndex(2);
    p.Packet.setText("7");
    for (auto [ticks, expected] : cases) {
        tick(ticks);
        p.InitForm();
        EXPECT_EQ(rows(p), expected) << ticks;
    }
    EXPECT_EQ(p.Combo1[3].text() + p.Packet.text(), "Off7");
}

TEST_F(NetworkPage, PingFieldsFollowTheSelectionOnTheTimerAfterTheListOpens) {
    tick("0000110");
    auto& p = w.q.NetworkDlgForm();
    p.show();
    p.InitForm();
    EXPECT_EQ(rows(p), "00011|1");

    // Opening another list starts nothing; a choice alone changes nothing yet.
    p.Combo1[4].userDropDown();
    p.Combo1[5].userSelect(1);
    settle(1000);
    EXPECT_EQ(rows(p), "00011|1");

    p.Combo1[5].userDropDown();
    // The timer acts at 100 ms after the drop-down: 99 ms changes nothing, and 1 ms more greys the
    // fields for selection 1.
    settle(99);
    EXPECT_EQ(rows(p), "00011|1");
    settle(1);
    EXPECT_EQ(rows(p), "00011|0");
    p.Combo1[5].userSelect(0);
    settle(100);
    EXPECT_EQ(rows(p), "00011|1");

    // Next stops the timer; shown again, the selection decides at once.
    p.Combo1[5].userSelect(1);
    p.Next.click();
    // -1 means that no timer is pending.
    EXPECT_EQ(w.app.msUntilNextTimer(), -1);
    p.show();
    p.InitForm();
    EXPECT_EQ(rows(p), "00011|0");
}

TEST_F(NetworkPage, HidingThePageStopsTheTimerSoAnUntickedPingRowStaysGreyed) {
    tick("0000110");
    auto& p = w.q.NetworkDlgForm();
    p.show();
    p.Combo1[5].userDropDown();
    p.Prev.click();
    tick("0000100");
    p.show();
    p.InitForm();
    settle(100);
    // Combo1[5] still reads "Enable", so a timer surviving Prev would have enabled the PING fields
    // during the 100 ms settle.
    EXPECT_EQ(rows(p), "00010|0");
}

TEST_F(NetworkPage, PacketAndPeriodTakeOnlyCharactersOfThe8BitCodePage) {
    tick("0000010");
    auto& p = w.q.NetworkDlgForm();
    p.show();
    // An input holding a character the code page has not changes nothing.
    const std::pair<const char*, const char*> cases[] = {{"abc", "abc"}, {"5 €", "5 €"}, {"ä✓1", ""}, {"日本", ""}};
    for (auto [typed, kept] : cases) {
        p.Packet.setText("");
        p.Period.setText("");
        p.Packet.userType(typed);
        p.Period.userType(typed);
        EXPECT_EQ(p.Packet.text(), kept) << typed;
        EXPECT_EQ(p.Period.text(), kept) << typed;
    }
}

}  // namespace
