// XML, JSON, regular expressions, SQLite and the fingerprints.
#include "platform/system/database.h"
#include "platform/system/fingerprint.h"
#include "platform/system/json.h"
#include "platform/system/regex.h"
#include "platform/system/xml.h"
#include "test_support.h"

namespace pl {
namespace {

// Parsing with true as second argument splits the prefix from the element name and puts the
// namespace in its own member; the xmlns:p declaration then no longer counts as an attribute.
TEST(Xml, ParsesWalksAndReportsErrors) {
  XmlDocument document = ParseXml(
      "<?xml version=\"1.0\"?>\n<p:project xmlns:p=\"urn:mallow\" version=\"1.0\">\n"
      "  <section name=\"files\"><file name=\"a &amp; b.mw\"/><file name=\"c.mw\"/></section>\n"
      "  <comment>line</comment>\n</p:project>",
      true);
  // The lines below dereference root, so a failed parse has to stop the test here and show the
  // parser's message.
  ASSERT_TRUE(document.root) << document.error;
  EXPECT_EQ(document.root->name, "project");
  EXPECT_EQ(document.root->namespaceUri, "urn:mallow");
  EXPECT_EQ(document.root->Attribute("version"), "1.0");
  EXPECT_FALSE(document.root->HasAttribute("xmlns:p"));
  std::vector<XmlNode*> files = document.root->FirstChild("section")->Children("file");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]->Attribute("name"), "a & b.mw");
  EXPECT_EQ(files[1]->parent->Attribute("name"), "files");
  EXPECT_EQ(document.root->FirstChild("comment")->text, "line");
  // An element left open yields no tree at all, not a partial one.
  EXPECT_EQ(ParseXml("<a>", false).root, nullptr);
  XmlDocument broken = ParseXml("<a>\n<b></a>", false);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_EQ(broken.errorLine, 2);
  std::string deep;   // past any stack's depth when built or freed by recursion
  for (int i = 0; i < 400000; i++) deep += "<a>";
  for (int i = 0; i < 400000; i++) deep += "</a>";
  XmlDocument tooDeep = ParseXml(deep, false);
  EXPECT_EQ(tooDeep.root, nullptr);
  EXPECT_EQ(tooDeep.error, "elements nested too deeply");
  std::string shallow;
  for (int i = 0; i < 100; i++) shallow += "<a>";
  for (int i = 0; i < 100; i++) shallow += "</a>";
  // Ordinary nesting must still pass, so the depth limit has to lie somewhere between 100 and
  // 400000 levels.
  EXPECT_NE(ParseXml(shallow, false).root, nullptr);
}

// Each node as kind:name:text, children in brackets.
std::string Outline(const XmlNode& node) {
  std::string out = std::to_string(int(node.kind)) + ":" + node.name + ":" + node.text;
  if (node.children.empty()) return out;
  out += "[";
  // Comparing addresses tells the first child from the rest, so commas stand only between
  // children.
  for (const auto& child : node.children) out += (&child == &node.children.front() ? "" : ",") + Outline(*child);
  return out + "]";
}

// Here root is a document node, since comments, the DTD and instructions can stand beside the top
// element. The entity &w; declared in the DTD is expanded in the note's text, while the DTD itself
// is kept as written.
TEST(Xml, KeepsEveryNodeKindWhenAsked) {
  XmlDocument document = ParseXmlNodes(
      "<?xml version=\"1.0\"?><!DOCTYPE note [<!ENTITY w \"world\"><!-- inside the DTD -->]>"
      "<!--top--><note id=\"1\">hello &w;<?app run now?><![CDATA[<raw>]]><!--in--><to/></note><?end ?>");
  ASSERT_TRUE(document.root) << document.error;
  // 0 element, 1 comment, 2 CDATA, 3 DTD, 4 instruction, 5 document
  EXPECT_EQ(Outline(*document.root),
            "5::[3:note:<!DOCTYPE note [<!ENTITY w \"world\"><!-- inside the DTD -->]>,1::top,"
            "0:note:hello world[4:app:run now,2::<raw>,1::in,0:to:],4:end:]");
  // The DTD and the top comment come first, so the note is child 2.
  EXPECT_EQ(document.root->children[2]->parent, document.root.get());
  EXPECT_EQ(ParseXmlNodes("<!DOCTYPE a SYSTEM \"a.dtd\"><a/>").root->children[0]->text, "<!DOCTYPE a SYSTEM \"a.dtd\">");
  EXPECT_EQ(ParseXml("<a><!--x--><![CDATA[y]]></a>").root->children.size(), 0u) << "the plain parse keeps elements only";
  // Although no CDATA node is kept, its characters still count as text of the enclosing element.
  EXPECT_EQ(ParseXml("<a><!--x--><![CDATA[y]]></a>").root->text, "y");
  EXPECT_EQ(ParseXmlNodes("<a>").root, nullptr);
  // A document needs an element; a comment alone is not enough, even when comments are kept.
  EXPECT_EQ(ParseXmlNodes("<!--only a comment-->").root, nullptr);
}

TEST(Xml, LaysOutATree) {
  XmlNode root;
  root.name = "project";
  root.SetAttribute("xmlns", "urn:x");
  XmlNode& section = root.AddChild("section");
  // Holds every character that needs escaping in an attribute. The line break must become &#10;,
  // because an XML reader turns a literal one into a space and the value would not survive the
  // round trip below.
  section.SetAttribute("name", "a\"<&>'\n");
  section.AddChild("watchlist").text = "a;b  <c>";
  // Comment text is laid out again: lines are trimmed, the blank one is dropped and runs of spaces
  // shrink to one, but the single tab stays. The watchlist text above keeps its double space.
  section.AddChild("comment").text = "  first   line\n\n   second\tline  \n";
  // An attribute with an empty value must still be written, not left out.
  section.AddChild("empty").SetAttribute("value", "");
  EXPECT_EQ(FormatXml(root),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
            "<project xmlns=\"urn:x\">\n"
            "  <section name=\"a&quot;&lt;&amp;&gt;&apos;&#10;\">\n"
            "    <watchlist>a;b &lt;c&gt;</watchlist>\n"
            "    <comment>\n      first line\n      second\tline\n    </comment>\n"
            "    <empty value=\"\"/>\n"
            "  </section>\n"
            "</project>\n");
  XmlDocument again = ParseXml(FormatXml(root));
  ASSERT_TRUE(again.root);
  EXPECT_EQ(again.root->FirstChild("section")->Attribute("name"), "a\"<&>'\n");
}

TEST(Json, ParsesWithoutThrowing) {
  std::optional<Json> value = ParseJson(R"({"cmd":"debug","n":[1,2]})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["cmd"], "debug");
  std::string error;
  EXPECT_FALSE(ParseJson("{broken", &error));
  EXPECT_FALSE(error.empty());
  // The byte FF never occurs in valid UTF-8. It is written as the replacement character U+FFFD,
  // the bytes EF BF BD, so bad text does not make formatting fail.
  EXPECT_EQ(FormatJson(Json{{"a", "\xFF"}}), "{\"a\":\"\xEF\xBF\xBD\"}");
}

// The second group is optional, which lets the test tell a group that matched from one that took
// no part.
TEST(Regex, FindsReplacesAndReportsBadPatterns) {
  Regex regex;
  ASSERT_TRUE(regex.Compile(R"((TODO|FIXME):\s*(\w+)?)", RegexCaseless));
  std::vector<RegexMatch> matches = regex.FindAll("; todo: first\n; FIXME:");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].start, 2u);
  EXPECT_EQ(matches[0].groups[1], std::make_pair(8L, 13L));
  EXPECT_EQ(matches[1].groups[1], std::make_pair(-1L, -1L));
  // \0 stands for the whole match, \1 and \2 for the parentheses.
  EXPECT_EQ(regex.ReplaceAll("todo: x", "[\\2/\\1/\\0]"), "[x/todo/todo: x]");
  Regex named;
  ASSERT_TRUE(named.Compile(R"(TODO:?\s*(?<display>\w+))"));
  EXPECT_EQ(named.GroupNumber("display"), 1);
  EXPECT_EQ(named.GroupNumber("mark"), -1);
  RegexMatch found;
  ASSERT_TRUE(named.Find("; TODO: later", 0, found));
  // GroupNumber counts from 1 as patterns do, while groups counts from 0, hence the subtraction.
  EXPECT_EQ(found.groups[size_t(named.GroupNumber("display") - 1)], std::make_pair(8L, 13L));
  Regex empty;
  ASSERT_TRUE(empty.Compile("x*"));
  EXPECT_EQ(empty.ReplaceAll("ab", "-"), "-a-b-");   // empty matches still advance
  Regex utf8;
  ASSERT_TRUE(utf8.Compile("^.$"));
  // These three bytes are one character, so the single dot matches only if the pattern works on
  // UTF-8 characters and not on bytes.
  EXPECT_TRUE(utf8.Matches("\xE2\x82\xAC"));
  Regex bad;
  EXPECT_FALSE(bad.Compile("a(b"));
  EXPECT_FALSE(bad.Error().empty());
  // Offset 3 is the end of "a(b", where the closing parenthesis is found missing.
  EXPECT_EQ(bad.ErrorOffset(), 3);
  EXPECT_FALSE(bad.Matches("ab"));
}

using DatabaseTest = ScratchFolderTest;

TEST_F(DatabaseTest, BindsValuesAndReadsRows) {
  Database database;
  ASSERT_TRUE(database.Open(Path("history.db")));
  ASSERT_TRUE(database.Execute("CREATE TABLE event (id INTEGER PRIMARY KEY, name TEXT, data BLOB)"));
  // Pasted into the SQL, the quote would end the literal and the rest would run as a statement.
  // Bound, it is plain data and must come back unchanged.
  const std::string hostile = "x'); DROP TABLE event; --";
  Statement insert = database.Prepare("INSERT INTO event (name, data) VALUES (?, ?)");
  ASSERT_TRUE(insert.IsValid());
  insert.Bind(1, hostile).BindBlob(2, std::string("\0\1", 2));
  // An insert yields no row, so Step returns false on success as well; only Failed tells the two
  // apart.
  EXPECT_FALSE(insert.Step());
  EXPECT_FALSE(insert.Failed());
  EXPECT_EQ(database.LastInsertId(), 1);
  Statement select = database.Prepare("SELECT id, name, data FROM event WHERE name = ?1");
  select.Bind(1, hostile);
  ASSERT_TRUE(select.Step());
  EXPECT_EQ(select.ColumnInteger(0), 1);
  EXPECT_EQ(select.ColumnText(1), hostile);
  // The length is given because a blob may hold zero bytes; a plain C string would end at the
  // first one.
  EXPECT_EQ(select.ColumnText(2), std::string("\0\1", 2));
  EXPECT_FALSE(select.Step());
  EXPECT_FALSE(database.Prepare("SELECT nonsense FROM").IsValid());
  EXPECT_FALSE(database.Error().empty());
}

TEST_F(DatabaseTest, OpensAnExistingFileOnlyWhenAsked) {
  Database database;
  EXPECT_FALSE(database.Open(Path("missing.db"), false));
  // The refused open must not leave an empty file behind either.
  EXPECT_FALSE(FileExists(Path("missing.db")));
  ASSERT_TRUE(database.Open(Path("made.db")));
  database.Close();
  // Opening and closing alone made the file, with no table written.
  EXPECT_TRUE(database.Open(Path("made.db"), false));
}

TEST(Fingerprint, KnownDigests) {
  EXPECT_EQ(Md5Fingerprint(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Fingerprint("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  std::string long_text(1000, 'a');
  Md5 pieces;
  // Pieces of 7 bytes do not line up with MD5's 64-byte blocks, so Add has to carry remainders
  // from call to call; the last piece has 6 bytes.
  for (size_t i = 0; i < long_text.size(); i += 7) pieces.Add(long_text.substr(i, 7));
  EXPECT_EQ(pieces.HexDigest(), Md5Fingerprint(long_text));
  // After 56 bytes the padding byte and the 8-byte length no longer fit in one 64-byte block (56 +
  // 1 + 8 = 65), so a second block is needed.
  EXPECT_EQ(Md5Fingerprint(std::string(56, 'x')).size(), 32u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // Passing an earlier result as second argument continues the checksum as if the parts were one
  // text.
  EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
  // A file that cannot be read gives an empty string, distinct from the digest of empty content
  // above.
  EXPECT_EQ(Md5FileFingerprint("/no/such/file"), "");
}

}  // namespace
}  // namespace pl
