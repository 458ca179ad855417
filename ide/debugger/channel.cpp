// The debugger channel over FIFO files or pipes, with its reader thread.
#include "channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/system/clock.h"
#include "platform/system/files.h"

namespace {

constexpr size_t HeaderSize = 20;

// Lowest byte first: 800 is 0x320 and becomes 20 03 00 00 in hex, and -1 becomes four FF bytes.
// GetLong collects the bytes in the opposite order.
void PutLong(char* at, int32_t value) {
  for (int k = 0; k < 4; k++) at[k] = char(uint32_t(value) >> (8 * k));
}

int32_t GetLong(const char* at) {
  uint32_t value = 0;
  // Without the uint8_t cast a byte of 0x80 or above could be sign-extended and overwrite the
  // higher bytes already collected.
  for (int k = 3; k >= 0; k--) value = value << 8 | uint8_t(at[k]);
  return int32_t(value);
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      // The FIFO write end is non-blocking, so a full FIFO reports EAGAIN; the send gives up once
      // a whole second brings no room. A pipe's write end stays blocking and waits inside write.
      pollfd wait{fd, POLLOUT, 0};
      if (poll(&wait, 1, 1000) <= 0) return false;
      continue;
    }
    if (written <= 0) return false;
    data += written, size -= size_t(written);
  }
  return true;
}

}  // namespace

int32_t ChannelTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return int32_t(int64_t(now) + local.tm_gmtoff);
}

std::unique_ptr<DebuggerChannel> DebuggerChannel::CreateFifo() {
  std::string folder = pl::CreateTemporaryDirectory("mallow-debug-");  // made with mode 0700
  if (folder.empty()) return nullptr;
  if (folder.back() != '/') folder += '/';
  std::unique_ptr<DebuggerChannel> channel(new DebuggerChannel);
  channel->Mode = 1;
  channel->FifoFolder = folder;
  channel->FifoName1 = folder + "to-ide";
  channel->FifoName2 = folder + "to-program";
  // Mode and the paths are set before this, so that on failure the destructor of the half-made
  // channel removes the folder and whichever FIFO exists.
  if (mkfifo(channel->FifoName1.c_str(), 0600) != 0 || mkfifo(channel->FifoName2.c_str(), 0600) != 0) return nullptr;
  return channel;
}

std::unique_ptr<DebuggerChannel> DebuggerChannel::CreatePipes() {
  std::unique_ptr<DebuggerChannel> channel(new DebuggerChannel);
  // All four ends close at exec, so no other child the IDE starts holds one and
  // the program's closing is seen; the program is given its two by its start.
  if (pipe2(channel->ReadPipe, O_CLOEXEC) != 0 || pipe2(channel->WritePipe, O_CLOEXEC) != 0) return nullptr;
  return channel;
}

DebuggerChannel::~DebuggerChannel() {
  Disconnect();
  CloseProgramDescriptors();
  CloseFd(ReadPipe[0]), CloseFd(WritePipe[1]);
  if (Mode == 1) {
    unlink(FifoName1.c_str()), unlink(FifoName2.c_str());
    rmdir(FifoFolder.c_str());
  }
}

std::string DebuggerChannel::ConnectString() const {
  if (Mode == 1) return "FifoFiles;" + FifoName1 + ";" + FifoName2;
  return "Pipes;" + std::to_string(ReadPipe[1]) + ";" + std::to_string(WritePipe[0]);
}

std::vector<int> DebuggerChannel::ProgramDescriptors() const {
  if (Mode == 1) return {};
  return {ReadPipe[1], WritePipe[0]};
}

// The read end reports a closed connection only when every copy of the write end is gone, the
// IDE's own included. In pipe mode ConnectString and ProgramDescriptors have to be used before
// this, since both slots turn to -1.
void DebuggerChannel::CloseProgramDescriptors() { CloseFd(ReadPipe[1]), CloseFd(WritePipe[0]); }

int64_t DebuggerChannel::Elapsed() const { return pl::ElapsedMilliseconds(); }

bool DebuggerChannel::Connect(int TimeoutMs) {
  if (Connected) return true;
  if (Mode == 1) {
    // A non-blocking open for reading succeeds with no writer present. A read would then return 0,
    // which ReadMessage takes for a broken connection, so the reader thread starts only after the
    // write side has opened too.
    ReadFd = open(FifoName1.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening the write side succeeds once the program reads its end; it opened
    // the end it writes before that.
    int64_t deadline = Elapsed() + TimeoutMs;
    while (ReadFd >= 0 && WriteFd < 0) {
      WriteFd = open(FifoName2.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (WriteFd >= 0 || errno != ENXIO || Elapsed() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    unlink(FifoName1.c_str()), unlink(FifoName2.c_str());
    rmdir(FifoFolder.c_str());
  } else {
    ReadFd = ReadPipe[0], WriteFd = WritePipe[1];
    // ReadFd and WriteFd own these ends now; the -1 keeps the destructor from closing the same
    // numbers twice.
    ReadPipe[0] = WritePipe[1] = -1;
  }
  int flags = ReadFd >= 0 ? fcntl(ReadFd, F_GETFL) : -1;
  if (ReadFd < 0 || WriteFd < 0 || fcntl(ReadFd, F_SETFL, (flags < 0 ? 0 : flags) | O_NONBLOCK) != 0) {
    // A second Connect after this fails too, as the FIFO files are removed and the pipe ends are
    // closed.
    CloseFd(ReadFd), CloseFd(WriteFd);
    return false;
  }
  HasReceived = false;
  ConnectTime = Elapsed();
  Connected = true;
  StopReading = false;
  Reader = std::thread([this] { ReadLoop(); });
  return true;
}

void DebuggerChannel::Disconnect() {
  {
    // The lock is released before the join, because the reader takes the same mutex and could
    // never finish otherwise.
    std::lock_guard lock(QueueMutex);
    StopReading = true;
  }
  if (Reader.joinable()) Reader.join();
  // Closed only after the reader has finished, or it could read from a descriptor number that was
  // reused.
  CloseFd(ReadFd), CloseFd(WriteFd);
  Connected = false;
}

void DebuggerChannel::Send(const DebuggerMessage& Message) {
  if (WriteFd < 0) return;
  char header[HeaderSize];
  // Message.DataSize is ignored: the size sent comes from Data.
  int32_t size = Message.Data.empty() ? 0 : int32_t(Message.Data.size());
  int32_t fields[] = {Message.Command, size, Message.Value1, Message.Value2, Message.Timestamp};
  for (int k = 0; k < 5; k++) PutLong(header + 4 * k, fields[k]);
  if (WriteAll(WriteFd, header, HeaderSize) && size > 0) WriteAll(WriteFd, Message.Data.data(), size_t(size));
}

bool DebuggerChannel::Receive(DebuggerMessage& Message) {
  std::lock_guard lock(QueueMutex);
  if (Queue.empty()) return false;
  Message = std::move(Queue.front());
  Queue.erase(Queue.begin());
  return true;
}

bool DebuggerChannel::CheckTimeout(DebuggerMessage& Message, const std::function<bool()>& ProgramRunning, int StartupTimeout) {
  std::lock_guard lock(QueueMutex);
  if (Ended || Failed) return false;
  int64_t now = Elapsed();
  auto failure = [&](int kind) {
    Message = DebuggerMessage{.Command = -1, .Value1 = kind, .Timestamp = ChannelTimestamp()};
    Failed = true;
    return true;
  };
  // With a StartupTimeout of 10000 the failure comes when more than 2000 ms have passed since
  // QuitTime; until then the reader can still queue what the program wrote last.
  if (Mode == 0 && QuitTime && now - QuitTime > StartupTimeout / 5) return failure(FailureQuit);
  if (Mode == 0 && !QuitTime && ProgramRunning && !ProgramRunning() && Queue.empty()) QuitTime = now;
  if (!HasReceived && now - ConnectTime > StartupTimeout) return failure(FailureTimeout);
  return false;
}

// A closing of the IDE's side is no failure of the program's.
void DebuggerChannel::Fail(int Kind) {
  std::lock_guard lock(QueueMutex);
  if (StopReading) return;
  Failed = true;
  // Unread messages are dropped, so the failure is the next thing Receive returns.
  Queue.clear();
  Queue.push_back(DebuggerMessage{.Command = -1, .Value1 = Kind, .Timestamp = ChannelTimestamp()});
}

// Reads until the program ended, the channel failed or the IDE disconnects;
// never more than the queue limit ahead of the GUI thread.
void DebuggerChannel::ReadLoop() {
  for (;;) {
    bool full = false;
    {
      std::lock_guard lock(QueueMutex);
      if (StopReading || Ended || Failed) return;
      full = Queue.size() >= size_t(ChannelQueueLimit);
    }
    DebuggerMessage message;
    if (!full && ReadMessage(message)) {
      std::lock_guard lock(QueueMutex);
      // CheckTimeout may have reported a failure while this message was being read; no message may
      // follow that report.
      if (!Failed) Queue.push_back(std::move(message));
      continue;
    }
    pollfd ready{ReadFd, POLLIN, 0};
    poll(&ready, 1, 10);
  }
}

bool DebuggerChannel::ReadExactly(char* Into, size_t Count) {
  size_t done = 0;
  while (done < Count) {
    ssize_t got = read(ReadFd, Into + done, Count - done);
    if (got > 0) {
      done += size_t(got);
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      {
        // Asked again on each wait, so that Disconnect isn't held up by a message whose rest never
        // comes.
        std::lock_guard lock(QueueMutex);
        if (StopReading) return false;
      }
      pollfd ready{ReadFd, POLLIN, 0};
      poll(&ready, 1, 1);
      continue;
    }
    return false;  // closed or a real error
  }
  return true;
}

bool DebuggerChannel::ReadMessage(DebuggerMessage& Message) {
  char header[HeaderSize];
  ssize_t got = read(ReadFd, header, HeaderSize);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  // A header can arrive in parts: after 12 bytes the other 8 are waited for. A read of 0 means the
  // other side closed.
  if (got <= 0 || (size_t(got) < HeaderSize && !ReadExactly(header + got, HeaderSize - size_t(got))))
    return Fail(FailureBroken), false;
  Message.Command = GetLong(header), Message.DataSize = GetLong(header + 4);
  Message.Value1 = GetLong(header + 8), Message.Value2 = GetLong(header + 12), Message.Timestamp = GetLong(header + 16);
  if (Message.DataSize < 0) return Fail(FailureBroken), false;  // nothing to find the next message by
  if (Message.DataSize > ChannelPayloadLimit) return Fail(FailureMemory), false;
  if (Message.DataSize > 0) {
    Message.Data.resize(size_t(Message.DataSize));
    if (!ReadExactly(Message.Data.data(), Message.Data.size())) return Fail(FailureBroken), false;
  }
  std::lock_guard lock(QueueMutex);
  HasReceived = true;
  // Set before ReadLoop queues the message: the loop then delivers it and returns, so the closing
  // that follows isn't read as a broken connection.
  if (Message.Command == 1) Ended = true;
  return true;
}
