// Saving the pages to a settings file and loading them back into the pages:
// the round trip, a file written by hand, the refusals and the faults of a
// save, and records that do not fit the pages.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/KAEIntro.h"
#include "netcfg/core/Dialog.h"
#include "netcfg/core/KRNCmds.h"
#include "netcfg/core/PortSelect.h"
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
#include "support/QuillonWorld.h"
#include "support/Unprivileged.h"

using netcfg::QuillonModule;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

namespace fs = std::filesystem;

// A wizard on its load page (the baseline taken), the file password typed.
struct Wizard : testsupport::QuillonWorld {
    // Starts the program and steps past the intro page to the load page, then types the password
    // that every later save and load in the test uses; a wizard built with another password cannot
    // open a file saved by one built with the default.
    explicit Wizard(const std::string& password = "Tessi-7") {
        q.Main("");
        q.KAEIntroForm().Next.click();
        q.DialogForm().Password.setText(password);
    }
    bool asksOnLeaving() {
        // Clearing first keeps boxes from earlier steps, such as the notice after a save, from
        // being counted.
        messages.clear();
        // IDNO is queued as the answer in case a box appears while exiting.
        messages.answer(ui::IDNO);
        q.ExitWizard();
        // Only a box with exactly this title counts; any other box shown while exiting leaves the
        // result false.
        for (const auto& box : messages.shown())
            if (box.title == "Leaving Wizard Without Saving Settings") return true;
        return false;
    }
};

// Many pages filled in: TCP output, a manual address, PING, radio rows and
// WPA with EAP.
void fill(QuillonModule& m) {
    m.PortSelectForm().PortTCP.setValue(true);
    m.PortSelectForm().IPAddr.setText("127.1.1.1");
    // Ticks rows 0, 5 and 6 of the question page; slot 1 of the saved records holds these ticks.
    for (int i : {0, 5, 6}) m.QuestionDlgForm().Check1[i].setValue(1);
    auto& w = m.WiredDlgForm();
    w.useStaticIP.setValue(true);
    w.IPAddr.setText("127.1.1.5");
    w.SubMask.setText("255.255.255.0");
    w.Gateway.setText("127.1.1.254");
    m.NetworkDlgForm().Period.setText("12");
    // Ticks rows 0, 3, 6 and 9 of the wireless question page.
    for (int i : {0, 3, 6, 9}) m.WirelessQuestionDlgForm().check[i].setValue(1);
    m.WirelessQuestionDlgForm().EncryptionCB.setValue(1);
    // The SSID holds é, a character beyond ASCII, so the round trip also covers a character the
    // file stores in a single byte.
    m.WirelessDlgForm().SSID.setText("Caf\u00e9 floor 2");
    m.WirelessDlgForm().Channel.setListIndex(11);
    m.WirelessDlgForm().TxPower.setListIndex(40);
    m.WirelessDlgForm().CountryCode.setListIndex(4);
    m.WirelessDlgForm().Check2.setValue(1);
    auto& e = m.EncryptQuestionDlgForm();
    e.click[2].setValue(true);
    e.WPA.setValue(1);
    e.EAP.setValue(1);
    // A passphrase with spaces must come back whole, spaces included.
    m.WPADlgForm().PassPhrase.setText("gate house 9");
    m.WPADlgForm().WPAMode.setListIndex(2);
    m.LEAPDlgForm().UserName.setText("operator");
    m.LEAPDlgForm().Password.setText("Pa55word");
    m.LEAPDlgForm().Combo1.setListIndex(3);
}

TEST(SettingsFiles, SavedPagesLoadBackIntoTheSamePagesAndLeavingAsksNothing) {
    auto first = std::make_unique<Wizard>();
    const std::string path = first->work.file("printer.qlz");
    fill(first->q);
    // Saves with the default password typed in the constructor.
    ASSERT_TRUE(first->q.SaveWizardSettings(path));
    EXPECT_EQ(first->messages.last().text, "Settings successfully saved in " + path + "\r\n");
    // Copied before the second wizard is built, so the comparisons below use what the first wizard
    // produced.
    const auto records = first->q.CurrentSettings;
    const auto commands = first->q.NicCommands;
    // rfind with position 0 only matches at the start, so this is a starts-with check on slot 5: a
    // flag of 1, then the SSID and CRLF.
    EXPECT_EQ(records[5].rfind("1|Caf\u00e9 floor 2\r\n", 0), 0u);

    // A separate world with the same default password, so the load succeeds and nothing is shared
    // with the first wizard.
    Wizard second;
    ASSERT_TRUE(second.q.LoadWizardSettings(path));
    EXPECT_EQ(second.q.CurrentSettings, records);
    // The loaded records also become the baseline, which is why leaving asks nothing at the end.
    EXPECT_EQ(second.q.InitialSettings, records);
    EXPECT_EQ(second.q.LEAPDlgForm().Password.text(), "Pa55word");
    EXPECT_EQ(second.q.WirelessDlgForm().SSID.text(), "Caf\u00e9 floor 2");
    // Rebuilding the records from the pages gives back the same records and commands, so the pages
    // hold everything the file did.
    netcfg::BuildNicSettings(second.q);
    EXPECT_EQ(second.q.CurrentSettings, records);
    EXPECT_EQ(second.q.NicCommands, commands);
    EXPECT_FALSE(second.asksOnLeaving());
    // With no question asked, exiting ends the application.
    EXPECT_TRUE(second.app.ended());
}

// The format written out by hand: each record its type 8, its length and its text.
std::string handWritten(const std::string& password, const std::vector<std::string>& pageRecords) {
    // Each record is the bytes 8 and 0, then its length as a little-endian 16-bit number, then its
    // text; rec("V1.1") gives 08 00 04 00 followed by V1.1, 8 bytes in all, and lengths fit only
    // up to 65535.
    auto rec = [](const std::string& text) {
        return std::string{8, 0, static_cast<char>(text.size() & 255), static_cast<char>(text.size() >> 8)} + text;
    };
    // Each byte becomes two uppercase hexadecimal digits, so a record's text doubles in length;
    // the byte E9 becomes "E9". pair has room for the two digits and the terminator.
    auto hex = [](const std::string& bytes) {
        std::string out;
        char pair[3];
        for (unsigned char c : bytes) {
            std::snprintf(pair, sizeof pair, "%02X", c);
            out += pair;
        }
        return out;
    };
    // The version record is stored as plain text, while the password and the page records are
    // stored in hexadecimal; an empty password still takes a 4-byte header.
    std::string file = rec("V1.1") + rec(hex(password));
    for (const auto& r : pageRecords) file += rec(hex(r));
    return file;
}

TEST(SettingsFiles, AFileWrittenFromTheFormatLoadsIntoThePages) {
    // The empty password matches the one handWritten is given below.
    Wizard w("");
    const std::string path = w.work.file("by-hand");
    // Eight records fill slots 0 to 7; slot 5 holds é as the single byte E9, which must load as
    // the character é.
    writeFile(path, handWritten("", {"0|.\r\n0|.\r\n0|.\r\n1|127.1.1.9\r\n0|.\r\n", "1|0|0|0|0|0|1",
                                     "2\r\n0|127.1.1.5|255.255.0.0|127.1.1.1\r\n",
                                     "0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n", "1|0|0|1|0|0|0|0|0|0|1",
                                     "1|Caf\xe9\r\n0|.\r\n0|.\r\n1|3\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.|.\r\n",
                                     "False|True|False|0|0", "0|.\r\n1|1|2|1|alpha|beta|gamma|delta\r\n"}));
    ASSERT_TRUE(w.q.LoadWizardSettings(path));
    auto& m = w.q;
    EXPECT_TRUE(m.PortSelectForm().PortTCP.value());
    EXPECT_EQ(m.PortSelectForm().IPAddr.text(), "127.1.1.9");
    EXPECT_EQ(m.PortSelectForm().FileName.text(), "");
    EXPECT_TRUE(m.WiredDlgForm().NicOption[1].value());
    EXPECT_TRUE(m.WiredDlgForm().useStaticIP.value());
    EXPECT_EQ(m.WiredDlgForm().Gateway.text(), "127.1.1.1");
    EXPECT_EQ(m.WirelessDlgForm().SSID.text(), "Caf\u00e9");
    // The line "1|3" in slot 5 chooses row 3 of the channel list.
    EXPECT_EQ(m.WirelessDlgForm().Channel.listIndex(), 3);
    EXPECT_EQ(m.WirelessDlgForm().TxPower.listIndex(), 0);  // a row not chosen goes to the list's first row
    EXPECT_EQ(m.WirelessDlgForm().CountryCode.listIndex(), 0);
    // The last line of slot 5, "0|.|.", has a flag of 0, so Check2 stays clear.
    EXPECT_EQ(m.WirelessDlgForm().Check2.value(), 0);
    // The second field of slot 6 is "True", so the second option, click[1], is chosen.
    EXPECT_TRUE(m.EncryptQuestionDlgForm().click[1].value());
    EXPECT_TRUE(m.WEPDlgForm().Phrase.value());
    EXPECT_EQ(m.WEPphraseDlgForm().DefaultKey.listIndex(), 2);
    // The four texts at the end of slot 7 fill KeyText 0 to 3 in order, so "delta" goes into box
    // 3.
    EXPECT_EQ(m.WEPphraseDlgForm().KeyText[3].text(), "delta");
    // A file just loaded is the baseline, so leaving asks nothing.
    EXPECT_FALSE(w.asksOnLeaving());
}

TEST(SettingsFiles, RefusedFilesShowTheirNoticeAndChangeNothing) {
    struct Case {
        const char* name;
        // An empty function means no file is written, which gives the missing-file case.
        std::function<std::string(const std::string& good)> bytes;  // nothing: no file
        std::string notice;
    };
    const Case cases[] = {
        {"missing", nullptr, "File not found. Please select another file."},
        {"other version", [](const std::string& good) { return std::string("\x08\0\x04\0V1.0", 8) + good.substr(8); },
         "Error Reading File\r\nIncompatible File Type Detected\r\nUnable to load the saved settings\r\n"},
        {"wrong password",
         [](const std::string&) {
             // "tessi-7" differs from the wizard's "Tessi-7" only in the case of its first letter,
             // and it is refused, so the password comparison is case-sensitive; the records can be
             // empty because the password notice is the one expected.
             return handWritten("tessi-7", {"", "", "", "", "", "", "", ""});
         },
         "Error Invalid Password.\r\nUnable to load the saved settings\r\n"},
        {"ends early", [](const std::string& good) { return good.substr(0, good.size() - 3); },
         "Error Reading File\r\nThe file is incomplete or damaged\r\nUnable to load the saved settings\r\n"},
    };
    for (const Case& c : cases) {
        Wizard w;
        const std::string good = w.work.file("good.qlz"), path = w.work.file("test.qlz");
        // The box is ticked for the save and cleared afterwards, so a load that wrongly took
        // effect would show as a value of 1 at the last check.
        w.q.QuestionDlgForm().Check1[4].setValue(1);
        ASSERT_TRUE(w.q.SaveWizardSettings(good));
        w.q.QuestionDlgForm().Check1[4].setValue(0);
        if (c.bytes) writeFile(path, c.bytes(readFile(good)));
        // The snapshot is taken after the box is cleared, so a refused load must leave the records
        // exactly as they were.
        const auto current = w.q.CurrentSettings, initial = w.q.InitialSettings;
        EXPECT_FALSE(w.q.LoadWizardSettings(path)) << c.name;
        EXPECT_EQ(w.messages.last().text, c.notice) << c.name;
        EXPECT_EQ(w.messages.last().title, "Notice") << c.name;
        EXPECT_EQ(w.q.CurrentSettings, current) << c.name;
        EXPECT_EQ(w.q.InitialSettings, initial) << c.name;
        EXPECT_EQ(w.q.QuestionDlgForm().Check1[4].value(), 0) << c.name;
    }
}

// Every value a file holds must be one its control takes from a user; a file
// with one that is not is damaged, and nothing of it is loaded.
TEST(SettingsFiles, ValuesThePagesWouldNotTakeMakeADamagedFileThatLoadsNothing) {
    const std::vector<std::string> good = {"0|.\r\n0|.\r\n0|.\r\n1|127.1.1.9\r\n0|.\r\n",
                                           "1|1|0|0|0|1|1",
                                           "1\r\n0|127.1.1.5|255.255.0.0|127.1.1.1\r\n",
                                           "0|.\r\n1|2\r\n0|.\r\n0|.\r\n0|.\r\n1|0|3|10\r\n",
                                           "1|1|0|1|0|0|0|0|0|1|1",
                                           "1|Lab\r\n1|1\r\n0|.\r\n1|3\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n1|4|1\r\n",
                                           "False|False|True|1|1",
                                           "0|.\r\n0|.\r\n1|1|gate house 9|1|1\r\n1|1|operator|Pa55word|2\r\n"};
    const std::string hexKeys = "0|.\r\n1|0|1|1|2|12:34:56:78:9A|||0123456789\r\n";
    struct Case {
        const char* name;
        // Each edit replaces one slot of the good records before the file is written.
        std::vector<std::pair<std::size_t, std::string>> edits;  // slot, record (8-bit bytes)
    };
    const Case refused[] = {
        {"line feed in the SSID", {{5, "1|Lab\nstore tcpip 1 addr 127.6.6.6\r\n"}}},  // 32 characters
        {"SSID of 33 characters", {{5, "1|" + std::string(33, 's') + "\r\n"}}},
        {"BEL and ESC in the SSID", {{5, "1|Lab\a\x1b\r\n"}}},
        {"DEL in the EAP password", {{7, "0|.\r\n0|.\r\n0|.\r\n1|1|operator|Pa55\x7fword|2\r\n"}}},
        {"line feed in the PING packets", {{3, "0|.\r\n0|.\r\n0|.\r\n0|.\r\n0|.\r\n1|0|3\n|10\r\n"}}},
        {"control character in a WEP key", {{6, "False|True|False|0|0"}, {7, "0|.\r\n1|0|1|1|2|12:34\x01|||\r\n"}}},
        {"channel past the list", {{5, "0|.\r\n0|.\r\n0|.\r\n1|16\r\n"}}},
        {"WPA mode -1", {{7, "0|.\r\n0|.\r\n1|1|gate house 9|1|-1\r\n"}}},
        {"key size that is no number", {{6, "False|True|False|0|0"}, {7, "0|.\r\n1|0|x|1|2\r\n"}}},
        {"Ethernet speed past the list", {{3, "0|.\r\n1|5\r\n"}}},
        {"no such port row", {{0, "1|-1\r\n"}}},
        {"tick of 2", {{1, "1|1|0|2|0|1|1"}}},
        {"tick that is no number", {{4, "1|1|0|1|0|0|0|0|0|1|yes"}}},
        {"option that is no truth", {{6, "maybe|False|True|1|1"}}},
    };
    // Copies the good records, applies the edits and writes the file with the empty password that
    // Wizard("") typed.
    auto write = [&](Wizard& w, const std::vector<std::pair<std::size_t, std::string>>& edits) {
        auto records = good;
        for (const auto& [slot, record] : edits) records[slot] = record;
        const std::string path = w.work.file("edited.qlz");
        writeFile(path, handWritten("", records));
        return path;
    };
    for (const Case& c : refused) {
        Wizard w("");
        const auto current = w.q.CurrentSettings, initial = w.q.InitialSettings;
        // A load that wrongly succeeds is reported once, and the checks that assume a refusal are
        // skipped.
        if (w.q.LoadWizardSettings(write(w, c.edits))) {
            ADD_FAILURE() << "loaded: " << c.name;
            continue;
        }
        EXPECT_EQ(w.messages.last().text,
                  "Error Reading File\r\nThe file is incomplete or damaged\r\nUnable to load the saved settings\r\n")
            << c.name;
        EXPECT_EQ(w.q.CurrentSettings, current) << c.name;
        EXPECT_EQ(w.q.InitialSettings, initial) << c.name;
        // The good file sets TCP output in slot 0 and row 0 in slot 1, so both staying at their
        // defaults shows that not even the records before a faulty one reached the pages.
        EXPECT_FALSE(w.q.PortSelectForm().PortTCP.value()) << c.name;
        EXPECT_EQ(w.q.QuestionDlgForm().Check1[0].value(), 0) << c.name;
        // None of these pages' forms was created, so the whole file is checked before any page is
        // filled.
        const bool pageLoaded = w.q.WiredDlgForm.loaded() || w.q.NetworkDlgForm.loaded() ||
                                w.q.WirelessDlgForm.loaded() || w.q.WEPkeyDlgForm.loaded() || w.q.WPADlgForm.loaded() ||
                                w.q.LEAPDlgForm.loaded();
        EXPECT_FALSE(pageLoaded) << c.name;
    }
    // The same file without the faults loads, the hexadecimal keys with it.
    for (const auto& edits :
         {std::vector<std::pair<std::size_t, std::string>>{}, {{6, "False|True|False|0|0"}, {7, hexKeys}}}) {
        Wizard w("");
        ASSERT_TRUE(w.q.LoadWizardSettings(write(w, edits)));
        EXPECT_EQ(w.q.WirelessDlgForm().SSID.text(), "Lab");
        EXPECT_EQ(w.q.WirelessDlgForm().Channel.listIndex(), 3);
    }
}

TEST(SettingsFiles, ASaveReplacesTheWholeFileKeepingItsPermissionsOrLeavesItWhole) {
    Wizard w;
    const std::string path = w.work.file("kept.qlz"), link = w.work.file("link.qlz");
    // The older file is 5000 bytes, longer than a save, so writing over it in place would leave
    // its tail behind.
    writeFile(path, std::string(5000, 'x'));
    ::chmod(path.c_str(), 0640);
    fs::create_symlink(path, link);

    w.messages.answer(ui::IDNO);  // not over the older file
    // Declining the overwrite question leaves the file as it was and shows only that one box.
    EXPECT_FALSE(w.q.SaveWizardSettings(link));
    EXPECT_EQ(w.messages.count(), 1u);
    EXPECT_EQ(w.messages.last().title, "File Exist Error");
    EXPECT_EQ(readFile(path), std::string(5000, 'x'));

    w.messages.answer(ui::IDYES);
    ASSERT_TRUE(w.q.SaveWizardSettings(link));
    // The file is read through its real path, so the save reached the target of the link.
    const std::string saved = readFile(path);
    // 8 bytes for the version record, 4 for the password header and 14 for "Tessi-7" in
    // hexadecimal, 8 record headers of 4 bytes each, and twice each record's length; slots 2 and 7
    // count only their headers, as this sum expects them empty here.
    EXPECT_EQ(saved.size(),
              8u + 4 + 14 + 8 * 4 +
                  2 * (w.q.CurrentSettings[0].size() + w.q.CurrentSettings[1].size() + w.q.CurrentSettings[3].size() +
                       w.q.CurrentSettings[4].size() + w.q.CurrentSettings[5].size() + w.q.CurrentSettings[6].size()));
    // The replaced file keeps the target's 0640 mode.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    // The link is still a link and was not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    // No file with ".new" in its name is left in the folder after the save.
    for (const auto& entry : fs::directory_iterator(w.work.path()))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();

    const std::string nowhere = w.work.file("no-such-folder/settings.qlz");
    // A save into a folder that does not exist fails with a notice naming the path.
    EXPECT_FALSE(w.q.SaveWizardSettings(nowhere));
    EXPECT_EQ(w.messages.last().text, "Error Writing File\r\nUnable to save the settings in " + nowhere + "\r\n");
}

TEST(SettingsFiles, NewFilesThatMayHoldKeysAreTheOwnersOnly) {
    Wizard w;
    struct Umask {
        // umask 0 lets every permission bit through, so any mode stricter than that comes from the
        // program; the destructor restores the old mask.
        mode_t old = ::umask(0);  // the most permissive
        ~Umask() { ::umask(old); }
    } permissive;
    ASSERT_TRUE(w.q.SaveWizardSettings(w.work.file("new.qlz")));
    w.q.PortSelectForm().PortFile.setValue(true);
    w.q.PortSelectForm().FileName.setText(w.work.file("job.txt"));
    // File output writes the job to job.txt, a file the test has not made before.
    ASSERT_EQ(netcfg::SendConfigJob(w.q, "store ifc 2 wlan wep key 1 0102030405\r\n"), netcfg::SendResult::Sent);
    w.q.DebugMode = true;
    // In debug mode the log goes to Log.txt in the program's folder.
    w.q.WriteLog("in FinishDialog");
    // All three files are new, and each must be 0600 even with the permissive mask.
    for (const auto& file : {w.work.file("new.qlz"), w.work.file("job.txt"), w.folder.file("Log.txt")})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600)) << file;
}

// A shared folder: the user may write its files but make none in it.
TEST(SettingsFiles, FileOutputWritesOverAFileOfAClosedFolderWhereSettingsFilesAreRefused) {
    const std::string commands = "store ifc 2 wlan wep key 1 0102030405\r\n";
    // The file holds the setup header lines, the commands, a blank line, reboot, and the closing
    // lines.
    const std::string job = "!VMD_SETUP\r\nNIC_SETUP\r\n" + commands + "\r\nreboot\r\nEND_NIC_SETUP\r\nVMD_END\r\n\r\n";
    // The lambda builds one report string, so all four outcomes are compared together at the end.
    const std::string report = testsupport::asUnprivilegedUser([&] {
        Wizard w;
        const std::string shared = w.work.file("shared");
        fs::create_directory(shared);
        const std::string older = shared + "/job.txt", fresh = shared + "/new.txt", pipe = shared + "/pipe",
                          settings = shared + "/printer.qlz";
        writeFile(older, std::string(5000, 'o'));
        ::chmod(older.c_str(), 0640);
        writeFile(settings, "older settings");
        ::mkfifo(pipe.c_str(), 0600);
        struct stat before {};
        ::stat(older.c_str(), &before);
        ::chmod(shared.c_str(), 0555);

        auto send = [&](const std::string& path) {
            w.q.PortSelectForm().PortFile.setValue(true);
            w.q.PortSelectForm().FileName.setText(path);
            return netcfg::SendConfigJob(w.q, commands) == netcfg::SendResult::Sent;
        };
        std::string out;
        // The older file must be written in place: the same inode, the same 0640 mode, and exactly
        // the job's bytes with no tail left from its 5000.
        out += std::string("older file: ") + (send(older) ? "sent" : "refused");
        struct stat after {};
        ::stat(older.c_str(), &after);
        out += after.st_ino == before.st_ino ? ", the same file" : ", another file";
        out += (after.st_mode & 07777) == 0640 ? ", its mode" : ", another mode";
        out += readFile(older) == job ? ", the job\n" : ", other bytes\n";
        // No file can be made in the closed folder, so the new name is refused and nothing
        // appears.
        out += std::string("new file: ") + (send(fresh) ? "sent" : "refused") + (fs::exists(fresh) ? ", made\n" : "\n");
        // A named pipe is refused as an output file.
        out += std::string("pipe: ") + (send(pipe) ? "sent\n" : "refused\n");
        // Even with the overwrite approved, a settings save is refused here and leaves the older
        // file as it was.
        w.messages.answer(ui::IDYES);
        out += std::string("settings file: ") + (w.q.SaveWizardSettings(settings) ? "saved" : "refused") +
               (readFile(settings) == "older settings" ? ", unchanged\n" : ", changed\n");
        ::chmod(shared.c_str(), 0755);
        return out;
    });
    EXPECT_EQ(report,
              "older file: sent, the same file, its mode, the job\n"
              "new file: refused\n"
              "pipe: refused\n"
              "settings file: refused, unchanged\n");
}

TEST(SettingsFiles, ANameOfTheLongestLegalLengthSaves) {
    Wizard w;
    // 251 characters plus ".qlz" makes a name of 255, the usual longest file name on Linux file
    // systems.
    const std::string path = w.work.file(std::string(251, 'n') + ".qlz");
    ASSERT_TRUE(w.q.SaveWizardSettings(path));
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST(SettingsFiles, TextsTheFormatCannotHoldAreRefusedByName) {
    struct Case {
        std::function<void(QuillonModule&)> set;
        std::string notice;
    };
    const std::string lead = "Unable to save the settings: \"";
    const Case cases[] = {
        {[](QuillonModule& m) {
             m.PortSelectForm().PortFile.setValue(true);
             m.PortSelectForm().FileName.setText("/tmp/nic|job.txt");
         },
         lead + "Printer Port Selection: Full Path and File Name\" contains \"|\" or a line break, which a settings "
                "file cannot hold.\r\n"},
        {[](QuillonModule& m) {
             // The SSID is set along with the tick on the wireless question page.
             m.WirelessQuestionDlgForm().check[0].setValue(1);
             m.WirelessDlgForm().SSID.setText("Lab\nNet");
         },
         lead + "Wireless Network Settings: SSID\" contains \"|\" or a line break, which a settings file cannot "
                "hold.\r\n"},
        {[](QuillonModule& m) {
             m.PortSelectForm().PortFile.setValue(true);
             // é was saved in the round trip, but a character outside the single-byte range is
             // refused by name.
             m.PortSelectForm().FileName.setText("/tmp/\u4e2d.txt");
         },
         lead + "Printer Port Selection: Full Path and File Name\" contains a character that a settings file cannot "
                "hold.\r\n"},
        {[](QuillonModule& m) {
             m.QuestionDlgForm().Check1[0].setValue(1);
             auto& wired = m.WiredDlgForm();
             wired.useStaticIP.setValue(true);
             wired.SubMask.setText("255.255.255.0");
             // The gateway is named even though the subnet mask in the same record is longer.
             wired.Gateway.setText("\u4e2d");  // named, though not the longest text of its record
         },
         lead + "IP Address Assignment: Gateway\" contains a character that a settings file cannot hold.\r\n"},
        {[](QuillonModule& m) {
             m.WirelessQuestionDlgForm().EncryptionCB.setValue(1);
             m.EncryptQuestionDlgForm().click[2].setValue(true);
             m.EncryptQuestionDlgForm().WPA.setValue(1);
             // In hexadecimal, 33000 characters become 66000, more than the 65535 a record's
             // 16-bit length can state.
             m.WPADlgForm().PassPhrase.setText(std::string(33000, 'p'));
         },
         lead + "WPA Encryption Configuration: Passphrase\" is too long for a settings file.\r\n"},
    };
    for (const Case& c : cases) {
        Wizard w;
        c.set(w.q);
        const std::string path = w.work.file("refused.qlz");
        EXPECT_FALSE(w.q.SaveWizardSettings(path));
        EXPECT_EQ(w.messages.last().text, c.notice);
        // A refused save makes no file at the path.
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(SettingsFiles, TheLongestPasswordTheFormatHoldsIsSaved) {
    // 32767 characters become 65534 hexadecimal digits, which fits the 16-bit length.
    const std::string password(65535 / 2, 'k');
    Wizard w(password);
    const std::string path = w.work.file("long.qlz");
    ASSERT_TRUE(w.q.SaveWizardSettings(path));
    // Loaded back, it takes the whole password and nothing shorter.
    Wizard whole(password), cut(password.substr(1));
    EXPECT_TRUE(whole.q.LoadWizardSettings(path));
    // A password one character shorter fails, so the whole typed password is compared, not a
    // prefix of it.
    EXPECT_FALSE(cut.q.LoadWizardSettings(path));
    EXPECT_EQ(cut.messages.last().text, "Error Invalid Password.\r\nUnable to load the saved settings\r\n");
}

TEST(SettingsFiles, HexadecimalKeysLoadIntoTheirBoxes) {
    Wizard w;
    // The record is set directly and applied without a file; the two empty fields between the keys
    // leave boxes 1 and 2.
    w.q.CurrentSettings[7] = "0|.\r\n1|0|1|1|2|12:34:56:78:9A|||0123456789\r\n";
    netcfg::ApplySettings(w.q);
    EXPECT_EQ(w.q.WEPkeyDlgForm().KeyText[0].text(), "12:34:56:78:9A");
    EXPECT_EQ(w.q.WEPkeyDlgForm().KeyText[3].text(), "0123456789");
}

TEST(SettingsFiles, RecordsThatDoNotFitThePagesAreSkipped) {
    Wizard w;
    auto& m = w.q;
    m.CurrentSettings = {"1|7\r\n1|x\r\n0|.\r\n0|.\r\n0|.\r\n",
                         "9|x|1|2|0|1|0|1|1|1|1",
                         "1\r\n1|1",
                         "0|.\r\n1|99\r\n1|-1\r\n1|x|y\r\n0|.\r\n1|1|8|9|extra\r\n1|0\r\n",
                         "1|1|1|1|1|1|1|1|1|1|1|1|1|1|x",
                         "1|\r\n1|9\r\n1|x\r\n1\r\n\r\n1|1\r\n1|70000\r\n1|0|.|1\r\n",
                         "maybe|True|32767|2|3|4|1|1",
                         "0|.\r\n1|1\r\n1|1|pass||3\r\n1|1|user|pw|77\r\n1|0|4|4|4\r\n"};
    // Applying records that do not fit must not throw; each line that does not fit is skipped and
    // leaves its control as it was.
    EXPECT_NO_THROW(netcfg::ApplySettings(m));
    EXPECT_TRUE(m.PortSelectForm().PortLPT.value());  // no port 7 here: the page's choice stays
    EXPECT_EQ(m.PortSelectForm().LPTCombo.listIndex(), 0);
    EXPECT_EQ(m.QuestionDlgForm().Check1[0].value(), 0);
    // The fourth field, 2, is taken here, while a loaded file with a tick of 2 is refused, so that
    // refusal comes from loading and not from applying.
    EXPECT_EQ(m.QuestionDlgForm().Check1[3].value(), 2);
    EXPECT_EQ(m.NetworkDlgForm().Combo1[1].listIndex(), 0);
    EXPECT_EQ(m.NetworkDlgForm().Period.text(), "9");
    EXPECT_EQ(m.WirelessDlgForm().OpMode.listIndex(), 0);
    EXPECT_EQ(m.WirelessDlgForm().TxPower.listIndex(), 100);   // 70000 is no 16-bit number
    EXPECT_TRUE(m.EncryptQuestionDlgForm().click[2].value());  // the largest 16-bit number is true
    // The field after "pass" is empty, and the passphrase is still taken from its own field.
    EXPECT_EQ(m.WPADlgForm().PassPhrase.text(), "pass");
    EXPECT_EQ(m.WPADlgForm().WPAMode.listIndex(), 1);  // one row past the list
    EXPECT_EQ(m.LEAPDlgForm().Combo1.listIndex(), 1);
}

}  // namespace
