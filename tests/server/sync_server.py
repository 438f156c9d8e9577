#!/usr/bin/env python3
"""A small sync server for the tests: one process on 127.0.0.1, a free port printed on stdout.

Accounts use HTTP Basic authentication. Each account holds rows of four kinds (types,
activities, intervals, goals) keyed by GUID, each row stamped with the account revision that last
wrote it. An upload must be based on the account's current revision, otherwise it is refused.

Test-only controls live under /__test/:
  POST /__test/reset                 forget everything
  POST /__test/accounts              {"email", "password", "disabled", "firstName", "lastName"}
  POST /__test/seed                  {"email", "activityTypes": [...], "activities": [...], ...}
                                     stores rows as another device's upload would (one new revision)
  GET  /__test/state?email=...       {"revision", "activityTypes": {guid: row}, ...}
  GET  /__test/requests              the request log: [{"method", "path", "headers", "body"}]
  POST /__test/requests/clear
  POST /__test/fault                 {"path": prefix, "status", "body", "headers", "delay",
                                      "drop", "apply", "count"}: the next `count` (default 1)
                                     matching requests are answered with the fault. "apply": the
                                     request is handled first and then the fault replaces its reply.
Standard library only.
"""
import base64
import io
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

KINDS = ("activityTypes", "activities", "intervals", "goals")

lock = threading.Lock()
accounts = {}
request_log = []
faults = []


def new_account(email, password, disabled=False, first="", last=""):
    return {
        "email": email,
        "password": password,
        "disabled": disabled,
        "firstName": first,
        "lastName": last,
        "notify": None,
        "revision": 1,  # a new account starts at revision 1; 0 means "never synchronised"
        "rows": {k: {} for k in KINDS},
    }


def store_rows(account, payload):
    """Writes the rows of one change set at a new revision; returns that revision."""
    account["revision"] += 1
    rev = account["revision"]
    for kind in KINDS:
        for row in payload.get(kind) or []:
            if not isinstance(row, dict) or not isinstance(row.get("guid"), str):
                continue
            stored = dict(row)
            stored["updateRevision"] = rev
            account["rows"][kind][row["guid"].lower()] = stored
    return rev


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    # -- plumbing -------------------------------------------------------------------------------
    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send(self, status, obj=None, raw=None, headers=None):
        body = raw if raw is not None else (json.dumps(obj).encode() if obj is not None else b"")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def authenticated(self):
        """The account of the Basic credentials, or None after answering 401."""
        auth = self.headers.get("Authorization") or ""
        account = None
        if auth.startswith("Basic "):
            try:
                name, _, password = base64.b64decode(auth[6:]).decode().partition(":")
            except Exception:
                name, password = "", ""
            with lock:
                candidate = accounts.get(name)
            if candidate is not None and candidate["password"] == password:
                account = candidate
        if account is None:
            self.send(401, {"error": "unauthorized"})
            return None
        if account["disabled"]:
            self.send(401, {"error": "disabled"}, headers={"authentication_fail_reason": "disabled"})
            return None
        return account

    def take_fault(self, path):
        with lock:
            for f in faults:
                if path.startswith(f.get("path", "")) and f["count"] > 0:
                    f["count"] -= 1
                    if f["count"] == 0:
                        faults.remove(f)
                    return f
        return None

    def answer_fault(self, fault):
        if fault.get("drop"):
            # Close without a reply: the client sees the connection go.
            self.close_connection = True
            try:
                self.connection.shutdown(2)
            except OSError:
                pass
            return
        raw = fault.get("body")
        raw = raw.encode() if isinstance(raw, str) else b""
        self.send(int(fault.get("status", 200)), raw=raw, headers=fault.get("headers"))

    # -- dispatch -------------------------------------------------------------------------------
    def do_GET(self):
        self.handle_request("GET")

    def do_POST(self):
        self.handle_request("POST")

    def handle_request(self, method):
        body = self.read_body()
        url = urlparse(self.path)
        path = url.path.lstrip("/")
        if path.startswith("__test/"):
            return self.control(method, path[len("__test/"):], body, parse_qs(url.query))
        with lock:
            request_log.append({
                "method": method,
                "path": path,
                "headers": {k: v for k, v in self.headers.items()},
                "body": body.decode("utf-8", "replace"),
            })
        fault = self.take_fault(path)
        if fault and fault.get("delay"):
            time.sleep(float(fault["delay"]))
        if fault and not fault.get("apply") and (fault.get("drop") or "status" in fault or "body" in fault):
            return self.answer_fault(fault)
        try:
            params = json.loads(body) if body else {}
        except ValueError:
            return self.send(400, {"success": False, "reason": "Malformed JSON"})
        if fault and fault.get("apply"):
            # Handle the request for real, then replace the reply.
            saved = self.wfile
            self.wfile = io.BytesIO()
            try:
                self.route(method, path, params)
            finally:
                self.wfile = saved
            return self.answer_fault(fault)
        self.route(method, path, params)

    def route(self, method, path, params):
        if method == "GET" and path.startswith("sync/changes/"):
            return self.changes(path[len("sync/changes/"):])
        if method == "POST" and path == "sync/applyChanges":
            return self.apply_changes(params)
        if method == "GET" and path == "sync/userInfo":
            return self.user_info()
        if method == "POST" and path == "oauth/register":
            return self.register(params)
        if method == "POST" and path == "sync/deleteAccount":
            return self.delete_account(params)
        if method == "POST" and path in ("oauth/api/user/subscribe", "oauth/api/user/unsubscribe"):
            return self.subscribe(params)
        if path == "features":
            return self.send(200, {})
        self.send(404, {"error": "not found"})

    # -- API --------------------------------------------------------------------------------------
    def changes(self, rev_text):
        account = self.authenticated()
        if account is None:
            return
        try:
            since = int(rev_text)
        except ValueError:
            return self.send(400, {"error": "bad revision"})
        with lock:
            reply = {"updateRevision": account["revision"], "lastUpdateInSeconds": int(time.time())}
            for kind in KINDS:
                reply[kind] = [r for r in account["rows"][kind].values()
                               if r.get("updateRevision", 0) > since]
        self.send(200, reply)

    def apply_changes(self, params):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            if params.get("updateRevision") != account["revision"]:
                reply = {"success": False, "reason": "Outdated revision"}
            else:
                reply = {"success": True, "data": {"syncRevision": store_rows(account, params)}}
        self.send(200, reply)

    def user_info(self):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            live = {k: sum(1 for r in account["rows"][k].values() if not r.get("deleted"))
                    for k in KINDS}
            reply = {"firstName": account["firstName"], "lastName": account["lastName"],
                     "types": live["activityTypes"], "activities": live["activities"],
                     "intervals": live["intervals"], "goals": live["goals"]}
        self.send(200, reply)

    def register(self, params):
        email = params.get("email")
        with lock:
            if not isinstance(email, str) or not email:
                reply = {"success": False, "reason": "E-mail is required"}
            elif email in accounts:
                reply = {"success": False, "reason": "User with this e-mail already exists"}
            else:
                accounts[email] = new_account(email, params.get("password", ""), False,
                                              params.get("firstName", ""), params.get("lastName", ""))
                accounts[email]["notify"] = params.get("subscribe")
                reply = {"success": True}
        self.send(200, reply)

    def delete_account(self, params):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            if params.get("email") != account["email"]:
                reply = {"success": False, "reason": "E-mail does not match the account"}
            else:
                accounts.pop(account["email"], None)
                reply = {"success": True}
        self.send(200, reply)

    def subscribe(self, params):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            account["notify"] = params.get("notify")
        self.send(200, {"success": True})

    # -- test controls ---------------------------------------------------------------------------
    def control(self, method, path, body, query):
        params = json.loads(body) if body else {}
        with lock:
            if path == "reset":
                accounts.clear()
                request_log.clear()
                faults.clear()
                reply = {}
            elif path == "accounts":
                accounts[params["email"]] = new_account(
                    params["email"], params.get("password", ""), bool(params.get("disabled")),
                    params.get("firstName", ""), params.get("lastName", ""))
                reply = {}
            elif path == "seed":
                reply = {"revision": store_rows(accounts[params["email"]], params)}
            elif path == "state":
                account = accounts.get(query.get("email", [""])[0])
                reply = {"exists": False} if account is None else {
                    "exists": True, "revision": account["revision"], "notify": account["notify"],
                    **{k: account["rows"][k] for k in KINDS}}
            elif path == "requests":
                reply = {"requests": list(request_log)}
            elif path == "requests/clear":
                request_log.clear()
                reply = {}
            elif path == "fault":
                params.setdefault("count", 1)
                faults.append(params)
                reply = {}
            else:
                reply = None
        if reply is None:
            return self.send(404, {"error": "unknown control"})
        self.send(200, reply)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
