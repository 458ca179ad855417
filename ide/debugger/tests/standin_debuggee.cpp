// A stand-in for a program debugged as a process of its own, for the tests: it
// opens the channel named by MALLOW_DEBUGGER, reports a start with two
// procedures, stops at a breakpoint and answers the data windows' requests
// from a fixed little program state: globals a (a long) and p (a structure
// with x and y), a local i in Calc(), a global array arr whose dimensions count
// the requests for it, two call-stack frames and call counts. A request to view
// a container or an evaluation is told back as a debug line; every expression
// evaluates to a. The debug output window's expressions evaluate to "is"
// and the expression.
// Each answer of the watch list is followed by one updated value. Its memory
// is 64 bytes at 4096: "Hello", then each byte its own offset; with the option
// --show-memory it asks for the memory viewer at its first stop, preset to 16
// bytes at 4096. Its profiler counts the five lines of its main file 1, 3, 3, 0
// and 1 times, and the three lines of include file k (named after the options)
// k, 0 and 2k times. Three registers, RAX, RIP (with a note) and RSP; four
// libraries: an image of 2 x 2 pixels, a shape for the test
// plug-in, one for a plug-in that must not be loaded, and an XML document (with
// a second object that is no well-formed XML). It
// reports purifier intervals of 100, 1, 0 and 20000 lines; a data breakpoint
// is accepted and true at once unless its condition is "bad"; it runs on when
// told to continue.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int ReadFd = -1, WriteFd = -1;

std::string Long(int32_t value) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; k++) bytes[size_t(k)] = char(uint32_t(value) >> (8 * k));
  return bytes;
}
std::string Text8(const std::string& text) { return text + std::string(1, '\0'); }
std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes + std::string(2, '\0');
}
std::string Byte(int value) { return std::string(1, char(value)); }

std::string Quad(int64_t value) { return Long(int32_t(value)) + Long(int32_t(value >> 32)); }
std::string Word(int value) { return std::string{char(value & 255), char(value >> 8)}; }

void Send(int32_t command, int32_t value1, int32_t value2, const std::string& payload = "") {
  std::string message;
  for (int32_t field : {command, int32_t(payload.size()), value1, value2, 0}) message += Long(field);
  message += payload;
  for (size_t done = 0; done < message.size();) {
    ssize_t written = write(WriteFd, message.data() + done, message.size() - done);
    if (written <= 0) std::exit(1);
    done += size_t(written);
  }
}

bool ReadExactly(char* into, size_t count) {
  for (size_t done = 0; done < count;) {
    ssize_t got = read(ReadFd, into + done, count - done);
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

int32_t GetLong(const char* at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; k--) value = value << 8 | uint8_t(at[k]);
  return int32_t(value);
}

bool Connect() {
  const char* connect = std::getenv("MALLOW_DEBUGGER");
  if (!connect) return false;
  std::string text = connect;
  size_t first = text.find(';'), second = text.find(';', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  std::string kind = text.substr(0, first), one = text.substr(first + 1, second - first - 1), two = text.substr(second + 1);
  if (kind == "Pipes") {
    WriteFd = std::atoi(one.c_str()), ReadFd = std::atoi(two.c_str());
    return true;
  }
  // The end this side writes first, then the one it reads: the order the IDE waits in.
  WriteFd = open(one.c_str(), O_WRONLY);
  ReadFd = open(two.c_str(), O_RDONLY);
  return WriteFd >= 0 && ReadFd >= 0;
}

constexpr int TypeLong = 5, TypeStructure = 7;
constexpr uint32_t MemoryStart = 4096, MemorySize = 64;

// The texts of a request, zero-terminated UTF-16 of ASCII characters.
std::vector<std::string> Utf16Texts(const std::string& payload) {
  std::vector<std::string> texts(1);
  for (size_t at = 0; at + 1 < payload.size(); at += 2)
    if (payload[at] == 0 && payload[at + 1] == 0) texts.emplace_back();
    else texts.back() += payload[at];
  return texts;
}

// Command 8: the range as numbers; the end is a length when Value1 is 1.
void AnswerMemory(const std::string& payload, int32_t isLength) {
  std::vector<std::string> texts = Utf16Texts(payload);
  if (texts.size() < 2) return Send(12, 0, 0);
  char* rest = nullptr;
  unsigned long start = std::strtoul(texts[0].c_str(), &rest, 10);
  unsigned long end = std::strtoul(texts[1].c_str(), nullptr, 10);
  if (isLength) end += start;
  if (*rest || start < MemoryStart || end > MemoryStart + MemorySize || end <= start)
    return Send(12, 0, 0, "Address out of range");
  std::string bytes;
  for (unsigned long address = start; address < end; address++) {
    uint32_t offset = uint32_t(address - MemoryStart);
    bytes += char(offset < 5 ? "Hello"[offset] : offset);
  }
  Send(12, int32_t(start), 0, bytes);
}

}  // namespace

int64_t Registers[3] = {255, -1, 4096};

std::string Library(const std::string& id, const std::string& title, const std::string& columns, int32_t flags) {
  return Text8(id) + Text8(title) + Text8(columns) + Long(flags);
}

constexpr int LibraryCount = 4;
// Every node kind the XML viewer shows, at the top and inside elements.
const char* XmlObject =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE shop>\n<!-- stock -->\n"
    "<shop name=\"corner\"><item ID=\"7\" id=\"8\" price=\"2\">apple<![CDATA[<fresh>]]></item>"
    "<?print now?><shelf><item/></shelf></shop>";

// Commands 26 and 27: the object's announcement, then its text or viewer data.
void AnswerObject(int32_t command, int32_t library, const std::string& payload) {
  if (payload.size() < 8 || library < 0 || library >= LibraryCount) return;
  int32_t id = GetLong(payload.data());
  Send(31, id, 0);
  if (command == 26) return Send(32, 0, 0, Text8("Object " + std::to_string(id)));
  if (library == 0) {  // 2 x 2 pixels, blue, green, red, white in this viewer's byte order
    std::string rows = std::string("\xFF\0\0\0\0\xFF\0\0", 8) + std::string("\0\0\xFF\0\xFF\xFF\xFF\0", 8);
    return Send(33, 0, 0, Long(4) + Long(4) + Long(8) + Long(2) + Long(2) + rows);
  }
  if (library == 3) return Send(33, 0, 0, id == 42 ? "<shop><item></shop>" : XmlObject);
  Send(33, 0, 0, library == 1 ? "120x40" : "10x10");
}

// Command 32: the counts of every line, the main file's first.
std::string ProfilerCounts(size_t includes) {
  std::string counts = Long(1) + Long(3) + Long(3) + Long(0) + Long(1);
  for (int32_t k = 1; k <= int32_t(includes); k++) counts += Long(k) + Long(0) + Long(2 * k);
  return counts;
}

// Command 31: each file's first line, the main file's five lines first.
void SendLineTable(size_t includes) {
  std::string firstLines = Long(0);
  for (size_t k = 0; k < includes; k++) firstLines += Long(int32_t(5 + 3 * k));
  Send(34, int32_t(1 + includes), int32_t(5 + 3 * includes), firstLines);
}

// Arguments: the main source file the program was compiled from, then
// --show-memory or include files, in any order.
int main(int argc, char** argv) {
  if (argc < 2 || !Connect()) return 2;
  std::string main = argv[1], fileTable;
  bool showMemory = false;
  std::vector<std::string> includes;
  for (int k = 2; k < argc; k++)
    if (std::string(argv[k]) == "--show-memory") showMemory = true;
    else includes.push_back(argv[k]), fileTable += Text8(argv[k]);
  Send(2, 4, 2 << 16 | 2);  // a 64-bit program on Linux
  Send(0, int32_t(includes.size()), 12, Text8(main.substr(0, main.rfind('/') + 1)) + Text8(main) + fileTable);
  Send(24, 2, 0, Text8("Calc") + Text8("") + Text8("Draw") + Text8("Gfx"));
  Send(49, 1, 0, Long(100) + Long(1) + Long(0) + Long(20000));
  Send(3, 4, 7);  // stopped at a breakpoint on line 5
  if (showMemory) Send(43, 2, 0, Quad(MemoryStart) + Quad(16));
  std::vector<std::string> watches;
  int32_t a = 41;
  int arrayAnswers = 0;
  for (;;) {
    char header[20];
    if (!ReadExactly(header, sizeof header)) return 0;
    int32_t command = GetLong(header), size = GetLong(header + 4), value1 = GetLong(header + 8);
    std::string payload(size_t(size > 0 ? size : 0), '\0');
    if (!payload.empty() && !ReadExactly(payload.data(), payload.size())) return 0;
    switch (command) {
      case 9:
        Send(13, 0, 4, Byte(TypeLong) + Byte(0) + Byte(1) + Long(0) + Text8("a") + Text8("") +
                           Byte(TypeStructure) + Byte(0) + Byte(1) + Long(0) + Text8("p.Point") + Text8("") +
                           Byte(TypeLong) + Byte(0) + Byte(1) + Long(1) + Text8("x") + Text8("") +
                           Byte(TypeLong) + Byte(0) + Byte(1) + Long(1) + Text8("y") + Text8(""));
        break;
      case 10:
        Send(14, 0, 4, Byte(TypeLong) + Long(a) + Byte(TypeStructure) + Byte(TypeLong) + Long(3) + Byte(TypeLong) + Long(-4));
        break;
      case 11: Send(15, 0, 1, Byte(TypeLong) + Byte(0) + Byte(3) + Long(0) + Text8("i") + Long(2)); break;
      case 12:  // one global array whose dimensions count the requests for it
        if (value1) Send(16, 1, 1, Text8("arr") + Text8("") + Text8("(" + std::to_string(++arrayAnswers) + ")") + Byte(TypeLong) + Byte(1));
        else Send(16, 0, 0);
        break;
      case 13: case 14: Send(command + 4 + (command - 12), value1, 0); break;
      case 15: {  // every view is of the list pts() of two points; a debug line tells what was asked
        std::vector<std::string> texts = Utf16Texts(payload);
        std::string asked = "view " + texts[0] + " " + std::to_string(value1) + " " + std::to_string(GetLong(header + 12));
        if (value1 == 2 && texts.size() > 1) asked += " " + texts[1];
        Send(5, 8, 0, Utf16(asked));
        Send(19, TypeStructure, 6, Utf16("pts()") + Byte(TypeLong) + Byte(0) + Long(1) + Text8("x") + Byte(TypeLong) + Byte(0) +
                                       Long(1) + Text8("y") + Byte(255) + Long(0) + Long(0) + Long(1) + Long(2) + Long(1) +
                                       Long(0) + Long(3) + Long(4));  // 64-bit indexes
        break;
      }
      case 16: Send(22, 2, 4, Long(1) + Utf16("Calc(1)") + Long(9) + Utf16("Main")); break;
      case 17: Send(23, value1, 1, Byte(TypeLong) + Byte(0) + Byte(3) + Long(0) + Text8("i") + Long(value1 + 10)); break;
      case 19: Send(25, 2, 0, Long(3) + Long(1)); break;
      case 21: watches.push_back(payload.substr(0, payload.find('\0'))); break;
      case 22:
        if (value1 < 0) watches.clear();
        else if (size_t(value1) < watches.size()) watches.erase(watches.begin() + value1);
        break;
      case 23: {
        std::string list;
        for (const std::string& name : watches) list += Byte(TypeLong) + Byte(1) + Byte(1) + Long(-1) + Text8(name) + Long(a);
        Send(27, int32_t(watches.size()), 0, list);
        if (!watches.empty()) Send(28, 0, ++a);  // the value moved on
        break;
      }
      case 8: AnswerMemory(payload, value1); break;
      case 4: Send(9, 3, 0, Word(0) + Word(0x8002) + Word(1) + Text8("RAX") + Text8("RIP") + Text8("RSP")); break;
      case 5: Send(10, 0, 0, Quad(Registers[0]) + Quad(Registers[1]) + Quad(Registers[2]) + Text8("main+4")); break;
      case 6:
        if (value1 >= 0 && value1 < 3 && payload.size() == 8) Registers[value1] = GetLong(payload.data());
        break;
      case 7: Send(11, 0, 0, Text8("Calc() line 3\nMain line 5")); break;
      case 24:
        Send(29, LibraryCount, 0,
             Library("TQ_LIBRARY_Image", "Images", "Name\t100\tSize\t80", 6) + Library("TEST_LIBRARY_Shapes", "Shapes", "Shape\t120", 6) +
                 Library("TEST_LIBRARY_Writable", "Other", "Name\t80", 6) + Library("TQ_LIBRARY_Xml", "XML", "Document\t120", 6));
        break;
      case 25: {
        const char* rows[LibraryCount] = {"logo\t2 x 2", "box", "other", "shop"};
        if (value1 == 3) Send(30, 3, 2, Quad(41) + Text8("shop") + Quad(42) + Text8("broken"));
        else if (value1 >= 0 && value1 < LibraryCount) Send(30, value1, 1, Quad(11 + 10 * value1) + Text8(rows[value1]));
        break;
      }
      case 26: case 27: AnswerObject(command, value1, payload); break;
      case 2:
        if (value1 == 1) Send(4, 0, 0);
        break;
      case 3:
        if (value1 == 4 && payload.size() >= 6) {
          int32_t id = GetLong(payload.data());
          bool isBad = Utf16Texts(payload.substr(4))[0] == "bad";
          Send(39, isBad ? 2 : 1, id);
          if (!isBad) Send(39, 3, id, "checking"), Send(39, 5, id);
        }
        break;
      case 28: case 29: Send(42, 0, command == 28); break;
      case 31: SendLineTable(includes.size()); break;
      case 32: Send(35, 0, 0, ProfilerCounts(includes.size())); break;
      case 34: {  // an evaluation under the mouse, told back as a debug line, answered with a
        std::string expression = Utf16Texts(payload)[0];
        Send(5, 8, 0, Utf16("eval " + expression + " " + std::to_string(GetLong(header + 12))));
        Send(36, value1, 6, Long(a) + Utf16(expression));
        break;
      }
      case 33: {  // the debug output window's evaluation: a text, or an error for "bad"
        std::string expression = Utf16Texts(payload)[0];
        if (expression == "bad") Send(36, value1, 0, Text8("Variable not found: bad"));
        else Send(36, value1, 4, Utf16("is " + expression) + Utf16(expression));
        break;
      }
      case 35: {  // a variable set: the value as given
        std::vector<std::string> texts = Utf16Texts(payload);
        if (texts.size() > 1) Send(37, value1, 4, Utf16(texts[1]) + Utf16(texts[0]));
        break;
      }
      case 37: return 0;
      default: break;
    }
  }
}
