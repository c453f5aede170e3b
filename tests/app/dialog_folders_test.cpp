// Where the paste and log dialogs start: the remembered folder, else the home
// folder, else (a home that is missing, or unwritable for saving) the
// temporary folder; never the program's own folder.
#include "app/dialog_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// HOME and TMPDIR point into a private folder for the test's length.
class DialogFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/vantrel_dialog_folders_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Root = dir;
    for (const char* name : {"HOME", "TMPDIR"}) {
      const char* v = std::getenv(name);
      Saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    Home = Root + "/home";
    Temp = Root + "/tmp";
    fs::create_directories(Home);
    fs::create_directories(Temp);
    fs::create_directories(Root + "/projects");
    std::ofstream(Root + "/a_file") << "x";
    setenv("HOME", Home.c_str(), 1);
    setenv("TMPDIR", Temp.c_str(), 1);
  }
  void TearDown() override {
    const char* names[] = {"HOME", "TMPDIR"};
    for (int i = 0; i < 2; ++i)
      if (Saved[i])
        setenv(names[i], Saved[i]->c_str(), 1);
      else
        unsetenv(names[i]);
    chmod(Home.c_str(), 0700);
    fs::remove_all(Root);
  }
  std::string Root, Home, Temp;
  std::vector<std::optional<std::string>> Saved;
};

TEST_F(DialogFolders, RememberedElseHomeElseTemporary) {
  const struct {
    const char* Name;
    std::string Remembered;  // empty: none
    std::string HomeVariable;
    std::string Want;
  } cases[] = {
      {"first use", "", Home, Home},
      {"remembered", Root + "/projects", Home, Root + "/projects"},
      {"remembered with a trailing slash", Root + "/projects/", Home, Root + "/projects"},
      {"remembered folder removed since", Root + "/gone", Home, Home},
      {"remembered is a file", Root + "/a_file", Home, Home},
      {"home missing", "", Root + "/no_home", Temp},
      {"home is a file", "", Root + "/a_file", Temp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    setenv("HOME", c.HomeVariable.c_str(), 1);
    TOptionsFile options;
    if (!c.Remembered.empty()) options.SetText(LogFolderKey, c.Remembered);
    EXPECT_EQ(DialogStartFolder(options, LogFolderKey, true), c.Want);
    EXPECT_EQ(DialogStartFolder(options, LogFolderKey, false), c.Want);
    // Each dialog has its own.
    EXPECT_EQ(DialogStartFolder(options, PasteFolderKey, false),
              c.Want == Root + "/projects" ? Home : c.Want);
  }
}

// Root may write into any folder, so as root the check runs in a child that
// has given up root for "nobody".
TEST_F(DialogFolders, AnUnwritableHomeIsNoPlaceToSaveALog) {
  ASSERT_EQ(chmod(Home.c_str(), 0555), 0);
  ASSERT_EQ(chmod(Root.c_str(), 0755), 0);
  ASSERT_EQ(chmod(Temp.c_str(), 0777), 0);
  auto startFolders = [&] {
    TOptionsFile options;
    std::string got = DialogStartFolder(options, LogFolderKey, true) + "\n" +
                      DialogStartFolder(options, PasteFolderKey, false) + "\n";
    options.SetText(LogFolderKey, Home);
    return got + DialogStartFolder(options, LogFolderKey, true);
  };
  std::string got;
  if (geteuid() != 0) {
    got = startFolders();
  } else {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(out[0]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const std::string text = startFolders();
      _exit(write(out[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 3);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Saving: the temporary folder; reading from home is fine; a remembered
  // folder that cannot be written to is passed over too.
  EXPECT_EQ(got, Temp + "\n" + Home + "\n" + Temp);
}

TEST_F(DialogFolders, TheChosenFilesFolderIsRememberedInTheOptionsFile) {
  TOptionsFile options;
  RememberDialogFolder(options, PasteFolderKey, Root + "/projects/blink.bas");
  RememberDialogFolder(options, LogFolderKey, Home + "/Vantrel64-2026-12-25.log");
  RememberDialogFolder(options, LogFolderKey, "");  // nothing chosen: kept
  EXPECT_EQ(options.Text(PasteFolderKey), Root + "/projects");
  EXPECT_EQ(options.Text(LogFolderKey), Home);
  ASSERT_EQ(options.Write(Root + "/Vantrel64.options"), 0);
  TOptionsFile again;
  ASSERT_EQ(again.Read(Root + "/Vantrel64.options"), 0);
  EXPECT_EQ(DialogStartFolder(again, PasteFolderKey, false), Root + "/projects");
}

TEST(ProposedLogName, DatedWithLeadingZeros) {
  EXPECT_EQ(ProposedLogName(2026, 3, 7), "Vantrel64-2026-03-07.log");
  EXPECT_EQ(ProposedLogName(2026, 12, 25), "Vantrel64-2026-12-25.log");
}

}  // namespace
