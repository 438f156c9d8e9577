/* The floor of a window's first frame: what any program must do to show one line of text in a
 * window of the phone's size with the libraries the application draws with, and nothing else.
 * Opens an SDL window (copying to its own surface, as the application does), draws one line
 * with Pango and Cairo into it, shows it and exits. Prints the moment the frame was shown on
 * the monotonic clock, in the line the application's window prints with ZENTREL_WINDOW_TIMINGS.
 *
 * Usage: window_floor [SCALE]       (default 1: 375 x 667 pixels)
 */
#include <SDL.h>
#include <pango/pangocairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  const double scale = argc > 1 ? atof(argv[1]) : 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        (int)(375 * scale), (int)(667 * scale), SDL_WINDOW_SHOWN);
  SDL_Surface* target = window ? SDL_GetWindowSurface(window) : NULL;
  if (!target) {
    fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_LockSurface(target);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      target->pixels, CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 17");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "Activities", -1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 16, 30);
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(surface);
  SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(window);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(stderr, "window: first frame at %.6f\n", now.tv_sec + now.tv_nsec / 1e9);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  SDL_DestroyWindow(window);
  return 0;
}
