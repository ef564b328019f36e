#pragma once
// A small runner for the tests: starts build/syougi-usi with its stdin and stdout on pipes,
// writes command lines to it and reads its replies line by line, each read with a time limit
// so that a missing reply fails the test instead of hanging it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

class UsiProcess {
 public:
  static std::string Path() { return std::string(SYOUGI_BINARY_DIR) + "/syougi-usi"; }

  UsiProcess() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      execl(Path().c_str(), "syougi-usi", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }

  ~UsiProcess() {
    CloseInput();
    if (from_ >= 0) close(from_);
    if (pid_ > 0 && Wait(5000) == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0 && to_ >= 0; }

  void Send(const std::string& line) { Write(line + "\n"); }
  void Write(const std::string& bytes) {
    if (to_ < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(to_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void CloseInput() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }

  // The next line within `ms`; false at the time limit or the end of the output.
  bool Line(std::string* line, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        *line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0 || from_ < 0) return false;
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) {
        close(from_);
        from_ = -1;
        return false;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Every line up to and including the first that begins with `prefix`; when none comes within
  // `ms`, the lines read so far and `*found` false.
  std::vector<std::string> Until(const std::string& prefix, int ms, bool* found = nullptr) {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string line;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0 || !Line(&line, static_cast<int>(left))) break;
      lines.push_back(line);
      if (line.compare(0, prefix.size(), prefix) == 0) {
        if (found) *found = true;
        return lines;
      }
    }
    if (found) *found = false;
    return lines;
  }

  // The exit status once the process ends within `ms`, else -1.
  int Wait(int ms) {
    if (pid_ <= 0) return -1;
    if (exited_) return status_;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      if (std::chrono::steady_clock::now() >= end) return -1;
      usleep(5000);
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
  bool exited_ = false;
  int status_ = -1;
};
