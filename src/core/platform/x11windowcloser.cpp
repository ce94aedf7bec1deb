/*
 * Asks the X11 windows of a process and its descendants to close, and reports how many were asked.
 * requestClose() first needs the client library, resolved once by Xcb, and a named display; it
 * then opens a Connection, gathers the process ids from /proc and lets a Request walk the window
 * trees and send the messages. Replies from the library are allocated with malloc, so each one is
 * freed here after use. Builds for other platforms get stubs that ask nothing.
 */
#include <core/platform/x11windowcloser.h>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && __has_include(<xcb/xcb.h>)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The process and every process it started, found through /proc: an emulator
// started through a launcher script shows its window under another process.
QSet<qint64> processTree(qint64 root)
{
    // Maps each process to its parent. A process that ends between the listing and the opening of
    // its stat file is simply left out.
    QHash<qint64, qint64> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        // Searching from the end gets past parentheses in the name: "12 (a) b) S 7 ..." is cut
        // after the last one, and skipping it and the blank leaves "S 7 ...", whose field 1 is the
        // parent, 7.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(pid, fields.at(1).toLongLong());
    }
    QSet<qint64> tree{root};
    // The hash has no useful order, so passes repeat until one adds nothing. With root 1, 5
    // started by 1 and 9 started by 5, a pass that meets 9 first adds only 5; the next adds 9.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
            if (tree.contains(it.value()) && !tree.contains(it.key())) {
                tree.insert(it.key());
                grew = true;
            }
    }
    return tree;
}

// The few libxcb entry points the close request needs, resolved at run time.
struct Xcb {
    // decltype takes the exact signatures from the header without calling the functions, so the
    // program needs no link to the library.
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) has_error = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_setup) get_setup = nullptr;
    decltype(&xcb_setup_roots_iterator) roots_iterator = nullptr;
    decltype(&xcb_screen_next) screen_next = nullptr;
    decltype(&xcb_intern_atom) intern_atom = nullptr;
    decltype(&xcb_intern_atom_reply) intern_atom_reply = nullptr;
    decltype(&xcb_get_property) get_property = nullptr;
    decltype(&xcb_get_property_reply) get_property_reply = nullptr;
    decltype(&xcb_get_property_value) property_value = nullptr;
    decltype(&xcb_get_property_value_length) property_value_length = nullptr;
    decltype(&xcb_query_tree) query_tree = nullptr;
    decltype(&xcb_query_tree_reply) query_tree_reply = nullptr;
    decltype(&xcb_query_tree_children) tree_children = nullptr;
    decltype(&xcb_query_tree_children_length) tree_children_length = nullptr;
    decltype(&xcb_send_event) send_event = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_input_focus) get_input_focus = nullptr;
    decltype(&xcb_get_input_focus_reply) get_input_focus_reply = nullptr;
    bool loaded = false;

    static const Xcb& instance()
    {
        // Loaded on first use and kept for the life of the process; a failed load is not tried
        // again.
        static const Xcb xcb = load();
        return xcb;
    }

private:
    static Xcb load()
    {
        Xcb x;
        // Version 1 asks for libxcb.so.1, the name that exists without the development package.
        static QLibrary library(QStringLiteral("xcb"), 1);
        if (!library.load())
            return x;
        bool all = true;
        // A single missing entry point leaves `loaded` false, and requestClose() then stops before
        // it could call through a null pointer.
        const auto resolve = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(name));
            all = all && fn;
        };
        resolve(x.connect, "xcb_connect");
        resolve(x.has_error, "xcb_connection_has_error");
        resolve(x.disconnect, "xcb_disconnect");
        resolve(x.get_setup, "xcb_get_setup");
        resolve(x.roots_iterator, "xcb_setup_roots_iterator");
        resolve(x.screen_next, "xcb_screen_next");
        resolve(x.intern_atom, "xcb_intern_atom");
        resolve(x.intern_atom_reply, "xcb_intern_atom_reply");
        resolve(x.get_property, "xcb_get_property");
        resolve(x.get_property_reply, "xcb_get_property_reply");
        resolve(x.property_value, "xcb_get_property_value");
        resolve(x.property_value_length, "xcb_get_property_value_length");
        resolve(x.query_tree, "xcb_query_tree");
        resolve(x.query_tree_reply, "xcb_query_tree_reply");
        resolve(x.tree_children, "xcb_query_tree_children");
        resolve(x.tree_children_length, "xcb_query_tree_children_length");
        resolve(x.send_event, "xcb_send_event");
        resolve(x.flush, "xcb_flush");
        resolve(x.get_input_focus, "xcb_get_input_focus");
        resolve(x.get_input_focus_reply, "xcb_get_input_focus_reply");
        x.loaded = all;
        return x;
    }
};

// One connection for one request, closed on every way out.
class Connection {
public:
    // Null arguments mean the display named by DISPLAY and its default screen. xcb_connect returns
    // an object even when it fails, so ok() has to ask for the error, and the failed object still
    // needs its disconnect.
    explicit Connection(const Xcb& xcb) : m_xcb(xcb), m_c(xcb.connect(nullptr, nullptr)) { }
    ~Connection() { m_xcb.disconnect(m_c); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return m_c && !m_xcb.has_error(m_c); }
    xcb_connection_t* get() const { return m_c; }

private:
    const Xcb& m_xcb;
    xcb_connection_t* m_c;
};

// Borrows the connection, which must outlive it. The atoms are looked up once here and serve every
// window visited.
class Request {
public:
    Request(const Xcb& xcb, xcb_connection_t* c) : m_xcb(xcb), m_c(c)
    {
        m_pid = atom("_NET_WM_PID");
        m_protocols = atom("WM_PROTOCOLS");
        m_delete = atom("WM_DELETE_WINDOW");
    }

    // The windows to ask: those whose _NET_WM_PID is one of `pids`; when
    // there are none, those of class "mame" that name no process at all.
    int closeWindowsOf(const QSet<qint64>& pids)
    {
        // An atom the server does not know has never been used by a client, so no window could
        // match or understand the request.
        if (!m_pid || !m_protocols || !m_delete)
            return 0;
        QList<xcb_window_t> byPid;
        QList<xcb_window_t> byClass;
        xcb_screen_iterator_t it = m_xcb.roots_iterator(m_xcb.get_setup(m_c));
        // Each screen has a root window of its own.
        for (; it.rem; m_xcb.screen_next(&it))
            collect(it.data->root, 0, pids, byPid, byClass);
        // Class matches count only as a fallback: with two windows found by process id and one by
        // class, just the two are asked.
        const QList<xcb_window_t>& targets = byPid.isEmpty() ? byClass : byPid;
        for (xcb_window_t w : targets)
            sendDelete(w);
        // A round trip, so that the server has taken the requests before the
        // connection closes; a request still in flight may be dropped.
        std::free(m_xcb.get_input_focus_reply(m_c, m_xcb.get_input_focus(m_c), nullptr));
        // Counts the requests sent, not the windows that went on to close.
        return int(targets.size());
    }

private:
    // Top-level windows are the children of the root, or, under a window
    // manager that frames them, the children of those frames.
    static constexpr int kDepth = 2;

    // Sorts the windows below `parent` into the two lists. Called with a root at depth 0, it tests
    // the root's children, then at depth 1 the children of those, and goes no deeper.
    void collect(xcb_window_t parent, int depth, const QSet<qint64>& pids,
        QList<xcb_window_t>& byPid, QList<xcb_window_t>& byClass)
    {
        xcb_query_tree_reply_t* tree =
            m_xcb.query_tree_reply(m_c, m_xcb.query_tree(m_c, parent), nullptr);
        // A window may vanish between being listed and being queried; it then has no reply and is
        // passed over.
        if (!tree)
            return;
        // The array lies inside the reply, so the reply is freed only after the loop.
        const xcb_window_t* children = m_xcb.tree_children(tree);
        const int count = m_xcb.tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            const xcb_window_t w = children[i];
            if (takesDeleteRequest(w)) {
                const QByteArray owner = property(w, m_pid, XCB_ATOM_CARDINAL);
                // A window that names a process outside `pids` ends here and never reaches the
                // class test, so another emulator's window is not taken for this one.
                if (owner.size() >= 4) {
                    uint32_t windowPid = 0;
                    std::memcpy(&windowPid, owner.constData(), 4);
                    if (pids.contains(qint64(windowPid)))
                        byPid << w;
                } else if (isMameClass(property(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING))) {
                    byClass << w;
                }
            }
            if (depth + 1 < kDepth)
                collect(w, depth + 1, pids, byPid, byClass);
        }
        std::free(tree);
    }

    // Compares whole names, ignoring case: "mame" and "MAME" match, "mame64" does not.
    static bool isMameClass(const QByteArray& wmClass)
    {
        // WM_CLASS holds the instance name and the class name, each ended by a NUL.
        for (const QByteArray& name : wmClass.split('\0'))
            if (name.compare("mame", Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    bool takesDeleteRequest(xcb_window_t w)
    {
        const QByteArray protocols = property(w, m_protocols, XCB_ATOM_ATOM);
        // The atoms are packed four bytes apiece, so a 12-byte value is read at 0, 4 and 8; memcpy
        // avoids assuming the buffer is aligned.
        for (qsizetype at = 0; at + 4 <= protocols.size(); at += 4) {
            xcb_atom_t a = 0;
            std::memcpy(&a, protocols.constData() + at, 4);
            if (a == m_delete)
                return true;
        }
        return false;
    }

    // Returns a copy of the value, empty when the window is gone, the property is unset or its
    // type differs. The limit of 1024 counts 32-bit units, so at most 4096 bytes come back.
    QByteArray property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_get_property_reply_t* reply = m_xcb.get_property_reply(
            m_c, m_xcb.get_property(m_c, 0, w, name, type, 0, 1024), nullptr);
        if (!reply)
            return {};
        // The value's length comes in bytes, whatever the format of its items.
        const QByteArray value(static_cast<const char*>(m_xcb.property_value(reply)),
            m_xcb.property_value_length(reply));
        std::free(reply);
        return value;
    }

    void sendDelete(xcb_window_t w)
    {
        xcb_client_message_event_t event;
        // The event is sent whole, so unused fields must not carry stray stack bytes.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        // The window manager protocol wants WM_PROTOCOLS as the type and the protocol itself as
        // the first data item.
        event.type = m_protocols;
        event.data.data32[0] = m_delete;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers to the client that created the window,
        // whatever events it selected.
        m_xcb.send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }

    xcb_atom_t atom(const char* name)
    {
        // The 1 means only if it exists: an unknown name gives XCB_ATOM_NONE instead of creating
        // an atom.
        xcb_intern_atom_reply_t* reply = m_xcb.intern_atom_reply(
            m_c, m_xcb.intern_atom(m_c, 1, uint16_t(std::strlen(name)), name), nullptr);
        if (!reply)
            return XCB_ATOM_NONE;
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    const Xcb& m_xcb;
    xcb_connection_t* m_c;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_delete = XCB_ATOM_NONE;
};

} // namespace

bool X11WindowCloser::available()
{
    return Xcb::instance().loaded;
}

int X11WindowCloser::requestClose(qint64 pid)
{
    const Xcb& xcb = Xcb::instance();
    // No display named: no X server to ask, and connecting would only fail.
    if (!xcb.loaded || qEnvironmentVariableIsEmpty("DISPLAY"))
        return 0;
    Connection connection(xcb);
    if (!connection.ok())
        return 0;
    // The Request is a temporary, gone before `connection` closes.
    return Request(xcb, connection.get()).closeWindowsOf(processTree(pid));
}

#else

bool X11WindowCloser::available()
{
    return false;
}

int X11WindowCloser::requestClose(qint64)
{
    return 0;
}

#endif
