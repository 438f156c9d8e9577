#pragma once
// SDL, which shows the desktop window, is opened when a window is first asked for, never at
// start: a run without a window maps none of it. Include after <SDL2/SDL.h>; every function the
// window code calls is listed here.
#include "platform/foundation/LazyLibrary.h"

namespace sdl {
inline constexpr const char* kLibraries[] = {"libSDL2-2.0.so.0", nullptr};
}  // namespace sdl

#define SDL_CreateRGBSurfaceWithFormatFrom ZENTREL_LAZY(::sdl::kLibraries, SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateWindow ZENTREL_LAZY(::sdl::kLibraries, SDL_CreateWindow)
#define SDL_DestroyWindow ZENTREL_LAZY(::sdl::kLibraries, SDL_DestroyWindow)
#define SDL_FillRect ZENTREL_LAZY(::sdl::kLibraries, SDL_FillRect)
#define SDL_FreeSurface ZENTREL_LAZY(::sdl::kLibraries, SDL_FreeSurface)
#define SDL_GetDisplayUsableBounds ZENTREL_LAZY(::sdl::kLibraries, SDL_GetDisplayUsableBounds)
#define SDL_GetError ZENTREL_LAZY(::sdl::kLibraries, SDL_GetError)
#define SDL_GetModState ZENTREL_LAZY(::sdl::kLibraries, SDL_GetModState)
#define SDL_GetWindowSurface ZENTREL_LAZY(::sdl::kLibraries, SDL_GetWindowSurface)
#define SDL_Init ZENTREL_LAZY(::sdl::kLibraries, SDL_Init)
#define SDL_MapRGB ZENTREL_LAZY(::sdl::kLibraries, SDL_MapRGB)
#define SDL_PollEvent ZENTREL_LAZY(::sdl::kLibraries, SDL_PollEvent)
#define SDL_PushEvent ZENTREL_LAZY(::sdl::kLibraries, SDL_PushEvent)
#define SDL_Quit ZENTREL_LAZY(::sdl::kLibraries, SDL_Quit)
#define SDL_RegisterEvents ZENTREL_LAZY(::sdl::kLibraries, SDL_RegisterEvents)
#define SDL_SetSurfaceBlendMode ZENTREL_LAZY(::sdl::kLibraries, SDL_SetSurfaceBlendMode)
#define SDL_SetHint ZENTREL_LAZY(::sdl::kLibraries, SDL_SetHint)
#define SDL_SetWindowSize ZENTREL_LAZY(::sdl::kLibraries, SDL_SetWindowSize)
#define SDL_SetWindowTitle ZENTREL_LAZY(::sdl::kLibraries, SDL_SetWindowTitle)
#define SDL_StartTextInput ZENTREL_LAZY(::sdl::kLibraries, SDL_StartTextInput)
#define SDL_UpdateWindowSurface ZENTREL_LAZY(::sdl::kLibraries, SDL_UpdateWindowSurface)
#define SDL_UpperBlit ZENTREL_LAZY(::sdl::kLibraries, SDL_UpperBlit)
#define SDL_WaitEventTimeout ZENTREL_LAZY(::sdl::kLibraries, SDL_WaitEventTimeout)
