/* A Weston module for the Wayland session test: a seat with a keyboard that
 * types what the test asks, and the close request a compositor sends when a
 * window's close button is clicked (xdg_toplevel.close). Weston's headless
 * backend has no input of its own; its desktop shell gives the keyboard
 * focus of every seat to a window when it maps.
 *
 * Load:  VANTREL_WESTON_COMMANDS=FIFO weston --backend=headless-backend.so \
 *          --modules=/path/to/weston_test_seat.so
 * Build: cc -shared -fPIC weston_test_seat.c \
 *          $(pkg-config --cflags --libs libweston-10 libweston-desktop-10)
 * Commands, one a line on the FIFO (key codes as in linux/input-event-codes.h):
 *   key CODE...   press and release each key in turn
 *   down CODE     press a key (Shift held, for instance)
 *   up CODE       release it
 *   close         ask the window with the keyboard focus to close */
#include <fcntl.h>
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-server.h>

/* The seat and key functions libweston exports for backends; their
 * declarations live in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_seat {
  struct weston_seat seat;
  int commands;    /* the FIFO, open for reading and writing: never at its end */
  char line[1024]; /* a command line not yet complete */
  size_t length;   /* bytes in line */
};

static void send_key(struct test_seat* t, uint32_t code, enum wl_keyboard_key_state state) {
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_key(&t->seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

static void close_focused_window(struct test_seat* t) {
  struct weston_keyboard* keyboard = weston_seat_get_keyboard(&t->seat);
  struct weston_surface* focus = keyboard ? keyboard->focus : NULL;
  struct weston_desktop_surface* window = focus && weston_surface_is_desktop_surface(focus)
                                              ? weston_surface_get_desktop_surface(focus)
                                              : NULL;
  if (window)
    weston_desktop_surface_close(window);
  else
    weston_log("weston_test_seat: no window has the keyboard focus\n");
}

static void run_command(struct test_seat* t, char* line) {
  char* save = NULL;
  const char* word = strtok_r(line, " ", &save);
  if (!word) return;
  if (strcmp(word, "close") == 0) {
    close_focused_window(t);
    return;
  }
  const int press = strcmp(word, "key") == 0 || strcmp(word, "down") == 0;
  const int release = strcmp(word, "key") == 0 || strcmp(word, "up") == 0;
  if (!press && !release) {
    weston_log("weston_test_seat: unknown command %s\n", word);
    return;
  }
  for (const char* arg; (arg = strtok_r(NULL, " ", &save));) {
    const uint32_t code = (uint32_t)strtoul(arg, NULL, 10);
    if (press) send_key(t, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    if (release) send_key(t, code, WL_KEYBOARD_KEY_STATE_RELEASED);
  }
}

static int commands_readable(int fd, uint32_t mask, void* data) {
  (void)mask;
  struct test_seat* t = data;
  const ssize_t got = read(fd, t->line + t->length, sizeof t->line - 1 - t->length);
  if (got <= 0) return 0;
  t->length += (size_t)got;
  char* end;
  while ((end = memchr(t->line, '\n', t->length))) {
    *end = '\0';
    run_command(t, t->line);
    const size_t used = (size_t)(end + 1 - t->line);
    memmove(t->line, end + 1, t->length - used);
    t->length -= used;
  }
  if (t->length == sizeof t->line - 1) t->length = 0; /* a line too long: dropped */
  return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* path = getenv("VANTREL_WESTON_COMMANDS");
  if (!path) {
    weston_log("weston_test_seat: VANTREL_WESTON_COMMANDS names no FIFO\n");
    return -1;
  }
  struct test_seat* t = calloc(1, sizeof *t);
  if (!t) return -1;
  t->commands = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (t->commands < 0) {
    weston_log("weston_test_seat: cannot open %s\n", path);
    free(t);
    return -1;
  }
  weston_seat_init(&t->seat, compositor, "test-seat");
  if (weston_seat_init_keyboard(&t->seat, NULL) < 0) return -1;
  wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), t->commands,
                       WL_EVENT_READABLE, commands_readable, t);
  return 0;
}
