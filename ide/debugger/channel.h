// The debugger channel to a program debugged as a separate process: messages
// (a 20-byte header, then DataSize payload bytes) both ways over two FIFO files
// or two pipes. A reader thread moves whole incoming messages into a queue that
// the GUI thread empties; a broken connection, a program that quit or one that
// never talks becomes a failure message (command -1).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DebuggerMessage {
  int32_t Command = 0, DataSize = 0, Value1 = 0, Value2 = 0, Timestamp = 0;
  std::string Data;
};

// Failure kinds of command -1.
enum ChannelFailure { FailureMemory = 1, FailureBroken = 2, FailureQuit = 3, FailureTimeout = 4 };

constexpr int ChannelQueueLimit = 800;
constexpr int32_t ChannelPayloadLimit = 256 << 20;  // larger announced payloads fail as "no memory"

class DebuggerChannel {
 public:
  // FIFO files in a new folder only the user may enter; none when that fails.
  static std::unique_ptr<DebuggerChannel> CreateFifo();
  static std::unique_ptr<DebuggerChannel> CreatePipes();
  ~DebuggerChannel();

  // "FifoFiles;<read by the IDE>;<written by the IDE>" or "Pipes;<program's write fd>;<program's read fd>".
  std::string ConnectString() const;
  // Opens the IDE's ends; with FIFO files waits (at most TimeoutMs) until the
  // program has opened its ends (first the one it writes), then removes the
  // files and their folder: nobody else can open them afterwards.
  bool Connect(int TimeoutMs);
  void Disconnect();
  void Send(const DebuggerMessage& Message);
  // The oldest queued message; false when none.
  bool Receive(DebuggerMessage& Message);
  // A failure message when the program quit (pipes; seen ended for a fifth of
  // StartupTimeout with an empty queue) or sent nothing within StartupTimeout.
  bool CheckTimeout(DebuggerMessage& Message, const std::function<bool()>& ProgramRunning, int StartupTimeout);
  // The program's two ends in pipe mode, for the starter to keep open in the child.
  std::vector<int> ProgramDescriptors() const;
  // After the program started with its ends: the IDE closes its copies.
  void CloseProgramDescriptors();
  std::string Folder() const { return FifoFolder; }
  bool IsFifo() const { return Mode == 1; }

 private:
  DebuggerChannel() = default;
  void ReadLoop();
  // One whole message, or a failure; false when nothing is waiting.
  bool ReadMessage(DebuggerMessage& Message);
  bool ReadExactly(char* Into, size_t Count);  // waits for the rest of a started message
  void Fail(int Kind);
  int64_t Elapsed() const;

  int Mode = 0;  // 1 FIFO files, 0 pipes
  std::string FifoFolder, FifoName1, FifoName2;
  int ReadPipe[2] = {-1, -1}, WritePipe[2] = {-1, -1};
  int ReadFd = -1, WriteFd = -1;
  std::thread Reader;
  bool StopReading = false;
  bool Connected = false, Ended = false, Failed = false, HasReceived = false;
  int64_t ConnectTime = 0, QuitTime = 0;
  std::mutex QueueMutex;  // guards the queue and the flags the reader sets
  std::vector<DebuggerMessage> Queue;
};

int32_t ChannelTimestamp();  // local date and time in seconds since 1970, cut to 32 bits
