// The shipped boards as `windlass levels check --table` found them in the one run this suite
// makes of it (tests/app/levels_run.cmake): all pass, and the table is the one in the docs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the one run wrote to LEVELS_RUN.
std::string Found(const std::string& name) {
  return Read(std::string(LEVELS_RUN) + "/" + name);
}

TEST(LevelsCheck, EveryShippedBoardPasses) {
  const std::string out = Found("check.txt");
  EXPECT_EQ(Found("status"), "0") << out << Found("check.err");
  EXPECT_NE(out.find("50 of 50 boards pass"), std::string::npos) << out << Found("check.err");
}

TEST(LevelsStats, OneRowPerShippedBoard) {
  const std::string table = Found("table.md");
  int rows = 0;
  for (size_t at = table.find("\n| "); at != std::string::npos; at = table.find("\n| ", at + 1))
    ++rows;
  EXPECT_EQ(rows, 50) << table;  // the header's first line starts the file, not after a newline
  EXPECT_NE(table.find("| 01 | First knot | 1 | 1 | 0 | 0 | 0 | 1 |"), std::string::npos) << table;
}

TEST(LevelsStats, DocsShowTheCurrentTable) {
  const std::string doc = Read(WINDLASS_ASSETS "/../docs/levels.md");
  const size_t at = doc.find("| Board |");
  ASSERT_NE(at, std::string::npos) << "docs/levels.md has no table";
  EXPECT_EQ(doc.substr(at), Found("table.md")) << "regenerate the table: windlass levels stats";
}

// `levels stats` prints the rows `check --table` writes (two small boards, to stay quick).
TEST(LevelsStats, PrintsTheRowsTheCheckTables) {
  const std::string table = Found("table.md");
  const std::string header = table.substr(0, table.find("\n| 01 ") + 1);
  std::string rows;
  for (const char* board : {"| 01 |", "| 02 |"}) {
    const size_t at = table.find(std::string("\n") + board);
    ASSERT_NE(at, std::string::npos) << table;
    rows += table.substr(at + 1, table.find('\n', at + 1) - at);
  }
  std::string out;
  const std::string command = std::string("'") + WINDLASS_BIN + "' levels stats '" +
                              WINDLASS_ASSETS "/Stage/01.json' '" WINDLASS_ASSETS "/Stage/02.json'";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int raw = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
  EXPECT_EQ(out, header + rows);
}

}  // namespace
