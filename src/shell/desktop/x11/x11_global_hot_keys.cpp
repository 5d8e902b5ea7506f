// SPDX-License-Identifier: MIT
#include "shell/desktop/x11/x11_global_hot_keys.h"

#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <array>
#include <memory>

#include "platform/virtual_keys.h"
#include "shell/desktop/x11/x11_connection.h"

namespace quillon {

namespace {

// Turns hot key ids into passive key grabs on the root window, and the key presses they bring back
// into calls with the id. The constructor reads which modifier bits this server uses; registering
// builds grabs from those masks and records them without the lock bits, and the event filter
// compares incoming presses with the same records. Ungrabbing works out the lock states again, so
// the Num Lock mask must not change while grabs are held.
constexpr uint32_t kAltL = 0xffe9, kAltR = 0xffea, kMetaL = 0xffe7, kSuperL = 0xffeb,
                   kSuperR = 0xffec, kNumLock = 0xff7f;

// Waits until the server has handled everything sent so far, so a released
// grab is free for other programs when this returns.
void Sync(xcb_connection_t* c) {
  // The reply itself is of no interest: the server answers in order, so its arrival shows that the
  // earlier requests are done.
  XcbReply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// A grab holds with Caps Lock and Num Lock in any state, so each combination
// is grabbed (and released) once per lock state.
std::array<uint16_t, 4> LockStates(uint16_t numLockMask) {
  // With Num Lock on Mod2 (0x10) these are 0, 0x02, 0x10 and 0x12, each or-ed into a combination's
  // own modifiers.
  return {0, XCB_MOD_MASK_LOCK, numLockMask,
          static_cast<uint16_t>(XCB_MOD_MASK_LOCK | numLockMask)};
}

struct KeySymbolsFree {
  void operator()(xcb_key_symbols_t* p) const { xcb_key_symbols_free(p); }
};

}  // namespace

X11GlobalHotKeys::X11GlobalHotKeys(X11Connection& connection, std::function<void(int)> activated)
    : m_connection(connection), m_activated(std::move(activated)) {
  if (!m_connection.ok()) return;
  ReadModifierMapping();
  if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotKeys::~X11GlobalHotKeys() {
  // The filter goes first, so no event reaches this object while it is taken apart. The connection
  // must outlive it, as the grabs are released through it.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  for (auto& [id, grabs] : m_grabs) Ungrab(grabs);
  if (m_connection.ok()) xcb_flush(m_connection.get());
}

// Which of Mod1..Mod5 carry Alt, the Windows key and Num Lock on this server.
void X11GlobalHotKeys::ReadModifierMapping() {
  xcb_connection_t* c = m_connection.get();
  XcbReply<xcb_get_modifier_mapping_reply_t> map(
      xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols(xcb_key_symbols_alloc(c));
  if (!map || !symbols) return;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
  const int perModifier = map->keycodes_per_modifier;
  // The mapping lists eight modifiers in the order Shift, Lock, Control, Mod1 to Mod5, each with
  // perModifier slots, so index 4 is Mod2 and 1 << 4 gives its mask 0x10. A mask no key claims
  // keeps its default.
  for (int mod = 3; mod < 8; ++mod) {  // Mod1 .. Mod5
    for (int k = 0; k < perModifier; ++k) {
      const xcb_keycode_t code = codes[mod * perModifier + k];
      if (code == 0) continue;
      for (int col = 0; col < 4; ++col) {
        const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols.get(), code, col);
        const auto mask = static_cast<uint16_t>(1u << mod);
        if (sym == kAltL || sym == kAltR || sym == kMetaL) m_altMask = mask;
        if (sym == kSuperL || sym == kSuperR) m_superMask = mask;
        if (sym == kNumLock) m_numLockMask = mask;
      }
    }
  }
}

bool X11GlobalHotKeys::RegisterHotKey(int id, unsigned modifiers, int virtualKey) {
  if (!m_connection.ok()) return false;
  // The old combination goes before the new one is tried, so a failed call leaves the id with no
  // hot key.
  UnregisterHotKey(id);
  const uint32_t keysym = VirtualKeyToKeySym(virtualKey);
  if (keysym == 0) return false;
  xcb_connection_t* c = m_connection.get();
  std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols(xcb_key_symbols_alloc(c));
  if (!symbols) return false;
  std::unique_ptr<xcb_keycode_t, XcbFree> keycodes(
      xcb_key_symbols_get_keycode(symbols.get(), keysym));
  if (!keycodes || *keycodes.get() == XCB_NO_SYMBOL) return false;

  uint16_t mods = 0;
  if (modifiers & kModAlt) mods |= m_altMask;
  if (modifiers & kModControl) mods |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kModShift) mods |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kModWin) mods |= m_superMask;
  std::vector<Grab> grabs;
  std::vector<xcb_void_cookie_t> cookies;
  // A symbol can sit on several keys, and each is grabbed. The requests are all sent before the
  // first is checked, so they are not waited for one by one.
  for (const xcb_keycode_t* k = keycodes.get(); *k != XCB_NO_SYMBOL; ++k) {
    grabs.push_back({*k, mods});
    for (uint16_t lock : LockStates(m_numLockMask))
      cookies.push_back(xcb_grab_key_checked(c, 1, m_connection.root(),
                                             static_cast<uint16_t>(mods | lock), *k,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  }
  bool ok = true;
  for (xcb_void_cookie_t cookie : cookies) {
    XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    if (error) ok = false;
  }
  if (!ok) {
    // Leave nothing of a half-made combination behind.
    Ungrab(grabs);
    Sync(c);
    return false;
  }
  m_grabs[id] = std::move(grabs);
  return true;
}

void X11GlobalHotKeys::Ungrab(const std::vector<Grab>& grabs) {
  if (!m_connection.ok()) return;
  for (const Grab& g : grabs)
    for (uint16_t lock : LockStates(m_numLockMask))
      xcb_ungrab_key(m_connection.get(), g.keycode, m_connection.root(),
                     static_cast<uint16_t>(g.modifiers | lock));
}

void X11GlobalHotKeys::UnregisterHotKey(int id) {
  auto it = m_grabs.find(id);
  if (it == m_grabs.end()) return;
  Ungrab(it->second);
  Sync(m_connection.get());
  m_grabs.erase(it);
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || m_grabs.empty()) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
  auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (press->root != m_connection.root()) return false;
  const uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                            XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;
  // Caps Lock and the mouse buttons fall outside relevant, and Num Lock is taken off. Ctrl+Shift
  // with both locks on arrives as 0x17, becomes 0x15 and then 0x05, which equals the recorded
  // modifiers.
  const auto state = static_cast<uint16_t>(press->state & relevant & ~m_numLockMask);
  for (const auto& [id, grabs] : m_grabs) {
    for (const Grab& g : grabs) {
      if (g.keycode == press->detail && g.modifiers == state) {
        // Returning straight after the call lets the handler register or unregister hot keys,
        // since the loop does not touch m_grabs again.
        if (m_activated) m_activated(id);
        return true;
      }
    }
  }
  return false;
}

}  // namespace quillon
