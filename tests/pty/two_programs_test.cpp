// SPDX-License-Identifier: MIT
// Two programs of the project on one board, as real processes: an editor in a pseudo-terminal
// and a second editor or areatool beside it. One writer at a time, readers that never see
// records half moved, imports that never share a scratch file: no area is ever lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "areafile/record.h"
#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

std::string SampleBoard(int count, std::uint32_t seed = 11) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = seed, .count = count});
  return {board.begin(), board.end()};
}

// The records of a board's bytes, in an order of their own: a board that lost or doubled an
// area, or holds a torn one, has other records than the board it was.
std::vector<std::string> SortedRecords(const std::string& board) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + areafile::kRecordSize <= board.size(); at += areafile::kRecordSize)
    records.push_back(board.substr(at, areafile::kRecordSize));
  std::sort(records.begin(), records.end());
  return records;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// areatool run as its own process in `directory`, its standard input from `input` (a file;
// empty: /dev/null), its output into files of `scratch`.
class Areatool {
 public:
  Areatool(const pty::TempDir& scratch, const std::string& directory,
           const std::vector<std::string>& args, const std::string& input = "")
      : out_(scratch.Path() + "/out." + std::to_string(++runs_)),
        err_(scratch.Path() + "/err." + std::to_string(runs_)) {
    const std::string program = pty::BinaryPath("areatool");
    std::vector<std::string> argv{"areatool"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) _exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> pointers;
      for (std::string& arg : argv)
        pointers.push_back(arg.data());
      pointers.push_back(nullptr);
      ::execv(program.c_str(), pointers.data());
      _exit(127);
    }
  }
  Areatool(const Areatool&) = delete;
  Areatool& operator=(const Areatool&) = delete;
  ~Areatool() {
    if (!status_) Wait();
  }

  // Waits for the end; the exit status (-1 after a signal).
  int Wait() {
    if (!status_) {
      int raw = 0;
      ::waitpid(pid_, &raw, 0);
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return *status_;
  }
  std::string Out() {
    Wait();
    return ReadWhole(out_);
  }
  std::string Err() {
    Wait();
    return ReadWhole(err_);
  }

 private:
  static inline int runs_ = 0;
  std::string out_;
  std::string err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The first editor adds an area, saves it and exits: the board then holds one area more.
void AddAnAreaAndExit(pty::Session& s) {
  s.Alt('d');
  ASSERT_TRUE(s.WaitFor("WARNING!")) << s.Text();
  s.Key(Named::kEnter);
  ASSERT_TRUE(s.WaitFor("SF File Areas EDITOR")) << s.Text();
  s.Alt('s');
  s.Alt('x');
  ASSERT_TRUE(s.WaitFor("Pimlo's FileArea Editor.")) << s.Text();
  s.Alt('x');
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
}

struct SecondProgram {
  const char* name;
  // Runs the second program while the first editor has the board open; checks what it says.
  std::function<void(const pty::TempDir& board, const pty::TempDir& scratch, pid_t editor)> run;
};

std::string InUse(pid_t editor) {
  return "VIVUDUZ.DAT is open in areaedit, process " + std::to_string(editor);
}

const SecondProgram kSecondPrograms[] = {
    {"a second editor is refused with a message box and status 4",
     [](const pty::TempDir& board, const pty::TempDir&, pid_t editor) {
       pty::Session second(pty::EditorIn(board));
       ASSERT_TRUE(pty::OpenList(second, "File in use.")) << second.Text();
       // The box's lines may arrive a moment after its title.
       EXPECT_TRUE(second.WaitFor(InUse(editor) + ".")) << second.Text();
       EXPECT_FALSE(second.Shows("Zare Devi File Areas")) << second.Text();
       second.Key(Named::kEnter);
       const auto status = second.WaitExit();
       ASSERT_TRUE(status.has_value()) << second.Text();
       EXPECT_EQ(*status, (pty::ExitStatus{false, 4}));
     }},
    {"an import is refused with status 4 and nothing imported",
     [](const pty::TempDir& board, const pty::TempDir& scratch, pid_t editor) {
       const std::string areas = scratch.Path() + "/areas.csv";
       Areatool export_run(scratch, board.Path(), {"export", "-f", "VIVUDUZ.DAT"});
       ASSERT_EQ(export_run.Wait(), 0) << export_run.Err();
       { std::ofstream(areas) << export_run.Out(); }
       Areatool import(scratch, board.Path(), {"import", areas});
       EXPECT_EQ(import.Wait(), 4);
       EXPECT_EQ(import.Err(), "areatool: " + InUse(editor) + "; VIVUDUZ.DAT is unchanged\n");
     }},
    {"readers do not wait for an editor that is only open",
     [](const pty::TempDir& board, const pty::TempDir& scratch, pid_t) {
       Areatool list(scratch, board.Path(), {"list", "--count"});
       EXPECT_EQ(list.Wait(), 0);
       EXPECT_EQ(list.Out(), "12\n");
       EXPECT_EQ(list.Err(), "");
       Areatool check(scratch, board.Path(), {"check"});
       EXPECT_LE(check.Wait(), 1) << check.Out();  // done, or problems found
       EXPECT_EQ(check.Err(), "");
     }},
};

TEST(TwoPrograms, WhileAnEditorHasTheBoardASecondWriterIsRefusedAndNoAreaIsLost) {
  for (const SecondProgram& second : kSecondPrograms) {
    SCOPED_TRACE(second.name);
    pty::TempDir board;
    pty::TempDir scratch;
    const std::string original = SampleBoard(12);
    board.Write("VIVUDUZ.DAT", original);
    pty::Session first(pty::EditorIn(board));
    ASSERT_TRUE(pty::OpenList(first, "12. ")) << first.Text();

    second.run(board, scratch, first.Pid());
    EXPECT_EQ(board.Read("VIVUDUZ.DAT"), original);

    AddAnAreaAndExit(first);
    const std::string after = board.Read("VIVUDUZ.DAT");
    ASSERT_EQ(after.size(), 13 * areafile::kRecordSize);
    // Area 1 is the new one; every old area follows it.
    EXPECT_EQ(after.substr(areafile::kRecordSize), original);
    EXPECT_FALSE(board.Exists("TEMPTXT.DAT"));
  }
}

// Readers started again and again while an editor sorts a large board: each one reads every
// area exactly once, as it was before or after the sort; none reads a sort half done.
TEST(TwoPrograms, ReadersDuringAnAlphaReadEveryAreaOnce) {
  pty::TempDir board;
  pty::TempDir scratch;
  const std::string original = SampleBoard(3000, 5);
  board.Write("VIVUDUZ.DAT", original);
  Areatool before(scratch, board.Path(), {"export"});
  const std::string exported = before.Out();
  std::vector<std::string> exported_rows;
  {
    std::istringstream rows(exported);
    for (std::string row; std::getline(rows, row);)
      exported_rows.push_back(row);
  }
  std::sort(exported_rows.begin(), exported_rows.end());

  pty::Session editor(pty::EditorIn(board));
  ASSERT_TRUE(pty::OpenList(editor, " 1. ")) << editor.Text();
  // The list takes keys once End has reached the last line.
  editor.Key(Named::kEnd);
  ASSERT_TRUE(editor.WaitFor(" 3000. ")) << editor.Text();
  editor.Alt('a');
  // The sort has begun (or, on a fast build, is already done).
  ASSERT_TRUE(editor.WaitUntil([&] {
    return editor.Shows("Swapping") || editor.Shows("Pimlo's FileArea Editor.");
  })) << editor.Text();
  int readers = 0;
  // Until the list is rebuilt after the sort (its title comes back), and a few more.
  for (int after_the_sort = 0; after_the_sort < 3; ++readers) {
    ASSERT_LT(readers, 500) << editor.Text();
    if (editor.Shows("Pimlo's FileArea Editor.")) ++after_the_sort;
    Areatool reader(scratch, board.Path(), {"export"});
    ASSERT_EQ(reader.Wait(), 0) << reader.Err();
    std::vector<std::string> rows;
    std::istringstream text(reader.Out());
    for (std::string row; std::getline(text, row);)
      rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    // Compared whole, reported short: a board of thousands of areas does not print.
    ASSERT_TRUE(rows == exported_rows)
        << "reader " << readers << " read " << rows.size() - 1 << " areas, not every one once";
    editor.WaitFor("Pimlo's FileArea Editor.", std::chrono::milliseconds(50));
  }
  editor.Alt('x');
  ASSERT_TRUE(editor.WaitExit().has_value()) << editor.Text();
  EXPECT_EQ(SortedRecords(board.Read("VIVUDUZ.DAT")), SortedRecords(original));
}

// Two imports at one time into two area files of one directory: each file gets its own areas.
TEST(TwoPrograms, TwoImportsInOneDirectoryEachReplaceTheirOwnFile) {
  pty::TempDir board;
  pty::TempDir scratch;
  const std::string a_areas = SampleBoard(400, 1);
  const std::string b_areas = SampleBoard(300, 2);
  board.Write("A.DAT", a_areas);
  board.Write("B.DAT", b_areas);
  for (const char* name : {"A.DAT", "B.DAT"}) {
    Areatool exported(scratch, board.Path(), {"export", "-f", name});
    std::ofstream(scratch.Path() + "/" + name + ".csv") << exported.Out();
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    board.Write("A.DAT", SampleBoard(5, 3));
    board.Write("B.DAT", SampleBoard(7, 4));
    Areatool a(scratch, board.Path(), {"import", "-f", "A.DAT", scratch.Path() + "/A.DAT.csv"});
    Areatool b(scratch, board.Path(), {"import", "-f", "B.DAT", scratch.Path() + "/B.DAT.csv"});
    EXPECT_EQ(a.Wait(), 0) << a.Err();
    EXPECT_EQ(b.Wait(), 0) << b.Err();
    EXPECT_TRUE(board.Read("A.DAT") == a_areas) << "A.DAT does not hold its own areas";
    EXPECT_TRUE(board.Read("B.DAT") == b_areas) << "B.DAT does not hold its own areas";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(board.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "B.DAT"}));
  }
}

}  // namespace
