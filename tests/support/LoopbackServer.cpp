/*
 * Runs a libsoup server and records what clients send it. A request passes any auth domain first,
 * then reaches dispatch, which counts it and notes its headers before parking it when its path is
 * held; otherwise answer looks up the route and writes the response, or sendCut takes over the
 * connection. The libsoup callbacks get the object itself as their data and share its maps and
 * lists without locks, so the test and the server take turns on one main context. Replies go out
 * only while that context is turned.
 */
#include "support/LoopbackServer.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <stdexcept>

namespace tav::test {

namespace {

// Key of a mark set on a message by the auth filter and read in answer, which is how a request
// picked to lose its connection is known again later.
constexpr const char* kLosesConnection = "tav-test-loses-connection";

} // namespace

// Port 0 leaves the choice to the system; listen then reads back the port actually bound.
LoopbackServer::LoopbackServer(int port) {
    server_ = soup_server_new(nullptr, nullptr);
    listen(port, false);
}

LoopbackServer::LoopbackServer(GTlsCertificate* certificate) {
    server_ = soup_server_new("tls-certificate", certificate, nullptr);
    // Requested, not required: a client without a certificate still connects, and dispatch records
    // an empty subject for it.
    soup_server_set_tls_auth_mode(server_, G_TLS_AUTHENTICATION_REQUESTED);
    // A test's client certificate is its own issuer: taken as shown, the handler tells what came.
    g_signal_connect(server_, "request-started", G_CALLBACK(+[](SoupServer*, SoupServerMessage* msg, gpointer) {
                         // The signal belongs to the single message, so it has to be connected
                         // anew as each request starts.
                         g_signal_connect(msg, "accept-certificate",
                                          G_CALLBACK(+[](SoupServerMessage*, GTlsCertificate*, GTlsCertificateFlags) {
                                              // The cast fixes the lambda's return type: a bare
                                              // TRUE is a C++ bool, while the signal reads back a
                                              // gboolean, which is an int.
                                              return gboolean(TRUE);
                                          }),
                                          nullptr);
                     }),
                     nullptr);
    listen(0, true);
}

// Registers the catch-all handler before opening the port, then learns the port from the server.
// Throws with GLib's message when the address can't be bound, for example when the port is taken.
void LoopbackServer::listen(int port, bool https) {
    https_ = https;
    // A null path makes this the handler for paths without a more specific one, so unknown paths
    // are counted too before they get their 404.
    soup_server_add_handler(
        server_, nullptr,
        [](SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
            dispatch(server, msg, path, nullptr, self);
        },
        this, nullptr);
    GError* error = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
    g_object_unref(loopback);
    const gboolean ok = soup_server_listen(
        server_, address, https ? SOUP_SERVER_LISTEN_HTTPS : static_cast<SoupServerListenOptions>(0), &error);
    g_object_unref(address);
    if (!ok) {
        std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("loopback server: " + message);
    }
    // With port 0 asked for, only the server knows the real number. There is a single listening
    // address, so the first URI is enough, and url() depends on this value.
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LoopbackServer::~LoopbackServer() {
    held_.clear();
    // Parked requests are still paused and hold a reference each. They get a 503 and are let go
    // before the server is taken down.
    for (const auto& [path, message] : waiting_) {
        auto* msg = static_cast<SoupServerMessage*>(message);
        soup_server_message_set_status(msg, 503, nullptr);
        soup_server_message_unpause(msg);
        g_object_unref(msg);
    }
    for (GIOStream* stream : hung_) {
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
    }
    for (void* socket : sockets_) {
        auto* connection = static_cast<SoupWebsocketConnection*>(socket);
        // Its route goes with the server: nothing it hears from now on is passed on.
        g_signal_handlers_disconnect_matched(connection, G_SIGNAL_MATCH_ID,
                                             g_signal_lookup("message", SOUP_TYPE_WEBSOCKET_CONNECTION), 0, nullptr,
                                             nullptr, nullptr);
        // Connections stay in the list after the client has closed them, and only an open one may
        // be closed.
        if (soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN)
            soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
        g_object_unref(connection);
    }
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

std::vector<std::string> LoopbackServer::userAgents(const std::string& path) const {
    auto it = userAgents_.find(path);
    return it == userAgents_.end() ? std::vector<std::string>{} : it->second;
}

// Wraps the fixed response in a handler, so answer has one kind of route to deal with. Serving a
// path again replaces its route but keeps its counts.
void LoopbackServer::serve(const std::string& path, Response response) {
    routes_[path] = [response](const std::string&, const std::string&) { return response; };
}

void LoopbackServer::serve(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }

// The filter runs for requests under the domain's paths before credentials are checked. TRUE
// leaves the check to the domain; FALSE lets the request through to dispatch unchecked. With two
// connections to lose, the first two requests are marked and passed on, and the third is checked
// as usual.
void LoopbackServer::countAuthRequests(void* domain) {
    soup_auth_domain_set_filter(
        static_cast<SoupAuthDomain*>(domain),
        [](SoupAuthDomain*, SoupServerMessage* msg, gpointer data) -> gboolean {
            auto* self = static_cast<LoopbackServer*>(data);
            ++self->authRequests_;
            if (self->connectionsToLose_ == 0) return TRUE;
            // Not checked here: its answer goes out cut from the handler.
            --self->connectionsToLose_;
            g_object_set_data(G_OBJECT(msg), kLosesConnection, GINT_TO_POINTER(1));
            return FALSE;
        },
        this, nullptr);
}

// What a WebSocket callback needs, since C callbacks carry a single pointer. The server's handler
// registration owns it and deletes it when the handler is dropped, so it outlives the call that
// made it.
struct LoopbackServer::SocketRoute {
    LoopbackServer* server;
    std::function<void(const std::string&)> heard;
};

void LoopbackServer::serveWebSocket(const std::string& path, std::function<void(const std::string&)> heard) {
    soup_server_add_websocket_handler(
        server_, path.c_str(), nullptr, nullptr,
        [](SoupServer*, SoupServerMessage*, const char*, SoupWebsocketConnection* connection, gpointer data) {
            auto* route = static_cast<SocketRoute*>(data);
            // libsoup keeps the connection only for the length of this callback; the extra
            // reference keeps it alive until the destructor.
            route->server->sockets_.push_back(g_object_ref(connection));
            g_signal_connect(connection, "message",
                             G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
                                 if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
                                 gsize size = 0;
                                 // The size comes from the bytes object, so text with a zero byte
                                 // inside arrives whole.
                                 const auto* text = static_cast<const char*>(g_bytes_get_data(message, &size));
                                 static_cast<SocketRoute*>(data)->heard(std::string(text, size));
                             }),
                             data);
        },
        new SocketRoute{this, std::move(heard)}, [](gpointer data) { delete static_cast<SocketRoute*>(data); });
}

// Sets up a domain that libsoup consults before the handler. The server has one pair of
// credentials: a later call, Basic or Digest, changes what the domains added earlier accept as
// well.
void LoopbackServer::requireBasicAuth(const std::string& path, const std::string& user, const std::string& password) {
    user_ = user;
    password_ = password;
    SoupAuthDomain* domain = soup_auth_domain_basic_new("realm", "Test", nullptr);
    soup_auth_domain_add_path(domain, path.c_str());
    countAuthRequests(domain);
    soup_auth_domain_basic_set_auth_callback(
        domain,
        [](SoupAuthDomain*, SoupServerMessage*, const char* user, const char* password, gpointer data) -> gboolean {
            auto* self = static_cast<LoopbackServer*>(data);
            // Written down before the comparison, so wrong credentials show up in the list too, as
            // "user:password".
            self->offered_.push_back(std::string(user) + ":" + password);
            return self->user_ == user && self->password_ == password;
        },
        this, nullptr);
    soup_server_add_auth_domain(server_, domain);
    g_object_unref(domain);
}

// Digest never sends the password itself, so the callback can't compare it. It hands libsoup the
// encoded form of the expected password, and libsoup checks the client's answer against that.
void LoopbackServer::requireDigestAuth(const std::string& path, const std::string& user, const std::string& password) {
    user_ = user;
    password_ = password;
    SoupAuthDomain* domain = soup_auth_domain_digest_new("realm", "Test", nullptr);
    soup_auth_domain_add_path(domain, path.c_str());
    countAuthRequests(domain);
    soup_auth_domain_digest_set_auth_callback(
        domain,
        [](SoupAuthDomain* domain, SoupServerMessage*, const char* user, gpointer data) -> char* {
            auto* self = static_cast<LoopbackServer*>(data);
            self->offered_.push_back(user);
            // Null means no such user, and the request is refused.
            if (self->user_ != user) return nullptr;
            return soup_auth_domain_digest_encode_password(user, soup_auth_domain_get_realm(domain),
                                                           self->password_.c_str());
        },
        this, nullptr);
    soup_server_add_auth_domain(server_, domain);
    g_object_unref(domain);
}

// The path is appended as it stands, so it has to begin with a slash.
std::string LoopbackServer::url(const std::string& path) const {
    return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::cookies(const std::string& path) const {
    auto it = cookies_.find(path);
    return it == cookies_.end() ? std::vector<std::string>{} : it->second;
}

int LoopbackServer::hits(const std::string& path) const {
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

// Entry point of requests that got past authentication. Recording comes before the check for held
// paths, so a test can wait for hits() to rise and then call release(). The untyped parameters
// keep libsoup's types out of the header.
void LoopbackServer::dispatch(SoupServer*, void* message, const char* path, void*, void* self) {
    auto* server = static_cast<LoopbackServer*>(self);
    auto* msg = static_cast<SoupServerMessage*>(message);
    ++server->hits_[path];
    if (server->https_) {
        GTlsCertificate* shown = soup_server_message_get_tls_peer_certificate(msg);
        gchar* subject = shown ? g_tls_certificate_get_subject_name(shown) : nullptr;
        // An empty string stands in for a missing certificate, as for the headers below, so that
        // the entries stay in step with the requests.
        server->clientCertificates_.push_back(subject ? subject : "");
        g_free(subject);
    }
    const char* agent = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "User-Agent");
    server->userAgents_[path].push_back(agent ? agent : "");
    const char* cookie = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Cookie");
    server->cookies_[path].push_back(cookie ? cookie : "");
    if (std::ranges::find(server->held_, path) != server->held_.end()) {
        // Pausing keeps libsoup from sending a reply when this handler returns without one. The
        // reference taken next keeps the message alive until release or the destructor drops it.
        soup_server_message_pause(msg);
        server->waiting_.emplace_back(path, g_object_ref(msg));
        return;
    }
    server->answer(msg, path);
}

// Holding a path twice adds it twice, but one release removes both entries.
void LoopbackServer::hold(const std::string& path) { held_.push_back(path); }

// Answers the parked requests of this path in arrival order and puts those of other paths back.
// With /a, /b, /a parked, releasing /a answers the first and third and leaves /b waiting.
void LoopbackServer::release(const std::string& path) {
    std::erase(held_, path);
    std::vector<std::pair<std::string, void*>> waiting;
    // The list is emptied first so that it can be refilled while the old entries are walked.
    std::swap(waiting, waiting_);
    for (const auto& [heldPath, message] : waiting) {
        if (heldPath != path) {
            waiting_.emplace_back(heldPath, message);
            continue;
        }
        // The response has to be filled in before the message is resumed, because resuming lets
        // libsoup send it.
        answer(message, path);
        soup_server_message_unpause(static_cast<SoupServerMessage*>(message));
        g_object_unref(message);
    }
}

// Turns the route into a reply. The handler is called here and not on arrival, so a held request
// gets whatever the route gives at release time.
void LoopbackServer::answer(void* message, const std::string& path) {
    auto* msg = static_cast<SoupServerMessage*>(message);
    auto it = routes_.find(path);
    if (it == routes_.end()) {
        soup_server_message_set_status(msg, 404, nullptr);
        return;
    }
    GUri* uri = soup_server_message_get_uri(msg);
    const char* query = g_uri_get_query(uri);
    // The handler runs even for a request about to lose its connection; its response is then
    // thrown away. A path without a route has already left with a 404, so such a request needs a
    // route to be cut.
    Response response = it->second(path, query ? query : "");
    if (g_object_get_data(G_OBJECT(msg), kLosesConnection)) {
        if (soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Authorization")) {
            GIOStream* stream = soup_server_message_steal_connection(msg);
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
            return;
        }
        // The body has 74 bytes and 36 are sent: the title is complete, and the text stops two
        // characters into the tag that closes the head.
        response = {.status = 401,
                    .body = "<html><head><title>Refused</title></head><body>Sign in first</body></html>",
                    .headers = {{"WWW-Authenticate", R"(Basic realm="Test")"}},
                    .cutAfter = 36};
    }
    // Tests whether a cut is set, not its size: a cut at 0 sends the headers and no body.
    if (response.cutAfter) {
        sendCut(msg, response);
        return;
    }
    soup_server_message_set_status(msg, response.status, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    // Replaces headers of the same name. The content type is set after this, so contentType wins
    // over a Content-Type given here.
    for (const auto& [name, value] : response.headers)
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
    // Copied, because the response is a local and libsoup sends it after this function has
    // returned.
    soup_server_message_set_response(msg, response.contentType.c_str(), SOUP_MEMORY_COPY, response.body.data(),
                                     response.body.size());
}

// Written by hand on the connection taken from the server: libsoup itself always completes a body.
void LoopbackServer::sendCut(void* message, const Response& response) {
    // Taking the stream hands over its ownership: from here on this code has to write, close and
    // release it.
    GIOStream* stream = soup_server_message_steal_connection(static_cast<SoupServerMessage*>(message));
    std::string head = response.cutProtocol + " " + std::to_string(response.status) + " " +
                       soup_status_get_phrase(static_cast<guint>(response.status)) +
                       "\r\nContent-Type: " + response.contentType +
                       "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Content-Length above counts the full body, so the client can tell that bytes are missing. A
    // cut beyond the end sends the whole body.
    head += "\r\n" + response.body.substr(0, *response.cutAfter);
    g_output_stream_write_all(g_io_stream_get_output_stream(stream), head.data(), head.size(), nullptr, nullptr,
                              nullptr);
    g_output_stream_flush(g_io_stream_get_output_stream(stream), nullptr, nullptr);
    if (response.hangAfterCut) {
        // Kept open with its reference, so the client sees a stall instead of an end; the
        // destructor closes it.
        hung_.push_back(stream);
        return;
    }
    g_io_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
}

// Binds to port 0 so that the system picks a free one, and reads the number before closing the
// socket. The socket never listens.
int LoopbackServer::unusedPort() {
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    g_socket_bind(socket, any, FALSE, nullptr);
    GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
    const int port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
    g_object_unref(any);
    g_object_unref(loopback);
    g_socket_close(socket, nullptr);
    g_object_unref(socket);
    return port;
}

} // namespace tav::test
