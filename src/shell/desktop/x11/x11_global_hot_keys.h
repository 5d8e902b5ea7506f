// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <functional>
#include <map>
#include <vector>

#include "platform/global_hot_keys.h"

namespace quillon {

class X11Connection;

// Hot keys as passive key grabs on the root window. Each combination is
// grabbed with every state of Caps Lock and Num Lock, so it works whatever
// lights are on. A grab another client holds fails with BadAccess: that
// combination is "in use by another program".
class X11GlobalHotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter {
 public:
  // `activated` is called with the id of a hot key when it is pressed. The
  // connection must be the toolkit's, whose events this object filters.
  X11GlobalHotKeys(X11Connection& connection, std::function<void(int)> activated);
  ~X11GlobalHotKeys() override;
  X11GlobalHotKeys(const X11GlobalHotKeys&) = delete;
  X11GlobalHotKeys& operator=(const X11GlobalHotKeys&) = delete;

  bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) override;
  void UnregisterHotKey(int id) override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Grab {
    xcb_keycode_t keycode;
    uint16_t modifiers;  // without the lock bits
  };
  void ReadModifierMapping();
  void Ungrab(const std::vector<Grab>& grabs);

  X11Connection& m_connection;
  std::function<void(int)> m_activated;
  uint16_t m_altMask = XCB_MOD_MASK_1;
  uint16_t m_superMask = XCB_MOD_MASK_4;
  uint16_t m_numLockMask = XCB_MOD_MASK_2;
  std::map<int, std::vector<Grab>> m_grabs;
};

}  // namespace quillon
