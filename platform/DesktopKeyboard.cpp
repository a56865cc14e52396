// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopKeyboard.h"

#include "core/DosKeyboard.h"
#include "platform/SafeFile.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace {

// More than any keyboard settings file or layout property holds.
constexpr qint64 MaxSettingsSize = 64 * 1024;
// The X protocol counts the length of a property request in four-byte units, so 65536 bytes become
// 16384.
constexpr uint32_t MaxPropertyWords = MaxSettingsSize / 4;

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The layout list of the root window of the X server Qt draws on; empty when Qt draws on
// no X server (Wayland, offscreen) or the server names none.
std::string XServerLayouts()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    static const char Name[] = "_XKB_RULES_NAMES";
    // With only_if_exists set to 1 the server creates no atom for an unknown name and answers
    // XCB_ATOM_NONE; the length leaves out the closing NUL.
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof Name - 1, Name), nullptr), &std::free);
    if (!screen || !atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const XcbReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0,
                                                MaxPropertyWords),
                               nullptr),
        &std::free);
    // A property of another type than STRING comes back without its value, and a missing one has
    // format 0.
    if (!property || property->format != 8)
        return {};
    const auto *value = static_cast<const char *>(xcb_get_property_value(property.get()));
    // The value is a row of NUL-separated strings, so it is copied by its length and not up to the
    // first NUL.
    return core::LayoutsOfRulesNames(std::string(value, xcb_get_property_value_length(property.get())));
}

std::string KeyboardDefaultsLayouts(const QString &path)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, MaxSettingsSize);
    return text ? core::LayoutsOfKeyboardDefaults(text->toStdString()) : std::string();
}

} // namespace

QString DesktopKeyboardLayout(const QString &keyboardDefaults)
{
    std::string layout = core::FirstXkbLayout(XServerLayouts());
    if (layout.empty())
        layout = core::FirstXkbLayout(KeyboardDefaultsLayouts(keyboardDefaults));
    return QString::fromStdString(layout);
}

} // namespace platform
