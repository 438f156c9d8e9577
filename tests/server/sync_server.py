#!/usr/bin/env python3
"""A small sync server for one machine: it listens on 127.0.0.1 and prints its base address
("http://127.0.0.1:<port>/") as the first line of its output. Run it through
scripts/sync-server.sh; Ctrl-C stops it.

  sync_server.py [--port N] [--data DIR] [--test-controls]

--port    the port to listen on (default: a free one)
--data    keep accounts and records in DIR/sync-server.sqlite, so they survive a restart
          (default: in memory, gone when the server stops)

Accounts use HTTP Basic authentication; passwords are kept only as salted hashes. Each account
holds rows of four kinds (types, activities, intervals, goals) keyed by GUID, each row stamped
with the account revision that last wrote it. An upload must be based on the account's current
revision, otherwise it is refused. An activity's "state" is kept and served as the server's text
("STOPPED", "RUNNING", "PAUSED"); clients send the number 0, 1 or 2.

With --test-controls (the project's tests) these controls live under /__test/:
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
import argparse
import base64
import hashlib
import hmac
import io
import json
import os
import secrets
import signal
import sqlite3
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

KINDS = ("activityTypes", "activities", "intervals", "goals")
STATE_TEXT = {0: "STOPPED", 1: "RUNNING", 2: "PAUSED"}

lock = threading.Lock()  # guards the store, the request log and the faults
request_log = []
faults = []
test_controls = False


ITERATIONS = 50_000


def hash_password(password, salt=None, iterations=ITERATIONS):
    """"pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>"."""
    salt = salt or secrets.token_bytes(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, iterations)
    return f"pbkdf2-sha256${iterations}${salt.hex()}${digest.hex()}"


verified = set()  # digests of (stored hash, password) pairs already checked, so each is slow once


def password_matches(stored, password):
    key = hashlib.sha256((stored + "\0" + password).encode()).digest()
    if key in verified:
        return True
    try:
        _, iterations, salt, _ = stored.split("$")
        expected = hash_password(password, bytes.fromhex(salt), int(iterations))
    except ValueError:
        return False
    if not hmac.compare_digest(expected, stored):
        return False
    verified.add(key)
    return True


class Store:
    """Accounts and rows in one SQLite database (a file under --data, or memory)."""

    def __init__(self, path):
        self.db = sqlite3.connect(path, check_same_thread=False)
        self.db.execute("PRAGMA journal_mode=WAL" if path != ":memory:" else "PRAGMA journal_mode=MEMORY")
        self.db.executescript("""
            CREATE TABLE IF NOT EXISTS accounts (
              email TEXT PRIMARY KEY, password TEXT NOT NULL, disabled INTEGER NOT NULL,
              first_name TEXT NOT NULL, last_name TEXT NOT NULL, notify TEXT,
              revision INTEGER NOT NULL);
            CREATE TABLE IF NOT EXISTS rows (
              email TEXT NOT NULL, kind TEXT NOT NULL, guid TEXT NOT NULL,
              revision INTEGER NOT NULL, body TEXT NOT NULL,
              PRIMARY KEY (email, kind, guid));
        """)
        self.db.commit()

    def account(self, email):
        row = self.db.execute(
            "SELECT email, password, disabled, first_name, last_name, notify, revision "
            "FROM accounts WHERE email = ?", (email,)).fetchone()
        if row is None:
            return None
        return {"email": row[0], "password": row[1], "disabled": bool(row[2]),
                "firstName": row[3], "lastName": row[4],
                "notify": json.loads(row[5]) if row[5] is not None else None,
                "revision": row[6]}

    def add_account(self, email, password, disabled=False, first="", last="", notify=None):
        # A new account starts at revision 1; 0 means "never synchronised".
        with self.db:
            self.db.execute("DELETE FROM rows WHERE email = ?", (email,))
            self.db.execute(
                "INSERT OR REPLACE INTO accounts VALUES (?, ?, ?, ?, ?, ?, 1)",
                (email, hash_password(password), int(bool(disabled)), first or "", last or "",
                 json.dumps(notify) if notify is not None else None))

    def delete_account(self, email):
        with self.db:
            self.db.execute("DELETE FROM rows WHERE email = ?", (email,))
            self.db.execute("DELETE FROM accounts WHERE email = ?", (email,))

    def set_notify(self, email, notify):
        with self.db:
            self.db.execute("UPDATE accounts SET notify = ? WHERE email = ?",
                            (json.dumps(notify) if notify is not None else None, email))

    def store_rows(self, email, payload):
        """Writes the rows of one change set at a new revision; returns that revision."""
        with self.db:
            self.db.execute("UPDATE accounts SET revision = revision + 1 WHERE email = ?", (email,))
            rev = self.db.execute("SELECT revision FROM accounts WHERE email = ?",
                                  (email,)).fetchone()[0]
            for kind in KINDS:
                for row in payload.get(kind) or []:
                    if not isinstance(row, dict) or not isinstance(row.get("guid"), str):
                        continue
                    stored = dict(row)
                    if kind == "activities" and not isinstance(stored.get("state"), str):
                        state = stored.get("state")
                        stored["state"] = STATE_TEXT.get(state if isinstance(state, int) else 0,
                                                         "STOPPED")
                    stored["updateRevision"] = rev
                    self.db.execute("INSERT OR REPLACE INTO rows VALUES (?, ?, ?, ?, ?)",
                                    (email, kind, row["guid"].lower(), rev, json.dumps(stored)))
        return rev

    def rows(self, email, kind, since=0):
        return [json.loads(r[0]) for r in self.db.execute(
            "SELECT body FROM rows WHERE email = ? AND kind = ? AND revision > ? ORDER BY rowid",
            (email, kind, since))]

    def reset(self):
        with self.db:
            self.db.execute("DELETE FROM rows")
            self.db.execute("DELETE FROM accounts")


store = None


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
                candidate = store.account(name)
            if candidate is not None and password_matches(candidate["password"], password):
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
        if path.startswith("__test/") and test_controls:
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
            # This server takes new accounts: the application may offer its sign-up screen.
            return self.send(200, {"action": "update-property",
                                   "preferences": {"forbid_signup": False}})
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
            reply = {"updateRevision": store.account(account["email"])["revision"],
                     "lastUpdateInSeconds": int(time.time())}
            for kind in KINDS:
                reply[kind] = store.rows(account["email"], kind, since)
        self.send(200, reply)

    def apply_changes(self, params):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            if params.get("updateRevision") != store.account(account["email"])["revision"]:
                reply = {"success": False, "reason": "Outdated revision"}
            else:
                rev = store.store_rows(account["email"], params)
                reply = {"success": True, "data": {"syncRevision": rev}}
        self.send(200, reply)

    def user_info(self):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            live = {k: sum(1 for r in store.rows(account["email"], k) if not r.get("deleted"))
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
            elif store.account(email) is not None:
                reply = {"success": False, "reason": "User with this e-mail already exists"}
            elif not isinstance(params.get("password"), str) or not params["password"]:
                reply = {"success": False, "reason": "Password is required"}
            else:
                store.add_account(email, params["password"], False,
                                  params.get("firstName", ""), params.get("lastName", ""),
                                  params.get("subscribe"))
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
                store.delete_account(account["email"])
                reply = {"success": True}
        self.send(200, reply)

    def subscribe(self, params):
        account = self.authenticated()
        if account is None:
            return
        with lock:
            store.set_notify(account["email"], params.get("notify"))
        self.send(200, {"success": True})

    # -- test controls ---------------------------------------------------------------------------
    def control(self, method, path, body, query):
        params = json.loads(body) if body else {}
        with lock:
            if path == "reset":
                store.reset()
                request_log.clear()
                faults.clear()
                reply = {}
            elif path == "accounts":
                store.add_account(params["email"], params.get("password", ""),
                                  bool(params.get("disabled")), params.get("firstName", ""),
                                  params.get("lastName", ""))
                reply = {}
            elif path == "seed":
                reply = {"revision": store.store_rows(params["email"], params)}
            elif path == "state":
                email = query.get("email", [""])[0]
                account = store.account(email)
                reply = {"exists": False} if account is None else {
                    "exists": True, "revision": account["revision"], "notify": account["notify"],
                    **{k: {r["guid"].lower(): r for r in store.rows(email, k)} for k in KINDS}}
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
    global store, test_controls
    parser = argparse.ArgumentParser(description="A sync server on this machine (127.0.0.1).")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: free)")
    parser.add_argument("--data", help="folder for sync-server.sqlite (default: in memory)")
    parser.add_argument("--test-controls", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    test_controls = args.test_controls
    path = ":memory:"
    if args.data:
        os.makedirs(args.data, mode=0o700, exist_ok=True)
        path = os.path.join(args.data, "sync-server.sqlite")
    store = Store(path)
    try:
        server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    except OSError as e:
        print(f"sync server: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.daemon_threads = True

    def stop(signum, frame):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    if not test_controls:
        if args.data:
            print(f"Accounts and records are kept in {path}", file=sys.stderr, flush=True)
        print("Press Ctrl-C to stop.", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
