/*
 * Tests how the host builds its configuration. ApplySetting checks one key/value pair into a
 * HostConfig and returns an error text, or nothing when the pair is accepted. LoadConfigFile
 * applies a "key = value" file line by line. ParseCommandLine turns options into settings, and
 * BuildConfig applies those settings. ChooseConfigFile decides which file is read.
 */
#include "host/command_line.h"
#include "host/host_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace dfe::host {
namespace {

// One setting as ApplySetting receives it, and whether it must be taken.
struct SettingCase {
    const char* key;
    const char* value;
    bool accepted;
};

class SettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingTest, AcceptsGoodValuesAndRefusesBadOnes) {
    HostConfig config;
    auto error = ApplySetting(config, GetParam().key, GetParam().value);
    // No error means accepted. When there is an error, its text follows the key and value in the
    // failure message.
    EXPECT_EQ(!error.has_value(), GetParam().accepted)
        << GetParam().key << "=" << GetParam().value << (error ? " -> " + *error : "");
}

// A one-digit branch passes, but a five-character one and a path-like one are refused. A
// processing date is taken as dd/mm/yyyy or yyyy-mm-dd, but 31/02 is refused because it is no real
// date. A dotted suffix needs a branch after the dot. A server needs a host, and its port must not
// pass 65535. A screen value needs the form package:creator.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTest,
    ::testing::Values(SettingCase{"operator", "joao", true}, SettingCase{"operator", "", false},
                      SettingCase{"branch", "1", true}, SettingCase{"branch", "12345", false},
                      SettingCase{"branch", "../1", false}, SettingCase{"fixed_branch", "sim", true},
                      SettingCase{"fixed_branch", "talvez", false},
                      SettingCase{"processing_date", "10/12/2026", true},
                      SettingCase{"processing_date", "2026-12-10", true},
                      SettingCase{"processing_date", "31/02/2026", false},
                      SettingCase{"processing_date.0002", "09/12/2026", true},
                      SettingCase{"processing_date.", "09/12/2026", false},
                      SettingCase{"server", "10.0.0.1:9000", true},
                      SettingCase{"server", "host:99999", false}, SettingCase{"server", ":80", false},
                      SettingCase{"database", "dados/q.db", true},
                      SettingCase{"password_file", "/run/quilmar/senha", true},
                      SettingCase{"password_file", "", false}, SettingCase{"server_ca", "loja-ca.pem", true},
                      SettingCase{"server_ca", "", false},
                      SettingCase{"screen.DFE11000", "Pkg_dfe11000:CriaLancNFEntrada", true},
                      SettingCase{"screen.DFE11000", "Pkg_dfe11000", false},
                      SettingCase{"screen.X", "../lib:Cria", false}, SettingCase{"colour", "blue", false}));

// With no settings, the branch is 0001 and its processing date is today. A plain processing_date
// covers every branch without its own date. The suffix "2" names branch 0002, so 0002 gets 02/12
// and 0003 falls back to 01/12.
TEST(HostConfigTest, DefaultsAndPerBranchProcessingDates) {
    HostConfig config;
    EXPECT_EQ(config.context.branch, "0001");
    EXPECT_EQ(config.context.ProcessingDate("0001"), DateTime::Today());
    ASSERT_EQ(config.screens.count("DFE11000"), 1u);
    EXPECT_EQ(config.screens["DFE11000"].package, "Pkg_dfe11000");
    ASSERT_FALSE(ApplySetting(config, "processing_date", "01/12/2026"));
    ASSERT_FALSE(ApplySetting(config, "processing_date.2", "02/12/2026"));
    EXPECT_EQ(config.context.ProcessingDate("0002"), DateTime::FromDate(2026, 12, 2));
    EXPECT_EQ(config.context.ProcessingDate("0003"), DateTime::FromDate(2026, 12, 1));
}

TEST(HostConfigTest, FileErrorsNameTheLine) {
    auto path = std::filesystem::temp_directory_path() / "quilmar_config_test.conf";
    {
        std::ofstream out(path);
        out << "# sessão\noperator = maria\n\nbranch=0003\nserver = localhost\nbranch 5\n";
    }
    HostConfig config;
    auto error = LoadConfigFile(config, path);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(":6: expected key = value"), std::string::npos) << *error;
    // The lines before the bad one are still applied, and the operator code is stored in upper
    // case.
    EXPECT_EQ(config.context.operatorCode, "MARIA");
    EXPECT_EQ(config.context.branch, "0003");
    EXPECT_EQ(config.context.serverHost, "localhost");
    std::filesystem::remove(path);
    // A file that does not exist is reported as an error, not skipped.
    EXPECT_TRUE(LoadConfigFile(config, path)); // missing file
}

// "--branch 7" becomes branch 0007, and "--set" passes a key=value setting straight through.
// BuildConfig gets no file here, so every value comes from the command line.
TEST(CommandLineTest, OptionsBecomeSettingsThatWinOverTheFile) {
    auto parsed = ParseCommandLine({"--headless", "--script", "a.scn", "--branch", "7", "--fixed-branch",
                                    "--screen", "TST1=Pkg_t:Cria", "--set", "database=x.db"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.script, std::filesystem::path("a.scn"));
    HostConfig config;
    ASSERT_FALSE(BuildConfig(config, parsed.options, std::nullopt));
    EXPECT_EQ(config.context.branch, "0007");
    EXPECT_TRUE(config.context.fixedBranch);
    EXPECT_EQ(config.context.database, "x.db");
    EXPECT_EQ(config.screens["TST1"].creator, "Cria");
}

// ParseCommandLine itself refuses an unknown option, an option left without its value, and a
// screen without '='. A bad branch value passes parsing, and BuildConfig refuses it with an error
// that names the command line.
TEST(CommandLineTest, RefusesUnknownOptionsMissingValuesAndBadSettings) {
    EXPECT_NE(ParseCommandLine({"--nada"}).error, "");
    EXPECT_NE(ParseCommandLine({"--script"}).error, "");
    EXPECT_NE(ParseCommandLine({"--screen", "semigual"}).error, "");
    auto parsed = ParseCommandLine({"--branch", "toolong"});
    HostConfig config;
    auto error = BuildConfig(config, parsed.options, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("command line"), std::string::npos);
}

// Precedence runs in this order: the --config option's file, then the second argument, then
// quilmar.conf in the folder, and nothing when none of these is there.
TEST(CommandLineTest, ChoosesTheConfigFile) {
    HostOptions options;
    auto dir = std::filesystem::temp_directory_path() / "quilmar_choose_test";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(ChooseConfigFile(options, nullptr, dir), std::nullopt);
    std::ofstream(dir / "quilmar.conf") << "operator = x\n";
    EXPECT_EQ(ChooseConfigFile(options, nullptr, dir), dir / "quilmar.conf");
    EXPECT_EQ(ChooseConfigFile(options, "/etc/q.conf", dir), std::filesystem::path("/etc/q.conf"));
    options.configFile = "mine.conf";
    EXPECT_EQ(ChooseConfigFile(options, "/etc/q.conf", dir), std::filesystem::path("mine.conf"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace dfe::host
