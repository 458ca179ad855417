// The structure viewer's member query through the build core's channel to a
// stand-in compiler: the line it sends holds the name alone, and a compiler that
// stops or falls silent before its closing line ends the query.
#include <gtest/gtest.h>

#include "fakecompiler.h"
#include "structurerows.h"

class MemberQueryTest : public FakeCompilerTest {};

TEST_F(MemberQueryTest, NamesWithLineBreaksAndTabsSendOneLine) {
  Steer("lists/STRUCTURE_Point", "x.l\ny.l\nOUTPUT\tCOMPLETE");
  CommandLineBuildMode = 0;
  ASSERT_TRUE(StartFake());
  std::vector<std::string> answer;
  ASSERT_TRUE(QueryCompilerMembers(MemberQueryLine(false, " Po\tin\r\nt "), answer));
  EXPECT_EQ(answer, (std::vector<std::string>{"x.l", "y.l", "OUTPUT\tCOMPLETE"}));
  std::vector<std::string> sent = LinesOf(Steering + "requests.log");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "STRUCTURE\tPoint");
}

TEST_F(MemberQueryTest, AnswersCutShortEndTheQuery) {
  Steer("lists/STRUCTURE_Stops", "x.l\n!EXIT");
  Steer("lists/STRUCTURE_Silent", "x.l\n!SLEEP 8");
  CommandLineBuildMode = 0;
  ASSERT_TRUE(StartFake());
  std::vector<std::string> answer;
  EXPECT_FALSE(QueryCompilerMembers(MemberQueryLine(false, "Stops"), answer)) << "end of file";
  EXPECT_TRUE(answer.empty());
  ASSERT_TRUE(WaitCompilerReady(false));
  EXPECT_FALSE(QueryCompilerMembers(MemberQueryLine(false, "Silent"), answer)) << "time-out";
  EXPECT_TRUE(answer.empty());
}
