#include "tests/support/SyncTestServer.h"
#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/net/HttpClient.h"

SyncTestServer::SyncTestServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  std::string script = testpaths::sourceDir() + "/tests/server/sync_server.py";
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execlp("python3", "python3", "-u", script.c_str(), "--test-controls",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // The server prints its base address "http://127.0.0.1:<port>/" first, once it listens.
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos) {
    if (poll(&p, 1, 10000) <= 0) break;
    char buf[64];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  const std::string prefix = "http://127.0.0.1:";
  try {
    port_ = line.rfind(prefix, 0) == 0 ? std::stoi(line.substr(prefix.size())) : 0;
  } catch (...) {
    port_ = 0;
  }
  if (port_ <= 0) {
    stop();
    throw std::runtime_error("the test sync server did not start");
  }
}

SyncTestServer::~SyncTestServer() { stop(); }

void SyncTestServer::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

std::string SyncTestServer::baseAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

nlohmann::json SyncTestServer::control(const std::string& method, const std::string& path,
                                       const nlohmann::json& body) {
  HttpClient client(baseAddress());
  client.setTimeout(10);
  auto [response, error] =
      client.sendSynchronously(method, "__test/" + path, method == "POST" ? body.dump() : "");
  if (error || !response.json) {
    throw std::runtime_error("test control " + path +
                             " failed: " + (error ? error->description : response.body));
  }
  return *response.json;
}

void SyncTestServer::addAccount(const std::string& email, const std::string& password,
                                bool disabled, const std::string& firstName,
                                const std::string& lastName) {
  control("POST", "accounts",
          {{"email", email},
           {"password", password},
           {"disabled", disabled},
           {"firstName", firstName},
           {"lastName", lastName}});
}

int64_t SyncTestServer::seed(const std::string& email, nlohmann::json changes) {
  changes["email"] = email;
  return control("POST", "seed", changes).at("revision").get<int64_t>();
}

nlohmann::json SyncTestServer::state(const std::string& email) {
  return control("GET", "state?email=" + email);
}

nlohmann::json SyncTestServer::requests() { return control("GET", "requests").at("requests"); }

void SyncTestServer::clearRequests() { control("POST", "requests/clear"); }

void SyncTestServer::fault(const nlohmann::json& spec) { control("POST", "fault", spec); }
