/*
 * Exercises the POSIX file layer on real files in temporary folders. Most tests follow the order
 * of a run, CreateTextFile, Write and then Commit, and look at the folder afterwards: the target
 * may change only at Commit, and no hidden temporary may remain. Reading matters too, because a
 * PosixTextFiles object remembers what was opened through it until StartRun, and Commit refuses to
 * replace such a file. Some tests go below that layer and use PosixTempFile directly, the last one
 * with signals raised in a child process. Failures are compared as a FileResult, by kind and by
 * detail.
 */
#include "platform/posix_text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/log_path.h"
#include "platform/posix_temp_file.h"
#include "platform/replace_by_rename.h"
#include "platform/utf8.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace kelvora {
namespace {

using testing::TempDir;
using testing::U;
using Problem = FileResult::Problem;

std::u16string P(const TempDir& dir, const std::string& name) {
  return U(dir / name);
}

// Returns the permission bits together with the set-id and sticky bits, or -1 when the file cannot
// be examined, a value no real mode can equal. A link is followed, so the mode is that of its
// target.
int Mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Writes `text` as the table at `path` and commits it.
FileResult Replace(PosixTextFiles& files, const std::u16string& path, std::u16string_view text) {
  // A failure to create and a failure to commit come back the same way, so a caller need not know
  // at which of the two steps the file was refused.
  FileResult why;
  auto writer = files.CreateTextFile(path, why);
  if (!writer) return why;
  writer->Write(text);
  return writer->Commit();
}

TEST(PosixTextFiles, WritesCp932WithCrLfAndReadsItBack) {
  TempDir dir;
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "表.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"Charactor\t春野");
  writer->WriteLine();
  EXPECT_FALSE(files.FileExists(P(dir, "表.txt")));  // nothing is in place before Commit
  ASSERT_TRUE(writer->Commit());
  // In CP932 春 is 8F 74 and 野 is 96 EC, while the tab and the ASCII letters take one byte each.
  // With CR LF from WriteLine that makes 10 + 4 + 2 = 16 bytes.
  EXPECT_EQ(dir.Read("表.txt"), "Charactor\t\x8F\x74\x96\xEC\r\n");
  // One entry in the folder means that the table is there and its temporary file is not.
  EXPECT_EQ(dir.Count(), 1u);

  auto reader = files.OpenTextFile(P(dir, "表.txt"));
  ASSERT_TRUE(reader);
  // The line comes back without its CR LF, and the end of the stream is reached right after it:
  // the final line end does not start another, empty line.
  EXPECT_EQ(reader->ReadLine(), u"Charactor\t春野");
  EXPECT_TRUE(reader->AtEndOfStream());
  EXPECT_TRUE(reader->ok());
}

TEST(PosixTextFiles, WriterDroppedWithoutCommitLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  PosixTextFiles files;
  {
    auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
    ASSERT_TRUE(writer);
    writer->Write(u"NEW");
    EXPECT_EQ(dir.Count(), 1u);  // nothing is on disk until Commit
  }
  EXPECT_EQ(dir.Read("goutput.txt"), "OLD");
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(PosixTextFiles, ReplacedTableKeepsItsPermissions) {
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  ::chmod((dir / "goutput.txt").c_str(), 0640);
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "goutput.txt"));
  ASSERT_TRUE(writer);
  // Nothing was written, so an empty table replaces the old one. The mode must come from the old
  // file even then.
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(Mode(dir / "goutput.txt"), 0640);

  // A new file has the mode every new file gets: 0666 less the umask.
  for (const mode_t umask : {022, 0, 027, 077}) {
    const std::string name = "new" + std::to_string(umask) + ".txt";
    // The umask belongs to the whole process, so it is put back right after Commit, before
    // anything can fail an assertion about the mode. It has to cover Commit as well, since that is
    // when the file appears on disk. For 027 the expected mode is 0666 less 027, which is 0640.
    mode_t mask = ::umask(umask);
    auto fresh = files.CreateTextFile(P(dir, name));
    ASSERT_TRUE(fresh && fresh->Commit());
    ::umask(mask);
    EXPECT_EQ(Mode(dir / name), 0666 & ~umask) << umask;
  }
}

// The hidden file beside a target of the longest legal name still fits the folder: its copy
// of the name is shortened, never inside a character, and is still known as a hidden file.
TEST(PosixTextFiles, TheHiddenFileOfALongNameFitsTheFolder) {
  // Each 票 takes three bytes in UTF-8, so 85 of them make 255 bytes, the longest name a folder
  // usually accepts.
  std::string japanese;
  for (int i = 0; i < 85; ++i) japanese += "票";
  for (const std::string& name : {std::string(255, 'a'), std::string(236, 'b'), japanese}) {
    // The hidden name is a dot, the target's name, ".kelvora-" and the number, here 1 + 9 + 9 = 19
    // bytes besides the name. That leaves 236: the name of 236 letters just fits, the one of 255
    // must be shortened, and the Japanese one can keep at most 78 whole characters, or 234 bytes.
    const std::string temp = TempNameFor(std::string_view(name), 123456789, 255);
    EXPECT_LE(temp.size(), 255u) << name.size();
    EXPECT_TRUE(IsTempFileName(std::string_view(temp))) << temp;
    // A name cut between the bytes of one character would show the replacement character once
    // decoded.
    EXPECT_EQ(FromUtf8(temp).find(u'\uFFFD'), std::u16string::npos) << temp;
    TempDir dir;
    PosixTextFiles files;
    ASSERT_TRUE(Replace(files, P(dir, name), u"NEW")) << name.size();
    EXPECT_EQ(dir.Read(name), "NEW");
    EXPECT_EQ(dir.Count(), 1u);
  }
  EXPECT_EQ(TempNameFor(std::string_view("goutput.txt"), 42, 255), ".goutput.txt.kelvora-42");
}

TEST(PosixTextFiles, ALinkAtTheTargetIsFollowed) {
  TempDir dir;
  dir.Write("real.txt", "OLD");
  std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
  PosixTextFiles files;
  auto writer = files.CreateTextFile(P(dir, "link.txt"));
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  // A rename onto the link's own name would have put a plain file in place of the link and left
  // real.txt old. The target has to be resolved before the rename.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(dir.Read("real.txt"), "NEW");
}

// Names of temporary files in the folder.
std::vector<std::string> Temps(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (IsTempFileName(std::string_view(name))) names.push_back(name);
  }
  return names;
}

TEST(PosixTextFiles, FoldersAreNoFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  PosixTextFiles files;
  EXPECT_FALSE(files.FileExists(P(dir, "sub")));
  EXPECT_FALSE(files.FileExists(P(dir, "missing")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "sub")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "missing")));
  // A folder as target and a missing parent folder are both refused at creation, before a caller
  // has written any text. The count at the end shows that the refusals left nothing in the folder.
  EXPECT_FALSE(files.CreateTextFile(P(dir, "sub")));
  EXPECT_FALSE(files.CreateTextFile(P(dir, "missing/table.txt")));
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(PosixTextFiles, SameFileByIdentity) {
  TempDir dir;
  dir.Write("a.txt", "x");
  // Both files hold the same text, so a comparison by content would take them for one file.
  dir.Write("b.txt", "x");
  std::filesystem::create_hard_link(dir / "a.txt", dir / "hard.txt");
  std::filesystem::create_symlink(dir / "a.txt", dir / "soft.txt");
  PosixTextFiles files;
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "a.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), P(dir, "hard.txt")));
  EXPECT_TRUE(files.SameFile(P(dir, "soft.txt"), P(dir, "a.txt")));
  // The extra "/./" makes the two paths differ as text while they lead to the same file.
  EXPECT_TRUE(files.SameFile(P(dir, "a.txt"), U(dir.path().string() + "/./a.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "b.txt")));
  EXPECT_FALSE(files.SameFile(P(dir, "a.txt"), P(dir, "missing.txt")));
}

// A user's path is used as given: "\" is part of a name. Only the run's own log paths take it
// as the separator, through LogPathForSystem.
TEST(PosixTextFiles, ABackslashIsAnOrdinaryCharacterOfAName) {
  TempDir dir;
  dir.Write("sub/t.txt", "OTHER");
  dir.Write("logs/1.dat", "a<>b\r\n");
  PosixTextFiles files;
  // This names one file called "sub\t.txt" directly in the temporary folder, next to the folder
  // sub. Were the backslash taken as a separator, the path would reach sub/t.txt, which exists,
  // and the check for a missing file would fail.
  const std::u16string literal = P(dir, "sub") + u"\\t.txt";
  EXPECT_EQ(files.FileExists(literal).problem(), FileResult::Problem::kMissing);
  auto writer = files.CreateTextFile(literal);
  ASSERT_TRUE(writer);
  writer->Write(u"NEW");
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(dir.Read("sub\\t.txt"), "NEW");
  EXPECT_EQ(dir.Read("sub/t.txt"), "OTHER");

  // The conversion happens before the path reaches the file layer, which then sees ordinary
  // slashes.
  const std::u16string log = LogPathForSystem(P(dir, "logs") + u"\\1.dat");
  EXPECT_EQ(log, P(dir, "logs/1.dat"));
  auto reader = files.OpenTextFile(log);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"a<>b");
}

TEST(PosixTextFiles, UnreadableFileCannotBeOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can read any file";
  TempDir dir;
  dir.Write("locked.dat", "a<>b\r\n");
  ::chmod((dir / "locked.dat").c_str(), 0);
  PosixTextFiles files;
  // Finding out that a file exists needs rights on its folder but not on the file itself. A file
  // can therefore be present and still fail to open.
  EXPECT_TRUE(files.FileExists(P(dir, "locked.dat")));
  EXPECT_FALSE(files.OpenTextFile(P(dir, "locked.dat")));
}

TEST(PosixTextFiles, UnwritableFolderCannotTakeATable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  TempDir dir;
  std::filesystem::create_directory(dir / "ro");
  ::chmod((dir / "ro").c_str(), 0555);
  PosixTextFiles files;
  // The missing right is noticed at creation although the table would reach the disk only at
  // Commit, so the run can stop before its work is done.
  EXPECT_FALSE(files.CreateTextFile(P(dir, "ro/goutput.txt")));
}

TEST(PosixTextFiles, SaysWhyNoFileIsThere) {
  TempDir dir;
  dir.Write("a.txt", "x");
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "none", dir / "dangling");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "sock";
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // A socket's path must fit the small fixed array with its closing zero. In a deep temporary
  // folder it does not, and the size test then skips the bind, so a shortened path is not created
  // elsewhere. The socket check further down runs only if the bind succeeded.
  const bool haveSocket = socketPath.size() < sizeof address.sun_path &&
                          ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  struct Case {
    const char* name;
    std::u16string path;
    Problem problem;
    std::u16string detail;
  };
  const std::string longName(300, 'n');
  // The two limits are tested apart. One name of 300 bytes is too long by itself, while the deep
  // path is built from names of 200 bytes, each allowed, until the whole exceeds PATH_MAX.
  std::string deep = dir.path().string();
  while (deep.size() <= PATH_MAX) deep += "/" + std::string(200, 'd');
  // Where the kind of problem already says everything the detail is empty. For kSystem it carries
  // the system's own message. The lone surrogate has no UTF-8 form, so its path cannot be handed
  // to the system and is reported as EILSEQ.
  const Case cases[] = {
      {"File", P(dir, "a.txt"), Problem::kNone, u""},
      {"Missing", P(dir, "none.txt"), Problem::kMissing, u""},
      {"DanglingLink", P(dir, "dangling"), Problem::kMissing, u""},
      {"Folder", P(dir, "sub"), Problem::kSystem, u"Is a directory"},
      {"Fifo", P(dir, "fifo"), Problem::kFifo, u""},
      {"Device", u"/dev/null", Problem::kDevice, u""},
      {"NameTooLong", P(dir, longName), Problem::kSystem, u"File name too long"},
      {"PathTooLong", U(deep + "/graphbase.txt"), Problem::kSystem, u"File name too long"},
      {"FileAsFolder", P(dir, "a.txt/b.txt"), Problem::kSystem, u"Not a directory"},
      {"Nul", P(dir, "a.txt") + std::u16string(1, u'\0') + u".x", Problem::kNulInName, u""},
      {"LoneSurrogate", P(dir, "a") + u"\xD800", Problem::kSystem,
       U(std::generic_category().message(EILSEQ))},
  };
  PosixTextFiles files;
  for (const Case& c : cases) {
    FileResult result = files.FileExists(c.path);
    EXPECT_EQ(result.problem(), c.problem) << c.name;
    EXPECT_EQ(result.detail(), c.detail) << c.name;
    // Opening gives the same reason, and never waits on the FIFO.
    FileResult why;
    EXPECT_EQ(files.OpenTextFile(c.path, why) != nullptr, c.problem == Problem::kNone) << c.name;
    // For a missing file this test requires just that opening fails, and it does not compare the
    // reason given.
    if (c.problem != Problem::kMissing) {
      EXPECT_EQ(why.problem(), c.problem) << c.name;
    }
  }
  if (haveSocket) {
    EXPECT_EQ(files.FileExists(P(dir, "sock")).problem(), Problem::kSocket);
  }
  ::close(sock);
}

TEST(PosixTextFiles, PathsWithBytesThatAreNoUtf8AreKeptExactly) {
  TempDir dir;
  // E9 opens a sequence of three bytes in UTF-8, but a full stop follows, so the name cannot be
  // decoded in the normal way.
  const std::string name = "caf\xE9.txt";
  dir.Write(name, "OLD");
  PosixTextFiles files;
  const std::u16string path = PathFromBytes(dir / name);
  EXPECT_TRUE(files.FileExists(path));
  ASSERT_TRUE(Replace(files, path, u"NEW"));
  EXPECT_EQ(dir.Read(name), "NEW");
  // A single entry shows that the same bytes were used for writing as for finding the file. A path
  // changed on the way would have made a second file beside the old one.
  EXPECT_EQ(dir.Count(), 1u);
  auto reader = files.OpenTextFile(path);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadLine(), u"NEW");
}

// A table is never put in place of a file its run read, whether the file was read before the
// table was made or after, nor is an output written after the table (a ranking, a chart); a file
// read before the run started does not count.
TEST(PosixTextFiles, ATableDoesNotReplaceAFileTheRunRead) {
  // The values tell when the log is opened compared with the creation of the table, and whether it
  // is still open then.
  enum class Read {
    kWhileWriting,
    kBeforeAndOpen,
    kBeforeAndClosed,
    kBeforeAnEarlierOutput,  // the table is written, then the ranking
    kBeforeThisRunStarted,   // a table opened for its chart between two runs in one window
  };
  struct Case {
    const char* name;
    Read read;
    std::string target;
    bool refused;
  };
  // The hard link is refused although a rename would leave the log's own name untouched: the file
  // is judged by identity, not by name. AnotherFile shows that reading a log does not block an
  // unrelated target.
  const Case cases[] = {
      {"LogReadWhileWriting", Read::kWhileWriting, "logs/1.dat", true},
      {"HardLinkToALog", Read::kWhileWriting, "hard.dat", true},
      {"LinkToALog", Read::kWhileWriting, "soft.dat", true},
      {"ControlStillOpen", Read::kBeforeAndOpen, "logs/1.dat", true},
      {"LogReadBeforeTheTable", Read::kBeforeAndClosed, "logs/1.dat", true},
      {"OutputAfterTheTable", Read::kBeforeAnEarlierOutput, "logs/1.dat", true},
      {"FileReadBeforeTheRunStarted", Read::kBeforeThisRunStarted, "logs/1.dat", false},
      {"AnotherFile", Read::kWhileWriting, "goutput.txt", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("logs/1.dat", "LOG");
    dir.Write("goutput.txt", "OLD");
    std::filesystem::create_hard_link(dir / "logs/1.dat", dir / "hard.dat");
    std::filesystem::create_symlink("logs/1.dat", dir / "soft.dat");
    PosixTextFiles files;
    const std::u16string log = P(dir, "logs/1.dat");
    std::unique_ptr<TextReader> open;
    // All the cases but kWhileWriting read the log before the table is made.
    if (c.read != Read::kWhileWriting) open = files.OpenTextFile(log);
    if (c.read == Read::kBeforeAnEarlierOutput) {
      // This output is committed in between to show that finishing one table does not make the
      // object forget what the run has read.
      auto table = files.CreateTextFile(P(dir, "earlier.txt"));
      ASSERT_TRUE(table && table->Commit());
    }
    if (c.read != Read::kBeforeAndOpen) open.reset();
    // This clears the memory of earlier reads, so the same target that is refused in
    // LogReadBeforeTheTable is accepted here.
    if (c.read == Read::kBeforeThisRunStarted) files.StartRun();
    auto writer = files.CreateTextFile(P(dir, c.target));
    ASSERT_TRUE(writer) << c.name;
    if (c.read == Read::kWhileWriting) {
      // The reader is dropped at once. Having opened the file is enough for it to count as read.
      ASSERT_TRUE(files.OpenTextFile(log)) << c.name;
    }
    // No reader is open at Commit in any case, so a refusal has to come from the remembered reads
    // and not from a file still in use.
    open.reset();
    writer->Write(u"NEW");
    FileResult stored = writer->Commit();
    // Creation succeeded above even for the refused targets. The decision falls at Commit because
    // a log may still be read while the table is being written.
    EXPECT_EQ(!stored, c.refused) << c.name;
    if (c.refused) {
      EXPECT_EQ(stored.problem(), Problem::kReadInThisRun) << c.name;
      // The detail names the log as it was opened, not the target, so for hard.dat the user learns
      // which file was meant.
      EXPECT_EQ(stored.detail(), log) << c.name;
      EXPECT_EQ(dir.Read("logs/1.dat"), "LOG") << c.name;
    } else {
      EXPECT_EQ(dir.Read(c.target), "NEW") << c.name;
    }
    EXPECT_TRUE(Temps(dir).empty()) << c.name;
  }
}

// Raw bytes replace a file through the table's writer, with its refusals too.
TEST(PosixTextFiles, ReplaceFileWritesBytesAsTheyAreAndSparesFilesTheRunReads) {
  TempDir dir;
  dir.Write("logs/1.dat", "LOG");
  PosixTextFiles files;
  // The length is given because the bytes contain a zero, which would otherwise end the string.
  // They also hold a CR LF and lone line feeds, which a text conversion might change.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\n\x82\xa0", 12);
  ASSERT_TRUE(files.ReplaceFile(P(dir, "chart.png"), bytes));
  EXPECT_EQ(dir.Read("chart.png"), bytes);
  std::filesystem::create_symlink("logs/1.dat", dir / "log.png");
  auto open = files.OpenTextFile(P(dir, "logs/1.dat"));
  ASSERT_TRUE(open);
  FileResult refused = files.ReplaceFile(P(dir, "log.png"), "X");
  EXPECT_EQ(refused.problem(), Problem::kReadInThisRun);
  // The link log.png was the target, and the answer names the log behind it.
  EXPECT_EQ(refused.detail(), P(dir, "logs/1.dat"));
  EXPECT_EQ(dir.Read("logs/1.dat"), "LOG");
  EXPECT_TRUE(Temps(dir).empty());
}

TEST(PosixTextFiles, ReplacedTableKeepsItsModeButNoSetIdBits) {
  struct Case {
    int before;
    int after;
  };
  // The permission bits stay and the set-id bits go: 04755 becomes 0755 and 02750 becomes 0750. A
  // table with mode 0444 can be replaced as well, because a rename needs the right to write in the
  // folder, not in the old file.
  const Case cases[] = {{0600, 0600}, {0444, 0444}, {04755, 0755}, {02750, 0750}, {0, 0}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("goutput.txt", "OLD");
    ASSERT_EQ(::chmod((dir / "goutput.txt").c_str(), c.before), 0);
    PosixTextFiles files;
    ASSERT_TRUE(Replace(files, P(dir, "goutput.txt"), u"NEW")) << c.before;
    // The mode is checked before it is opened up to 0600. Without that change a user other than
    // root could not read the table of mode 0 back.
    EXPECT_EQ(Mode(dir / "goutput.txt"), c.after) << std::oct << c.before;
    ::chmod((dir / "goutput.txt").c_str(), 0600);
    EXPECT_EQ(dir.Read("goutput.txt"), "NEW");
  }
}

TEST(PosixTextFiles, TemporaryFileIsPrivateUntilItIsComplete) {
  TempDir dir;
  int error = 0;
  // With an umask of 0 the system takes nothing away from the requested mode, so the 0600 found
  // below comes from Create itself.
  mode_t mask = ::umask(0);
  auto temp = PosixTempFile::Create(dir / TempNameFor(std::string_view("goutput.txt"), 42, 255),
                                    0600, error);
  ::umask(mask);
  ASSERT_TRUE(temp) << error;
  EXPECT_EQ(Mode(temp->path()), 0600);
  EXPECT_EQ(Temps(dir).size(), 1u);
  // Destroying the object removes its file, which is how an abandoned output cleans up after
  // itself.
  temp.reset();
  EXPECT_TRUE(Temps(dir).empty());
}

TEST(PosixTextFiles, RootKeepsTheOwnerOfAReplacedTable) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  dir.Write("goutput.txt", "OLD");
  // The ids need no accounts on the machine. They differ from root's, so a new file that merely
  // took the owner of the process would be noticed.
  ASSERT_EQ(::chown((dir / "goutput.txt").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod((dir / "goutput.txt").c_str(), 0600), 0);
  PosixTextFiles files;
  ASSERT_TRUE(Replace(files, P(dir, "goutput.txt"), u"NEW"));
  struct stat st;
  ASSERT_EQ(::stat((dir / "goutput.txt").c_str(), &st), 0);
  // The new file starts out owned by root. It must be handed over, or the user of the old table
  // could no longer open one with mode 0600.
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(PosixTextFiles, LinksAtTheTarget) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directory(dir / "sub");
  dir.Write("sub/real.txt", "OLD");
  fs::create_symlink("sub/real.txt", dir / "relative");
  // The way from here is chain, relative, sub/real.txt: an absolute link that leads to a relative
  // one.
  fs::create_symlink(dir / "relative", dir / "chain");
  fs::create_symlink("new.txt", dir / "sub/dangling");  // relative to the link's own folder
  fs::create_symlink("loop", dir / "loop");
  fs::create_hard_link(dir / "sub/real.txt", dir / "hard.txt");
  PosixTextFiles files;

  // Both links have to survive, so the whole chain is followed and the rename takes place inside
  // sub.
  ASSERT_TRUE(Replace(files, P(dir, "chain"), u"NEW"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain"));
  EXPECT_TRUE(fs::is_symlink(dir / "relative"));
  EXPECT_EQ(dir.Read("sub/real.txt"), "NEW");
  // The name given gets the new file; another hard link keeps the old table.
  EXPECT_EQ(dir.Read("hard.txt"), "OLD");

  // A link to a file not made yet: the file is made where it points, as editors do.
  ASSERT_TRUE(Replace(files, P(dir, "sub/dangling"), u"MADE"));
  EXPECT_TRUE(fs::is_symlink(dir / "sub/dangling"));
  EXPECT_EQ(dir.Read("sub/new.txt"), "MADE");

  // The loop has no end to write to. The system's error is passed on and the link is left alone.
  FileResult loop = Replace(files, P(dir, "loop"), u"X");
  EXPECT_EQ(loop.detail(), U(std::generic_category().message(ELOOP)));
  EXPECT_TRUE(fs::is_symlink(dir / "loop"));
}

TEST(PosixTextFiles, LeftoversOfKilledRunsAreRemovedByTheNextTable) {
  TempDir dir;
  const std::string leftovers[] = {".goutput.txt.kelvora-123", ".other.txt.kelvora-9"};
  // Each name misses one part of the pattern: a number made of digits alone, the leading dot, the
  // table's name, the number, or everything. The leftovers have all the parts, and one of them
  // belongs to another table, so the cleaning is not limited to the target's own name.
  const std::string kept[] = {".goutput.txt.kelvora-12x", "goutput.txt.kelvora-1", ".kelvora-1",
                              ".goutput.txt.kelvora-", "notes.txt"};
  for (const std::string& name : leftovers) dir.Write(name, "partial");
  for (const std::string& name : kept) dir.Write(name, "mine");
  // The folder here and the link below have names that match the pattern. They stay because a
  // leftover is a regular file, and a link must not lead the cleaning to a file elsewhere.
  std::filesystem::create_directory(dir / ".folder.kelvora-5");
  dir.Write("elsewhere.txt", "x");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / ".link.kelvora-6");
  // A run in progress holds its file: it stays.
  int error = 0;
  auto running = PosixTempFile::Create(dir / "goutput.txt", 0600, error);
  ASSERT_TRUE(running);

  PosixTextFiles files;
  ASSERT_TRUE(Replace(files, P(dir, "goutput.txt"), u"NEW"));
  for (const std::string& name : leftovers)
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(dir.Read(name), "mine") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".folder.kelvora-5"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".link.kelvora-6"));
  // The path is copied first, since the object that holds it is gone after the reset.
  const std::string runningPath = running->path();
  EXPECT_TRUE(std::filesystem::exists(runningPath));
  running.reset();
  EXPECT_FALSE(std::filesystem::exists(runningPath));
}

// Each case runs in a child process made here, so that the folder it writes in is the one
// counted afterwards (and removed: a child ends without running destructors).
TEST(PosixTextFiles, SignalsAndLimitsLeaveNoTemporaryFile) {
  enum class Child { kSignal, kIgnoredHangUp, kFileSizeLimit };
  struct Case {
    const char* name;
    Child child;
    int signal;
    bool killed;  // by `signal`; otherwise it exits with 0
  };
  const Case cases[] = {
      {"Interrupt", Child::kSignal, SIGINT, true},
      {"Terminate", Child::kSignal, SIGTERM, true},
      {"HangUp", Child::kSignal, SIGHUP, true},
      {"HangUpIgnoredAsByNohup", Child::kIgnoredHangUp, SIGHUP, false},
      {"FileSizeLimitFailsTheWrite", Child::kFileSizeLimit, SIGXFSZ, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The signal is ignored before the handlers are set up, as it is for a program started under
      // nohup. The setup must respect that: raise then returns, the temporary is removed by the
      // reset and the child exits with 0.
      if (c.child == Child::kIgnoredHangUp) ::signal(SIGHUP, SIG_IGN);
      RemoveTempFilesOnSignals();
      if (c.child == Child::kFileSizeLimit) {
        // With a limit of 0 bytes the first byte written is too much. By default SIGXFSZ would end
        // the process at that point, so an exit with 0 shows both that the signal was survived and
        // that the write failed with the expected message.
        struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        PosixTextFiles files;
        const FileResult written = files.ReplaceFile(P(dir, "goutput.txt"), "NEW");
        // The exit codes keep the failures apart: 4 for a wrong result here and 2 for a temporary
        // that could not be made.
        std::_Exit(!written && written.detail() == u"File too large" ? 0 : 4);
      }
      int error = 0;
      auto temp = PosixTempFile::Create(dir / TempNameFor(std::string_view("goutput.txt"), 42, 255),
                                        0600, error);
      if (!temp) std::_Exit(2);
      ::raise(c.signal);
      temp.reset();  // only when the signal did not end the process
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.killed) {
      // The child must die by the very signal it was sent, not by a normal exit after cleaning up,
      // so that the shell or service that started it sees the true cause.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << " " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " " << status;
    }
    // The folder was empty at the start and no case completes an output, so any entry found here
    // is a temporary left behind.
    EXPECT_EQ(dir.Count(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace kelvora
