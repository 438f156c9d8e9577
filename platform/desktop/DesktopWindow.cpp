#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <malloc.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/desktop/SdlLibrary.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingWarmUp.h"

namespace ui {

struct DesktopWindow::Sdl {
  SDL_Window* window = nullptr;
  Uint32 wakeEvent = 0;
  std::atomic<bool> wakePending{false};
  std::atomic<bool> closing{false};
  Ref<Image> shown;
  bool pressed = false;
  Point pointer;

  // Any thread: ends the wait for events, once until the loop has seen it.
  void wake() {
    if (wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = wakeEvent;
    SDL_PushEvent(&event);
  }
};

namespace {

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// With no session bus in the environment, the bus library that SDL's video start calls would try
// to launch one through a child process (and fail where no launcher is installed). The window
// needs no bus: where none is reachable, the address says so and no child is started.
void leaveSessionBusUnlaunched() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    struct stat st {};
    std::string bus(runtime);
    bus += "/bus";
    if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void setHints() {
  // Only the display the environment names: where it cannot be reached, SDL would fall back to
  // drawing off screen, and a window nobody can see would seem to open. (SDL_VIDEODRIVER, when
  // set, still decides.)
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const bool onWayland = wayland && *wayland, onX11 = x11 && *x11;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, onWayland ? (onX11 ? "wayland,x11" : "wayland") : "x11");
  // A click on a window that has no focus yet is a touch too, as on the phone.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The picture is copied to the window's own surface: loading OpenGL for that would cost more
  // than the whole start of the application.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM are the process's (ProcessThreads): they end the run like a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

double monotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string keyName(SDL_Keycode key) {
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return "Return";
  if (key == SDLK_BACKSPACE) return "Backspace";
  if (key < SDLK_F1 || key > SDLK_F12) return "";
  std::string name = "F";
  name += std::to_string(key - SDLK_F1 + 1);
  return name;
}

// ZENTREL_WINDOW_SCALE's value when it is a number from 0.25 to 8, else 0.
double requestedScale(const char* requested) {
  if (!requested || !*requested) return 0;
  char* end = nullptr;
  const double value = std::strtod(requested, &end);
  return end != requested && !*end && value >= 0.25 && value <= 8 ? value : 0;
}

long long minuteNow() { return (long long)std::floor(Clock::now().timeIntervalSince1970() / 60); }

}  // namespace

double DesktopWindow::chooseScale(Size points, Size display, const char* requested) {
  if (const double value = requestedScale(requested); value > 0) return value;
  for (double scale : {3.0, 2.0, 1.5, 1.0, 0.75}) {
    if (points.width * scale <= display.width && points.height * scale <= display.height)
      return scale;
  }
  return 0.5;
}

std::string DesktopWindow::noDisplayReason(const std::string& sdlError) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool onWayland = wayland && *wayland, onX11 = x11 && *x11;
  if (driver && *driver)
    return std::string("no display: SDL_VIDEODRIVER=") + driver + " cannot start (" + sdlError +
           ").";
  // SDL's word for a display whose connection was refused or timed out.
  const bool unanswered = sdlError.find("not available") != std::string::npos;
  std::string named;
  if (onWayland && onX11) {
    named = std::string("the Wayland display ") + wayland + " and the X display " + x11;
    return "no display: " + named + (unanswered ? " do not answer." : " cannot be used (" + sdlError + ").");
  }
  named = onWayland ? std::string("the Wayland display ") + wayland
                    : std::string("the X display ") + (onX11 ? x11 : "");
  return "no display: " + named +
         (unanswered ? " does not answer." : " cannot be used (" + sdlError + ").");
}

bool DesktopWindow::prepareConnection() {
  if (!hasDisplay()) return false;
  leaveSessionBusUnlaunched();
  return true;
}

namespace {

// Connects to the display and opens a window for a picture of `points` at the scale that fits
// the display, with its surface made: the window, or null and why.
// `chosen`, when given, learns the scale as soon as it is known, before the window is made.
SDL_Window* createWindow(const std::string& title, Size points, double* scale, std::string* why,
                         const std::function<void(double)>& chosen = nullptr) {
  setHints();
  // SDL's X11 start switches the whole process to the environment's locale and back
  // (setlocale(LC_ALL, "")) to open the input method; glibc frees the old locale names as it
  // switches. ICU (its default locale and charset) and Pango (its default language) read those
  // names once and keep what they found: read here, before the switch, they are not read on
  // another thread while they are freed (each library's lock holds us until a first read
  // elsewhere is done).
  icu::Locale::getDefault();
  ucnv_getDefaultName();
  readDrawingLanguage();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *why = DesktopWindow::noDisplayReason(SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Room for the window's title bar.
  *scale = DesktopWindow::chooseScale(points, Size{double(usable.w), double(usable.h - 40)},
                                      std::getenv("ZENTREL_WINDOW_SCALE"));
  if (chosen) chosen(*scale);
  const int w = std::max(1, int(std::lround(points.width * *scale)));
  const int h = std::max(1, int(std::lround(points.height * *scale)));
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  if (!window) {
    *why = std::string("the window cannot open (") + SDL_GetError() + ").";
    return nullptr;
  }
  // The surface the frames are copied to is made with the window rather than at the first frame,
  // and its memory is touched here: the first frame then copies into pages already mapped.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface) std::memset(surface->pixels, 0, size_t(surface->pitch) * surface->h);
  return window;
}

// The window opened ahead of open(), on a thread of its own. Only that thread uses SDL until
// open() has joined it; from then on only the main thread does. A process that ends without
// opening its window (its database could not be used) waits for the thread as it ends
// (ProcessThreads): the display's connection cannot be cut short.
struct Ahead {
  std::optional<ProcessThreads::Thread> thread;
  SDL_Window* window = nullptr;
  double scale = 1;
  std::string title;
  // The scale the window opens at, once chosen (0: it could not open).
  std::mutex mu;
  std::condition_variable decidedChanged;
  bool decided = false;
  double chosen = 0;

  void join() {
    if (thread) thread->stopAndJoin();
  }
  void decide(double value) {
    std::lock_guard lock(mu);
    if (decided) return;
    decided = true;
    chosen = value;
    decidedChanged.notify_all();
  }
  // The scale the window opened ahead will have: at once when it was asked for, else once the
  // display has been reached; 0 when no window is being opened ahead or it could not open.
  double awaitScale() {
    if (!thread) return 0;
    if (const double asked = requestedScale(std::getenv("ZENTREL_WINDOW_SCALE")); asked > 0)
      return asked;
    std::unique_lock lock(mu);
    decidedChanged.wait(lock, [this] { return decided; });
    return chosen;
  }
};

Ahead& ahead() {
  static Ahead a;
  return a;
}

}  // namespace

void DesktopWindow::openAhead(const std::string& title, Size points) {
  if (!hasDisplay()) return;
  Ahead& a = ahead();
  if (a.thread || a.window) return;
  a.title = title;
  a.thread = ProcessThreads::start("window opening", [&a, points] {
    // A failure is left for open(), which tries again and says why.
    std::string why;
    a.window = createWindow(a.title, points, &a.scale, &why, [&a](double v) { a.decide(v); });
    a.decide(0);
  });
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, Size points,
                                                   Client client, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!hasDisplay()) return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set.");
  std::unique_ptr<DesktopWindow> window(new DesktopWindow());
  window->sdl_ = std::make_unique<Sdl>();
  window->client_ = std::move(client);
  Ahead& a = ahead();
  // The first frame is drawn while the window is still opening, as soon as its scale is known:
  // the launch is done and the display's answers are still coming. Shown unless something runs
  // or is touched before it.
  Ref<Image> drawn;
  long long drawnMinute = -1;
  const double early = a.awaitScale();
  if (early > 0 && window->client_.draw) {
    drawnMinute = minuteNow();
    drawn = window->client_.draw(early);
  }
  a.join();
  window->sdl_->window = std::exchange(a.window, nullptr);
  if (window->sdl_->window) {
    // Opened for the picture's size in points when the application started; should that differ
    // now, the first frame sizes the window to it.
    window->scale_ = a.scale;
    if (title != a.title) SDL_SetWindowTitle(window->sdl_->window, title.c_str());
  } else {
    // Not opened ahead, or that failed: opened here (and a failure again is reported).
    std::string why;
    window->sdl_->window = createWindow(title, points, &window->scale_, &why);
    if (!window->sdl_->window) {
      window.reset();
      return fail(why);
    }
  }
  if (drawn && window->scale_ == early) {
    window->prepared_ = std::move(drawn);
    window->drawnMinute_ = drawnMinute;
  }
  window->sdl_->wakeEvent = SDL_RegisterEvents(1);
  SDL_StartTextInput();
  window->timings_ = std::getenv("ZENTREL_WINDOW_TIMINGS") != nullptr;
  // Every frame makes a few pictures of the window's size and frees them: kept on the heap
  // rather than mapped and unmapped each time, their pages are not faulted in and cleared anew
  // for every frame.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return window;
}

DesktopWindow::~DesktopWindow() {
  RunLoop::main().setWaker(nullptr);
  // Lines read after this are dropped.
  if (command_) *command_ = nullptr;
  if (sdl_ && sdl_->window) SDL_DestroyWindow(sdl_->window);
  // SDL stays initialised until the process ends (it ends right after its window): shutting it
  // down unloads the X libraries it opened, and what they keep could no longer be told apart.
}

void DesktopWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(sdl_->window, title.c_str());
}

void DesktopWindow::close() {
  sdl_->closing = true;
  sdl_->wake();
}

void DesktopWindow::readCommands(std::istream& in,
                                 std::function<bool(const std::string&)> command) {
  command_ = std::make_shared<std::function<bool(const std::string&)>>(std::move(command));
  ProcessThreads::start("window commands", [&in, shared = command_, this] {
    std::string line;
    while (std::getline(in, line)) {
      RunLoop::main().perform([line, shared, this] {
        if (*shared && !(*shared)(line)) close();
      });
    }
  });
}

void DesktopWindow::present() {
  dirty_ = false;
  Ref<Image> frame = std::move(prepared_);  // drawn while the window opened, if still true
  if (!frame) {
    drawnMinute_ = minuteNow();
    frame = client_.draw ? client_.draw(scale_) : nullptr;
  }
  const bool answering = std::exchange(answering_, false), exposed = std::exchange(exposed_, false);
  if (!frame) return;
  // Work that changed nothing on show (a timer whose labels read the same) puts up no frame; a
  // frame that answers input or repaints the window always goes up.
  const Ref<Image>& shown = sdl_->shown;
  if (!answering && !exposed && shown && shown->pixelWidth() == frame->pixelWidth() &&
      shown->pixelHeight() == frame->pixelHeight() && shown->pixels() == frame->pixels())
    return;
  sdl_->shown = frame;
  SDL_Surface* target = SDL_GetWindowSurface(sdl_->window);
  if (target && (target->w != frame->pixelWidth() || target->h != frame->pixelHeight())) {
    // The picture changed its size (the device turned): the window follows.
    SDL_SetWindowSize(sdl_->window, frame->pixelWidth(), frame->pixelHeight());
    target = SDL_GetWindowSurface(sdl_->window);
  }
  if (!target) return;
  const auto& pixels = frame->pixels();
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels.data()), frame->pixelWidth(), frame->pixelHeight(), 32,
      frame->pixelWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  if (client_.opaque) {
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  } else {
    // What a picture leaves transparent (a widget's rounded corners) shows a quiet backdrop, as
    // the wallpaper behind a widget.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 200, 205, 215));
  }
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(sdl_->window);
  if (timings_) {
    const double now = monotonicSeconds();
    std::fprintf(stderr, firstFrameShown_ ? "window: frame at %.6f\n" : "window: first frame at %.6f\n",
                 now);
    if (inputAt_ >= 0) std::fprintf(stderr, "window: frame %.3f ms after the press\n",
                                    (now - inputAt_) * 1000);
    std::fflush(stderr);
  }
  firstFrameShown_ = true;
  inputAt_ = -1;
}

void DesktopWindow::handle(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  WindowInput input;
  auto at = [this](int x, int y) { return Point{x / scale_, y / scale_}; };
  switch (e.type) {
    case SDL_QUIT:
      sdl_->closing = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) sdl_->closing = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        dirty_ = exposed_ = true;
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      sdl_->pressed = true;
      input.kind = WindowInput::Kind::Press;
      input.at = sdl_->pointer = at(e.button.x, e.button.y);
      input.clicks = e.button.clicks;
      if (timings_) inputAt_ = monotonicSeconds();
      break;
    case SDL_MOUSEMOTION:
      sdl_->pointer = at(e.motion.x, e.motion.y);
      // A touch exists only while the finger is down: hovering is nothing.
      if (!sdl_->pressed) return;
      input.kind = WindowInput::Kind::Move;
      input.at = sdl_->pointer;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !sdl_->pressed) return;
      sdl_->pressed = false;
      input.kind = WindowInput::Kind::Release;
      input.at = sdl_->pointer = at(e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      input.kind = WindowInput::Kind::Wheel;
      input.at = at(e.wheel.mouseX, e.wheel.mouseY);
      const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      input.dx = e.wheel.preciseX * flip;
      input.dy = e.wheel.preciseY * flip;
      input.modifier = (SDL_GetModState() & KMOD_CTRL) != 0;
      break;
    }
    case SDL_TEXTINPUT:
      input.kind = WindowInput::Kind::Text;
      input.text = e.text.text;
      break;
    case SDL_KEYDOWN:
      input.kind = WindowInput::Kind::Key;
      input.text = keyName(e.key.keysym.sym);
      if (input.text.empty()) return;
      break;
    default:
      if (e.type == sdl_->wakeEvent) sdl_->wakePending = false;
      return;
  }
  if (client_.input) {
    AutoreleasePool::Scope event;  // what the touch lets go of stays until it has been handled
    client_.input(input);
  }
  dirty_ = answering_ = true;
  prepared_ = nullptr;
}

double DesktopWindow::nextChange() const {
  return client_.nextChange ? client_.nextChange() : std::numeric_limits<double>::infinity();
}

void DesktopWindow::run() {
  RunLoop& loop = RunLoop::main();
  Sdl* sdl = sdl_.get();
  loop.setWaker([sdl] { sdl->wake(); });
  // A signal that asks the process to end closes the window: the loop wakes and sees it.
  ProcessThreads::onEndRequested([] { RunLoop::main().perform([] {}); });
  double untilChange = 0;
  for (bool first = true; !sdl_->closing && !ProcessThreads::ending(); first = false) {
    // One turn: the events that came, the work they queued, and the frame that shows them. What
    // the turn let go of (a screen's former data) is freed after that frame is on the screen, as
    // the device's run loop drains its pool once it has drawn.
    AutoreleasePool::Scope turn;
    if (!first) {
      const double wait = dirty_ ? 0 : loop.secondsUntilWork(untilChange);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000)))) {
        handle(&event);
        while (!sdl_->closing && SDL_PollEvent(&event)) handle(&event);
      }
      if (sdl_->closing || ProcessThreads::ending()) break;
    }
    if (loop.runUntilIdle() > 0) {
      dirty_ = true;
      prepared_ = nullptr;  // drawn before that work ran
    }
    if (client_.idle) client_.idle();
    if (sdl_->closing) break;
    // The status bar's clock shows the minute; a running timer on show, the second.
    const double now = Clock::now().timeIntervalSince1970();
    if ((long long)std::floor(now / 60) != drawnMinute_ || now >= nextChange()) {
      dirty_ = true;
      prepared_ = nullptr;
    }
    if (dirty_) {
      // What the turn's work let go of (a screen dismissed by its own button) is still there
      // while this frame is drawn: once it has gone, the next turn draws again, at once.
      const bool letGo = AutoreleasePool::pendingCount() > 0;
      present();
      if (letGo) dirty_ = true;
    }
    untilChange = std::min(60 - std::fmod(now, 60), nextChange() - now) + 0.001;
  }
  loop.setWaker(nullptr);
}

}  // namespace ui
