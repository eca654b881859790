// Quillon's pages for keyboard and screen-reader users: a port chosen any
// way runs the page's handler, and controls of one caption read their rows.

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "Access.h"
#include "foundation/KAEIntro.h"
#include "netcfg/core/Dialog.h"
#include "netcfg/core/FinishDialog.h"
#include "netcfg/core/LoadDlg.h"
#include "netcfg/core/PortSelect.h"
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
#include "support/QuillonGuiWorld.h"

namespace {

using guitest::widgetAs;

struct QuillonAccess : ::testing::Test, testsupport::QuillonGuiWorld {
    void SetUp() override { listedPorts = "LPT1:\nCOM1:\nFILE:\n"; }
};

// A paste from the clipboard, by its key or by the editor's own call: one
// that holds a character the passphrase box cannot take changes nothing, on
// the screen as in the page.
TEST_F(QuillonAccess, APasteHoldingACharacterThePassphraseCannotTakeChangesNothing) {
    // The box starts empty and focused, so the typed "<>" leaves the cursor at 2; moving it to 1
    // makes any accepted paste land between the two characters.
    auto& wpa = module->WPADlgForm();
    wpa.show();
    ui::windowOf(wpa)->activateWindow();
    auto* edit = widgetAs<QLineEdit>(wpa.PassPhrase);
    edit->setFocus();
    QTest::keyClicks(edit, "<>");
    edit->setCursorPosition(1);
    // The clipboard text holds a character the passphrase box refuses, so the Ctrl+V paste through
    // the key must be dropped whole, not trimmed.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("secret\u2615phrase"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The page's value, the editor's text and the cursor position are each checked, so a paste
    // that changed only the screen or only the page would also fail.
    EXPECT_EQ(wpa.PassPhrase.text(), "<>");
    EXPECT_EQ(edit->text(), "<>");
    EXPECT_EQ(edit->cursorPosition(), 1);

    // This text holds only non-ASCII characters the box takes, and the editor's own paste() call
    // is the second route being covered; inserted at 1 it gives "<Zürich €>".
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Z\u00fcrich \u20ac"));
    edit->paste();
    EXPECT_EQ(wpa.PassPhrase.text(), "<Z\u00fcrich \u20ac>");
    EXPECT_EQ(edit->text(), QString::fromUtf8("<Z\u00fcrich \u20ac>"));
}

TEST_F(QuillonAccess, PortsChosenAnyWayRunThePage) {
    auto& ports = module->PortSelectForm();
    ports.show();
    QWidget* win = ui::windowOf(ports);
    win->activateWindow();
    // Pending events are run first so the window activation has been delivered before the Alt+S
    // mnemonic is sent.
    QCoreApplication::processEvents();
    QTest::keyClick(win, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(ports.PortCOM.value());
    // With the COM port chosen, the file name box is expected disabled; it is enabled only once
    // the File port is chosen.
    ASSERT_FALSE(ui::widgetOf(ports.FileName)->isEnabled());

    QAccessibleInterface* file = QAccessible::queryAccessibleInterface(ui::widgetOf(ports.PortFile));
    ASSERT_NE(file, nullptr);
    // The File option is toggled through its accessibility action, as a screen reader would, and
    // the page must react to it as it does to a click.
    file->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(ports.PortFile.value());
    EXPECT_FALSE(ports.PortCOM.value());
    EXPECT_FALSE(widgetAs<QRadioButton>(ports.PortCOM)->isChecked());
    EXPECT_TRUE(ui::widgetOf(ports.FileName)->isEnabled());

    ui::widgetOf(ports.PortFile)->setFocus();
    // Up on a focused radio button moves to the previous option of the group, which here is
    // expected to be the TCP port; that enables the IP address and disables the file name again.
    QTest::keyClick(ui::widgetOf(ports.PortFile), Qt::Key_Up);
    EXPECT_TRUE(ports.PortTCP.value());
    EXPECT_FALSE(widgetAs<QRadioButton>(ports.PortFile)->isChecked());
    EXPECT_TRUE(ui::widgetOf(ports.IPAddr)->isEnabled());
    EXPECT_FALSE(ui::widgetOf(ports.FileName)->isEnabled());
}

TEST_F(QuillonAccess, ControlsReadNamesOfTheirOwn) {
    auto& m = *module;
    auto& keys = m.WEPkeyDlgForm();
    auto& finish = m.FinishDialogForm();
    // Each row gives a control, the name it must be read by and, optionally, its description; the
    // controls' arrays count from 0 and their names from 1, so ShowChk[1] reads "Show Key 2" and
    // ConfirmTxt[3] reads "Confirm Key 4".
    guitest::expectReadAs({
        {keys.ShowChk[1], "Show Key 2", "Check to show encryption key entry during typing."},
        {keys.ConfirmTxt[3], "Confirm Key 4", "Encryption key re-entered for data entry verification."},
        {m.WEPphraseDlgForm().ShowChk[0], "Show Key 1"},
        {m.QuestionDlgForm().HelpSpeed, "What is this? Specify the Ethernet transmission speed"},
        {m.NetworkDlgForm().HelpTimer, "What is this? Keep Alive Timer"},
        {m.PortSelectForm().ComCombo, "Serial Port"},
        {keys.AuthMethod, "Authentication Method"},
        {m.WPADlgForm().WPAMode, "WPA Mode"},
        {m.LEAPDlgForm().Combo1, "EAP Mode"},
        {finish.Option2, "No",
         "Your configuration settings for the network adapter are about to be sent to the printer. Would you like to "
         "save your entries to a file for future reference?"},
        {m.LoadDlgForm().StartNew, "Start New",
         "Use the default settings.\nSelect this option if this is the first time your ran this wizard, or if you "
         "didn't save your previous work."},
        // A caption of its own: no row to tell, its tool tip is all.
        {m.QuestionDlgForm().Check1[1], "Specify the Ethernet transmission speed",
         m.QuestionDlgForm().Check1[1].toolTip().c_str()},
    });
}

TEST_F(QuillonAccess, DisableChosenFromTheOpenListGreysTheTextKeysAndTheirInstruction) {
    auto& page = module->WEPphraseDlgForm();
    page.show();
    auto* list = widgetAs<QComboBox>(page.DefaultKey);
    // The list is opened and driven through its popup view, so the choice reaches the page as a
    // user's pick from the open list.
    list->showPopup();
    QTest::keyClick(list->view(), Qt::Key_Up);  // from "Key 1" to "Disable"
    QTest::keyClick(list->view(), Qt::Key_Return);
    // Advances the world's clock by 100 and runs the pending events, so whatever the page does
    // after the choice has happened before the checks.
    world->clock.advance(100);
    world->pump.doEvents();
    // Index 0 is the "Disable" entry reached by the Up key from "Key 1".
    ASSERT_EQ(page.DefaultKey.listIndex(), 0);
    // A label, a key box and a show check stand for the greyed controls; each failure names the
    // control that is still enabled.
    const ui::Control* greyed[] = {&page.Label2, &page.KeyText[0], &page.ShowChk[3]};
    for (const ui::Control* c : greyed) EXPECT_FALSE(ui::widgetOf(*c)->isEnabled()) << c->name();
}

TEST_F(QuillonAccess, EscapeOnAPageAsksBeforeLeaving) {
    auto& m = *module;
    // All fifteen pages of the wizard are listed, so that Escape is checked on each one.
    ui::Form* pages[] = {&m.KAEIntroForm(),
                         &m.LoadDlgForm(),
                         &m.PortSelectForm(),
                         &m.QuestionDlgForm(),
                         &m.WiredDlgForm(),
                         &m.NetworkDlgForm(),
                         &m.WirelessQuestionDlgForm(),
                         &m.WirelessDlgForm(),
                         &m.EncryptQuestionDlgForm(),
                         &m.WEPDlgForm(),
                         &m.WEPkeyDlgForm(),
                         &m.WEPphraseDlgForm(),
                         &m.WPADlgForm(),
                         &m.LEAPDlgForm(),
                         &m.FinishDialogForm()};
    // The question before leaving is looked for among the messages the world records.
    guitest::expectEscapeAsksBeforeLeaving(pages, world->messages);
}

TEST_F(QuillonAccess, EnterOnAFocusedButtonPressesThatButton) {
    auto& m = *module;
    // Each row gives the page, the button that holds the focus, the title of the message expected
    // after Enter, or nullptr for none, and a page name.
    const guitest::EnterOnButton rows[] = {
        {m.KAEIntroForm(), m.KAEIntroForm().Exit, "Caution Exiting Wizard", "KAEIntro"},
        {m.LoadDlgForm(), m.LoadDlgForm().Prev, nullptr, "KAEIntro"},
    };
    guitest::expectEnterPressesTheFocusedButton(rows, world->app, world->messages);
}

TEST_F(QuillonAccess, ANoticeAboutABoxLeavesTheFocusThereWithItsTextSelected) {
    using netcfg::QuillonModule;
    struct Case {
        const char* notice;                                   // its first line
        std::function<ui::TextBox&(QuillonModule&)> prepare;  // fills the page, returns the box refused
        std::function<ui::Control&(QuillonModule&)> enterIn;  // where Enter is pressed
    };
    // Each case fills a page so that one box is refused, then presses Enter in another control of
    // that page, so the focus has to move back to the refused box.
    const Case cases[] = {
        {"Passphrase too short.",
         [](QuillonModule& m) -> ui::TextBox& {
             // Four characters in both boxes, so the two entries match and only the length is
             // refused.
             m.WPADlgForm().PassPhrase.setText("gate");
             m.WPADlgForm().ConfirmTxt.setText("gate");
             return m.WPADlgForm().PassPhrase;
         },
         [](QuillonModule& m) -> ui::Control& { return m.WPADlgForm().ConfirmTxt; }},
        {"Invalid key size.",
         [](QuillonModule& m) -> ui::TextBox& {
             m.WEPkeyDlgForm().KeyText[1].setText("A7F3-0C9E");
             return m.WEPkeyDlgForm().KeyText[1];
         },
         [](QuillonModule& m) -> ui::Control& { return m.WEPkeyDlgForm().ConfirmTxt[1]; }},
        {"Invalid Gateway Address format.",
         [](QuillonModule& m) -> ui::TextBox& {
             auto& wired = m.WiredDlgForm();
             wired.useStaticIP.setValue(true);
             // With a static IP chosen and a valid address, the three-part gateway is the only
             // entry left to refuse.
             wired.IPAddr.setText("127.1.1.1");
             wired.Gateway.setText("127.1.1");
             return wired.Gateway;
         },
         [](QuillonModule& m) -> ui::Control& { return m.WiredDlgForm().SubMask; }},
        {"IP Address cannot be empty when the TCP port option is selected.",
         [](QuillonModule& m) -> ui::TextBox& {
             // Choosing the TCP port while the IP address is left empty is enough for the refusal.
             m.PortSelectForm().PortTCP.setValue(true);
             return m.PortSelectForm().IPAddr;
         },
         [](QuillonModule& m) -> ui::Control& { return m.PortSelectForm().PortTCP; }},
        {"Error Invalid Password.",
         [this](QuillonModule& m) -> ui::TextBox& {
             auto& dialog = m.DialogForm();
             // Settings are saved under the password "right", then the dialog is pointed at that
             // file and given "wrong" twice, so the password check itself refuses the entry, not a
             // mismatch between the two boxes.
             dialog.Password.setText("right");
             m.SaveWizardSettings(work.file("saved.qlz"));
             dialog.FileName.setText(work.file("saved.qlz"));
             dialog.Password.setText("wrong");
             dialog.ConfirmTxt.setText("wrong");
             return dialog.Password;
         },
         [](QuillonModule& m) -> ui::Control& { return m.DialogForm().ConfirmTxt; }},
    };
    for (const Case& c : cases) {
        ui::TextBox& refused = c.prepare(*module);
        ui::Form& page = refused.form();
        page.show();
        // Cleared for each case, so the last message can only come from this case's Enter.
        world->messages.clear();
        QWidget* start = ui::widgetOf(c.enterIn(*module));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        ASSERT_GE(world->messages.count(), 1u) << c.notice;
        // Only the notice's first line is compared, as a prefix of the message's text.
        EXPECT_EQ(world->messages.last().text.substr(0, std::string(c.notice).size()), c.notice);
        auto* box = widgetAs<QLineEdit>(refused);
        EXPECT_EQ(ui::windowOf(page)->focusWidget(), box) << c.notice;
        // The refused box must hold the focus with all of its text selected, ready to be typed
        // over.
        EXPECT_EQ(box->selectedText().toStdString(), refused.text()) << c.notice;
        // Hidden so that the next case's page is shown on its own.
        page.hide();
    }
}

}  // namespace
