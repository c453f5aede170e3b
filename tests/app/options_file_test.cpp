#include "app/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
    // Only the name is set here; the file does not exist until a test writes it.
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
  // The dot in the folder's name must not be taken for the start of an extension.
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
  // Neither the overriding "2" nor the key "other" reaches the file; the value that was read is
  // written back.
  ASSERT_EQ(o.Write(), 0);
  EXPECT_EQ(Read(), "speed = 1\n");
  // A choice made during the run replaces the command line's.
  o.SetInteger("speed", 3);
  EXPECT_EQ(o.Integer("speed", 0, 0, 9), 3);
}

TEST_F(OptionsFile, ValuesStayOnOneLine) {
  TOptionsFile o;
  // Reading a missing file succeeds and still sets the path that Write() uses without an argument.
  ASSERT_EQ(o.Read(Path), 0);
  o.SetText("text", "a\nb = c\rd");
  ASSERT_EQ(o.Write(), 0);
  TOptionsFile again;
  ASSERT_EQ(again.Read(Path), 0);
  // With the breaks kept, "b = c" would have come back as a second entry. Only the first equals
  // sign separates key from value, so the one inside the value survives.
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
  // A Write that replaced the link's target would have left a regular file here.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Long lines and keys given twice: every key after a line of 10 MB is
// read, a key keeps the place of its first line and the value of its last,
// and the whole file comes back out with the long line as it was.
TEST_F(OptionsFile, ALongLineKeepsTheKeysAfterIt) {
  const std::string longValue(10 << 20, 'v');
  Write("first = 1\nlong = " + longValue + "\nafter = 2\nfirst = 3\nlast = 4\n");
  TOptionsFile o;
  ASSERT_EQ(o.Read(Path), 0);
  EXPECT_EQ(o.Text("after"), "2");
  EXPECT_EQ(o.Text("last"), "4");
  EXPECT_EQ(o.Integer("first", 0, 0, 9), 3);
  EXPECT_TRUE(o.Text("long") == longValue);
  ASSERT_EQ(o.Write(), 0);
  EXPECT_TRUE(Read() == "first = 3\nlong = " + longValue + "\nafter = 2\nlast = 4\n");
}

// A file that could not be read whole is never replaced: Write() leaves it
// byte for byte and gives the read's reason. Too large: the whole lines
// before the cap are read (the one it cuts is not); unreadable: nothing.
TEST_F(OptionsFile, AFileNotReadWholeIsKeptAsItIs) {
  // Too large: a key, filler up to past the cap, a line cut by it.
  std::string big = "kept = 1\n";
  const std::string filler = "filler = " + std::string(1000, 'f') + "\n";
  while (big.size() + filler.size() < MaxOptionsBytes) big += filler;
  big += "cut = " + std::string(2 * filler.size(), 'c') + "\nbeyond = 2\n";
  Write(big);
  {
    TOptionsFile o;
    EXPECT_EQ(o.Read(Path), EFBIG);
    EXPECT_EQ(o.KeptUnread(), EFBIG);
    EXPECT_EQ(o.Text("kept"), "1");
    EXPECT_EQ(o.Text("cut", "absent"), "absent");
    EXPECT_EQ(o.Text("beyond", "absent"), "absent");
    o.SetFlag("changed", true);
    EXPECT_EQ(o.Write(), EFBIG);
    EXPECT_TRUE(Read() == big) << Read().size() << " bytes";
    // Written elsewhere (a new path), the choices are saved.
    EXPECT_EQ(o.Write((Dir / "elsewhere.options").string()), 0);
    EXPECT_EQ(o.KeptUnread(), 0);
  }
  // Unreadable: mode 000 in a folder anyone may write, so that a write
  // would succeed. Root reads any file: the reading is tried as nobody.
  Write("secret = 1\n");
  chmod(Dir.c_str(), 0777);
  chmod(Path.c_str(), 0);
  const pid_t child = geteuid() == 0 ? fork() : 0;
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    TOptionsFile o;
    const int read = o.Read(Path);
    o.SetFlag("changed", true);
    const int written = o.Write();
    struct stat st;
    const bool kept = stat(Path.c_str(), &st) == 0 && st.st_size == 11 && (st.st_mode & 0777) == 0;
    if (geteuid() == 65534) _exit(read != EACCES ? 1 : written != EACCES ? 2 : kept ? 0 : 4);
    EXPECT_EQ(read, EACCES);
    EXPECT_EQ(written, EACCES);
    EXPECT_TRUE(kept);
    return;
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read, 2: written, 3: no setuid, 4: replaced";
  chmod(Path.c_str(), 0600);
  EXPECT_EQ(Read(), "secret = 1\n");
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
  // The folder case above needs no privileges, so it has already been checked when the test skips
  // here.
  if (geteuid() != 0) GTEST_SKIP() << "needs root for mknod and a folder of another user";
  ASSERT_EQ(mknod((Dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  // This removes the link and not its target, and frees the name for the next symlink call.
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
  // Root gets past folder permissions, so the refusal has to come from Write's own look at the
  // folder's owner.
  EXPECT_EQ(o.Write(Path), EACCES);
  EXPECT_TRUE(fs::is_empty(Dir / "foreign"));
  // The link itself must survive too, and not be replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(Path));
}

}  // namespace
