// Starts the test sync server (tests/server/sync_server.py) as a real process on 127.0.0.1 with a
// free port, and talks to its test controls. The process is killed when the object goes (or on
// stop(), to test a server that is gone). Used from the test thread only.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class SyncTestServer {
 public:
  SyncTestServer();  // throws std::runtime_error when the server does not start
  ~SyncTestServer();
  SyncTestServer(const SyncTestServer&) = delete;
  SyncTestServer& operator=(const SyncTestServer&) = delete;

  int port() const { return port_; }
  std::string baseAddress() const;  // "http://127.0.0.1:<port>/"
  void stop();

  // Test controls.
  nlohmann::json control(const std::string& method, const std::string& path,
                         const nlohmann::json& body = nlohmann::json::object());
  void addAccount(const std::string& email, const std::string& password, bool disabled = false,
                  const std::string& firstName = "", const std::string& lastName = "");
  // Stores rows as another device's upload would; returns the new server revision.
  int64_t seed(const std::string& email, nlohmann::json changes);
  nlohmann::json state(const std::string& email);
  nlohmann::json requests();  // the request log of the API paths
  void clearRequests();
  // E.g. {"path": "sync/changes", "status": 500, "body": "oops"} or {"path": "...", "drop": true}.
  void fault(const nlohmann::json& spec);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
