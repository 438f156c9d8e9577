// The one owner of the threads a program runs beside its main thread. Every such thread (the
// dispatch queues', the window's opening and command reading, the font loading) is started here
// with a way to ask it to stop, and `main` holds a ProcessThreads::Scope for its whole run: the
// scope's end asks every thread still running to stop and joins it, so on every path out of
// `main` (a quit, a closed window, an early refusal, a signal) no thread of ours still runs when
// the exit handlers tear the libraries and statics down. A caller may stop and join its own
// thread earlier (Thread::stopAndJoin); it never has to. Each such thread, and main from its
// scope on, keeps the C locale for itself, whatever a library does to the process's locale.
//
// The scope also turns SIGINT and SIGTERM into a request to end: standard input read through
// standardInput() ends as if the person had closed it, the callbacks given to onEndRequested run
// (the window closes), and main, after its normal shutdown, returns 128 + the signal's number. A
// second signal ends the process at once, as it would without the scope.
//
// Thread-safe, except Scope, which belongs to main.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class ProcessThreads {
 public:
  class Thread {
   public:
    // Asks the thread to stop and waits for it. From the thread itself it only asks; the
    // thread is joined once it has returned (at the latest when main ends).
    void stopAndJoin();
    const std::string& name() const;

    struct Entry;
    explicit Thread(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

   private:
    std::shared_ptr<Entry> entry_;
  };

  // Starts `body` on a thread of the process. `stop` (may be empty: the body returns by itself
  // once the process ends, see ending()) asks the body to return soon; it is called from another
  // thread, at most once.
  static Thread start(std::string name, std::function<void()> body,
                      std::function<void()> stop = nullptr);

  // Main's guard: installs the signal handling; its end (or finish) ends every thread.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // Ends every thread and gives main's exit status: `status`, or 128 + the signal's number
    // when a signal asked the end.
    int finish(int status);
  };

  // Asks every thread to stop, then joins each, until none is left (threads started meanwhile
  // too). Called by Scope; also for tests.
  static void endAll();

  // True once the process is ending: a signal asked it, or endAll began.
  static bool ending();
  // The signal that asked the process to end, or 0.
  static int endSignal();
  // Runs `callback` (on a thread of its own) when a signal asks the end; at once when it already
  // has. For a loop that waits on something other than standard input (a window's events).
  static void onEndRequested(std::function<void()> callback);

  // A descriptor that polls readable once the process is ending.
  static int endDescriptor();

  // The process's standard input, whose reads end (as at the end of the input) once the process
  // is ending. The only reader of standard input: std::cin is not read beside it.
  static std::istream& standardInput();
};
