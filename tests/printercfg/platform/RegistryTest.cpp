// The registry seam: both stores behave alike; the file store keeps its
// files; the system views are computed and read-only.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/RegistryViews.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemorySpooler.h"
#include "platform/posix/FileRegistry.h"
#include "support/Locales.h"
#include "support/TempDir.h"

using platform::RegError;
using platform::RegRoot;
using platform::RegValue;
using Names = std::vector<std::string>;
namespace RegType = platform::RegType;

namespace {

// --- Behaviour every store shares ------------------------------------------

struct MemoryStore {
    platform::MemoryRegistry reg;
};
struct FileStore {
    testsupport::TempDir dir;
    platform::FileRegistry reg{dir.file("user/tessivarn/registry"), dir.file("machine/registry"), true};
};

template <class S>
struct Stores : ::testing::Test {
    S s;
    platform::Registry& reg() { return s.reg; }
};
using StoreTypes = ::testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(Stores, StoreTypes);

TYPED_TEST(Stores, NamesIgnoreCaseAndKeepTheCaseTheyWereCreatedWith) {
    auto& r = this->reg();
    const auto cu = RegRoot::CurrentUser;
    ASSERT_TRUE(r.setValue(cu, "Software\\Tessivarn\\Marrowby", "LastFile", RegValue::string("a")).ok());
    ASSERT_TRUE(r.setValue(cu, "SOFTWARE\\TESSIVARN\\marrowby", "LASTFILE", RegValue::string("b")).ok());
    auto v = r.readValue(RegRoot::CurrentUser, "software\\tessivarn\\MARROWBY", "lastfile");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.value.text(), "b");
    EXPECT_EQ(r.subKeys(RegRoot::CurrentUser, "SOFTWARE").value, Names{"Tessivarn"});
    EXPECT_EQ(r.valueNames(RegRoot::CurrentUser, "Software\\Tessivarn\\Marrowby").value, Names{"LastFile"});
    // "A" and "Z" fold like every letter between them.
    ASSERT_TRUE(r.setValue(cu, "Zone\\Area", "SizeZ", RegValue::dword(7)).ok());
    EXPECT_EQ(r.readValue(cu, "zONE\\aREA", "sIZEz").value, RegValue::dword(7));
    // The two roots are apart.
    EXPECT_EQ(r.keyExists(RegRoot::LocalMachine, "Software\\Tessivarn").error, RegError::KeyNotFound);
}

TYPED_TEST(Stores, EveryTypeComesBackAsWritten) {
    const std::pair<const char*, RegValue> values[] = {
        {"text", RegValue::string("C:\\Tools \"quoted\"\tand tab")},
        {"expand", RegValue::string("%HOME%/bin", RegType::ExpandSz)},
        {"binary", RegValue::binary(std::string("\0\x01\xff\n\r", 5))},
        {"dword", RegValue::dword(0xDEADBEEF)},
        {"multi", RegValue::multiString({"one", "", "three"})},
        {"qword", RegValue{RegType::QWord, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)}},
        {"unterminated", RegValue{RegType::Sz, "no zero"}},
        {"", RegValue::string("the key's default value")},
        {"utf-8 \xc3\xa9", RegValue::string("caf\xc3\xa9")},
    };
    auto& r = this->reg();
    for (const auto& [name, v] : values) ASSERT_TRUE(r.setValue(RegRoot::LocalMachine, "K", name, v).ok()) << name;
    for (const auto& [name, v] : values) {
        auto got = r.readValue(RegRoot::LocalMachine, "k", name);
        ASSERT_TRUE(got.ok()) << name;
        EXPECT_EQ(got.value, v) << name;
    }
    EXPECT_EQ(r.readValue(RegRoot::LocalMachine, "K", "text").value.text(), "C:\\Tools \"quoted\"\tand tab");
    EXPECT_EQ(r.readValue(RegRoot::LocalMachine, "K", "dword").value.dwordValue(), 0xDEADBEEFu);
}

TYPED_TEST(Stores, FailuresTellAMissingKeyFromAMissingValue) {
    auto& r = this->reg();
    ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, "A\\B", "v", RegValue::dword(1)).ok());
    struct Case {
        const char* what;
        RegError got;
        RegError expected;
    };
    const Case cases[] = {
        {"read, no key", r.readValue(RegRoot::CurrentUser, "A\\X", "v").error, RegError::KeyNotFound},
        {"read, no value", r.readValue(RegRoot::CurrentUser, "A\\B", "w").error, RegError::ValueNotFound},
        {"read, empty name inside the path", r.readValue(RegRoot::CurrentUser, "A\\\\B", "v").error,
         RegError::KeyNotFound},
        {"delete value, no key", r.deleteValue(RegRoot::CurrentUser, "A\\X", "v").error, RegError::KeyNotFound},
        {"delete value, no value", r.deleteValue(RegRoot::CurrentUser, "A\\B", "w").error, RegError::ValueNotFound},
        {"delete a key with sub-keys", r.deleteKey(RegRoot::CurrentUser, "A").error, RegError::AccessDenied},
        {"delete a missing key", r.deleteKey(RegRoot::CurrentUser, "A\\X").error, RegError::KeyNotFound},
        {"delete the root", r.deleteKey(RegRoot::CurrentUser, "").error, RegError::AccessDenied},
        {"sub-keys of a missing key", r.subKeys(RegRoot::CurrentUser, "Z").error, RegError::KeyNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // Leading and trailing backslashes are dropped.
    EXPECT_TRUE(r.keyExists(RegRoot::CurrentUser, "\\A\\B\\").ok());
}

TYPED_TEST(Stores, KeysListSortedValuesInWriteOrderAndALeafDeletes) {
    auto& r = this->reg();
    for (const char* k : {"b", "C", "a"}) ASSERT_TRUE(r.createKey(RegRoot::CurrentUser, std::string("P\\") + k).ok());
    std::uint32_t data = 0;
    for (const char* v : {"z", "Y", "x"})
        ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, "P", v, RegValue::dword(++data)).ok());
    EXPECT_EQ(r.subKeys(RegRoot::CurrentUser, "P").value, (Names{"a", "b", "C"}));
    EXPECT_EQ(r.valueNames(RegRoot::CurrentUser, "P").value, (Names{"z", "Y", "x"}));
    EXPECT_TRUE(r.deleteKey(RegRoot::CurrentUser, "P\\B").ok());
    EXPECT_TRUE(r.deleteValue(RegRoot::CurrentUser, "P", "y").ok());
    EXPECT_EQ(r.subKeys(RegRoot::CurrentUser, "P").value, (Names{"a", "C"}));
    EXPECT_EQ(r.valueNames(RegRoot::CurrentUser, "P").value, (Names{"z", "x"}));
    // The values on either side keep their data.
    EXPECT_EQ(r.readValue(RegRoot::CurrentUser, "P", "z").value, RegValue::dword(1));
    EXPECT_EQ(r.readValue(RegRoot::CurrentUser, "P", "x").value, RegValue::dword(3));
}

TYPED_TEST(Stores, ClassesRootIsTheMachinesSoftwareClasses) {
    auto& r = this->reg();
    ASSERT_TRUE(r.setValue(RegRoot::ClassesRoot, ".mqz", "", RegValue::string("Marrowby.Settings")).ok());
    EXPECT_EQ(r.readValue(RegRoot::LocalMachine, "SOFTWARE\\Classes\\.mqz", "").value.text(), "Marrowby.Settings");
    EXPECT_EQ(platform::rootFromHandle(0x80000002u), RegRoot::LocalMachine);
    EXPECT_EQ(platform::rootFromHandle(0x80000003u), std::nullopt);
}

// --- The file store ---------------------------------------------------------

TEST(FileStore, KeepsItsValuesInAReadableFileForTheNextProgram) {
    testsupport::TempDir dir;
    const std::string user = dir.file("config/tessivarn/registry");
    {
        platform::FileRegistry r(user, dir.file("machine"), false);
        ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, "Software\\Tessivarn", "Folder", RegValue::string("/opt/x")).ok());
        ASSERT_TRUE(r.createKey(RegRoot::CurrentUser, "Software\\Empty").ok());
    }
    const std::string text = testsupport::readFile(user);
    EXPECT_NE(text.find("[Software\\Tessivarn]\n\"Folder\"=sz:\"/opt/x\"\n"), std::string::npos) << text;
    platform::FileRegistry again(user, dir.file("machine"), false);
    EXPECT_EQ(again.readValue(RegRoot::CurrentUser, "software\\tessivarn", "folder").value.text(), "/opt/x");
    EXPECT_TRUE(again.keyExists(RegRoot::CurrentUser, "Software\\Empty").ok());
    // No file is made by reading.
    EXPECT_FALSE(std::filesystem::exists(dir.file("machine")));
    EXPECT_EQ(again.readValue(RegRoot::LocalMachine, "X", "y").error, RegError::KeyNotFound);
}

TEST(FileStore, MachineFileIsOnlyReadWhenNotWritable) {
    testsupport::TempDir dir;
    const std::string machine = dir.file("machine");
    // Edited by hand: CR LF line ends, and of two lines for one value the later counts.
    const std::string text =
        "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
        "\"PATH\"=sz:\"/usr/bin/old\"\r\n\"Path\"=sz:\"/usr/bin/tool\"\r\n";
    testsupport::writeFile(machine, text);
    platform::FileRegistry r(dir.file("user"), machine, false);
    EXPECT_EQ(r.readValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH").value.text(),
              "/usr/bin/tool");
    EXPECT_EQ(r.setValue(RegRoot::LocalMachine, "X", "y", RegValue::dword(1)).error, RegError::AccessDenied);
    EXPECT_EQ(r.createKey(RegRoot::ClassesRoot, ".x").error, RegError::AccessDenied);
    EXPECT_EQ(r.deleteValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH").error,
              RegError::AccessDenied);
    EXPECT_EQ(testsupport::readFile(machine), text);
}

TEST(FileStore, AFileNotInItsFormIsNeitherReadNorOverwritten) {
    const char* const broken[] = {
        "\"v\"=dword:00000001\n",  // a value before any key
        "[K]\n\"v\"=dword:1\n",    // not 8 digits
        "[K]\n\"v\"=sz:\"open\n",  // unclosed text
        "[K]\n\"v\"=hex(3):0g\n",  // not hex
        "[K]\nv=sz:\"x\"\n",       // unquoted name
        "[A\\\\B]\n",              // empty key name
        "[K]\n\"v\"=sz:\"bad escape \\q\"\n",
        "[K\n",
    };
    for (const char* text : broken) {
        testsupport::TempDir dir;
        const std::string user = dir.file("user");
        testsupport::writeFile(user, text);
        platform::FileRegistry r(user, dir.file("machine"), true);
        EXPECT_EQ(r.keyExists(RegRoot::CurrentUser, "K").error, RegError::StoreFailed) << text;
        EXPECT_EQ(r.setValue(RegRoot::CurrentUser, "K", "w", RegValue::dword(2)).error, RegError::StoreFailed) << text;
        EXPECT_EQ(testsupport::readFile(user), text);
    }
}

TEST(FileStore, FlatStoresReadInLinearTimeAndNestingBeyond512LevelsIsADamagedStore) {
    testsupport::TempDir dir;
    const std::string user = dir.file("user");
    // 40 000 sibling keys, not in the store's order, and as many values in one key.
    std::string flat;
    for (int i = 0; i < 40000; ++i) {
        const std::string n = std::to_string(i);
        flat += "[K\\k" + n + "]\n[V]\n\"v" + n + "\"=dword:00000001\n";
    }
    testsupport::writeFile(user, flat);
    platform::FileRegistry r(user, dir.file("machine"), true);
    // Read and written again in one change, timed on the processor's clock as
    // the machine may be busy: some tenths of a second, about one under the
    // sanitizers, and 40 s when the work grows with the square of the keys.
    const std::clock_t start = std::clock();
    ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, "K\\k7", "w", RegValue::dword(2)).ok());
    EXPECT_LT(std::clock() - start, 3 * CLOCKS_PER_SEC);
    EXPECT_EQ(r.subKeys(RegRoot::CurrentUser, "K").value.size(), 40000u);
    EXPECT_EQ(r.valueNames(RegRoot::CurrentUser, "V").value.size(), 40000u);

    // 512 levels are a store; a file nested deeper is a damaged one, left as it is.
    std::string deepest = "K";
    for (int i = 1; i < 512; ++i) deepest += "\\K";
    ASSERT_TRUE(r.setValue(RegRoot::LocalMachine, deepest, "v", RegValue::dword(3)).ok());
    EXPECT_EQ(r.readValue(RegRoot::LocalMachine, deepest, "v").value, RegValue::dword(3));
    EXPECT_EQ(r.createKey(RegRoot::LocalMachine, deepest + "\\K").error, RegError::KeyNotFound);

    std::string deep = "[" + deepest;
    for (int i = 0; i < 100000; ++i) deep += "\\K";
    deep += "]\n";
    testsupport::writeFile(dir.file("machine"), deep);
    EXPECT_EQ(r.keyExists(RegRoot::LocalMachine, "K").error, RegError::StoreFailed);
    EXPECT_EQ(r.setValue(RegRoot::LocalMachine, "K", "w", RegValue::dword(2)).error, RegError::StoreFailed);
    EXPECT_EQ(testsupport::readFile(dir.file("machine")), deep);
}

// --- Views of the system ----------------------------------------------------

TEST(PortAddress, HostOfTcpIpDeviceUris) {
    const std::pair<const char*, std::optional<std::string>> table[] = {
        {"socket://127.1.1.1:9100", "127.1.1.1"},
        {"socket://127.1.1.1", "127.1.1.1"},
        {"SOCKET://127.1.1.1:9100/", "127.1.1.1"},
        {"lpd://127.2.2.2/queue?reserve=any", "127.2.2.2"},
        {"lpd://user:secret@127.2.2.2:515/q", "127.2.2.2"},
        {"socket://printer.example:9100", "printer.example"},
        {"socket://Printer-Name", "Printer-Name"},
        {"socket://[::1]:9100", "::1"},
        {"socket://[fe80::1%25eth0]:9100", "fe80::1%eth0"},
        {"socket://my%20printer:9100", "my printer"},
        {"socket://100%:9100", "100%"},
        {"socket://caf%C3%A9:9100", "caf\xc3\xa9"},
        {"socket://host#frag", "host"},
        {"ipp://127.1.1.1/ipp/print", std::nullopt},
        {"usb://Maker/7391?serial=1", std::nullopt},
        {"parallel:/dev/lp0", std::nullopt},
        {"socket:127.1.1.1", std::nullopt},
        {"socket://:9100", std::nullopt},
        {"socket://[::1", std::nullopt},
        {"socket://a%00b", std::nullopt},
        {"file:///tmp/out", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [uri, address] : table) EXPECT_EQ(platform::tcpPortAddress(uri), address) << uri;
}

struct Views : ::testing::Test {
    platform::MemorySpooler spooler;
    platform::MemoryRegistry store;
    platform::RegistryViews reg{store, spooler, "/opt/tessivarn/bin"};
    const std::string ports = platform::RegistryViews::PortsKey;

    void SetUp() override {
        spooler.addQueue("Label", "Tessivarn 7391-Q25", "socket://127.1.1.1:9100");
        spooler.addQueue("Office", "Generic", "ipp://127.1.1.2/ipp/print");
        spooler.addQueue("Back", "Tessivarn 7391-Q25", "lpd://printer.example/raw");
        spooler.addQueue("Gone", "Tessivarn", "socket://127.1.1.3").openError = 1801;
        spooler.addQueue("Twin", "Tessivarn", "SOCKET://127.1.1.1:9100");
        spooler.addQueue("Usb", "Tessivarn", "usb://Tessivarn/7391");
        spooler.addQueue("Slash", "Tessivarn", "socket://127.1.1.4/a\\b");  // no key name
    }
};

TEST_F(Views, PortsAreTheInstalledTcpIpQueuesWithTheirAddresses) {
    EXPECT_EQ(reg.subKeys(RegRoot::LocalMachine, ports).value,
              (Names{"socket://127.1.1.1:9100", "lpd://printer.example/raw"}));
    auto v = reg.readValue(RegRoot::LocalMachine, ports + "\\socket://127.1.1.1:9100", "IPAddress");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.value, RegValue::string("127.1.1.1"));
    EXPECT_EQ(v.value.data.size(), 10u);  // with its terminating zero
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, ports + "\\LPD://PRINTER.EXAMPLE/RAW", "ipaddress").value.text(),
              "printer.example");
    EXPECT_EQ(reg.valueNames(RegRoot::LocalMachine, ports + "\\lpd://printer.example/raw").value, Names{"IPAddress"});
    for (const char* other : {"ipp://127.1.1.2/ipp/print", "usb://Tessivarn/7391", "socket://127.1.1.3",
                              "LPT1:", "socket://127.1.1.1:9100\\IPAddress"})
        EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, ports + "\\" + other, "IPAddress").error, RegError::KeyNotFound)
            << other;
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, ports + "\\socket://127.1.1.1:9100", "Port").error,
              RegError::ValueNotFound);
    // Gone once the queue is.
    spooler.removeQueue("Label");
    spooler.removeQueue("Twin");
    EXPECT_EQ(reg.keyExists(RegRoot::LocalMachine, ports + "\\socket://127.1.1.1:9100").error, RegError::KeyNotFound);
}

TEST_F(Views, SharedToolsLocationIsTheProgramFolderAndTheWayThereLists) {
    ASSERT_TRUE(store.setValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows", "v", RegValue::dword(1)).ok());
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, "software\\microsoft\\shared tools location", "msinfo").value,
              RegValue::string("/opt/tessivarn/bin"));
    EXPECT_EQ(reg.subKeys(RegRoot::LocalMachine, "SOFTWARE\\Microsoft").value,
              (Names{"Shared Tools Location", "Windows"}));
    EXPECT_EQ(reg.subKeys(RegRoot::LocalMachine, "").value, (Names{"SOFTWARE", "SYSTEM"}));
    EXPECT_TRUE(reg.keyExists(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control").ok());
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet", "x").error, RegError::ValueNotFound);
    // The same path in the user's root is an ordinary key.
    EXPECT_EQ(reg.keyExists(RegRoot::CurrentUser, "SOFTWARE\\Microsoft\\Shared Tools Location").error,
              RegError::KeyNotFound);
}

// A program's locale (Qt sets the user's) changes no name: in Turkish "I"
// is no capital "i", and in ISO 8859-9 the byte C4 is a capital E4.
TEST_F(Views, OnlyAsciiLettersFoldWhateverTheLocale) {
    testsupport::LocaleFolder locales;
    ASSERT_TRUE(locales.make("tr_TR", "tr_TR", "ISO-8859-9")) << "localedef (package locales) could not make tr_TR";
    testsupport::ScopedCType turkish(locales, "tr_TR");
    ASSERT_TRUE(turkish.active);
    ASSERT_TRUE(reg.setValue(RegRoot::CurrentUser, "SOFTWARE\\Tessivarn", "LastFile", RegValue::dword(1)).ok());
    ASSERT_TRUE(reg.setValue(RegRoot::CurrentUser, "SOFTWARE\\Tessivarn", "\xc4", RegValue::dword(2)).ok());
    EXPECT_EQ(reg.readValue(RegRoot::CurrentUser, "software\\TESSIVARN", "LASTFILE").value, RegValue::dword(1));
    EXPECT_EQ(reg.readValue(RegRoot::CurrentUser, "SOFTWARE\\Tessivarn", "\xe4").error, RegError::ValueNotFound);
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, ports + "\\SOCKET://127.1.1.1:9100", "IPADDRESS").value.text(),
              "127.1.1.1");
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, "SOFTWARE\\MICROSOFT\\SHARED TOOLS LOCATION", "MSINFO").value,
              RegValue::string("/opt/tessivarn/bin"));
    EXPECT_TRUE(platform::Registry::sameName("IPAddress", "ipaddress"));
    EXPECT_FALSE(platform::Registry::sameName("\xc4", "\xe4"));
    EXPECT_TRUE(platform::Registry::nameLess("\xc4", "\xe4"));
}

TEST_F(Views, ViewsAreNeverWrittenAndNeverStored) {
    const std::string loc = platform::RegistryViews::SharedToolsLocationKey;
    const std::string port = ports + "\\socket://127.1.1.1:9100";
    const RegError denied[] = {
        reg.setValue(RegRoot::LocalMachine, loc, "MSINFO", RegValue::string("/tmp")).error,
        reg.setValue(RegRoot::LocalMachine, port, "IPAddress", RegValue::string("127.9.9.9")).error,
        reg.createKey(RegRoot::LocalMachine, ports + "\\socket://127.9.9.9").error,
        reg.deleteKey(RegRoot::LocalMachine, port).error,
        reg.deleteValue(RegRoot::LocalMachine, loc, "MSINFO").error,
        reg.deleteKey(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet").error,
    };
    for (RegError e : denied) EXPECT_EQ(e, RegError::AccessDenied);
    EXPECT_EQ(reg.readValue(RegRoot::LocalMachine, port, "IPAddress").value.text(), "127.1.1.1");
    EXPECT_EQ(store.keyExists(RegRoot::LocalMachine, "SYSTEM").error, RegError::KeyNotFound);
    EXPECT_EQ(store.keyExists(RegRoot::LocalMachine, "SOFTWARE").error, RegError::KeyNotFound);
    // Beside the views the store is written as usual.
    EXPECT_TRUE(reg.setValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft", "v", RegValue::dword(3)).ok());
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft", "v").value, RegValue::dword(3));
}

}  // namespace
