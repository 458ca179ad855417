#include "httpserver.h"

#include <arpa/inet.h>
#include <cerrno>
#include <ctime>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t ReadChunk = 16 * 1024;
constexpr int MaxEvents = 256;
// A file above this is sent with the socket corked: the kernel then sends full
// segments only, the last one once the file is out. A smaller one leaves with
// its head in one segment anyway.
constexpr size_t CorkedFileBytes = 64 * 1024;

std::time_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec;
}

std::string AddressText(const sockaddr_storage &address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr, text, sizeof text);
  return text;
}

enum class Phase { ReadingHead, Sending };

// One client connection and the answer it is being sent.
struct Connection {
  int fd = -1;
  std::string client;
  Phase phase = Phase::ReadingHead;
  std::string received;              // bytes read and not yet taken as a head
  std::time_t deadline = 0;          // when the current wait gives up
  bool head_begun = false;           // a byte of the next head has come
  bool peer_done = false;            // the client has shut its side
  // The answer in flight.
  HttpRequest request;
  std::unique_ptr<HttpResponse> response;
  std::string head;                  // status line and fields, then a short body
  size_t head_sent = 0;
  size_t file_left = 0;
  bool keep_alive = false;
  bool wants_write = false;          // epoll waits for EPOLLOUT
  bool corked = false;               // TCP_CORK is set for this answer
};

}  // namespace

// The part of the server each worker thread runs, over its own connections.
class Worker {
public:
  Worker(const RequestHandler &handler, const RequestLogger &logger, const LogSink &log_sink,
         const ServerLimits &limits, std::atomic<int> &count)
      : handler_(handler), logger_(logger), log_sink_(log_sink), limits_(limits), count_(count) {}

  void Run(int listen_fd, int stop_fd) {
    listen_fd_ = listen_fd;
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    WatchListening();
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.ptr = &stop_fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_fd, &watch);
    epoll_event events[MaxEvents];
    std::time_t last_sweep = Now();
    for (;;) {
      int n = epoll_wait(epoll_, events, MaxEvents, 1000);
      for (int i = 0; i < n; ++i) {
        void *tag = events[i].data.ptr;
        if (tag == &stop_fd) return FlushLog(), CloseAll();
        if (tag == &listen_fd_) AcceptOne();
        else Serve(*static_cast<Connection *>(tag), events[i].events);
      }
      FlushLog();
      closed_.clear();
      if (Now() != last_sweep) last_sweep = Now(), CloseExpired();
    }
  }

private:
  // A new connection wakes only the first worker waiting in the listening
  // socket's queue, in the order the workers joined it.
  void WatchListening() {
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLEXCLUSIVE;
    watch.data.ptr = &listen_fd_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_fd_, &watch);
  }

  // One connection per wake-up: a worker that took every waiting connection would
  // serve a burst of new clients alone while the others idle. The listening socket
  // stays ready while more wait, and each new one wakes a worker that is waiting.
  // Having taken one, the worker joins the queue again at its end, so the next
  // goes to another: else the first workers in the queue hold most connections
  // and their clients wait longest.
  void AcceptOne() {
    sockaddr_storage address;
    socklen_t length = sizeof address;
    int fd = accept4(listen_fd_, reinterpret_cast<sockaddr *>(&address), &length,
                     SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;   // EAGAIN, or out of descriptors: try again at the next wake
    epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_fd_, nullptr);
    WatchListening();
    if (count_.fetch_add(1) >= limits_.max_connections) {
      count_.fetch_sub(1);
      close(fd);
      return;
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->client = AddressText(address);
    connection->deadline = Now() + limits_.head_seconds;
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.ptr = connection.get();
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watch);
    connections_.emplace(fd, std::move(connection));
  }

  void FlushLog() {
    if (!log_lines_.empty()) log_sink_(log_lines_), log_lines_.clear();
  }

  void Serve(Connection &c, uint32_t events) {
    if (c.fd < 0) return;   // closed earlier in this wake
    if (events & EPOLLERR) return Close(c);
    if (c.phase == Phase::Sending) Send(c);
    else if (!Receive(c)) return Close(c);
    if (c.fd >= 0 && c.phase == Phase::ReadingHead) TakeRequests(c);
    // A client that has stopped sending gets the answers to what it sent, then the close.
    if (c.fd >= 0 && c.phase == Phase::ReadingHead && c.peer_done) Close(c);
  }

  // Reads what has come; false on a broken connection.
  bool Receive(Connection &c) {
    char buffer[ReadChunk];
    while (c.received.size() <= MaxRequestHeadBytes) {   // beyond, the parser refuses it
      ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
      if (got == 0) return c.peer_done = true;
      if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      c.received.append(buffer, size_t(got));
      if (!c.head_begun) c.head_begun = true, c.deadline = Now() + limits_.head_seconds;
      // A short read took all there was; epoll is level-triggered, so what comes
      // later (the close included) wakes the worker again without a read that
      // only says "nothing more".
      if (size_t(got) < sizeof buffer) break;
    }
    return true;
  }

  // Answers every whole head received, in order, while each answer goes out at once.
  void TakeRequests(Connection &c) {
    while (c.phase == Phase::ReadingHead && !c.received.empty()) {
      size_t head_size = 0;
      HeadResult result = ParseRequestHead(c.received, c.request, head_size);
      if (result == HeadResult::Incomplete) return;
      auto response = std::make_unique<HttpResponse>();
      if (result == HeadResult::Complete) {
        c.received.erase(0, head_size);
        // Bodies are never read: a request that has one ends its connection.
        bool has_body = c.request.HasHeader("Transfer-Encoding") ||
                        (c.request.HasHeader("Content-Length") && c.request.Header("Content-Length") != "0");
        c.keep_alive = c.request.WantsKeepAlive() && !has_body && !c.peer_done;
        handler_(c.request, *response);
      } else {
        c.request = HttpRequest{};
        c.received.clear();
        c.keep_alive = false;
        response->SetText(result == HeadResult::TooLarge ? 431 : 400,
                          result == HeadResult::TooLarge ? "Request Header Fields Too Large" : "Bad Request");
      }
      StartAnswer(c, std::move(response));
      Send(c);
      if (c.fd < 0) return;   // closed by Send
    }
  }

  void StartAnswer(Connection &c, std::unique_ptr<HttpResponse> response) {
    bool is_head = c.request.method == "HEAD";
    c.head = response->HeadText(c.keep_alive);
    if (!is_head && response->file < 0) c.head += response->body;
    c.file_left = is_head ? 0 : (response->file >= 0 ? response->file_length : 0);
    if (c.file_left > CorkedFileBytes) SetCork(c, true);
    c.head_sent = 0;
    c.response = std::move(response);
    c.phase = Phase::Sending;
    c.deadline = Now() + limits_.send_stall_seconds;
  }

  void Send(Connection &c) {
    while (c.head_sent < c.head.size()) {
      int more = c.file_left > 0 ? MSG_MORE : 0;
      ssize_t sent = send(c.fd, c.head.data() + c.head_sent, c.head.size() - c.head_sent, MSG_NOSIGNAL | more);
      if (sent < 0) return WaitOrClose(c);
      c.head_sent += size_t(sent);
      c.deadline = Now() + limits_.send_stall_seconds;
    }
    while (c.file_left > 0) {
      ssize_t sent = sendfile(c.fd, c.response->file, &c.response->file_offset, c.file_left);
      if (sent < 0) return WaitOrClose(c);
      if (sent == 0) return Close(c);   // the file shrank while being sent
      c.file_left -= size_t(sent);
      c.deadline = Now() + limits_.send_stall_seconds;
    }
    if (c.corked) SetCork(c, false);
    Finish(c);
  }

  void SetCork(Connection &c, bool on) {
    int value = on;
    setsockopt(c.fd, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
    c.corked = on;
  }

  void WaitOrClose(Connection &c) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Close(c);
    if (!c.wants_write) SetWatch(c, true);
  }

  void Finish(Connection &c) {
    logger_(log_lines_, c.client, c.request, c.response->status,
            c.request.method == "HEAD" ? 0 : c.response->BodyLength());
    c.response.reset();
    c.head.clear();
    if (!c.keep_alive) return Close(c);
    c.phase = Phase::ReadingHead;
    c.head_begun = !c.received.empty();
    c.deadline = Now() + (c.head_begun ? limits_.head_seconds : limits_.idle_seconds);
    if (c.wants_write) SetWatch(c, false);
  }

  // Pipelined requests wait in the buffer while an answer waits for room to send.
  void SetWatch(Connection &c, bool write) {
    c.wants_write = write;
    epoll_event watch{};
    watch.events = write ? EPOLLOUT : EPOLLIN;
    watch.data.ptr = &c;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &watch);
  }

  void Close(Connection &c) {
    int fd = c.fd;
    if (fd < 0) return;
    c.fd = -1;
    closed_.push_back(std::move(connections_[fd]));   // freed after this wake's events
    connections_.erase(fd);
    close(fd);
    count_.fetch_sub(1);
  }

  void CloseExpired() {
    closed_.clear();
    std::time_t now = Now();
    std::vector<Connection *> expired;
    for (auto &[fd, connection] : connections_)
      if (connection->deadline <= now) expired.push_back(connection.get());
    for (Connection *c : expired) Close(*c);
  }

  void CloseAll() {
    while (!connections_.empty()) Close(*connections_.begin()->second);
    closed_.clear();
    close(epoll_);
  }

  const RequestHandler &handler_;
  const RequestLogger &logger_;
  const LogSink &log_sink_;
  const ServerLimits &limits_;
  std::atomic<int> &count_;
  int listen_fd_ = -1;   // shared by all workers
  int epoll_ = -1;
  std::string log_lines_;   // of this wake-up's answers
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Connection>> closed_;
};

HttpServer::HttpServer(RequestHandler handler, RequestLogger logger, LogSink log_sink, ServerLimits limits)
    : handler_(std::move(handler)), logger_(std::move(logger)), log_sink_(std::move(log_sink)), limits_(limits),
      stop_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HttpServer::~HttpServer() {
  if (listen_fd_ >= 0) close(listen_fd_);
  if (stop_fd_ >= 0) close(stop_fd_);
}

bool HttpServer::Listen(const std::string &host, int port) {
  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  for (addrinfo *a = found; a && listen_fd_ < 0; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restart bind at once; without SO_REUSEPORT a port in use still fails.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) listen_fd_ = fd;
    else close(fd);
  }
  freeaddrinfo(found);
  return listen_fd_ >= 0;
}

void HttpServer::Run() {
  // One worker per core this process may run on: more than those would only take
  // turns on them, each waking with fewer connections ready.
  cpu_set_t usable;
  int cores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
  unsigned count = cores > 0 ? unsigned(cores) : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < count; ++i) workers.emplace_back([this] { WorkerLoop(); });
  for (std::thread &worker : workers) worker.join();
}

void HttpServer::WorkerLoop() {
  Worker worker(handler_, logger_, log_sink_, limits_, connection_count_);
  worker.Run(listen_fd_, stop_fd_);
}

void HttpServer::Stop() {
  uint64_t one = 1;
  if (write(stop_fd_, &one, sizeof one) < 0) {}
}
