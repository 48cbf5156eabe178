/*
 * Talks to the X server through xcb to read window titles and to send a close request. Atom and
 * Property each wrap one request and its reply, and Title builds on both. Two of the public
 * functions borrow the toolkit's own connection and leave it open, while WindowTitlesShown opens a
 * connection of its own and closes it on return.
 */
#include "platform/qt/tests/WindowManagerWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::testing {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The length is counted in 32-bit words, so at most 1024 * 4 = 4096 bytes come back and a longer
// value is cut there. An absent property, or one of another type than asked for, gives an empty
// string.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  constexpr uint32_t kLongWords = 1024;
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, kLongWords);
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (reply == nullptr || reply->type == XCB_ATOM_NONE) return {};
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::string Title(xcb_connection_t* connection, xcb_window_t window) {
  const std::string name =
      Property(connection, window, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
  return !name.empty() ? name : Property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
}

}  // namespace

std::string WindowTitleShown(const QWidget& widget) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return {};
  return Title(x11->connection(), static_cast<xcb_window_t>(widget.window()->winId()));
}

std::vector<std::string> WindowTitlesShown(const std::string& display) {
  int screenNumber = 0;
  // xcb_connect returns an object even when it fails, so the error is asked for separately and the
  // object is disconnected either way.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(display.c_str(), &screenNumber), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) return {};
  xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  for (int n = 0; n < screenNumber && screen.rem > 0; ++n) xcb_screen_next(&screen);
  const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), screen.data->root), nullptr), &std::free);
  if (tree == nullptr) return {};
  // The list lies inside the reply, so the reply must outlive the loop.
  const xcb_window_t* windows = xcb_query_tree_children(tree.get());
  std::vector<std::string> titles;
  for (int n = 0; n < xcb_query_tree_children_length(tree.get()); ++n) {
    std::string title = Title(connection.get(), windows[n]);
    if (!title.empty()) titles.push_back(std::move(title));
  }
  return titles;
}

bool CloseAsItsCloseButton(const QWidget& widget) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(widget.window()->winId());
  message.type = Atom(connection, "WM_PROTOCOLS");
  message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // An empty event mask sends the message to the client that created the window. The event may
  // wait in the connection's buffer until the flush, and the true returned below says nothing of
  // whether the window closed.
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return true;
}

}  // namespace platform::testing
