#include "app/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class OptionsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/vantrel_options_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    Path = (Dir / "Vantrel64.options").string();
  }
  void TearDown() override { fs::remove_all(Dir); }
  void Write(const std::string& text) { std::ofstream(Path, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path Dir;
  std::string Path;
};

TEST_F(OptionsFile, BesideTheSettingsFile) {
  EXPECT_EQ(OptionsPathFor("/home/u/.config/Vantrel64.cfg"), "/home/u/.config/Vantrel64.options");
  EXPECT_EQ(OptionsPathFor("/a.b/Vantrel64"), "/a.b/Vantrel64.options");
}

TEST_F(OptionsFile, MissingFileGivesDefaults) {
  TOptionsFile o;
  EXPECT_EQ(o.Read(Path), 0);
  EXPECT_EQ(o.Text("k", "def"), "def");
  EXPECT_EQ(o.Integer("n", 7, 0, 10), 7);
  EXPECT_TRUE(o.Flag("f", true));
}

// Every line end, blanks around keys and values, comments, damaged lines
// and out-of-range values: what is good is read, the rest keeps its default,
// and unknown keys come back out as they went in.
TEST_F(OptionsFile, ReadsWhatIsGoodAndKeepsUnknownKeys) {
  Write(
      "# comment\r\n  alpha = one two \r beta=5\n"
      "no equals sign\n= no key\nbad key = 1\n"
      "flag = yes\nwide = 99999\nnotnum = 12x\ntop = 1000\nfuture.key = kept as is\n");
  TOptionsFile o;
  ASSERT_EQ(o.Read(Path), 0);
  EXPECT_EQ(o.Text("alpha"), "one two");
  EXPECT_EQ(o.Integer("beta", 0, 0, 10), 5);
  EXPECT_TRUE(o.Flag("flag", false));
  EXPECT_EQ(o.Integer("wide", 3, 0, 1000), 3);
  EXPECT_EQ(o.Integer("notnum", 4, 0, 1000), 4);
  EXPECT_EQ(o.Integer("top", 4, 0, 1000), 1000);  // the bounds are taken
  EXPECT_EQ(o.Text("bad key", "d"), "d");
  o.SetInteger("beta", 6);
  o.SetFlag("new", false);
  ASSERT_EQ(o.Write(), 0);
  EXPECT_EQ(Read(),
            "alpha = one two\nbeta = 6\nflag = yes\nwide = 99999\nnotnum = 12x\ntop = 1000\n"
            "future.key = kept as is\nnew = 0\n");
}

TEST_F(OptionsFile, CommandLineValuesCountForThisRunOnly) {
  Write("speed = 1\n");
  TOptionsFile o;
  ASSERT_EQ(o.Read(Path), 0);
  o.SetForThisRun("speed", "2");
  o.SetForThisRun("other", "x");
  EXPECT_EQ(o.Integer("speed", 0, 0, 9), 2);
  ASSERT_EQ(o.Write(), 0);
  EXPECT_EQ(Read(), "speed = 1\n");
  // A choice made during the run replaces the command line's.
  o.SetInteger("speed", 3);
  EXPECT_EQ(o.Integer("speed", 0, 0, 9), 3);
}

TEST_F(OptionsFile, ValuesStayOnOneLine) {
  TOptionsFile o;
  ASSERT_EQ(o.Read(Path), 0);
  o.SetText("text", "a\nb = c\rd");
  ASSERT_EQ(o.Write(), 0);
  TOptionsFile again;
  ASSERT_EQ(again.Read(Path), 0);
  EXPECT_EQ(again.Text("text"), "ab = cd");
  EXPECT_EQ(again.Entries().size(), 1u);
}

TEST_F(OptionsFile, UnreadableFileSaysWhyAndALinkedFifoIsLeftAlone) {
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0700), 0);
  TOptionsFile o;
  EXPECT_EQ(o.Read((Dir / "folder").string()), EISDIR);
  ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((Dir / "fifo").c_str(), Path.c_str()), 0);
  EXPECT_EQ(o.Read(Path), EINVAL);  // never waits for a writer
  o.SetFlag("f", true);
  EXPECT_NE(o.Write(Path), 0);
  struct stat st;
  ASSERT_EQ(stat((Dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The options file follows the settings file's rule for links: a device
// node or a folder behind a link, or a dangling link into another user's
// folder, is refused and left alone.
TEST_F(OptionsFile, ALinkIsWrittenThroughOnlyToARegularFile) {
  TOptionsFile o;
  o.SetFlag("f", true);
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink((Dir / "folder").c_str(), Path.c_str()), 0);
  EXPECT_EQ(o.Write(Path), EISDIR);
  EXPECT_TRUE(fs::is_directory(Dir / "folder"));
  if (geteuid() != 0) GTEST_SKIP() << "needs root for mknod and a folder of another user";
  ASSERT_EQ(mknod((Dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  fs::remove(Path);
  ASSERT_EQ(symlink((Dir / "device").c_str(), Path.c_str()), 0);
  EXPECT_EQ(o.Write(Path), EINVAL);
  struct stat st;
  ASSERT_EQ(lstat((Dir / "device").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(mkdir((Dir / "foreign").c_str(), 0777), 0);
  ASSERT_EQ(chown((Dir / "foreign").c_str(), 65534, 65534), 0);
  fs::remove(Path);
  ASSERT_EQ(symlink((Dir / "foreign" / "x.options").c_str(), Path.c_str()), 0);
  EXPECT_EQ(o.Write(Path), EACCES);
  EXPECT_TRUE(fs::is_empty(Dir / "foreign"));
  EXPECT_TRUE(fs::is_symlink(Path));
}

}  // namespace
