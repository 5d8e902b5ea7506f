// SPDX-License-Identifier: MIT
// Gives a headless compositor's seat a pointer: creates one virtual pointer
// (wlr virtual-pointer protocol) and keeps it until standard input closes.
// With no pointer device the seat has no pointer capability, and programs get
// no pointer events from "swaymsg seat … cursor". It also moves and presses
// as a real mouse does, one command per line on standard input, answering
// "done" once the compositor has it: "move X Y W H" (X, Y in a box of W x H,
// the desktop's logical size), "press" and "release" (the left button). A
// drag needs it: the compositor's own cursor commands move nothing while a
// button is held.
#include <wayland-client.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The two interfaces of the protocol this program uses, written out here (only
// the manager's first request is ever sent; the device lives until we leave).
extern const wl_interface kVirtualPointer;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes},
                                       {"destroy", "", nullptr}};
const wl_interface kManager = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// The device's first five requests, by their numbers: motion,
// motion_absolute, button, axis, frame.
const wl_message kPointerRequests[] = {{"motion", "uff", kNoTypes},
                                       {"motion_absolute", "uuuuu", kNoTypes},
                                       {"button", "uuu", kNoTypes},
                                       {"axis", "uuf", kNoTypes},
                                       {"frame", "", kNoTypes}};
constexpr uint32_t kMotionAbsolute = 1, kButton = 2, kFrame = 4;
constexpr uint32_t kLeftButton = 0x110;  // BTN_LEFT
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 5, kPointerRequests, 0,
                                      nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (std::strcmp(interface, "wl_seat") == 0 && !g->seat)
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (std::strcmp(interface, kManager.name) == 0)
    g->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wayland_pointer_device: no Wayland display\n");
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  wl_display_roundtrip(display);
  if (!g.seat || !g.manager) {
    std::fprintf(stderr, "wayland_pointer_device: the compositor has no virtual pointers\n");
    return 1;
  }
  wl_proxy* device = wl_proxy_marshal_constructor(g.manager, 0, &kVirtualPointer, g.seat, nullptr);
  wl_display_roundtrip(display);
  if (!device || wl_display_get_error(display)) return 1;
  std::puts("ready");
  std::fflush(stdout);
  pollfd fds[2] = {{0, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
  for (;;) {
    wl_display_flush(display);
    if (poll(fds, 2, -1) < 0) break;
    if (fds[0].revents) {
      char line[128];
      if (!std::fgets(line, sizeof line, stdin)) break;
      unsigned x = 0, y = 0, w = 0, h = 0;
      static uint32_t time = 0;
      time += 10;
      if (std::sscanf(line, "move %u %u %u %u", &x, &y, &w, &h) == 4)
        wl_proxy_marshal(device, kMotionAbsolute, time, x, y, w, h);
      else if (std::string(line).rfind("press", 0) == 0)
        wl_proxy_marshal(device, kButton, time, kLeftButton, 1u);
      else if (std::string(line).rfind("release", 0) == 0)
        wl_proxy_marshal(device, kButton, time, kLeftButton, 0u);
      wl_proxy_marshal(device, kFrame);
      wl_display_roundtrip(display);
      std::puts("done");
      std::fflush(stdout);
    }
    if (fds[1].revents && wl_display_dispatch(display) < 0) break;
  }
  wl_display_disconnect(display);
  return 0;
}
